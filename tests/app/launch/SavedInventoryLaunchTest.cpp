// The tablet's saved-listings section as the launched application installs it: the tray button
// opens the real screen, whose list loads the account's saved listings from the fixture back end
// (a listing gone from the service, one VIN saved twice, prices missing or unreadable), sorts by
// price, expands a card onto its dealer's pin, leads to directions, the photos and the dealer, and
// unsaves; failing, slow, truncated and malformed replies leave the retry state and the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "TabletLaunchTest.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/saved/ZHSavedController.h"
#include "app/finder/saved/ZHSavedInventoryController.h"
#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"
#include "app/research/photos/ZHPhotoFlipper.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MapItem.h"
#include "os/ui/MapView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PopoverController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewController.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// The fixture's saved-listings lot, oldest save first; U-991005 and U-991006 are one VIN.
const std::vector<std::string> kSavedIds = {"N-991001", "N-991002", "U-991003", "C-991004", "U-991005", "U-991006"};
// Saved to the account, returned by no listing search any more.
constexpr const char* kGoneId = "U-999404";

class SavedInventoryLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() {
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        os::LocationDriver::moveTo(43.4799, -110.7624);
        auto host = launch({.device = "tablet"});
        settle(*host);
        return host;
    }
    static void settle(os::HeadlessHost& host, int rounds = 6) { TabletLaunchTest::settle(host, rounds, 0.5); }
    // Saves the fixture's listings and the gone one, oldest first.
    void saveFixtureListings(os::HeadlessHost& host) {
        auto repository = ZVInventoryRepository::sharedInstance();
        for (const auto& id : kSavedIds) {
            // One at a time: a list holds one listing per VIN.
            os::Ref<ZVVehicleInventoryList> list;
            repository->loadInventoriesByIdsCallback({id}, [&](bool, os::Ref<ZVVehicleInventoryList> l) { list = l; });
            os::testing::waitForIdle();
            auto listing = list ? list->inventoryForInventoryId(id) : nullptr;
            ASSERT_TRUE(listing) << id;
            os::testing::advance(1);  // each save a second newer
            repository->addToRemoteSavedInventory(listing);
            settle(host, 1);
        }
        auto gone = os::make<ZVVehicleInventory>();
        gone->inventoryId = std::string(kGoneId);
        gone->vin = std::string("ZA1A32A75FK999404");
        gone->make = std::string("Aurelia");
        gone->model = std::string("Solenne");
        gone->year = std::string("2015");
        gone->setInventoryType(std::string("USED"));
        os::testing::advance(1);
        repository->addToRemoteSavedInventory(gone);
        settle(host, 1);
    }
    // The account's list as the service sends it, one save a second apart, oldest first, so that
    // the order newest first does not hang on the wall clock.
    void scriptSavedList() {
        std::vector<std::string> ids = kSavedIds;
        ids.push_back(kGoneId);
        std::string body = "[";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::string type = ids[i][0] == 'N' ? "NEW" : ids[i][0] == 'C' ? "CPO" : "USED";
            body += std::string(i ? "," : "") + R"({"id":"s)" + std::to_string(i + 1) + R"(","inventoryId":")" + ids[i] +
                    R"(","vin":"ZA1A32A75FK999404","make":"Aurelia","model":"Solenne","year":"2015","deleted":false,)" +
                    R"("dateCreated":)" + std::to_string(1420070400000LL + 1000LL * static_cast<long long>(i)) +
                    R"(,"otherData":{"inventoryType":")" + type + R"("}})";
        }
        server.backend().script("GET", "/api/users/*", {.body = body + "]"});
    }
    // Launched, the fixture's listings saved, the section open.
    os::Ref<ZHSavedInventoryController> startWithSavedListings(std::unique_ptr<os::HeadlessHost>& host) {
        host = start();
        saveFixtureListings(*host);
        return HasFatalFailure() ? nullptr : openSection(*host);
    }
    os::Ref<ZHSavedInventoryController> openSection(os::HeadlessHost& host) {
        os::testing::UIDriver driver(host.keyWindow());
        std::string why;
        EXPECT_TRUE(driver.tapLabel("Tray Saved", &why)) << why;
        settle(host);
        auto home = os::cast<ZHHomeController>(host.keyWindow()->rootViewController());
        if (!home || home->navIndex() != 2) return nullptr;
        auto nav = os::cast<os::NavigationController>(home->controllers()[2]);
        return nav ? os::cast<ZHSavedInventoryController>(nav->topViewController()) : nullptr;
    }
    static std::vector<std::string> shownIds(const ZHSavedInventoryDetailController_old& list) {
        std::vector<std::string> ids;
        for (const auto& l : list.inventoryList()->listings()) ids.push_back(l->inventoryId.value_or("?"));
        return ids;
    }
    // The repository's saved order (newest first, equal dates as the account lists them) with a
    // VIN's later saves left out: what the list shows.
    static std::vector<std::string> savedOrder() {
        std::vector<std::string> ids;
        std::set<std::string> vins;
        for (const auto& l : ZVInventoryRepository::sharedInstance()->savedInventory())
            if (vins.insert(l->vin.value_or("")).second) ids.push_back(l->inventoryId.value_or("?"));
        return ids;
    }
    // The saved order sorted by the fixture's prices, ties kept in saved order.
    static std::vector<std::string> byPrice(std::vector<std::string> ids, bool highestFirst) {
        const std::map<std::string, double> price = {{"N-991001", 31000}, {"N-991002", 33000}, {"U-991003", 0},
                                                     {"C-991004", 0},     {"U-991005", 21500}, {"U-991006", 21900},
                                                     {kGoneId, 0}};
        std::stable_sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
            return highestFirst ? price.at(a) > price.at(b) : price.at(a) < price.at(b);
        });
        return ids;
    }
    static std::string joined(const std::vector<std::string>& ids) {
        std::string out;
        for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
        return out;
    }
    static std::vector<os::Ref<Annotation>> pins(const ZHSavedInventoryController& screen) {
        std::vector<os::Ref<Annotation>> out;
        for (const auto& a : screen.mapView()->annotations())
            if (auto pin = std::dynamic_pointer_cast<Annotation>(a)) out.push_back(pin);
        return out;
    }
    std::vector<std::string> events(const std::string& what) {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.find(what) != std::string::npos) out.push_back(line);
        return out;
    }
    // Chooses a row of the sort popover as the shopper does.
    void chooseSort(os::HeadlessHost& host, ZHSavedInventoryDetailController_old& list, long row) {
        list.performSegueWithIdentifier(ZHSavedInventoryDetailController_old::kSortSegue);
        settle(host, 2);
        auto popover = list.popoverController();
        ASSERT_TRUE(popover);
        EXPECT_EQ(popover->popoverContentSize().width, 300);
        EXPECT_EQ(popover->popoverContentSize().height, 88);  // its two rows, nothing under them
        auto menu = os::cast<os::TableViewController>(popover->contentViewController());
        ASSERT_TRUE(menu);
        auto table = menu->tableView();
        ASSERT_EQ(table->numberOfRowsInSection(0), 2);
        list.tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, row});
        settle(host, 2);
    }

};

