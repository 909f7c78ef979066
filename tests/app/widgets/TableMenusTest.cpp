/*
 * Checks menu tables built from sections and entries, and tables whose sections open and close.
 * The first tests work on entries alone; a fixture then puts a controller inside a navigation
 * stack in a window and opens its rows through the UI driver. In the collapse tests the data
 * source asks the proxy which sections are open, so the row counts the table sees follow the
 * proxy's state at that moment. A recording table and a delegate write to one shared list, so the
 * order of row changes and notifications can be checked along with their content.
 */
#include <gtest/gtest.h>

#include "app/widgets/tables/TableHeights.h"
#include "app/widgets/tables/ZCCollapsableTableSectionProxy.h"
#include "app/widgets/tables/ZCTableController.h"
#include "os/base/Log.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/Window.h"

namespace {

class Screen : public os::ViewController {
public:
    explicit Screen(std::string nib) : nib(std::move(nib)) {}
    std::string nib;
};

// Hands out whatever the list holds at the time of the call, so the menu can be given to the
// controller while still empty and filled later, as long as that happens before the reload.
struct Menu : ZCTableControllerDataSource {
    std::vector<os::Ref<ZCTableSection>> sections;
    std::vector<os::Ref<ZCTableSection>> tableContent() override { return sections; }
};

TEST(TableMenusTest, EntriesBelongToOneSectionAndTellWhatTheyOpen) {
    auto research = ZCTableSection::sectionWithName("Research");
    auto prices = ZCTableSection::sectionWithName("Prices");
    auto trims = ZCTableEntry::entryWithNameAndParent("Trims", research);
    // The entry joined the section through its parent argument already, so this second add must
    // not list it twice.
    research->addEntry(trims);
    EXPECT_EQ(research->entries().size(), 1u);
    // A new parent moves the entry: it leaves the old section's list and joins the new one in a
    // single call.
    trims->setParent(prices);
    EXPECT_TRUE(research->entries().empty());
    EXPECT_EQ(prices->entries().size(), 1u);
    // With neither a screen nor an action to its name, the entry has nothing to do when tapped.
    EXPECT_FALSE(trims->isSelectable());

    auto scene = ZCTableEntry::entryWithNameCellNibNameStoryboardStoryboardIDClazzAndParent("Legal", "", "Menus", "Legal", nullptr, research);
    EXPECT_TRUE(scene->isSelectable());
    EXPECT_TRUE(scene->shouldBePresented());
    auto target = os::make<os::Object>();
    // An action makes the entry selectable too, but there is no screen to present, so the two
    // answers differ here.
    auto action = ZCTableEntry::entryWithNameTargetActionAndParent("Run", target, [](os::Object&, ZCTableEntry&) {}, research);
    EXPECT_TRUE(action->isSelectable());
    EXPECT_FALSE(action->shouldBePresented());
}

TEST(TableMenusTest, RunWithoutATargetLogsAndDoesNothing) {
    std::vector<std::string> lines;
    os::setLogSink([&](os::LogLevel, const std::string& line) { lines.push_back(line); });
    int runs = 0;
    auto target = os::make<os::Object>();
    auto entry = ZCTableEntry::entryWithNameTargetActionAndParent("Run", target, [&](os::Object&, ZCTableEntry&) { ++runs; }, nullptr);
    entry->run();
    // The test held the last strong reference. The entry does not keep its target alive, so the
    // next run finds none, logs one line and skips the action.
    target.reset();
    entry->run();
    // The sink writes to a local list by reference, so it has to be removed before that list goes
    // out of scope.
    os::setLogSink(nullptr);
    EXPECT_EQ(runs, 1);
    // The whole list is compared, which also shows that the first run, with its target alive,
    // logged nothing.
    EXPECT_EQ(lines, std::vector<std::string>{"*** Fatal, ZCTableEntry.target is nil."});
}

class TableControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        controller = os::make<ZCTableController>();
        controller->setDataSource(menu);
        navigation = os::make<os::NavigationController>(controller);
        auto table = os::make<os::TableView>(os::Rect(0, 0, 320, 568));
        controller->view()->addSubview(table);
        controller->setTable(table);
        auto research = ZCTableSection::sectionWithName("Research");
        auto prices = ZCTableSection::sectionWithName("Prices");
        // The returned entries are dropped: the section's own list keeps them alive. Both sections
        // get an entry called "Trims", so a cell identifier made from the entry name alone would
        // mix up their rows.
        ZCTableEntry::entryWithNameNibNameClazzAndParent("Trims", "TrimsScreen", [](const std::string& nib) { return os::make<Screen>(nib); },
                                                         research);
        ZCTableEntry::entryWithNameAndParent("Trims", prices)->setSubtitle("from $18,995");
        ZCTableEntry::entryWithNameTargetActionAndParent("Compare", target, [this](os::Object&, ZCTableEntry& e) { ran.push_back(e.name()); },
                                                         prices);
        // This has to come before the window gets its root controller, because the table reads the
        // sections at that point.
        menu->sections = {research, prices};
        window->setRootViewController(navigation);  // the screen appears and reloads
        window->makeKeyAndVisible();
        os::testing::runUntilIdle();
        driver.layout();
    }
    os::Ref<os::Window> window;
    os::Ref<ZCTableController> controller;
    os::Ref<os::NavigationController> navigation;
    std::shared_ptr<Menu> menu = std::make_shared<Menu>();
    // A member rather than a local of SetUp, since entries do not keep their target alive and it
    // must still exist when a row is tapped.
    os::Ref<os::Object> target = os::make<os::Object>();
    std::vector<std::string> ran;
    os::testing::UIDriver driver;
};

