// The cars-for-sale screen from its scene against the fixture back end: the headline and the
// count line, presets, the filter sheet's hand-back, the filter button, and snapshots of the
// screen as the shopper pages through it, checked against their reference images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ListingsTestSupport.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/listings/filter/ZVInventoryFilterViewController.h"
#include "os/ui/Slider.h"
#include "os/ui/RangeSlider.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/gfx/Image.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/testing/SnapshotCheck.h"

// Stands outside the unnamed namespace so that it refers to the real installer function, which
// SetUp calls before any scene is instantiated.
void zvInstallListings(ZVInstaller& installer);

namespace {

using listingstest::ListingsTest;

// SetUp only registers scenes; each test calls open when it is ready. That lets a test script the
// back end's answers first, or open the screen several times with different states.
class ZVVehicleInventoryScreenTest : public ListingsTest {
protected:
    void SetUp() override {
        ListingsTest::SetUp();
        zvInstallListings(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
    }
    // The screen as the overview's segue opens it: pushed with its vehicle, title and presets.
    void open(int state = 1, std::optional<ZVVehicleInventoryViewController::Filters> filters = std::nullopt,
              long count = -1) {
        screen = std::dynamic_pointer_cast<ZVVehicleInventoryViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("VehicleInventoryViewController"));
        ASSERT_TRUE(screen);
        // Vehicle, title and presets go in before the controller gets its place in the window, so
        // the first search can already use them.
        screen->setVehicle(vehicle(state));
        screen->setTitle("For Sale Nearby");
        screen->setPreselectedFilters(filters);
        // The default of -1 stands for no preset count and is never passed on, while 0 would count
        // as a real preset.
        if (count >= 0) screen->setPreselectedCount(count);
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        // Layout can itself start work, such as loading photos for the rows it creates, hence a
        // second wait after it.
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
        ASSERT_TRUE(os::testing::waitForIdle());
        list = screen->inventoryTableViewController();
        ASSERT_TRUE(list);
    }
    // A hidden label gives a marker in place of its text, so a test cannot mistake leftover text
    // for a visible count line.
    std::string countLine() {
        auto label = screen->resultCountLabel();
        return label->isHidden() ? "(hidden)" : label->text();
    }
    // A mismatch is recorded without ending the test, so the later snapshots in a sequence are
    // still compared.
    void snapshot(const std::string& name) {
        EXPECT_TRUE(os::testing::matchesReference(ui.snapshot(), "tests/app/listings/reference/" + name + ".png"));
    }