TEST_F(SavedInventoryLaunchTest, TheTrayOpensTheSavedListingsWithTheirPinsSortsAndUnsaves) {
    auto host = start();
    EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(
        os::cast<os::NavigationController>(os::Storyboard::named("iPad")->instantiateViewControllerWithIdentifier("SavedInventory"))
            ->topViewController()));
    saveFixtureListings(*host);
    scriptSavedList();
    log->clear();
    auto screen = openSection(*host);
    ASSERT_TRUE(screen);
    auto list = screen->inventoryDetailController();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Saved Cars");

    // The account's whole list; the VIN saved twice shows once and counts once.
    auto saved = savedOrder();
    ASSERT_EQ(ZVInventoryRepository::sharedInstance()->countOfSavedInventory(), 7u);
    ASSERT_EQ(saved, (std::vector<std::string>{kGoneId, "U-991006", "C-991004", "U-991003", "N-991002", "N-991001"}));
    EXPECT_EQ(shownIds(*list), saved);
    EXPECT_EQ(list->numberOfReviews()->text(), "6 Inventory Saved");
    EXPECT_FALSE(list->summaryView()->isHidden());
    EXPECT_TRUE(list->inventoryList()->inventoryForInventoryId(kGoneId)->notAvailable) << "the listing gone from the service";
    EXPECT_FALSE(list->activityIndicator()->animating());
    auto table = list->table();
    ASSERT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(table->cellForRowAtIndexPath(os::IndexPath{0, 1})));
    auto seen = events("saved_inventory:");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "mobile_app_saved_inventory:page_enter"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "mobile_app_saved_inventory:list:inv_id_start_index=1:inv_id_list=" + joined(saved)),
              seen.end())
        << (seen.empty() ? "" : seen.back());

    // Two lots of one name: two pins, fitted with the margin.
    auto shown = pins(*screen);
    std::set<std::string> lots;
    for (const auto& pin : shown) lots.insert(pin->content()->values.get("dealer").objectAs<ZVDealer>()->locationId()->text());
    EXPECT_EQ(lots, (std::set<std::string>{"9911", "9912"}));
    auto region = screen->mapView()->region();
    EXPECT_NEAR(region.span.latitudeDelta, 0.08 + ZHSavedInventoryController::kRegionMargin, 1e-6);
    EXPECT_NEAR(region.span.longitudeDelta, 0.12 + ZHSavedInventoryController::kRegionMargin, 1e-6);
    host->runFor(2);
    settle(*host);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/tablet_saved_inventory.png"));

    // Sorting: "Lowest Price" is checked and choosing it again keeps the saved order; the price is
    // the MSRP of "NEW" only, unreadable or missing prices count as 0 and keep their saved order.
    chooseSort(*host, *list, 0);
    EXPECT_EQ(shownIds(*list), saved);
    EXPECT_TRUE(events(":sort:").empty());
    chooseSort(*host, *list, 1);
    EXPECT_EQ(list->currentSortOrder(), 1);
    EXPECT_EQ(events(":sort:"), (std::vector<std::string>{"mobile_app_saved_inventory:sort:criteria=1"}));
    EXPECT_EQ(shownIds(*list), byPrice(saved, true));
    EXPECT_EQ(shownIds(*list)[0], "N-991002") << "\"new\" in lower case is priced by its listed price";
    chooseSort(*host, *list, 0);
    EXPECT_EQ(shownIds(*list), byPrice(saved, false));
    EXPECT_EQ(events(":sort:"), (std::vector<std::string>{"mobile_app_saved_inventory:sort:criteria=0"}));
    table = list->table();

    // Expanding a card selects its dealer's pin; collapsing it selects nothing.
    auto expanded = list->inventoryList()->inventoryForInventoryId("N-991001");  // at lot 9911
    long row = list->inventoryList()->indexForInventory(expanded);
    std::string position = std::to_string(row + 1);
    auto ds = list->vehicleInventoryTableController();
    ds->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, row});
    settle(*host, 2);
    EXPECT_TRUE(expanded->expanded);
    auto selected = screen->mapView()->selectedAnnotations();
    ASSERT_EQ(selected.size(), 1u);
    auto selectedPin = std::dynamic_pointer_cast<Annotation>(selected.front());
    EXPECT_EQ(selectedPin->content()->values.get("dealer").objectAs<ZVDealer>()->locationId()->text(), "9911");
    EXPECT_EQ(events("listing_detail"),
              (std::vector<std::string>{"mobile_app_saved_inventory:link_click:name=listing_detail:link_type=display_toggle:link_action=expand:position=" + position}));
    screen->mapView()->deselectAnnotation(selected.front(), false);
    ds->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, row});
    settle(*host, 2);
    EXPECT_FALSE(expanded->expanded);
    EXPECT_TRUE(screen->mapView()->selectedAnnotations().empty());

    // Directions to the pin's dealer, reported.
    os::MapItem::clearOpenRequests();
    auto pinView = screen->mapView()->viewForAnnotation(selectedPin);
    ASSERT_TRUE(pinView);
    auto control = os::make<os::Button>(os::Rect(0, 0, 10, 10));
    screen->mapViewAnnotationViewCalloutAccessoryControlTapped(*screen->mapView(), *pinView, *control);
    ASSERT_EQ(os::MapItem::openRequests().size(), 1u);
    EXPECT_EQ(os::MapItem::openRequests()[0].items.back()->placemark()->coordinate().latitude, 43.4799);
    EXPECT_EQ(events("get_directions"),
              (std::vector<std::string>{"mobile_app_saved_inventory:link_click:name=get_directions:link_type=new_window:f_id=1009911:loc_id=9911"}));

    // The photos open in the media gallery on the listing.
    list->didSelectPicture(expanded);
    settle(*host, 2);
    auto galleryNav = os::cast<os::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(galleryNav);
    auto gallery = os::cast<ZVMediaGalleryViewController>(galleryNav->topViewController());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->inventory(), expanded);
    EXPECT_EQ(events("vin_photo_main"), (std::vector<std::string>{"mobile_app_saved_inventory:user_selection:name=vin_photo_main:position=" + position}));
    screen->dismissViewControllerAnimated(false);
    settle(*host, 2);

    // The dealer's page, modal, for the listing's vehicle and marked as opened from the saved list.
    position = std::to_string(list->inventoryList()->indexForInventory(expanded) + 1);
    list->didSelectDealer(expanded);
    settle(*host, 2);
    auto dealerPage = os::cast<ZHDealerDetailController_old>(list->presentedViewController());
    ASSERT_TRUE(dealerPage);
    EXPECT_TRUE(dealerPage->fromSavedInventory());
    ASSERT_TRUE(dealerPage->vehicle());
    EXPECT_EQ(dealerPage->dealer(), expanded->dealer());
    EXPECT_EQ(events("listing_dlrname_link"),
              (std::vector<std::string>{"mobile_app_saved_inventory:user_selection:name=listing_dlrname_link:position=" + position + ":loc_id=9911:phone_number=3075550120"}));
    list->dismissViewControllerAnimated(false);
    settle(*host, 2);

    // Back from the dealer's page the list has loaded again, in saved order; unsaving from a card
    // takes the listing off at once.
    EXPECT_EQ(shownIds(*list), saved);
    expanded = list->inventoryList()->inventoryForInventoryId("N-991001");
    ASSERT_TRUE(expanded);
    row = list->inventoryList()->indexForInventory(expanded);
    position = std::to_string(row + 1);
    auto card = std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(
        os::testing::UIDriver(host->keyWindow()).cellAt(table, os::IndexPath{0, row}));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->vehicleInventory(), expanded);
    card->handleSaveTap();
    auto remaining = savedOrder();
    EXPECT_EQ(remaining.size(), 5u);
    EXPECT_EQ(std::find(remaining.begin(), remaining.end(), "N-991001"), remaining.end());
    EXPECT_EQ(shownIds(*list), remaining);
    EXPECT_EQ(list->numberOfReviews()->text(), "5 Inventory Saved");
    EXPECT_EQ(pins(*screen).size(), 2u);
    auto saves = events(":unsave:");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], "mobile_app_saved_inventory:unsave:is_da=0:position=" + position);
    // (The account's side of unsaving is checked against the unscripted back end below.)
}