TEST_F(TableControllerTest, RowsShowEntriesAndOpenOrRunThem) {
    ASSERT_EQ(controller->content().size(), 2u);
    // The row comes first and the section second: (0, 0) and (0, 1) are the first rows of the two
    // sections.
    auto research = driver.cellAt(controller->table(), os::IndexPath::forRowInSection(0, 0));
    auto prices = driver.cellAt(controller->table(), os::IndexPath::forRowInSection(0, 1));
    ASSERT_TRUE(research && prices);
    EXPECT_EQ(research->reuseIdentifier(), "Research-Trims");
    EXPECT_EQ(prices->reuseIdentifier(), "Prices-Trims");
    EXPECT_EQ(research->accessoryType(), os::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(prices->detailTextLabel()->text(), "from $18,995");
    // This entry opens and runs nothing, so its row must not light up under a finger either.
    EXPECT_EQ(prices->selectionStyle(), os::TableViewCellSelectionStyle::None);
    EXPECT_EQ(prices->accessibilityLabel(), "Trims");

    // Row 1 of section 1 is "Compare"; its action notes the name of the entry it was handed.
    ASSERT_TRUE(driver.selectRow(controller->table(), os::IndexPath::forRowInSection(1, 1)));
    EXPECT_EQ(ran, std::vector<std::string>{"Compare"});
    ASSERT_TRUE(driver.selectRow(controller->table(), os::IndexPath::forRowInSection(0, 0)));
    driver.finishTransitions();
    // The cast shows that the entry's own function made the screen, and the nib check below that
    // it was passed the entry's nib name.
    auto opened = std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->nib, "TrimsScreen");
    // Section 0 has a single entry, so row 5 lies past its end and gives null instead of reading
    // out of range.
    EXPECT_FALSE(controller->entryAt(os::IndexPath::forRowInSection(5, 0)));
}

// Four sections with six rows each while open and none while shut. The callback must be set before
// the table first asks for row counts, as calling an empty std::function throws.
class Sections : public os::TableViewDataSource {
public:
    std::function<bool(unsigned)> open;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override { return open(static_cast<unsigned>(section)) ? 6 : 0; }
    long numberOfSectionsInTableView(os::TableView&) override { return 4; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath&) override {
        return os::make<os::TableViewCell>();
    }
};

class RecordingTable : public os::TableView {
public:
    using os::TableView::TableView;
    std::vector<std::string> changes;
    void insertRowsAtIndexPaths(const std::vector<os::IndexPath>& paths, os::TableViewRowAnimation a) override {
        // The note is made before the base class acts, so it stands even if the update check
        // throws. It names the section of the first path, or -1 for an empty list; six paths in
        // section 2 with Top read "insert 6 in 2 top".
        changes.push_back("insert " + std::to_string(paths.size()) + " in " + std::to_string(paths.empty() ? -1 : paths[0].section) +
                          (a == os::TableViewRowAnimation::Top ? " top" : " bottom"));
        os::TableView::insertRowsAtIndexPaths(paths, a);
    }
    void deleteRowsAtIndexPaths(const std::vector<os::IndexPath>& paths, os::TableViewRowAnimation a) override {
        changes.push_back("delete " + std::to_string(paths.size()) + " in " + std::to_string(paths.empty() ? -1 : paths[0].section) +
                          (a == os::TableViewRowAnimation::Top ? " top" : " bottom"));
        os::TableView::deleteRowsAtIndexPaths(paths, a);
    }
};