    // These three are null until open runs, and a further call replaces them all; pointers taken
    // from an earlier screen then no longer describe the current one.
    os::Ref<ZVVehicleInventoryViewController> screen;
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVInventoryListViewController> list;
    os::testing::UIDriver ui;
};

TEST_F(ZVVehicleInventoryScreenTest, TheSearchRunsFromTheVehicleWithHeadlineCountLineAndInsets) {
    open();
    // The screen implements more than one delegate interface. The cast gives the address of this
    // particular base, which is what the list's delegate pointer holds.
    EXPECT_EQ(list->delegate().get(), static_cast<ZVInventoryDelegate*>(screen.get()));
    EXPECT_EQ(list->vehicle(), screen->vehicle());
    EXPECT_EQ(list->inventoryQuery(), screen->inventoryQuery());
    EXPECT_EQ(screen->searchLabel()->text(), "2015 Used Aurelia Solenne");
    EXPECT_EQ(countLine(), "118 vehicles within 50 miles");
    EXPECT_FALSE(screen->availableFilters().empty());
    EXPECT_EQ(list->pageName(), "used_model_car_inventory_srp");
    auto table = list->tableView();
    EXPECT_EQ(table->contentInset().top, 0);
    // The bottom inset equals the ad's height, which lets the last row scroll clear of it.
    EXPECT_EQ(table->contentInset().bottom, screen->adView()->frame().size.height);
    EXPECT_EQ(table->scrollIndicatorInsets().top, 0);
    auto border = screen->filterButton()->layer();
    EXPECT_EQ(border->cornerRadius(), 2);
    EXPECT_EQ(border->borderColor(), os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    EXPECT_FALSE(screen->shouldAutorotate());
}

// Follows one query object through three applies: radius changed, nothing changed, ZIP changed.
// The order matters, since each apply is judged against what the one before it stored in the
// query.
TEST_F(ZVVehicleInventoryScreenTest, PresetsCarryIntoTheQueryAndTheCountUntilTheSheetHandsBack) {
    open(1, ZVVehicleInventoryViewController::Filters{{"trim", {"EX"}}}, 12);
    auto query = screen->inventoryQuery();
    EXPECT_EQ(query->inventoryFilters, (std::map<std::string, std::vector<std::string>>{{"trim", {"EX"}}}));
    EXPECT_EQ(query->sortOrder, 0u);
    EXPECT_EQ(countLine(), "12 vehicles within 50 miles");
    // While a preset count stands, a count from the results does not replace it: 40 comes in and
    // the line still says 12.
    screen->updateResultCountLabel(40);
    EXPECT_EQ(countLine(), "12 vehicles within 50 miles");

    // The sheet moved the radius to 25 (stored at once) and the shopper applied.
    ZVLocationService::sharedInstance()->locationSettings()->setSearchRadius(25);
    // Set away from 1 on purpose, to show that applying sends the query back to its first page.
    query->pageNum = 3;
    // The new radius is not passed in. It is picked up from the location settings, differs from
    // the query's 50, and so sets both the range and the changed flag.
    screen->applyFiltersWithInventoryQuery(query);
    EXPECT_TRUE(query->isLocationChanged);
    EXPECT_EQ(query->range, 25);
    EXPECT_EQ(query->pageNum, 1);
    // Applying drops the preset count, so from here on the line follows the results.
    EXPECT_EQ(screen->preselectedCount(), -1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_NE(countLine(), "12 vehicles within 50 miles");
    // The tail " within 25 miles" is 16 characters long, counting both digits of the radius. The
    // count before it is left open, because it depends on the fixture data.
    EXPECT_EQ(countLine().substr(countLine().size() - 16), " within 25 miles");

    // Applied again without touching ZIP or radius: unchanged, yet from the first page.
    query->pageNum = 2;
    screen->applyFiltersWithInventoryQuery(query);
    EXPECT_FALSE(query->isLocationChanged);
    EXPECT_EQ(query->pageNum, 1);
    // A new ZIP code counts as a change; one vehicle takes the singular.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string("62704"));
    screen->applyFiltersWithInventoryQuery(query);
    EXPECT_TRUE(query->isLocationChanged);
    EXPECT_EQ(query->zipcode, std::optional<std::string>("62704"));
    ASSERT_TRUE(os::testing::waitForIdle());
    // With the preset gone the same call that was ignored earlier now takes effect. The radius is
    // still 25 from the first apply.
    screen->updateResultCountLabel(1);
    EXPECT_EQ(countLine(), "1 vehicle within 25 miles");
}

TEST_F(ZVVehicleInventoryScreenTest, AFailedFirstPageLeavesTheCountLineAsItWas) {
    // Has to be scripted before open, which starts the search. It covers one request only.
    server.backend().script("GET", "/api/inventory/v3/uda/getInventories/", {.status = 500, .times = 1});
    open();
    // No count ever arrived and none was preset, so the label stays hidden instead of announcing
    // zero vehicles.
    EXPECT_EQ(countLine(), "(hidden)");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    snapshot("listings_failed_first_page");
}

// Sorting and the price slider are expected for states 1, 2 and 3 but not for 0; the remaining
// checks hold for all four.
TEST_F(ZVVehicleInventoryScreenTest, TheFilterButtonOpensTheSheetForTheVehiclesState) {
    for (int state : {0, 1, 2, 3}) {
        SCOPED_TRACE(state);
        open(state);
        ASSERT_FALSE(screen->availableFilters().empty());
        ASSERT_TRUE(ui.tap(screen->filterButton()));
        ui.finishTransitions();
        // This local hides the fixture's nav: it is the navigation controller presented with the
        // sheet, not the one holding the screen.
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(screen->presentedViewController());
        ASSERT_TRUE(nav);
        auto sheet = std::dynamic_pointer_cast<ZVInventoryFilterViewController>(nav->topViewController());
        ASSERT_TRUE(sheet);
        // The same query, the latest facets and this screen as the delegate.
        EXPECT_EQ(sheet->inventoryQuery(), screen->inventoryQuery());
        EXPECT_EQ(sheet->availableFilters(), screen->availableFilters());
        EXPECT_EQ(sheet->delegate().get(), static_cast<ZVInventoryFilterDelegate*>(screen.get()));
        EXPECT_EQ(sheet->showSort(), state != 0);
        EXPECT_EQ(sheet->priceRangeSlider() != nullptr, state != 0);
        EXPECT_FALSE(sheet->filterGroups().empty());
        // The sheet is closed before the next round puts a new screen into the window.
        screen->dismissViewControllerAnimated(false);
        ui.finishTransitions();
    }
}

// The sheet over the real screen: a trim chosen, the radius moved and applied; the list reloads
// for the new radius with the filter, and the count line follows.
TEST_F(ZVVehicleInventoryScreenTest, ApplyingTheSheetReloadsTheList) {
    open(1, std::nullopt, 12);
    ASSERT_TRUE(ui.tap(screen->filterButton()));
    ui.finishTransitions();
    ASSERT_TRUE(os::testing::waitForIdle());
    ui.layout();
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(nav);
    auto sheet = std::dynamic_pointer_cast<ZVInventoryFilterViewController>(nav->topViewController());
    ASSERT_TRUE(sheet);
    snapshot("filter_sheet_used");
    // Stays -1 if the facets hold no trim group, which the assertion after the loop reports before
    // the value is used as a section.
    long trim = -1;
    for (std::size_t i = 0; i < sheet->filterGroups().size(); ++i)
        if (sheet->filterGroups()[i]->name == "trim") trim = static_cast<long>(i);
    ASSERT_GE(trim, 0);
    auto table = sheet->tableView();
    double top = table->rectForHeaderInSection(trim).origin.y;
    // The farthest the table can scroll, and 0 when everything fits. With a content height of 900,
    // no inset and 600 visible, that is 300, so a header at 450 is reached by scrolling to 300 and
    // not beyond the end.
    double most = std::max(0.0, table->contentSize().height + table->contentInset().bottom - table->bounds().size.height);
    ui.scrollTo(table, os::Point{0, std::min(top, most)});
    ui.layout();
    // The scroll above brings the header on screen first, so that there is a view to tap.
    auto header = table->headerViewForSection(trim);
    ASSERT_TRUE(header);
    ASSERT_TRUE(ui.tap(header));
    ui.advance(0.5);
    ui.layout();
    ASSERT_TRUE(ui.selectRow(sheet->tableView(), os::IndexPath{trim, 0}));
    // Copied now, while the sheet is open, to compare with the query after the sheet has gone.
    std::string chosen = sheet->filterGroups()[trim]->filters[0]->name;
    ui.layout();
    snapshot("filter_sheet_trim_open");
    sheet->rangeSlider()->setValue(0.25f);
    // Setting the value in code does not stand in for a drag, so the change event is sent by hand.
    // A position of 0.25 is expected to come out as 70 miles.
    sheet->rangeSlider()->sendActionsForControlEvents(os::ControlEventValueChanged);
    // Forgets the requests made so far, so the check at the end sees only those that applying
    // caused.
    server.clearRequests();
    ASSERT_TRUE(ui.tap(sheet->applyFiltersButton()));
    ui.finishTransitions();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(screen->presentedViewController());
    auto query = screen->inventoryQuery();
    EXPECT_EQ(query->inventoryFilters.at("trim"), std::vector<std::string>{chosen});
    EXPECT_TRUE(query->isLocationChanged);
    EXPECT_EQ(query->range, 70);
    EXPECT_EQ(countLine().substr(countLine().size() - 16), " within 70 miles");
    EXPECT_FALSE(server.requestsTo("/api/inventory/v3/uda/getInventories/*").empty());
}

// The snapshots build on each other: scroll position and loaded rows carry over from one step to
// the next, so a step moved or removed changes the images after it.
TEST_F(ZVVehicleInventoryScreenTest, SnapshotsOfPagingThroughTheResults) {
    bool created = false;
    // The callback writes to a local by reference, so the wait must finish before the flag is read
    // and before the test can return.
    ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(created);
    open();
    ui.layout();
    ASSERT_TRUE(os::testing::waitForIdle());
    ui.layout();
    snapshot("listings_0_first_page");
    auto table = list->tableView();
    // The first row's photo came from the back end (not the placeholder) and its price shows.
    auto first = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 0}));
    ASSERT_TRUE(first);
    auto listing = list->inventoryList()->inventoryAtIndex(0);
    ASSERT_TRUE(listing->enlargedUrl);
    auto photo = first->vehicleImage()->image();
    ASSERT_TRUE(photo);
    // Compares image objects, not pixels. The size given here has to match the one the rows use,
    // or a placeholder on show could go unnoticed.
    EXPECT_NE(photo, ZCImageRepository::sharedInstance()->placeholderForSize(os::Size{600, 214}));
    EXPECT_NE(photo->pixelWidth(), 0);
    EXPECT_EQ(first->priceLabel()->attributedText().string().substr(0, 1), "$");