TEST_F(SavedInventoryLaunchTest, FailedSlowAndDamagedLoadsShowRetryAndKeepTheList) {
    std::unique_ptr<os::HeadlessHost> host;
    auto screen = startWithSavedListings(host);
    ASSERT_TRUE(screen);
    auto list = screen->inventoryDetailController();
    ASSERT_EQ(list->inventoryList()->inventoryCount(), 6);
    auto before = shownIds(*list);

    struct Case {
        const char* what;
        const char* path;
        backend::ScriptedReply reply;
    };
    const Case cases[] = {
        {"saved list refused", "/api/users/*", {.status = 500, .times = 1}},
        {"saved list truncated", "/api/users/*", {.truncated = true, .times = 1}},
        {"saved list malformed", "/api/users/*", {.malformed = true, .times = 1}},
        {"listings by id refused", "/api/uinventory/getvehicleinventoriesforids", {.status = 503, .times = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.backend().script("GET", c.path, c.reply);
        list->loadSavedInventories();
        settle(*host);
        EXPECT_EQ(list->activityIndicator()->state(), 2) << "retry state";
        EXPECT_EQ(shownIds(*list), before);
        EXPECT_EQ(list->numberOfReviews()->text(), "6 Inventory Saved");
        EXPECT_EQ(ZVInventoryRepository::sharedInstance()->countOfSavedInventory(), 7u) << "nothing saved is lost";
        // The retry tap loads again.
        list->activitySpinnerRetryTapped(*list->activityIndicator());
        settle(*host);
        EXPECT_NE(list->activityIndicator()->state(), 2);
        EXPECT_EQ(shownIds(*list), before);
    }

    // A slow reply: the spinner turns until it comes.
    server.backend().script("GET", "/api/users/*", {.delay = std::chrono::milliseconds(1500), .times = 1});
    list->loadSavedInventories();
    host->runFor(0.2);
    EXPECT_TRUE(list->activityIndicator()->animating());
    settle(*host, 8);
    EXPECT_FALSE(list->activityIndicator()->animating());
    EXPECT_EQ(shownIds(*list), before);

}

// A save or unsave that did not reach the account is shown undone at once, with the reason, and
// after a relaunch the account and the saved list agree with what the shopper was last shown.
TEST_F(SavedInventoryLaunchTest, FailedSaveAndUnsaveAreShownUndoneAndAgreeAfterARelaunch) {
    std::unique_ptr<os::HeadlessHost> host;
    auto screen = startWithSavedListings(host);
    ASSERT_TRUE(screen);
    auto list = screen->inventoryDetailController();
    ASSERT_EQ(list->inventoryList()->inventoryCount(), 6);
    auto before = shownIds(*list);
    auto repository = ZVInventoryRepository::sharedInstance();
    auto alertTitles = [] {
        std::vector<std::string> titles;
        for (const auto& a : os::AlertView::visibleAlerts()) titles.push_back(a->title().value_or(""));
        return titles;
    };
    auto cardAt = [&](long row) {
        return std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(list->table()->cellForRowAtIndexPath(os::IndexPath{0, row}));
    };

    // An unsave the account refused: the card comes back, and the shopper is told.
    server.backend().script("DELETE", "/api/users/*", {.status = 500, .times = 1});
    auto card = cardAt(1);
    ASSERT_TRUE(card);
    auto unsaved = card->vehicleInventory();
    card->handleSaveTap();
    settle(*host);
    // On a loaded machine the undo can land a round after the alert.
    for (int i = 0; i < 10 && !repository->isSaved(unsaved); ++i) settle(*host, 1);
    // Back in the list (at the front, as the repository puts an undone unsave back).
    auto back = shownIds(*list);
    EXPECT_EQ(std::set<std::string>(back.begin(), back.end()), std::set<std::string>(before.begin(), before.end()));
    EXPECT_EQ(back.size(), before.size());
    EXPECT_EQ(list->numberOfReviews()->text(), "6 Inventory Saved");
    EXPECT_TRUE(repository->isSaved(unsaved));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Still Saved"});
    os::AlertView::resetAll();

    // The same unsave again goes through: nothing doubled, one car fewer.
    const auto& listings = list->inventoryList()->listings();
    auto at = std::find(listings.begin(), listings.end(), unsaved);
    ASSERT_NE(at, listings.end());
    card = cardAt(static_cast<long>(at - listings.begin()));
    ASSERT_TRUE(card);
    card->handleSaveTap();
    settle(*host);
    EXPECT_EQ(list->inventoryList()->inventoryCount(), 5);
    EXPECT_FALSE(repository->isSaved(unsaved));
    EXPECT_TRUE(alertTitles().empty());

    // Saving it again while the account refuses: not saved, at once, with the reason.
    server.backend().script("POST", "/api/users/*", {.status = 500, .times = 1});
    repository->addToRemoteSavedInventory(unsaved);
    settle(*host);
    EXPECT_FALSE(repository->isSaved(unsaved));
    EXPECT_FALSE(unsaved->saved);
    EXPECT_EQ(list->inventoryList()->inventoryCount(), 5);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Not Saved"});
    os::AlertView::resetAll();
    std::vector<std::string> shown = shownIds(*list);
    std::size_t held = repository->countOfSavedInventory();

    // Relaunched: the account's list is the one last shown.
    host.reset();
    host = relaunch();
    settle(*host);
    repository = ZVInventoryRepository::sharedInstance();
    EXPECT_EQ(repository->countOfSavedInventory(), held);
    std::set<std::string> ids;
    for (const auto& l : repository->savedInventory()) ids.insert(l->inventoryId.value_or("?"));
    EXPECT_FALSE(ids.count(unsaved->inventoryId.value_or("")));
    for (const auto& id : shown) EXPECT_TRUE(ids.count(id)) << id;
}

TEST_F(SavedInventoryLaunchTest, NothingSavedHidesTheCountAndEveryPin) {
    std::unique_ptr<os::HeadlessHost> host;
    auto screen = startWithSavedListings(host);
    ASSERT_TRUE(screen);
    ASSERT_EQ(pins(*screen).size(), 2u);
    auto region = screen->mapView()->region();
    auto repository = ZVInventoryRepository::sharedInstance();
    while (repository->countOfSavedInventory() > 0) {
        repository->unsaveRemoteInventory(repository->objectInSavedInventoryAtIndex(0));
        settle(*host, 1);
    }
    // The VIN saved twice is gone from the account with both its items.
    screen->inventoryDetailController()->loadSavedInventories();
    settle(*host);
    auto list = screen->inventoryDetailController();
    EXPECT_EQ(repository->countOfSavedInventory(), 0u);
    EXPECT_EQ(list->inventoryList()->inventoryCount(), 0);
    EXPECT_TRUE(list->summaryView()->isHidden());
    EXPECT_TRUE(pins(*screen).empty());
    EXPECT_EQ(screen->mapView()->region().center.latitude, region.center.latitude) << "the map keeps its region";
}

// The photo flipper zoom-presented from the saved screen with a listing's photos, closed by Back.
TEST_F(SavedInventoryLaunchTest, ThePhotoFlipperZoomsInFromTheSavedScreenAndBackOut) {
    std::unique_ptr<os::HeadlessHost> host;
    auto screen = startWithSavedListings(host);
    ASSERT_TRUE(screen);
    auto listing = screen->inventoryDetailController()->inventoryList()->inventoryForInventoryId("N-991001");
    ASSERT_TRUE(listing);
    auto photos = ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(*listing);
    ASSERT_FALSE(photos.empty());
    auto flipper = os::make<ZHPhotoFlipper>();
    flipper->setAssets(std::vector<os::Ref<ZCAsset>>(photos.begin(), photos.end()));
    flipper->setDelegate(std::shared_ptr<ZHPhotoFlipperDelegate>(screen, static_cast<ZHPhotoFlipperDelegate*>(screen.get())));
    screen->presentViewControllerPointScale(flipper, os::Point{300, 400}, 0.1f);
    EXPECT_EQ(flipper->parent(), host->keyWindow()->rootViewController()) << "zooming in over the root";
    settle(*host, 3);
    EXPECT_EQ(screen->presentedViewController(), flipper);
    EXPECT_EQ(screen->flipperScale(), 0.1f);
    EXPECT_EQ(flipper->titleLabel->text(), ZHPhotoFlipper::titleFor(1, photos.size()));

    os::testing::UIDriver(host->keyWindow()).tap(flipper->backButton);
    settle(*host, 3);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(flipper->parent());
    EXPECT_FALSE(flipper->viewIfLoaded() && flipper->viewIfLoaded()->superview());
}

// The saved-styles grid of the installed storyboard titles its tiles with the style name, and its
// reload only starts the spinner: no tile is shown, also with styles set.
TEST_F(SavedInventoryLaunchTest, TheSavedStylesGridNamesItsStylesAndReloadsNothing) {
    auto host = start();
    auto grid = os::cast<ZHSavedController>(
        os::Storyboard::named("iPad")->instantiateViewControllerWithIdentifier(ZHSavedController::kSceneIdentifier));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->showStyleName());
    auto root = host->keyWindow()->rootViewController();
    root->addChildViewController(grid);
    grid->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(grid->view());
    grid->didMoveToParentViewController(root.get());
    settle(*host);
    ASSERT_TRUE(grid->activitySpinner());
    EXPECT_TRUE(grid->activitySpinner()->animating());
    EXPECT_TRUE(grid->styles().empty());
    grid->setStyles({os::make<ZHStyle>()});
    grid->reloadAnimated(true);
    settle(*host);
    EXPECT_TRUE(grid->gridCarousel()->visibleTiles().empty());
    EXPECT_TRUE(grid->activitySpinner()->animating());
    grid->willMoveToParentViewController(nullptr);
    grid->view()->removeFromSuperview();
    grid->removeFromParentViewController();
}

}  // namespace
