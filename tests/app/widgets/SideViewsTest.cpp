/*
 * Exercises the menu, the drawer and the tab folder, with small in-memory objects serving as both
 * data source and delegate. Each test attaches such an object, calls reload() so that the view
 * asks for its items or tabs, and then changes state by taps or direct calls. The recorded
 * callbacks are compared together with the frames and selection flags. The layer test at the end
 * works without a window and draws into a recording context.
 */
#include <gtest/gtest.h>

#include "app/widgets/menus/ZCDrawerView.h"
#include "app/widgets/menus/ZCMenuView.h"
#include "app/widgets/menus/ZCTabFolderLayer.h"
#include "app/widgets/menus/ZCTabFolderView.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

// Serves the menu and the drawer alike. Each item comes with the same frame at the origin, so
// positions must come from the drawer's layout or from the test itself. The delegate methods only
// record; they never write a selection back to the menu.
struct Items : ZCMenuViewDataSource, ZCMenuViewDelegate, ZCDrawerViewDelegate {
    unsigned count = 4;
    std::vector<unsigned> selections;
    std::vector<bool> opens;
    unsigned numberOfItemsInMenu(ZCMenuView&) override { return count; }
    os::Ref<ZCMenuViewItem> menuItemForIndex(ZCMenuView&, unsigned) override {
        return os::make<ZCMenuViewItem>(os::Rect(0, 0, 40, 30));
    }
    void menuDidSelectIndex(ZCMenuView&, unsigned index) override { selections.push_back(index); }
    void drawerDidOpen(ZCDrawerView&, bool open) override { opens.push_back(open); }
};

class SideViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
    std::shared_ptr<Items> items = std::make_shared<Items>();
};

TEST_F(SideViewsTest, MenuMarksTheTappedItemButLeavesTheSelectionToItsDelegate) {
    auto menu = os::make<ZCMenuView>(os::Rect(0, 0, 320, 40));
    window->addSubview(menu);
    menu->setMenuDataSource(items);
    menu->setMenuDelegate(items);
    // Reloads with no items first, which must give an empty list, and then with four, so the
    // second reload has to pick up the new count.
    items->count = 0;
    menu->reload();
    EXPECT_TRUE(menu->menuItems().empty());
    items->count = 4;
    menu->reload();
    ASSERT_EQ(menu->menuItems().size(), 4u);
    // Spreads the items 50 points apart; with their common frame they would lie on top of one
    // another and a tap could not single one out.
    for (unsigned i = 0; i < 4; ++i) menu->menuItems()[i]->setFrame(os::Rect(i * 50.0, 0, 40, 30));
    EXPECT_TRUE(menu->menuItems()[0]->isSelected());
    os::testing::UIDriver driver(window);
    driver.tap(menu->menuItems()[2]);
    EXPECT_TRUE(menu->menuItems()[2]->isSelected());
    EXPECT_FALSE(menu->menuItems()[0]->isSelected());
    // The menu clears the mark of the item at its own selection index, which is still 0 because
    // the delegate did not change it. Item 2 therefore keeps the mark from the previous tap and
    // two items end up selected.
    driver.tap(menu->menuItems()[3]);  // the delegate kept 0 as the selection
    EXPECT_TRUE(menu->menuItems()[2]->isSelected());
    EXPECT_TRUE(menu->menuItems()[3]->isSelected());
    EXPECT_EQ(items->selections, (std::vector<unsigned>{2, 3}));
}

TEST_F(SideViewsTest, DrawerLaysOutItsItemsAndSlidesThemIntoView) {
    auto drawer = os::make<ZCDrawerView>(os::Rect(0, 400, 60, 200));
    window->addSubview(drawer);
    auto handle = os::make<os::View>(os::Rect(0, 0, 60, 40));
    drawer->addSubview(handle);
    drawer->setHandleView(handle);
    drawer->setStyle(1);
    drawer->setMenuDataSource(items);
    drawer->setDrawerDelegate(items);
    drawer->reload();
    // The first item starts at 34 and the others follow at their height of 30 without a gap: item
    // 3 starts at 34 + 3 * 30 = 124 and ends at 154.
    EXPECT_EQ(drawer->menuItems()[0]->frame(), os::Rect(0, 34, 40, 30));
    EXPECT_EQ(drawer->menuItems()[3]->frame(), os::Rect(0, 124, 40, 30));
    drawer->setDrawerOpened(true);
    // Repeating the current state must not notify again, hence the single entry in opens.
    drawer->setDrawerOpened(true);
    EXPECT_EQ(items->opens, std::vector<bool>{true});
    // The shift is the handle's height minus the bottom of the last item, 40 - 154 = -114, so the
    // drawer rises by the part of its content that reaches below the handle.
    EXPECT_EQ(drawer->transform(), os::AffineTransform::makeTranslation(0, 40 - 154));
    os::testing::UIDriver driver(window);
    // Gives the opening slide time to end, so the tap is aimed at the handle in its final place.
    os::testing::advance(0.3);
    driver.tap(handle);
    EXPECT_FALSE(drawer->drawerOpened());
    EXPECT_TRUE(drawer->transform().isIdentity());
    drawer->hide(false);
    EXPECT_FALSE(drawer->isHidden());
}