// Writes into the recording table's own list, which puts notifications and row changes in one
// sequence. The pointer must be set before the first notification, and the table must outlive its
// use.
struct CollapseLog : ZCCollapsableTableSectionDelegate {
    std::vector<std::string>* changes = nullptr;
    void tableViewDidCollapseSection(os::TableView&, bool collapsed, unsigned section) override {
        changes->push_back(std::string("told ") + (collapsed ? "YES " : "NO ") + std::to_string(section));
    }
};

TEST(CollapsibleSectionsTest, OneSectionAtATimeSwapsRowsWithMatchingAnimations) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto table = os::make<RecordingTable>(os::Rect(0, 0, 320, 480));
    window->addSubview(table);
    auto sections = std::make_shared<Sections>();
    auto log = std::make_shared<CollapseLog>();
    log->changes = &table->changes;
    // The last argument says whether several sections may be open together; with false, opening
    // one shuts the one before.
    auto proxy = os::make<ZCCollapsableTableSectionProxy>(table, log, false);
    // In the proxy a true "collapsed" flag means open: it is what gives a section its six rows.
    // The proxy must update the flag before it changes rows, or the table's count would not match.
    sections->open = [&](unsigned s) { return proxy->collapsedSection(s); };
    table->setDataSource(sections);
    table->reloadData();
    table->layoutIfNeeded();

    proxy->setCollapsedSection(true, 2);
    proxy->setCollapsedSection(true, 0);  // the table's update check would throw on a mismatch
    // The first call finds nothing open and just inserts. The second tells the delegate that
    // section 2 is shutting, then inserts above it from the top and deletes the old rows towards
    // the bottom.
    EXPECT_EQ(table->changes, (std::vector<std::string>{"insert 6 in 2 top", "told NO 2", "insert 6 in 0 top", "delete 6 in 2 bottom"}));
    EXPECT_FALSE(proxy->collapsedSection(2));
    EXPECT_TRUE(proxy->collapsedSection(0));
    EXPECT_EQ(proxy->previousOpenSection(), 0u);

    // Cleared in place, since the delegate holds a pointer to this very list.
    table->changes.clear();
    proxy->setCollapsedSection(true, 3);  // below the open one
    // Section 3 lies below section 0, so both directions flip: new rows come from the bottom and
    // old ones leave by the top.
    EXPECT_EQ(table->changes, (std::vector<std::string>{"told NO 0", "insert 6 in 3 bottom", "delete 6 in 0 top"}));
    os::testing::advance(1);
    // Row 1 of section 3 was off screen: row 0 is scrolled to the middle.
    const auto visible = table->indexPathsForVisibleRows();
    EXPECT_NE(std::find(visible.begin(), visible.end(), os::IndexPath::forRowInSection(1, 3)), visible.end());

    table->changes.clear();
    proxy->setCollapsedSection(true, 3);  // already open: nothing deleted twice
    proxy->setCollapsedSection(false, 1);  // not open: nothing to delete
    EXPECT_TRUE(table->changes.empty());
    // After these two calls no section is remembered as the open one, yet section 3 still has its
    // rows, as the next close shows by deleting six.
    EXPECT_EQ(proxy->previousOpenSection(), ZCCollapsableTableSectionProxy::kNone);
    proxy->setCollapsedSection(false, 3);
    EXPECT_EQ(table->changes, (std::vector<std::string>{"delete 6 in 3 top"}));
    EXPECT_EQ(totalContentHeight(*table), 0);
}

TEST(CollapsibleSectionsTest, SeveralSectionsMayStayOpenAndHeightsAddUp) {
    auto table = os::make<RecordingTable>(os::Rect(0, 0, 320, 200));
    auto sections = std::make_shared<Sections>();
    // Runs without a delegate, and with several sections allowed open.
    auto proxy = os::make<ZCCollapsableTableSectionProxy>(table, nullptr, true);
    sections->open = [&](unsigned s) { return proxy->collapsedSection(s); };
    table->setDataSource(sections);
    table->reloadData();
    proxy->setCollapsedSection(true, 1);
    proxy->setCollapsedSection(true, 2);
    EXPECT_TRUE(proxy->collapsedSection(1));
    EXPECT_TRUE(proxy->collapsedSection(2));
    // Two open sections of six rows make 12 rows of 44, so 528; the shut sections add nothing.
    EXPECT_EQ(totalContentHeight(*table), 12 * 44);
    // The frame starts 200 high, less than its rows need, and is grown to the full content height.
    expand(*table);
    EXPECT_EQ(table->frame().size.height, table->contentSize().height);
}

}  // namespace