    // Down to a guaranteed-price row, then past the end of the first page.
    for (long r = 0; r < table->numberOfRowsInSection(0); ++r) {
        // Row numbers double as indexes into the inventory list. The loop stops at the first
        // guaranteed listing, since one such row is enough for the picture.
        auto l = list->inventoryList()->inventoryAtIndex(static_cast<std::int32_t>(r));
        if (!l->isPriceGuaranteed()) continue;
        ui.cellAt(table, {0, r});
        // Leaves 24 points above the row: one that starts at 1000 is shown with the offset at 976.
        table->setContentOffset({0, table->rectForRowAtIndexPath({0, r}).origin.y - 24});
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
        snapshot("listings_1_deal_anchor_row");
        break;
    }
    // One point past the lowest resting position, which asks for the next page. With a content
    // height of 5000, 600 visible and a bottom inset of 50, the resting position is 4450 and the
    // offset becomes 4451.
    table->setContentOffset({0, table->contentSize().height - table->frame().size.height + table->contentInset().bottom + 1});
    ui.layout();
    // Checked after a layout but before any wait, while the next page is still on its way;
    // afterwards the footer must be gone.
    EXPECT_EQ(table->tableFooterView(), list->footerView());
    snapshot("listings_2_loading_more");
    ASSERT_TRUE(os::testing::waitForIdle());
    ui.layout();
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    EXPECT_FALSE(table->tableFooterView());
    snapshot("listings_3_second_page");