// The sizes have fractions on purpose, to show what the folder does with them, and the callbacks
// go into one list so that their order can be checked.
struct Tabs : ZCTabFolderDataSource, ZCTabFolderDelegate {
    std::vector<float> widths{80.6f, 40.2f};
    std::vector<std::string> events;
    unsigned numberOfTabs() override { return static_cast<unsigned>(widths.size()); }
    float heightForTabs() override { return 30.7f; }
    float widthForTab(unsigned i) override { return widths[i]; }
    os::Ref<os::View> viewForTab(unsigned) override { return os::make<os::View>(); }
    os::Ref<os::View> contentForTab(unsigned) override { return os::make<os::View>(); }
    void didChangeTab(unsigned i) override { events.push_back("change " + std::to_string(i)); }
    void didDeactivateTab(unsigned i) override { events.push_back("off " + std::to_string(i)); }
    void didActiveTab(unsigned i) override { events.push_back("on " + std::to_string(i)); }
};

TEST_F(SideViewsTest, TabFolderPlacesWholePointTabsAndSwitchesContent) {
    auto tabs = std::make_shared<Tabs>();
    auto folder = os::make<ZCTabFolderView>(os::Rect(0, 0, 300, 200));
    window->addSubview(folder);
    folder->setDataSource(tabs);
    folder->setDelegate(tabs);
    folder->setTabLocation(0);
    folder->setTabAlign(0);
    folder->reload();
    EXPECT_EQ(folder->tabHeight(), 30u);
    // Fractions are cut off, not rounded: 80.6 becomes 80 where rounding would give 81, just as
    // the height 30.7 becomes 30.
    EXPECT_EQ(folder->tabWidths(), (std::vector<unsigned>{80, 40}));
    // The tabs are centred as a group: (300 - (80 + 40)) / 2 = 90, and the second one follows
    // directly at 90 + 80 = 170.
    EXPECT_EQ(folder->tabViews()[0]->frame(), os::Rect(90, 0, 80, 30));
    EXPECT_EQ(folder->tabViews()[1]->frame(), os::Rect(170, 0, 40, 30));
    EXPECT_EQ(folder->displayView()->frame(), os::Rect(0, 30, 300, 170));
    folder->handleTap(1);
    folder->handleTap(0);
    folder->handleTap(0);
    // The first tap finds no active tab, so there is no "off". Moving from 1 to 0 gives change,
    // off, on in that order. Tapping the active tab again still reports change and on, but does
    // not switch it off.
    EXPECT_EQ(tabs->events, (std::vector<std::string>{"change 1", "on 1", "change 0", "off 1", "on 0", "change 0", "on 0"}));
    EXPECT_FALSE(folder->tabContentViews()[0]->isHidden());
    EXPECT_TRUE(folder->tabContentViews()[1]->isHidden());

    // At the left, a quarter turn: the tab lies between x 3 and 33 from the top.
    folder->setTabLocation(2);
    folder->setTabAlign(1);
    folder->reload();
    EXPECT_EQ(folder->displayView()->frame(), os::Rect(33, 0, 267, 200));
    auto f = folder->tabViews()[0]->frame();
    // The frame comes out of a rotation, so it is compared with a tolerance. Width and height have
    // changed places, 30 by 80, and alignment 1 starts at the top, where centring would give y =
    // (200 - 120) / 2 = 40.
    EXPECT_NEAR(f.origin.x, 3, 1e-9);
    EXPECT_NEAR(f.origin.y, 0, 1e-9);
    EXPECT_NEAR(f.size.width, 30, 1e-9);
    EXPECT_NEAR(f.size.height, 80, 1e-9);
    // Reloading forgets the tab that was active before.
    EXPECT_EQ(folder->lastActiveTabIndex(), ZCTabFolderView::kNone);
}

TEST(TabFolderLayerTest, BadgesJoinTheName) {
    auto layer = os::make<ZCTabFolderLayer>();
    layer->setName("Inbox");
    EXPECT_EQ(layer->displayText(), "Inbox");
    layer->setBadge(3);
    EXPECT_EQ(layer->displayText(), "Inbox (3)");
    // Drawn with only a fill colour set, the text shows in that colour.
    layer->setBounds(os::Rect(0, 0, 120, 30));
    layer->setTextColor(os::Color::red());
    layer->setTextFont(os::Font::boldSystemFont(20));
    os::Context context({120, 30});
    // Recording has to be on before drawing, since the checks below read the text and colour back
    // from the last stored operation.
    context.setRecording(true);
    layer->drawInContext(context);
    ASSERT_FALSE(context.operations().empty());
    EXPECT_EQ(context.operations().back().text, "Inbox (3)");
    EXPECT_EQ(context.operations().back().color, os::Color::red());
    // Where the glyphs land depends on the font, so any one red pixel will do, and the scan stops
    // at the first.
    bool red = false;
    for (int x = 0; x < 120 && !red; ++x)
        for (int y = 0; y < 30 && !red; ++y) red = context.pixelAtPixel(x, y).isClose(os::Color::red());
    EXPECT_TRUE(red);
}

}  // namespace
