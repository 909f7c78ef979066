// The tablet inventory page against the fixture back end with scripted faults: failed first pages
// keep the count line and the no-results views, replies cut, garbled or of the wrong shape leave a
// usable page, a listings reply that arrives after the switch to dealerships changes neither the
// table nor the map, and three listing pages and two dealer pages go out and report in order.
#include <gtest/gtest.h>

#include <set>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/dealers/tablet/ZVDealerListTableController.h"
#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Label.h"
#include "os/ui/MapView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Drives the tablet inventory page in a window against a fixture server whose replies can be
// scripted to fail, arrive damaged or arrive late. SetUp prepares the environment and looks up one
// style, open() shows a new page for it, and showTab() switches the child controller between
// listings and dealerships. The tests then compare table rows, map pins, labels, recorded requests
// and tracking lines. Scripts for listings must be in place before open(), which sends the first
// listings request, and scripts for dealers before the first switch to dealerships.
constexpr const char* kFaultsBoard = "InventoryFaultsBoard";
const std::string kListings = "/api/uinventory/getvehicleinventory";
const std::string kDealers = "/api/inventory/dealer/getlistdealer";

class InventoryPageFaultsTest : public ::testing::Test {
protected:
    // The singletons are reset before anything else, so the location service and the finder
    // repository used further down start without state from an earlier test. The scenes and nibs
    // must be registered before open() asks the storyboard for the page.
    void SetUp() override {
        os::resetAllSingletons();
        os::ViewAnimation::reset();
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        auto location = ZVLocationService::sharedInstance();
        location->lazyInitialize();
        location->userLocation()->setZipCode(std::string("62701"));
        ZHInventoryPage::registerScene(kFaultsBoard);
        ZHInventoryDetailController_old::registerScene(kFaultsBoard);
        ZVVehicleInventoryCard_iPad::registerNib();
        ZVDealerListTableController::registerNib();
        MyCalloutView::registerNib();
        style = solenne();
        ASSERT_TRUE(style);
        // Whatever the setup and the style lookup sent or logged is dropped here, so each test
        // counts requests and events from zero.
        server.clearRequests();
        log->clear();
    }
    // Pending work is drained by settle() while the shared configuration is still set, and only
    // then is the configuration taken away. The device goes back to the phone because that setting
    // is not part of the fixture and would otherwise carry over into the next test.
    void TearDown() override {
        os::ViewAnimation::completeAll();
        window.reset();
        page.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    // The fixture's big search: a used 2015 Solenne around 62701.
    os::Ref<ZHStyle> solenne() {
        // The completion writes into this local by reference, so the function has to wait for idle
        // before it reads it or returns. An error is not looked at: the result then stays null and
        // the lookup ends with null.
        os::Ref<ZHFinderResult> result;
        ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
            {ZHFacet::usedCarOnlyFacet()}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
        os::testing::waitForIdle();
        // The first match wins, and all three conditions must hold. A style without a model name
        // compares unequal to the optional holding "Solenne" and is passed over.
        if (result)
            for (const auto& s : result->styles())
                if (s->modelName() == std::optional<std::string>("Solenne") && s->year() == 2015 && s->publicationState() == 1)
                    return s;
        // The null reaches the ASSERT in SetUp, and a fatal failure there keeps the test body from
        // running.
        return nullptr;
    }
    void settle() { ui.settle(4, 0.5); }
    // Each call replaces the page, window and child of the one before. With waitForReplies false
    // it returns after the first layout, so a delayed reply is still outstanding and the caller
    // can act before it lands.
    void open(bool waitForReplies = true) {
        page = os::cast<ZHInventoryPage>(os::Storyboard::named(kFaultsBoard)->instantiateViewControllerWithIdentifier("Inventory"));
        ASSERT_TRUE(page);
        // The style is handed over before the window shows the page, so the page already has it
        // when it appears.
        page->setStyle(style);
        window = os::make<os::Window>(os::Rect(0, 0, 1024, 768));
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        child = page->inventoryDetailController();
        ASSERT_TRUE(child);
        // The parent hook is called by hand only if showing the window has not already started the
        // child appearing; the guard keeps the child from being brought in twice.
        if (!child->isAppearedOrAppearing()) page->didMoveToParentViewController(page.get());
        ui.layout();
        if (waitForReplies) settle();
    }
    // Index 0 is listings and 1 is dealerships. The index is set before the event is sent, so a
    // handler that reads the control finds the new segment, as it would after a real touch.
    void showTab(long index) {
        child->segmentedControl()->setSelectedSegmentIndex(index);
        child->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
        settle();
    }
    // Only annotations of the Annotation type are counted, so other kinds on the map do not
    // disturb the comparison with the number of dealers.
    std::size_t pinCount() const {
        std::size_t n = 0;
        for (const auto& a : page->mapView()->annotations()) n += std::dynamic_pointer_cast<Annotation>(a) ? 1 : 0;
        return n;
    }
    // A position the reply left out reads as 0, 0.
    static bool located(const os::Ref<ZVDealer>& d) {
        // Both coordinates must be present, and only the pair 0, 0 is refused: latitude 0 with
        // longitude -89.65 would still count as a position.
        return d && d->latitude() && d->longitude() && !(*d->latitude() == 0 && *d->longitude() == 0);
    }
    // This is the pin count expected on the dealerships tab, taken from the model and not from the
    // map. Without a dealer list it is 0.
    std::size_t locatedDealers() const {
        std::size_t n = 0;
        if (auto list = page->currentVehicle()->dealers())
            for (const auto& d : list->dealers()) n += located(d) ? 1 : 0;
        return n;
    }
    // A table with no sections counts as 0 rows, so section 0 is not asked for when it does not
    // exist.
    long rows() const { return child->table()->numberOfSections() ? child->table()->numberOfRowsInSection(0) : 0; }
    // Gives one entry per recorded request to the path. A request without the parameter adds "-",
    // so it shows up as a mismatch and does not silently shorten the list. The key's spelling
    // matters: listings use pageNumber, dealers pagenumber.
    std::vector<std::string> pages(const std::string& path, const char* key) const {
        std::vector<std::string> out;
        for (const auto& r : server.requestsTo(path)) out.push_back(r.param(key).value_or("-"));
        return out;
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>(false);
    os::testing::FixtureServer server;
    os::Ref<ZHStyle> style;
    os::Ref<os::Window> window;
    os::Ref<ZHInventoryPage> page;
    os::Ref<ZHInventoryDetailController_old> child;
    os::testing::UIDriver ui{nullptr};
};

TEST_F(InventoryPageFaultsTest, FailedFirstPagesKeepTheCountLineAndTheNextRequestTriesAgain) {
    // With times set to 1 only the first request to each path fails; the second one gets the
    // fixture's ordinary reply, which the end of this test depends on.
    server.backend().script("GET", kListings, {.status = 500, .times = 1});
    server.backend().script("GET", kDealers, {.status = 503, .times = 1});
    open();
    // The text left after the failed listings page is kept, because the failed dealers page must
    // leave exactly the same text.
    std::string shown = child->countLabel()->text();
    EXPECT_EQ(shown.find("Found"), std::string::npos) << shown;
    // A failure is not an empty result: there are no rows, yet the view that says nothing was
    // found stays hidden.
    EXPECT_TRUE(child->inventoryNoResultsView()->isHidden());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(pinCount(), 0u);

    showTab(1);
    EXPECT_EQ(child->countLabel()->text(), shown);
    EXPECT_TRUE(child->dealerNoResultsView()->isHidden());
    EXPECT_EQ(pinCount(), 0u);

    // Both tabs ask again when they come back, and now show what came.
    showTab(0);
    EXPECT_NE(child->countLabel()->text().find("Listings Found"), std::string::npos) << child->countLabel()->text();
    // The retried first page is a full one, so the row count equals the page size and not the
    // total in the count line.
    EXPECT_EQ(rows(), ZHInventoryDetailController_old::kPageSize);
    EXPECT_GT(pinCount(), 0u);
    showTab(1);
    EXPECT_NE(child->countLabel()->text().find("Dealerships Found"), std::string::npos) << child->countLabel()->text();
    // Pins are compared with the dealers that have a position, since a dealer can be listed
    // without one.
    EXPECT_EQ(pinCount(), locatedDealers());
    // Two requests for each path are the failed one and a single retry on coming back to the tab.
    EXPECT_EQ(server.requestsTo(kListings).size(), 2u);
    EXPECT_EQ(server.requestsTo(kDealers).size(), 2u);
}

// Runs the same round trip through both tabs for each bad reply and asks only for what must hold
// in every case. The exact number of rows or pins is left open, because some of the replies still
// carry entries that can be read.
TEST_F(InventoryPageFaultsTest, BadRepliesLeaveAUsablePage) {
    struct Case {
        const char* what;
        backend::ScriptedReply reply;
    };
    // The first three cases break the transfer or the JSON itself. The last three are well-formed
    // JSON that comes closer to the expected shape each time: a bare array, then entries with
    // values of the wrong kind, then proper entries with fields left out. Listing V2 has a
    // latitude and no longitude, so half a position is covered too.
    const std::vector<Case> cases = {
        {"cut short", {.truncated = true}},
        {"garbled", {.malformed = true}},
        {"closed", {.closeConnection = true}},
        {"not an object", {.body = std::string("[1, 2, 3]")}},
        {"fields of other kinds",
         {.body = std::string(R"({"totalCount":"many","resultsList":[7,"x",{"dealerName":5,"dealerLatitude":"north",)"
                              R"("dealerLongitude":[],"vin":12,"make":{},"dealerLocationId":null,"photoCount":"lots"}]})")}},
        {"entries without coordinates, names, phones or photos",
         {.body = std::string(R"({"totalCount":2,"resultsList":[{"vin":"V1","inventoryType":"NEW","dealerLocationId":"1"},)"
                              R"({"vin":"V2","inventoryType":"USED","dealerName":"","dealerPhone":"N/A","dealerLatitude":39.8}]})")}},
    };
    for (const Case& c : cases) {
        // All cases share the checks below, so the trace is what names the failing case in the
        // output.
        SCOPED_TRACE(c.what);
        // The previous case's scripts go first, so its replies cannot be served in this round.
        server.backend().clearScripts();
        server.backend().script("GET", kListings, c.reply);
        server.backend().script("GET", kDealers, c.reply);
        open();
        // Going to dealerships and back puts the bad reply through both lists and makes the page
        // show listings again after the switch.
        showTab(1);
        showTab(0);
        // Whatever came, the page stands: pins only where a position came, rows where listings did.
        for (const auto& a : page->mapView()->annotations())
            if (auto pin = std::dynamic_pointer_cast<Annotation>(a)) { EXPECT_TRUE(pin->coordinate().isValid()); }
        // Only the combination fails: a load-more view on screen with no rows above it. No rows
        // without the view pass, and so do rows with or without it.
        EXPECT_FALSE(child->loadMoreView()->superview() && rows() == 0);
        // The old page is released and its remaining work drained before the next round, so a late
        // callback cannot mix with the new page.
        window.reset();
        page.reset();
        settle();
    }
    // A slow reply is waited for.
    server.backend().clearScripts();
    server.backend().script("GET", kListings, {.delay = std::chrono::milliseconds(400), .times = 1});
    open();
    EXPECT_NE(child->countLabel()->text().find("Listings Found"), std::string::npos) << child->countLabel()->text();
}

// Covers a reply that belongs to a tab no longer on screen: it must be stored for later without
// touching what the dealerships tab shows.
TEST_F(InventoryPageFaultsTest, ALateListingsReplyAfterTheSwitchToDealershipsChangesNothing) {
    // The listings reply comes after the shopper has switched to dealerships.
    server.backend().script("GET", kListings, {.delay = std::chrono::milliseconds(1500), .times = 1});
    open(false);
    // Waits until the server has seen the listings request. Otherwise the switch could come before
    // the request was sent and there would be no late reply to test.
    ASSERT_TRUE(server.backend().waitForRequest([](const backend::RecordedRequest& r) { return r.path == kListings; }));
    showTab(1);
    ASSERT_EQ(server.requestsTo(kListings).size(), 1u);
    // With no dealer rows, the comparison after the late reply would be 0 against 0 and prove
    // nothing.
    ASSERT_GT(rows(), 0);
    long dealerRows = rows();
    std::size_t dealerPins = pinCount();
    EXPECT_EQ(dealerPins, locatedDealers());
    std::string count = child->countLabel()->text();
    // Gives the delayed listings reply further time to arrive before rows, count line and pins are
    // compared with the values noted above.
    settle();
    EXPECT_EQ(rows(), dealerRows);
    EXPECT_EQ(child->countLabel()->text(), count);
    EXPECT_EQ(pinCount(), dealerPins);
    // Back on listings, the page the late reply brought is shown without a new request.
    showTab(0);
    EXPECT_EQ(rows(), ZHInventoryDetailController_old::kPageSize);
    // The request count is still 1, so the full page of rows can only have come from the delayed
    // reply. This also shows that the reply did arrive and was not dropped.
    EXPECT_EQ(server.requestsTo(kListings).size(), 1u);
}

// Follows paging from the requests through the model and the pins to the tracking log. The order
// of steps matters, because the expected events at the end are listed in the order these calls
// produce them.
TEST_F(InventoryPageFaultsTest, ThreeListingPagesAndTwoDealerPagesGoOutAndReportInOrder) {
    open();
    child->loadMore();
    // Each page is left to arrive before the next is asked for, so page 3 is not requested while
    // page 2 is still under way.
    settle();
    child->loadMore();
    settle();
    auto list = page->currentVehicle()->inventory();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->totalInventoryCount);
    // More than two full pages are needed for a third request to make sense. After it the list
    // must hold the whole total, so pages are appended and none is lost or doubled.
    EXPECT_GT(*list->totalInventoryCount, 2 * ZHInventoryDetailController_old::kPageSize);
    EXPECT_EQ(list->inventoryCount(), *list->totalInventoryCount);
    EXPECT_EQ(pages(kListings, "pageNumber"), (std::vector<std::string>{"1", "2", "3"}));
    // Rebuilds the expected pins from the listings: one per location id, or per name when there is
    // no id. Several listings of one rooftop collapse in the set, and a dealer with neither id nor
    // name is left out.
    std::set<std::string> rooftops;
    for (const auto& l : list->listings())
        if (auto d = l->dealer(); located(d) && (d->locationId() || d->name()))
            rooftops.insert(d->locationId() ? d->locationId()->text() : *d->name());
    EXPECT_EQ(pinCount(), rooftops.size());

    showTab(1);
    ASSERT_TRUE(child->loadMoreView()->superview()) << "the fixture holds more than one page of dealers";
    child->loadMore();
    settle();
    auto dealerRequests = server.requestsTo(kDealers);
    ASSERT_EQ(dealerRequests.size(), 2u);
    // The second page is the first page's query with the next page number.
    auto withoutPage = [](const backend::RecordedRequest& r) {
        // Names and values are kept in the order they were recorded, so the comparison covers the
        // whole query except the page number.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [k, v] : r.params)
            if (k != "pagenumber") out.emplace_back(k, v);
        return out;
    };
    EXPECT_EQ(withoutPage(dealerRequests[0]), withoutPage(dealerRequests[1]));
    EXPECT_EQ(pages(kDealers, "pagenumber"), (std::vector<std::string>{"1", "2"}));
    // More dealers than one page holds means the second page was added to the first and did not
    // replace it.
    EXPECT_GT(page->currentVehicle()->dealers()->dealers().size(), static_cast<std::size_t>(ZHInventoryDetailController_old::kPageSize));
    EXPECT_EQ(pinCount(), locatedDealers());
    // The fixture's dealer answered without a position is listed but has no pin.
    bool listed = false;
    for (const auto& d : page->currentVehicle()->dealers()->dealers())
        listed = listed || (d->locationId() && d->locationId()->text() == "17030");
    // Without this check the pin test below would also pass if the dealer had never been in the
    // reply.
    EXPECT_TRUE(listed);
    for (const auto& a : page->mapView()->annotations())
        if (auto pin = std::dynamic_pointer_cast<Annotation>(a)) {
            // A pin carries its dealer object in its content under "dealer", which allows the
            // check by location id and not by coordinates.
            auto d = pin->content()->values.get("dealer").objectAs<ZVDealer>();
            EXPECT_FALSE(d && d->locationId() && d->locationId()->text() == "17030");
        }

    // Each page's list event with its start, the load-more events between them.
    std::vector<std::string> order;
    for (const auto& line : log->take()) {
        auto list = line.find(":list:");
        // The line is cut at the first colon after start_index=, so later fields do not count:
        // "...:list:inv_id_start_index=26:..." is kept up to the 26. If no colon follows, the
        // whole line is kept.
        if (list != std::string::npos) order.push_back(line.substr(0, line.find(":", line.find("start_index="))));
        if (line.find(":paginate:") != std::string::npos) order.push_back(line);
    }
    const std::string inv = "mobile_app_used_model_car_inventory_srp:", dealers = "mobile_app_localdealers_model_zip_results:";
    // Start indexes count from 1 in steps of a page of 25, giving 1, 26 and 51. Each load-more
    // event comes before the list event of the page it asks for. The sequence expected here ends
    // with the dealers' load-more event.
    EXPECT_EQ(order, (std::vector<std::string>{
                         inv + "list:inv_id_start_index=1", inv + "paginate:direction=load_more:page_num=2",
                         inv + "list:inv_id_start_index=26", inv + "paginate:direction=load_more:page_num=3",
                         inv + "list:inv_id_start_index=51", dealers + "list:loc_id_start_index=1",
                         dealers + "paginate:direction=load_more:page_num=2"}));
}

}  // namespace