    // Saved from the row: the banner over the screen.
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 26}));
    // Index 26 relies on the second page having brought the table to 50 rows.
    table->setContentOffset({0, table->rectForRowAtIndexPath({0, 26}).origin.y - 24});
    ui.layout();
    ASSERT_TRUE(ui.tap(cell->saveButton()));
    // A short step, so that the banner is still up for the snapshot. The later step of 2 is long
    // enough for it to disappear.
    ui.advance(0.1);
    EXPECT_TRUE(cell->saveButton()->isSelected());
    ASSERT_TRUE(os::testing::waitForIdle());  // the photos of the rows scrolled to
    ui.layout();
    snapshot("listings_4_saved_banner");
    EXPECT_TRUE(ui.findByText("Saved to Yard Mate\u2120"));
    ui.advance(2);
    EXPECT_FALSE(ui.findByText("Saved to Yard Mate\u2120"));
}

TEST_F(ZVVehicleInventoryScreenTest, PullingPastTheTopSpringsBackToTheFirstListing) {
    open();
    ui.layout();
    ASSERT_TRUE(os::testing::waitForIdle());
    ui.layout();
    auto table = list->tableView();
    // Taken from the settled table and not assumed to be 0, so the test holds whatever offset the
    // screen rests at.
    double start = table->contentOffset().y;
    // Measured in window coordinates as well, because the offset could return to its start while
    // the table itself had moved.
    double firstRowTop = table->convertRectToView(table->rectForRowAtIndexPath({0, 0}), nullptr).origin.y;
    // The first pull is let go at rest and the second with a downward flick, which could carry the
    // table further before it springs back.
    for (os::Point velocity : {os::Point{0, 0}, os::Point{0, 800}}) {
        ui.drag(table, {0, 150}, velocity);
        // Time for the spring to come to rest; the comparisons below are exact and would fail on a
        // table still moving.
        ui.advance(3);
        ui.layout();
        EXPECT_EQ(table->contentOffset().y, start);
        EXPECT_EQ(table->convertRectToView(table->rectForRowAtIndexPath({0, 0}), nullptr).origin.y, firstRowTop);
    }
    snapshot("listings_5_after_pulling_past_top");
}

}  // namespace
