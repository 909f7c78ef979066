// The stock screens of a saved car against the fixture back end: the dealer's stock and the stock
// without the dealer page through the older API (its request log shows "dealerId" and the negated
// location filter), and the count lines read as their screens say.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/yardmate/inventory/ZVYardMateDealerInventoryViewController.h"
#include "app/yardmate/inventory/ZVYardMateNearbyInventoryViewController.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Runs a stock screen in a real window against the fixture server. SetUp puts the location,
// network and scenes in place, open() shows a screen and lets it load, and the tests then read the
// server's request log beside the screen's labels.
class StockScreensTest : public ::testing::Test {
protected:
    // The singletons are reset first, because the steps after this fill shared ones. The server is
    // installed under the name "Local" and the network configuration then selects that same name,
    // so the two have to agree.
    void SetUp() override {
        os::resetAllSingletons();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        service->userLocation()->setZipCode(std::string("62701"));
        // This radius comes back in the nearby screen's count line as "within 50 miles".
        service->locationSettings()->setSearchRadius(50);
        zvtest::provideKitBackends(std::make_shared<zvtest::TrackingLog>(false));
        // Scenes have to be registered before open() asks the storyboard for them by identifier.
        ZVYardMateDealerInventoryViewController::registerScene();
        ZVYardMateNearbyInventoryViewController::registerScene();
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
    }
    // Waits for work still under way before taking the configuration away, so that a late request
    // does not run without one.
    void TearDown() override {
        os::testing::waitForIdle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // The publication state tells the screens what kind of car was saved: with 2, a certified car,
    // the dealer's used-car id goes into the request.
    static os::Ref<ZVVehicle> savedVehicle(int state) {
        auto v = os::make<ZVVehicle>();
        v->setMake(std::string("Aurelia"));
        v->setModel(std::string("Solenne"));
        v->setYear(std::string("2015"));
        v->setPublicationState(state);
        return v;
    }
    // The two dealer ids differ so that a request shows which one was picked. The unnamed form is
    // for the count line without a dealer.
    static os::Ref<ZVDealer> springfield(bool named = true) {
        auto d = ZVDealer::dealer();
        d->setDealerId(ZVDealerId("1000101"));
        d->setUsedDealerId(ZVDealerId("2000101"));
        d->setLocationId(ZVLocationId("71"));
        if (named) d->setName(std::string("Springfield Aurelia"));
        return d;
    }
    // The vehicle and dealer are set before the screen goes into the window, since its loading
    // needs them. Three rounds of half a second, each followed by a wait for idle, give work
    // started by one round the chance to finish in the next.
    template <class T> os::Ref<T> open(const char* scene, int state, os::Ref<ZVDealer> dealer) {
        auto screen = std::dynamic_pointer_cast<T>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier(scene));
        screen->vehicle = savedVehicle(state);
        screen->dealer = std::move(dealer);
        window->setRootViewController(os::make<os::NavigationController>(screen));
        for (int i = 0; i < 3; ++i) {
            os::testing::advance(0.5);
            os::testing::waitForIdle();
        }
        return screen;
    }
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
};

TEST_F(StockScreensTest, TheDealersStockPagesThroughTheOlderApiWithTheDealersId) {
    auto screen = open<ZVYardMateDealerInventoryViewController>(ZVYardMateDealerInventoryViewController::kSceneIdentifier,
                                                               2, springfield());
    auto pages = server.requestsTo("/api/uinventory/getvehicleinventory");
    // Opening the screen asks for one page of 25 and does not run on to the next by itself.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].param("dealerId"), "2000101") << "a certified car: the used-car id";
    EXPECT_EQ(pages[0].param("pageSize"), "25");
    EXPECT_EQ(pages[0].param("pageNumber"), "1");
    auto list = screen->inventoryTableViewController->inventoryList();
    ASSERT_TRUE(list);
    ASSERT_GT(list->inventoryCount(), 0);
    for (const auto& l : list->listings()) {
        ASSERT_TRUE(l->dealer());
        EXPECT_EQ(l->dealer()->name(), std::optional<std::string>("Springfield Aurelia"));
    }
    // The label gives the total the server reported, which can be larger than the number of
    // listings loaded so far.
    EXPECT_EQ(screen->resultCountLabel->text(),
              std::to_string(*list->totalInventoryCount) + " vehicles at Springfield Aurelia");
    // rfind with position 0 can match at the start alone, so this checks that the text begins with
    // the year.
    EXPECT_EQ(screen->searchLabel->text().rfind("2015 ", 0), 0u);
    EXPECT_EQ(screen->pageNameSuffix(), "_in_stock");

    // Without a dealer's name the "at ..." part is left out, not shown with a gap.
    screen->dealer = springfield(false);
    screen->updateResultCountLabel(3);
    EXPECT_EQ(screen->resultCountLabel->text(), "3 vehicles");
}

TEST_F(StockScreensTest, TheNearbyStockLeavesTheDealerOut) {
    auto screen = open<ZVYardMateNearbyInventoryViewController>(ZVYardMateNearbyInventoryViewController::kSceneIdentifier,
                                                               1, springfield());
    auto pages = server.requestsTo("/api/uinventory/getvehicleinventory");
    ASSERT_EQ(pages.size(), 1u);
    // The leading minus negates the filter: stock at location 71, the dealer's own, is excluded by
    // the server.
    EXPECT_EQ(pages[0].param("basicFilter"), "-dealer_location_id:71");
    EXPECT_FALSE(pages[0].param("dealerId"));
    auto list = screen->inventoryTableViewController->inventoryList();
    ASSERT_TRUE(list);
    // Listings without a dealer or location id are passed over, as there is nothing to compare.
    for (const auto& l : list->listings())
        if (l->dealer() && l->dealer()->locationId()) { EXPECT_NE(l->dealer()->locationId()->text(), "71"); }
    screen->updateResultCountLabel(0);
    EXPECT_EQ(screen->resultCountLabel->text(), "0 vehicles within 50 miles");
    EXPECT_EQ(screen->pageNameSuffix(), "_nearby");
}

}  // namespace
