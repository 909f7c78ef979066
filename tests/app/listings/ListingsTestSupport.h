/*
 * Gives the listing tests one common world: a fixture server as the only environment, a fixed
 * shopper location, a key window and a fresh tracking log. ListingsTest::SetUp builds these in
 * order, starting from cleared singletons, and TearDown waits for running work before it removes
 * the configuration. A derived fixture has to call the base SetUp before its own steps. Tests
 * describe a listing with a ListingSpec, and listing() turns it into an object without asking the
 * server. The log is reached through a function, so test bodies and the fixture share one
 * instance.
 */
#pragma once
// Shared set-up of the inventory screen tests: the fixture back end as the environment, the
// shopper at 62701 within 50 miles, a phone window, listings made in memory, and a tracking
// back-end that records what the screens send.
#include <gtest/gtest.h>

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace listingstest {

// The day `days` after the clock's, as the back end writes it (YYYY-MM-DD, UTC).
inline std::string daysFromNow(int days) {
    // Whole days of 86,400 seconds are added before the conversion, so month and year ends come
    // out right.
    std::time_t t = static_cast<std::time_t>(os::Clock::now()) + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    // The text takes ten characters and a terminator, which fits the buffer of sixteen.
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}


// A static inside an inline function is one object for the whole program, however many test files
// include this header. It is null until the first SetUp and is replaced by each later one.
inline std::shared_ptr<zvtest::TrackingLog>& trackingLog() {
    static std::shared_ptr<zvtest::TrackingLog> log;
    return log;
}

class ListingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::resetAllSingletons();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        service->userLocation()->setZipCode(std::string("62701"));
        service->locationSettings()->setSearchRadius(50);
        // A new log for each test, created before the next line hands it to the tracking back
        // ends; replacing it later would leave them writing to the old one.
        trackingLog() = std::make_shared<zvtest::TrackingLog>();
        zvtest::provideKitBackends(trackingLog());
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        os::testing::waitForIdle();
        // Closes alerts a test left open, so the next test does not count them as its own.
        os::AlertView::resetAll();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    static os::Ref<ZVVehicle> vehicle(int state = 1, const char* make = "Aurelia", const char* model = "Solenne",
                                      const char* year = "2015") {
        auto v = os::make<ZVVehicle>();
        v->setMake(std::string(make));
        v->setModel(std::string(model));
        v->setYear(std::string(year));
        v->setSubmodel(std::string("Sedan"));
        v->setPublicationState(state);
        return v;
    }

    // Tests fill this with designated initialisers, which must follow the order of the fields
    // here; moving a field breaks their compilation. Fields left out keep defaults that describe a
    // plain used listing without prices.
    struct ListingSpec {
        std::string type = "USED";
        std::string make = "Aurelia";
        std::optional<std::string> msrp, price, mileage, guaranteed, trim = std::string("EX");
        bool secondGo = false;
        std::optional<std::string> photo;
        std::string vin = "VIN1";
        // nullopt stands for a dealer whose distance is unknown.
        std::optional<double> dealerDistance = 3.4;
    };
    static os::Ref<ZVVehicleInventory> listing(const ListingSpec& s) {
        auto l = os::make<ZVVehicleInventory>();
        l->setInventoryType(s.type);
        l->vin = s.vin;
        l->inventoryId = "ID-" + s.vin;
        l->year = std::string("2015");
        l->make = s.make;
        l->model = std::string("Solenne");
        l->displayTrim = s.trim;
        l->setMsrpPrice(s.msrp);
        l->setInventoryPrice(s.price);
        l->setMileage(s.mileage);
        // Price and end date are set together, so a listing has either a running guarantee or
        // none.
        if (s.guaranteed) {
            l->setGuaranteedPrice(s.guaranteed);
            l->setGuaranteedPriceExpirationDate(daysFromNow(7));
        }
        l->isSecondGoInventory = s.secondGo;
        // A colour name, a bar, then red, green and blue; the cell's swatch is expected to show
        // exactly 160, 24, 30.
        l->setExteriorColorParts(std::string("Ember Red|160,24,30"));
        l->enlargedUrl = s.photo;
        auto dealer = os::make<ZVDealer>();
        dealer->setName(std::string("Main Street Motors"));
        // "VIN1" gives the dealer id "D-VIN1", which the tracking checks look for.
        dealer->setDealerId(ZVDealerId("D-" + s.vin));
        dealer->setDistance(s.dealerDistance);
        l->setDealer(dealer);
        return l;
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
};

}  // namespace listingstest
