// The saved list's sort price (the MSRP text of a "NEW" listing, else the listed price, read in
// the fixed data locale whatever the device's, unreadable or missing as 0), its photo assets, and
// the saved screen's pins and regions.
#include <gtest/gtest.h>

#include "app/finder/map/Annotation.h"
#include "app/finder/saved/ZHSavedInventoryController.h"
#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Log.h"
#include "os/ui/Label.h"
#include "os/ui/MapView.h"
#include "os/ui/Window.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Singleton.h"
#include "os/text/Locale.h"

#include <mutex>
#include <set>

namespace {

// The type is matched exactly: "NEW" takes the MSRP of 31000, while "new" takes the listed 33000
// and ignores its MSRP of 10000. A listing with no type goes the same way as a used one.
TEST(ZHSavedInventoryPriceTest, PriceTextByTypeInTheDataLocale) {
    os::resetAllSingletons();
    struct Case {
        const char* what;
        std::optional<std::string> type, msrp, price;
        double expected;
    };
    // The "1" in the MSRP column of the unreadable, empty and missing rows is a decoy: a fallback
    // to the MSRP would return 1 instead of the expected 0.
    const Case cases[] = {
        {"new: the MSRP", "NEW", "31000", "29000", 31000},
        {"new in lower case: the listed price", "new", "10000", "33000", 33000},
        {"used: the listed price", "USED", "40000", "18500", 18500},
        {"certified with cents", "CPO", std::nullopt, "21900.50", 21900.5},
        {"unreadable", "USED", "1", "call for price", 0},
        {"empty", "USED", "1", "", 0},
        {"missing", "CPO", "1", std::nullopt, 0},
        {"new without an MSRP", "NEW", std::nullopt, "29000", 0},
        {"no type", std::nullopt, "31000", "29000", 29000},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        os::Locale::setCurrent(os::Locale(locale));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + locale);
            auto l = os::make<ZVVehicleInventory>();
            l->setInventoryType(c.type);
            l->setMsrpPrice(c.msrp);
            l->setInventoryPrice(c.price);
            EXPECT_DOUBLE_EQ(ZHSavedInventoryDetailController_old::sortPrice(*l), c.expected);
        }
    }
    // Puts back the locale changed in the loop, which would otherwise leak into the tests that run
    // after this one.
    os::Locale::resetCurrent();
}

TEST(ZHSavedInventoryPriceTest, PhotoAssetsCarryEachPhotosPathsAndWidths) {
    os::resetAllSingletons();
    auto listing = os::make<ZVVehicleInventory>();
    EXPECT_TRUE(ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(*listing).empty());
    auto media = os::make<ZVVehicleMedia>();
    media->addPaths({"/photos/n991001_1_300.jpg", "/photos/n991001_1_1280.jpg"});
    auto roll = os::make<ZVVehicleMediaList>();
    roll->addVehiclePhoto(media);
    listing->photos = roll;
    auto assets = ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(*listing);
    // The size has to be asserted, not just expected, because the next lines index element 0.
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0]->assetPaths(), media->assetPaths());
    EXPECT_EQ(assets[0]->assetWidths(), media->assetWidths());
}

// Builds a listing with a dealer object of its own, so two listings of lot 71 share only the
// location id, not the dealer. An empty location leaves the id unset, which is what leads to a
// "name:" pin key.
os::Ref<ZVVehicleInventory> savedAt(const std::string& vin, const std::string& location, const std::string& name,
                                    double lat, double lon) {
    auto dealer = os::make<ZVDealer>();
    dealer->setName(name);
    if (!location.empty()) dealer->setLocationId(ZVLocationId(location));
    dealer->setLatitude(lat);
    dealer->setLongitude(lon);
    auto l = os::make<ZVVehicleInventory>();
    l->vin = vin;
    l->inventoryId = "U-" + vin;
    l->make = std::string("Aurelia");
    l->setDealer(dealer);
    return l;
}

