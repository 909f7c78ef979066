/*
 * Drives the inventory list screen through a fake server, a UI driver and a controllable clock,
 * then checks what the screen shows, asks for and logs. The fixture puts the list in a navigation
 * controller and a window. Assigning a vehicle and then a query starts the load: facets, then the
 * first page of listings, with further pages asked for by scrolling past the end. Results are read
 * from several places at once: the table's rows, the calls recorded by the delegate, the requests
 * the server received and the tracking log. These logs grow during a test, so a test that wants
 * only its own entries clears them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "ListingsTestSupport.h"
#include "app/InstallList.h"
#include "app/core/ZVServices.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/shell/ZVInstaller.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableView.h"

void zvInstallListings(ZVInstaller& installer);

namespace {

using listingstest::ListingsTest;
using listingstest::trackingLog;

// Gives the same "(absent)" for a missing key and for a value that is not text, so a failed
// comparison prints a readable word instead of dereferencing null.
std::string attr(const os::Dictionary& d, const char* key) {
    const os::Value* v = d.find(key);
    return v && v->text() ? *v->text() : "(absent)";
}
using Lines = std::vector<std::string>;

// The same strings are used to script or hold replies and to count requests, so a change of route
// has to be made only here.
const char* kPagePath = "/api/inventory/v3/uda/getInventories/";
const char* kFacetPath = "/api/inventory/v3/uda/getInventoryPartialItems/";

// Keeps each callback as one vector entry instead of only the latest value. The size of `counts`
// or `filters` therefore tells how often the screen reported, which is how the tests catch a
// missing or a doubled update.
struct Owner : ZVInventoryDelegate {
    std::vector<long> counts;
    std::vector<FilterNames> filters;
    std::string suffix;
    std::string pageNameSuffix() const override { return suffix; }
    void setPageNameSuffix(std::string s) override { suffix = std::move(s); }
    void updateResultCountLabel(long count) override { counts.push_back(count); }
    bool respondsToUpdateFilters() const override { return true; }
    void updateFilters(const FilterNames& f) override { filters.push_back(f); }
};

class ZVInventoryListTest : public ListingsTest {
protected:
    // The base SetUp comes first because the window used below is inherited from it. The table is
    // taken last, after the list is on screen and laid out. A test that swaps in another list must
    // replace `nav` and `table` as well, or its checks would still look at the old screen.
    void SetUp() override {
        ListingsTest::SetUp();
        zvInstallListings(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        list = os::make<ZVInventoryListViewController>();
        nav = os::make<os::NavigationController>(list);
        window->setRootViewController(nav);
        list->setDelegate(owner);
        os::testing::runUntilIdle();
        ui.layout();
        table = list->tableView();
    }
    // Vehicle first, then a query built from that same vehicle; assigning the query is what starts
    // the load. The closing layout brings the content height up to date for scrollPastEnd. The
    // wait uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    os::Ref<ZVInventoryQuery> start(int state = 1) {
        auto v = vehicle(state);
        list->setVehicle(v);
        auto q = os::make<ZVInventoryQuery>(*v);
        list->setInventoryQuery(q);
        EXPECT_TRUE(os::testing::waitForIdle());
        ui.layout();
        return q;
    }
    // Rests the table with its bottom edge `beyond` points past the end of the content.
    void scrollPastEnd(double beyond) {
        // With content 1000 high in a frame of 600, beyond = 1 gives y = 401, so the visible
        // bottom edge is at 1001. Insets are left out of the sum, and the content height must be
        // current, so lay out after rows are added.
        double y = table->contentSize().height - table->frame().size.height + beyond;
        table->setContentOffset({0, y});
    }
    long rows() { return table->numberOfRowsInSection(0); }
    // Waits for held requests while the main loop keeps running (the facets' reply moves there).
    bool waitHeld(const char* path, std::size_t count) {
        // The count is tested before each sleep, so a request that is already held returns at
        // once. Otherwise 4000 rounds of 2 ms give at least 8 seconds before the wait fails.
        for (int i = 0; i < 4000; ++i) {
            if (server.backend().heldCount(path) >= count) return true;
            os::testing::runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Facet loads (each may read several pages of partial items).
    std::size_t facetLoads() {
        std::size_t n = 0;
        // Only requests for page 1 are counted: a load that reads pages 1, 2 and 3 adds one, not
        // three. Comparing with an optional makes a request without the parameter count as no
        // match.
        for (const auto& r : server.requestsTo(kFacetPath)) n += r.param("pageNumber") == std::optional<std::string>("1");
        return n;
    }

    // Declared before the list, so it is destroyed after the fixture's references to the list, the
    // navigation controller and the table.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    os::Ref<ZVInventoryListViewController> list;
    os::Ref<os::NavigationController> nav;
    os::Ref<os::TableView> table;
    os::testing::UIDriver ui;
};

TEST_F(ZVInventoryListTest, FirstPageThenPagesOf25WhenPulledPastTheEnd) {
    start();
    ASSERT_EQ(facetLoads(), 1u);
    ASSERT_EQ(server.requestsTo(kPagePath).size(), 1u);
    EXPECT_EQ(rows(), 25);
    ASSERT_EQ(owner->counts.size(), 1u);
    long total = owner->counts[0];
    // The steps below load 75 rows before the loop starts, so a total of at least 100 guarantees
    // that the loop has pages left to fetch.
    EXPECT_GE(total, 100);
    ASSERT_EQ(owner->filters.size(), 1u);
    EXPECT_FALSE(owner->filters[0].empty());
    EXPECT_FALSE(list->activityIndicator()->isAnimating());
    // The vehicle and the controller must share one list object, not equal copies.
    EXPECT_EQ(list->vehicle()->inventory(), list->inventoryList());
    EXPECT_EQ(table->accessibilityLabel(), "Inventory Listings");

    // Resting exactly at the end asks nothing; one point further asks once, with the footer spinner.
    scrollPastEnd(0);
    EXPECT_EQ(server.requestsTo(kPagePath).size(), 1u);
    scrollPastEnd(1);
    // Checked before the main loop runs again: the footer and the loading flag are set by the
    // scroll itself, not by the reply.
    EXPECT_EQ(table->tableFooterView(), list->footerView());
    EXPECT_TRUE(list->isLoadingInventory());
    scrollPastEnd(2);  // while the page is out
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two requests after three scrolls: the one at the exact end asked nothing, and the one made
    // during loading was ignored.
    EXPECT_EQ(server.requestsTo(kPagePath).size(), 2u);
    EXPECT_EQ(server.requestsTo(kPagePath)[1].param("pageNumber"), std::optional<std::string>("2"));
    EXPECT_EQ(rows(), 50);
    EXPECT_FALSE(table->tableFooterView());

    // A bottom inset is not counted: scrolling into it asks for the next page.
    table->setContentInset({24, 0, 50, 0});
    scrollPastEnd(20);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(rows(), 75);

    // One pull must bring exactly one request. With 118 listings the rows go from 75 to 100 and
    // then to 118, the last page being a short one.
    while (rows() < total) {
        auto before = server.requestsTo(kPagePath).size();
        scrollPastEnd(1);
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_EQ(server.requestsTo(kPagePath).size(), before + 1);
    }
    EXPECT_EQ(rows(), total);
    // After the last page nothing more is asked, and the spinner is stopped.
    list->activityIndicator()->startAnimating();
    // The spinner was started by hand just above, so finding it stopped afterwards shows that this
    // pull stopped it, not that it had never run.
    scrollPastEnd(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Rounds up to whole pages: 118 listings give (118 + 24) / 25 = 5 requests, and 100 would give
    // 4. The extra pull after the last page must not raise this number.
    EXPECT_EQ(server.requestsTo(kPagePath).size(), static_cast<std::size_t>((total + 24) / 25));
    EXPECT_FALSE(list->activityIndicator()->isAnimating());
    EXPECT_EQ(owner->counts.back(), total);
    EXPECT_EQ(owner->filters.size(), 1u);  // facets once per list while the location stays
}

TEST_F(ZVInventoryListTest, RowsUseTheOfferPrototypeForGuaranteedAndSecondGoListings) {
    start();
    int offers = 0, standard = 0;
    for (long r = 0; r < rows(); ++r) {
        auto l = list->inventoryList()->inventoryAtIndex(static_cast<std::int32_t>(r));
        // The cast gives null when there is no cell or it is of another class, and the assertion
        // below then ends the test before the cell is used.
        auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, r}));
        ASSERT_TRUE(cell);
        // Either flag alone is enough for the offer layout, which decides the prototype, the row
        // height and the special offer label together.
        bool offer = l->isPriceGuaranteed() || l->isSecondGoInventory;
        (offer ? offers : standard)++;
        EXPECT_EQ(cell->reuseIdentifier(), offer ? "DealAnchorAndExclusiveTableViewCell" : "StandardTableViewCell");
        EXPECT_EQ(table->rectForRowAtIndexPath({0, r}).size.height, offer ? 391 : 372);
        EXPECT_EQ(bool(cell->specialOfferLabel()), offer);
    }
    // Both kinds have to occur in the page, or the loop would have checked only one of the two
    // layouts.
    EXPECT_GT(offers, 0);
    EXPECT_GT(standard, 0);
}

TEST_F(ZVInventoryListTest, FailedOrMalformedPagesSendNoCountAndKeepTheRows) {
    // Numbers the rounds: it labels failures as 0 and 1 and, raised after use, gives the radii 50
    // and 60.
    std::uint32_t sort = 0;
    // One round for a server error and one for a reply cut short. Each fault is scripted for a
    // single request, so the retry that follows gets a normal answer.
    for (auto reply : {backend::ScriptedReply{.status = 500, .times = 1},
                       backend::ScriptedReply{.truncated = true, .times = 1}}) {
        SCOPED_TRACE(sort);
        // The delegate and the request log outlive a round, so they are emptied before the counts
        // are checked again.
        owner->counts.clear();
        server.clearRequests();
        // A failed first page: no count, no rows, the spinner stopped; the query assigned again loads.
        // (Each round has its own radius, so that no cached reply answers in its place.)
        server.backend().script("GET", kPagePath, reply);
        auto v = vehicle();
        list->setVehicle(v);
        auto q = os::make<ZVInventoryQuery>(*v);
        q->range = 50 + 10 * sort++;
        list->setInventoryQuery(q);
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
        EXPECT_TRUE(owner->counts.empty());
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(list->isLoadingInventory());
        EXPECT_FALSE(list->activityIndicator()->isAnimating());
        // The same query object is assigned again and carries its own page number, so it is set
        // back to 1 to load from the start.
        q->pageNum = 1;
        list->setInventoryQuery(q);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(rows(), 25);
        ASSERT_EQ(owner->counts.size(), 1u);
        // A failed later page keeps the rows and the count line; the next pull asks again.
        server.backend().script("GET", kPagePath, reply);
        // Lays out the 25 new rows first, since scrollPastEnd works from the table's content
        // height.
        ui.layout();
        scrollPastEnd(1);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(rows(), 25);
        EXPECT_EQ(owner->counts.size(), 1u);
        EXPECT_FALSE(table->tableFooterView());
        // Two points instead of one, so that the table moves on from where the failed pull left
        // it.
        scrollPastEnd(2);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(rows(), 50);
        // One count from the reloaded first page and one from the successful retry; the failed
        // page between them added none.
        EXPECT_EQ(owner->counts.size(), 2u);
    }
}

TEST_F(ZVInventoryListTest, FailedFacetsStillLoadTheListingsAndAreAskedAgain) {
    // Fails a single facet request, so the next attempt can succeed.
    server.backend().script("GET", kFacetPath, {.status = 500, .times = 1});
    auto q = start();
    EXPECT_EQ(rows(), 25);
    EXPECT_TRUE(owner->filters.empty());
    // Facets count as loaded only after a good reply. While this is false, assigning a query asks
    // for them again, even when it is the same query.
    EXPECT_FALSE(list->isFacetsLoaded());
    q->pageNum = 1;
    list->setInventoryQuery(q);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The failed attempt is in the server's log too, so the retry makes it two.
    EXPECT_EQ(facetLoads(), 2u);
    EXPECT_EQ(owner->filters.size(), 1u);
    // Loaded now: the same query again skips them and starts at its current page.
    q->pageNum = 1;
    list->setInventoryQuery(q);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(facetLoads(), 2u);
    EXPECT_EQ(rows(), 25);
    // A location change asks again.
    q->pageNum = 1;
    // Facets depend on the location, so this flag forces a new load although they are already
    // loaded.
    q->isLocationChanged = true;
    list->setInventoryQuery(q);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(facetLoads(), 3u);
}

TEST_F(ZVInventoryListTest, RepliesOfAnEarlierQueryAreDropped) {
    // A page of the first query is still out when the second is assigned.
    auto v = vehicle();
    list->setVehicle(v);
    // Only listing pages are held. Facets are still answered, which lets the first query get as
    // far as its page request.
    server.backend().hold(kPagePath);
    auto first = os::make<ZVInventoryQuery>(*v);
    list->setInventoryQuery(first);
    ASSERT_TRUE(waitHeld(kPagePath, 1));
    os::testing::runUntilIdle();
    auto second = os::make<ZVInventoryQuery>(*v);
    // A different sort order makes the two page requests distinguishable; it shows up as
    // sortBy=price below.
    second->sortOrder = 2;
    list->setInventoryQuery(second);
    // Both requests must be out before the release, so that the old reply really arrives while the
    // second query is the current one.
    ASSERT_TRUE(waitHeld(kPagePath, 2));
    server.backend().release(kPagePath);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Only the second query's page landed, once; its first page was asked at once.
    EXPECT_EQ(rows(), 25);
    // Two replies came back but only one count was reported: the stale one was dropped without
    // touching the rows or the delegate.
    EXPECT_EQ(owner->counts.size(), 1u);
    EXPECT_FALSE(list->isLoadingInventory());
    auto pages = server.requestsTo(kPagePath);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].param("sortBy"), std::optional<std::string>("price"));

    // Facets of an earlier query do not reach the screen either.
    owner->filters.clear();
    server.backend().hold(kFacetPath);
    auto third = os::make<ZVInventoryQuery>(*v);
    // The facets are already loaded by now, so without this flag neither query would send the
    // facet request that the test wants to hold.
    third->isLocationChanged = true;
    list->setInventoryQuery(third);
    ASSERT_TRUE(waitHeld(kFacetPath, 1));
    auto fourth = os::make<ZVInventoryQuery>(*v);
    fourth->isLocationChanged = true;
    list->setInventoryQuery(fourth);
    ASSERT_TRUE(waitHeld(kFacetPath, 2));
    server.backend().release(kFacetPath);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two facet replies were released, and only the one for the current query may reach the
    // delegate.
    EXPECT_EQ(owner->filters.size(), 1u);
    EXPECT_EQ(list->inventoryQuery(), fourth);
    EXPECT_EQ(rows(), 25);
}

TEST_F(ZVInventoryListTest, ARowTapOpensAnAvailableListingAndIsAlwaysTracked) {
    start();
    // Drops what loading the list logged, so that the lines compared below come from the taps and
    // what follows them.
    trackingLog()->clear();
    ASSERT_TRUE(ui.selectRow(table, {0, 1}));
    ui.finishTransitions();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto detail = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail screen must get the very object from the list, not a copy.
    EXPECT_EQ(detail->inventory(), list->inventoryList()->inventoryAtIndex(1));
    nav->popViewControllerAnimated(false);
    ui.finishTransitions();

    // Changes the loaded listing itself. The tap must then push nothing and leave no row selected,
    // yet still be logged.
    list->inventoryList()->inventoryAtIndex(0)->notAvailable = true;
    ASSERT_TRUE(ui.selectRow(table, {0, 0}));
    ui.finishTransitions();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    auto lines = trackingLog()->lines();
    // Each tap: the selection, the tid for the next page view (the detail's, or the list's again).
    Lines selections;
    // Other lines, such as a page_enter without a tid, are left out. The second tap gives only its
    // selection line, because no page view follows it here.
    for (const auto& l : lines)
        if (l.find("user_selection") != std::string::npos || l.find("tid=") != std::string::npos) selections.push_back(l);
    EXPECT_EQ(selections, (Lines{"mobile_app_used_model_car_inventory_srp:user_selection",
                                 "mobile_app_used_model_car_inventory_vin_detail:page_enter:tid=inventory_cell",
                                 "mobile_app_used_model_car_inventory_srp:user_selection"}));
}

TEST_F(ZVInventoryListTest, SavingShowsTheBannerAndRemovingAsksFirst) {
    // The callback writes to this local by reference, so the wait below must finish before the
    // value is read.
    bool created = false;
    ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(created);
    start();
    trackingLog()->clear();
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 0}));
    auto l = list->inventoryList()->inventoryAtIndex(0);
    ASSERT_TRUE(ui.tap(cell->saveButton()));
    // Checked before waiting for the account: the listing and its button change on the tap itself,
    // and the request is settled later.
    EXPECT_TRUE(l->saved);
    EXPECT_TRUE(cell->saveButton()->isSelected());
    auto banner = std::dynamic_pointer_cast<os::Label>(ui.findByText("Saved to Yard Mate\u2120"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->superview(), list->view());
    // Slides down (0.2 s), stays 1.5 s, slides back up (0.2 s) and is removed.
    EXPECT_EQ(banner->frame(), os::Rect(0, 0, list->view()->frame().size.width, 44));
    ui.advance(0.21);
    EXPECT_EQ(banner->frame().origin.y, 0);
    ui.advance(1.3);  // 1.5 s after the save: still in place
    EXPECT_EQ(banner->frame().origin.y, 0);
    EXPECT_EQ(ui.findByText("Saved to Yard Mate\u2120"), banner);
    // About 1.81 s in total. The slide back began at 0.2 + 1.5 = 1.7 s and ends at 1.9 s, so the
    // frame already holds its final value of -44 while the banner is still in the view. The next
    // 0.1 s passes the end and removes it.
    ui.advance(0.3);
    EXPECT_EQ(banner->frame().origin.y, -44);
    EXPECT_TRUE(banner->superview());
    ui.advance(0.1);
    EXPECT_FALSE(banner->superview());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(ZVInventoryRepository::sharedInstance()->isSaved(l));

    // Removing: the confirmation; Cancel keeps it, Yes removes it.
    cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 0}));
    ASSERT_TRUE(ui.tap(cell->saveButton()));
    auto alerts = ui.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Remove from Yard Mate\u2120?");
    EXPECT_EQ(alerts[0].buttons, (Lines{"Cancel", "Yes"}));
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    EXPECT_TRUE(l->saved);
    ASSERT_TRUE(ui.tap(cell->saveButton()));
    ASSERT_TRUE(ui.pressAlertButton("Yes"));
    EXPECT_FALSE(l->saved);
    EXPECT_FALSE(cell->saveButton()->isSelected());
    // The logged flag follows the price guarantee alone. A listing that gets the offer layout only
    // for being second go is logged as 0.
    std::string da = l->isPriceGuaranteed() ? "1" : "0";
    auto lines = trackingLog()->lines();
    // Three taps but two lines: the removal that was cancelled is not logged.
    EXPECT_EQ(lines, (Lines{"mobile_app_used_model_car_inventory_srp:save:is_da=" + da + ":position=0",
                            "mobile_app_used_model_car_inventory_srp:unsave:is_da=" + da + ":position=0"}));

    // A save the account refuses is undone, and the row follows.
    server.backend().script("POST", "/api/users/*", {.status = 500, .times = 1});
    auto second = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 1}));
    auto l2 = list->inventoryList()->inventoryAtIndex(1);
    ASSERT_TRUE(ui.tap(second->saveButton()));
    // The button is selected at once and goes back only when the refusal arrives, so the state is
    // checked on both sides of the wait.
    EXPECT_TRUE(second->saveButton()->isSelected());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(l2->saved);
    auto refreshed = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(table, {0, 1}));
    EXPECT_FALSE(refreshed->saveButton()->isSelected());
}

// Unlocked dealers and the alert, through a fake of the programme's records.
struct FakeOffers : ZVDefaultDealerOffers {
    std::set<std::string> unlocked, shown;
    std::vector<std::string> presentedFor;
    bool isDealerUnlocked(const std::string& id) const override { return unlocked.count(id) > 0; }
    bool isDealerUnlockedAlertShown(const std::string& id) const override { return shown.count(id) > 0; }
    void registerUnlockedDealerAlert(const std::string& id) override { shown.insert(id); }
    os::Ref<os::ViewController> unlockedPricesAlert(const std::string& name) override {
        presentedFor.push_back(name);
        return os::make<os::ViewController>();
    }
    struct Animator : ZVUnlockedAlertAnimating {
        double transitionDuration(os::ContextTransitioning&) override { return 0.3; }
        // Animates nothing but still reports completion, which is what ends a custom transition.
        void animateTransition(os::ContextTransitioning& c) override { c.completeTransition(true); }
    };
    os::Ref<ZVUnlockedAlertAnimating> makeUnlockedAlertAnimationController() override { return os::make<Animator>(); }
};

TEST_F(ZVInventoryListTest, TheUnlockedPricesWalkPresentsOneAlertForTheFirstUnlockedDealer) {
    auto offers = std::make_shared<FakeOffers>();
    // Must come before the new list is made, because the animator is fetched when the view loads
    // and the fixture's list has already been through that.
    ZVServices::shared().provide<ZVInventoryDealerOffers>(offers);
    // A fresh list picks up the fake animator when its view loads.
    list = os::make<ZVInventoryListViewController>();
    nav = os::make<os::NavigationController>(list);
    window->setRootViewController(nav);
    os::testing::runUntilIdle();
    table = list->tableView();
    list->setDelegate(owner);
    auto v = vehicle();
    list->setVehicle(v);
    list->abTestPriceUnlockAlert();  // nothing listed yet: nothing shown
    EXPECT_FALSE(list->presentedViewController());
    list->setInventoryQuery(os::make<ZVInventoryQuery>(*v));
    ASSERT_TRUE(os::testing::waitForIdle());
    auto listings = list->inventoryList()->listings();
    ASSERT_GE(listings.size(), 3u);
    auto idOf = [&](int i) { return listings[i]->dealer()->dealerId()->text(); };
    // Row 0 is left out, so unless it shares a dealer with these rows, the walk has to pass a
    // locked dealer before it finds one to announce.
    offers->unlocked = {idOf(1), idOf(2)};
    list->abTestPriceUnlockAlert();
    ui.finishTransitions();
    ASSERT_TRUE(list->presentedViewController());
    EXPECT_EQ(list->presentedViewController()->modalPresentationStyle(), os::ModalPresentationStyle::Custom);
    EXPECT_TRUE(list->unlockedAlertAnimationController()->isPresenting());
    EXPECT_EQ(offers->presentedFor, (Lines{*listings[1]->dealer()->name()}));
    // Only the dealer that was presented is marked as shown; the second one stays open for a later
    // walk.
    EXPECT_EQ(offers->shown, (std::set<std::string>{idOf(1)}));
    list->dismissViewControllerAnimated(false);
    ui.finishTransitions();
    // The next appearance tells the next dealer.
    list->abTestPriceUnlockAlert();
    ui.finishTransitions();
    // Two rows may belong to the same dealer. Then there is no second dealer to announce and the
    // set stays at one entry.
    EXPECT_EQ(offers->shown.size(), idOf(1) == idOf(2) ? 1u : 2u);
    // Outside the recipe, an appearance shows nothing.
    list->dismissViewControllerAnimated(false);
    ui.finishTransitions();
    // Makes both dealers due for an alert again, so the absence of one below cannot be explained
    // by their having been shown already.
    offers->shown.clear();
    list->viewDidAppear(false);
    EXPECT_FALSE(list->presentedViewController());
}

TEST_F(ZVInventoryListTest, PageViewsContentViewAndPaginationAreTracked) {
    start();
    list->viewDidAppear(false);
    scrollPastEnd(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The offset counts from 0 and the logged start index from 1, so 25 is expected as 26.
    list->trackInventorySeenWithOffset(25);
    auto lines = trackingLog()->lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "mobile_app_used_model_car_inventory_srp:page_enter");
    EXPECT_EQ(lines[lines.size() - 2], "mobile_app_used_model_car_inventory_srp:paginate:direction=load_more:page_num=2");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the list of ids open.
    EXPECT_EQ(lines.back().rfind("mobile_app_used_model_car_inventory_srp:list:inv_id_start_index=26:inv_id_list=", 0), 0u);
    EXPECT_NE(lines.back().find(":total_count=118:initial_da_count=0"), std::string::npos);
    // Every listing loaded so far, in row order.
    std::string ids = lines.back().substr(lines.back().find("inv_id_list=") + 12);
    ids = ids.substr(0, ids.find(':'));
    // 49 commas separate 50 ids: both loaded pages are listed, although the start index points at
    // the second page.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ',') + 1, 50);
    EXPECT_EQ(ids.substr(0, ids.find(',')), *list->inventoryList()->inventoryAtIndex(0)->inventoryId);

    auto events = os::kit::CrashReporter::sharedInstance()->events();
    ASSERT_FALSE(events.empty());
    const auto& view = events.back();
    EXPECT_EQ(view.name, std::optional<std::string>("Inventory SRP"));
    EXPECT_EQ(view.contentType, std::optional<std::string>("Shopping"));
    EXPECT_EQ(view.contentId, std::optional<std::string>("inventorySRP_iPhone"));
    EXPECT_EQ(attr(view.attributes, "isNew"), "no");
    EXPECT_EQ(attr(view.attributes, "Make"), "Aurelia");
    EXPECT_EQ(attr(view.attributes, "Submodel"), "Sedan");

    // Page names by state and embedding screen; state 3 reads "new" but its content view says "no".
    struct Case {
        int state;
        std::string suffix, page;
    };
    for (const auto& c : std::vector<Case>{{0, "", "new_model_car_inventory_srp"},
                                           {2, "_in_stock", "cpo_model_car_inventory_srp_in_stock"},
                                           {3, "_nearby", "new_model_car_inventory_srp_nearby"}}) {
        list->setVehicle(vehicle(c.state));
        owner->suffix = c.suffix;
        // The name is put together from the vehicle's state and the suffix that the delegate
        // supplies at the time of the call.
        EXPECT_EQ(list->pageName(), c.page);
    }
    // Without a delegate there is no suffix. The vehicle still has state 3 from the last case, so
    // the page name keeps its "new" prefix while the content view below reports isNew as "no".
    list->setDelegate(nullptr);
    EXPECT_EQ(list->pageName(), "new_model_car_inventory_srp");
    list->trackScreen();
    EXPECT_EQ(attr(os::kit::CrashReporter::sharedInstance()->events().back().attributes, "isNew"), "no");
}

}  // namespace