// One pin per dealer location (a dealer without one falls back to its name), the region fitted
// with the margin, and a map that refuses a region: logged, the pins still placed.
TEST(ZHSavedInventoryScreenTest, PinsPerDealerLocationAndTheirRegion) {
    os::resetAllSingletons();
    ZHSavedInventoryController::registerScene("iPad");
    auto window = os::make<os::Window>(os::Rect(0, 0, 1024, 768));
    auto screen = ZHSavedInventoryController::make("iPad");
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto list = screen->inventoryDetailController();
    // This is the only check that can end the test early, and it comes before the log sink is
    // installed. A return here therefore cannot leave a sink holding references to dead locals.
    ASSERT_TRUE(list);
    std::vector<std::string> errors;
    // Only the map's own errors: tracking in the background may report a service the test host lacks.
    std::mutex errorsLock;
    // The sink can be called from background threads, hence the lock around the push. Lines
    // starting with "services: " are dropped so that they don't count as map errors.
    os::setLogSink([&errors, &errorsLock](os::LogLevel level, const std::string& line) {
        if (level != os::LogLevel::Error || line.rfind("services: ", 0) == 0) return;
        std::lock_guard<std::mutex> hold(errorsLock);
        errors.push_back(line);
    });
    // A multiset keeps duplicates, so a second pin for the same dealer location would make the
    // comparison fail where a plain set would hide it. Annotations of other kinds are skipped by
    // the cast.
    auto keys = [&] {
        std::multiset<std::string> out;
        for (const auto& a : screen->mapView()->annotations())
            if (auto pin = std::dynamic_pointer_cast<Annotation>(a))
                out.insert(ZHSavedInventoryController::pinKey(*pin->content()->values.get("dealer").objectAs<ZVDealer>()));
        return out;
    };
    struct Case {
        const char* what;
        std::vector<os::Ref<ZVVehicleInventory>> saved;
        std::multiset<std::string> pins;
        double latSpan, lonSpan;
        bool regionRefused;
    };
    // The spans are the spread of the pins plus a margin of 0.05. In the second row latitudes 39.8
    // to 39.9 give 0.1 + 0.05 and longitudes -89.6 to -89.4 give 0.2 + 0.05. In the last row the
    // spread of 179.98 plus the margin is 180.03 degrees, more than a map can hold, so the
    // expected 0.15 and 0.25 are the second row's region left in place. The order of these two
    // rows matters.
    const Case cases[] = {
        {"one pin: centred, the margin as span", {savedAt("V1", "71", "Springfield Aurelia", 39.8, -89.6)}, {"loc:71"}, 0.05, 0.05, false},
        {"two listings of one lot, two lots of one name, a lot without an id",
         {savedAt("V1", "71", "Springfield Aurelia", 39.8, -89.6), savedAt("V2", "71", "Springfield Aurelia", 39.8, -89.6),
          savedAt("V3", "72", "Springfield Aurelia", 39.9, -89.4), savedAt("V4", "", "Decatur Aurelia", 39.85, -89.5)},
         {"loc:71", "loc:72", "name:Decatur Aurelia"}, 0.1 + 0.05, 0.2 + 0.05, false},
        {"pins no region holds", {savedAt("V5", "73", "North Aurelia", 89.99, 0), savedAt("V6", "74", "South Aurelia", -89.99, 0)},
         {"loc:73", "loc:74"}, 0.15, 0.25, true},
    };
    auto repository = ZVInventoryRepository::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        while (repository->countOfSavedInventory() > 0) repository->removeObjectFromSavedInventoryAtIndex(0);
        // The repository was emptied just above, so inserting at index i appends and keeps the
        // order of the row.
        for (std::size_t i = 0; i < c.saved.size(); ++i) repository->insertObjectInSavedInventoryAtIndex(c.saved[i], i);
        list->updateContent();
        EXPECT_TRUE(list->noSavedView()->isHidden());
        EXPECT_EQ(keys(), c.pins);
        auto region = screen->mapView()->region();
        // The expected spans are floating-point sums, so they are compared with a tolerance rather
        // than exactly.
        EXPECT_NEAR(region.span.latitudeDelta, c.latSpan, 1e-9);
        EXPECT_NEAR(region.span.longitudeDelta, c.lonSpan, 1e-9);
        // Checks both directions: a refused region logs exactly one error, and an accepted one
        // logs none. The last line is printed on failure only if there is one.
        EXPECT_EQ(errors.size(), c.regionRefused ? 1u : 0u) << (errors.empty() ? "" : errors.back());
        if (c.regionRefused && !errors.empty()) {
            // A prefix test, since the text after the colon is left open.
            EXPECT_EQ(errors[0].rfind("Error calculating new map region: ", 0), 0u) << errors[0];
        }
    }
    // Nothing saved: every pin goes, the region stays.
    auto before = screen->mapView()->region();
    while (repository->countOfSavedInventory() > 0) repository->removeObjectFromSavedInventoryAtIndex(0);
    // The repository was emptied without touching the screen, and this call brings the pins,
    // summary and label into line with it.
    list->updateContent();
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(screen->mapView()->region().center.latitude, before.center.latitude);
    EXPECT_TRUE(list->summaryView()->isHidden());
    // ... and the list says that nothing is saved.
    EXPECT_FALSE(list->noSavedView()->isHidden());
    EXPECT_EQ(list->noSavedView()->text(), ZHSavedInventoryDetailController_old::kNothingSavedText);
    // The sink refers to locals of this test, so it has to go before they do.
    os::setLogSink(nullptr);
}

}  // namespace
