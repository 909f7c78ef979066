// The tablet inventory page's map: one pin per rooftop, the region fitted with its margin or kept
// when the map refuses it, the balloon of a pin with its button, and the directions it opens with
// and without a known position.
#include <gtest/gtest.h>

#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/CalloutAnnotation.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/Singleton.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MapItem.h"
#include "os/ui/MapView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Puts hand-made dealers on the inventory page's map and checks the pins, the fitted region, the
// balloon and the directions requests that follow. rooftop() makes a dealer, showListingsOf()
// wraps dealers in listings and has the page draw them, and pins() and balloon() read the outcome
// back from the map's annotations. Listings have to be shown before a balloon can be opened, since
// openBalloon() selects a pin that is already on the map. Opened directions collect in os::MapItem
// outside the fixture, so the tests clear them before each gesture they count.
constexpr const char* kBoard = "InventoryMapTestBoard";

// Name, location id and position may each be left out to make incomplete dealers. The rest is
// fixed and shows up in later checks: the ZIP 62701 in the directions' address and the single
// review in the balloon's "1 review".
os::Ref<ZVDealer> rooftop(std::optional<std::string> name, std::optional<std::string> locationId, std::optional<double> lat,
                          std::optional<double> lon) {
    auto d = os::make<ZVDealer>();
    d->setName(std::move(name));
    if (locationId) d->setLocationId(ZVLocationId(*locationId));
    d->setLatitude(lat);
    d->setLongitude(lon);
    d->setStreet(std::string("100 Capitol Ave"));
    d->setCityStateZipcode(std::string("Springfield, IL 62701"));
    d->setSalesReviewsCount(1);
    return d;
}

class InventoryPageMapTest : public ::testing::Test {
protected:
    // The nib and the scene are registered before the storyboard is asked for the page. No style
    // is set on the page; the tests give its current vehicle an inventory directly.
    void SetUp() override {
        os::resetAllSingletons();
        os::ViewAnimation::reset();
        zvtest::provideKitBackends(log);
        MyCalloutView::registerNib();
        ZHInventoryPage::registerScene(kBoard);
        window = os::make<os::Window>(os::Rect(0, 0, 1024, 768));
        page = os::cast<ZHInventoryPage>(os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("Inventory"));
        ASSERT_TRUE(page);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        ui.layout();
    }
    // Animations are finished before the window goes, and the wait afterwards lets queued work run
    // out before the next test resets the singletons.
    void TearDown() override {
        os::ViewAnimation::completeAll();
        window.reset();
        os::testing::waitForIdle();
    }
    // Listings of these dealers become the page's inventory and go on the map.
    void showListingsOf(const std::vector<os::Ref<ZVDealer>>& dealers) {
        std::vector<os::Ref<ZVVehicleInventory>> listings;
        auto list = os::make<ZVVehicleInventoryList>();
        for (const auto& d : dealers) {
            auto l = os::make<ZVVehicleInventory>();
            // The count is read before the listing is added, so the ids run I0, I1 and so on and
            // stay distinct even when the same dealer is passed twice.
            l->inventoryId = "I" + std::to_string(list->inventoryCount());
            l->vin = "VIN" + std::to_string(list->inventoryCount());
            l->setDealer(d);
            list->addInventory(l);
        }
        // The inventory must be in place before the next call, which takes no dealers itself and
        // draws from the page's current vehicle.
        page->currentVehicle()->setInventory(list);
        page->showInventoryDealersOnMap();
        ui.layout();
    }
    // Keeps the annotations that are Annotation objects, in the map's order. Tests that use
    // front() rely on having put at least one located dealer on the map.
    std::vector<os::Ref<Annotation>> pins() const {
        std::vector<os::Ref<Annotation>> out;
        for (const auto& a : page->mapView()->annotations())
            if (auto p = std::dynamic_pointer_cast<Annotation>(a)) out.push_back(p);
        return out;
    }
    // An open balloon is an annotation of its own on the map, and the view belongs to that
    // annotation, not to the pin. Null means that no balloon is open or that its view is not a
    // MyCalloutView.
    os::Ref<MyCalloutView> balloon() const {
        for (const auto& a : page->mapView()->annotations())
            if (auto c = std::dynamic_pointer_cast<CalloutAnnotation>(a))
                return std::dynamic_pointer_cast<MyCalloutView>(page->mapView()->viewForAnnotation(c));
        return nullptr;
    }
    // Selecting the pin makes the page add the balloon. The clock then moves one second so the
    // grow-in is over and the button lies where it will be tapped.
    os::Ref<MyCalloutView> openBalloon(const os::Ref<Annotation>& pin) {
        page->mapView()->selectAnnotation(pin, false);
        ui.layout();
        ui.advance(1);
        os::testing::waitForIdle();
        ui.layout();
        return balloon();
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>(false);
    os::Ref<os::Window> window;
    os::Ref<ZHInventoryPage> page;
    os::testing::UIDriver ui;
};

// The cases run one after another on the same page, so each also checks that the pins of the case
// before are replaced and not added to.
TEST_F(InventoryPageMapTest, OnePinPerRooftopFittedWithTheMargin) {
    struct Case {
        const char* what;
        std::vector<os::Ref<ZVDealer>> dealers;
        std::size_t pins;
        // A negative span marks a case that yields no pins, where the region must stay as it was.
        double latSpan, lonSpan;
    };
    // These two share a name but not a location id, so they must give two pins. They lie 0.10
    // degrees of latitude and 0.05 of longitude apart, the spans expected before the margin.
    auto north = rooftop(std::string("Capitol Motors"), std::string("L1"), 39.80, -89.65);
    auto south = rooftop(std::string("Capitol Motors"), std::string("L2"), 39.70, -89.60);
    auto unlocated = rooftop(std::string("Prairie Autos"), std::string("L3"), std::nullopt, std::nullopt);
    // Without a location id the name identifies the rooftop, so this dealer and the next, two
    // separate objects, share one pin.
    auto noId = rooftop(std::string("Sangamon Cars"), std::nullopt, 39.75, -89.70);
    auto noIdAgain = rooftop(std::string("Sangamon Cars"), std::nullopt, 39.75, -89.70);
    // This dealer has a position but neither id nor name to identify it by, and gets no pin.
    auto nameless = rooftop(std::nullopt, std::nullopt, 39.76, -89.61);
    // The margin is added once to each span. One dealer has no extent, so its span is the margin
    // alone; north and south give 0.10 plus the margin.
    const double m = ZHInventoryPage::kRegionMargin;
    for (const Case& c : {
             Case{"one dealer", {north, north}, 1, m, m},
             Case{"one name, two rooftops", {north, south, north}, 2, 0.10 + m, 0.05 + m},
             Case{"no location id: one per name", {noId, noIdAgain}, 1, m, m},
             Case{"no position, no name", {unlocated, nameless}, 0, -1, -1},
             Case{"a position read as 0, 0", {rooftop(std::string("Nowhere Motors"), std::string("L0"), 0.0, 0.0)}, 0, -1, -1},
         }) {
        // The region is read anew for each case, because a case without pins keeps whatever region
        // the previous case left.
        auto before = page->mapView()->region();
        showListingsOf(c.dealers);
        EXPECT_EQ(pins().size(), c.pins) << c.what;
        if (c.latSpan < 0) {
            EXPECT_EQ(page->mapView()->region(), before) << c.what;
            continue;
        }
        EXPECT_NEAR(page->mapView()->region().span.latitudeDelta, c.latSpan, 1e-9) << c.what;
        EXPECT_NEAR(page->mapView()->region().span.longitudeDelta, c.lonSpan, 1e-9) << c.what;
    }

    // The dealer a card asks for is called out by its rooftop, not by a namesake.
    showListingsOf({north, south});
    page->callOutSelectedDealer(south);
    auto selected = page->mapView()->selectedAnnotations();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<Annotation>(selected.front())->content()->values.get("dealer").objectAs<ZVDealer>(),
              south);
}

// A region the map will not take must cost only the fitting: the pins are still added, the old
// region stays and the reason goes to the log.
TEST_F(InventoryPageMapTest, ARefusedRegionIsLoggedAndThePinsStillShow) {
    // The capture has to exist before the pins are shown, or the message would be logged unseen.
    os::testing::LogCapture logs;
    auto logged = [&logs](const std::string& text) {
        for (const auto& line : logs.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    auto before = page->mapView()->region();
    // Pole to pole with the margin is more than the globe holds.
    showListingsOf({rooftop(std::string("North Lot"), std::string("N"), 89.99, 0),
                    rooftop(std::string("South Lot"), std::string("S"), -89.99, 0)});
    // The two latitudes are 179.98 degrees apart, which alone is below 180; the margin is what
    // takes the span over it.
    EXPECT_EQ(pins().size(), 2u);
    EXPECT_EQ(page->mapView()->region(), before);
    EXPECT_TRUE(logged("Error calculating new map region: "));
    // A dealer page showing one dealer without a position clears the map.
    page->showDealerOnMapCallout(rooftop(std::string("Prairie Autos"), std::string("L3"), std::nullopt, std::nullopt), true);
    // The whole annotation list must be empty, so the two pins shown before are gone as well.
    EXPECT_TRUE(page->mapView()->annotations().empty());
}

TEST_F(InventoryPageMapTest, TheBalloonsButtonOpensDirectionsOnceAGesture) {
    auto dealer = rooftop(std::string("Capitol Motors"), std::string("L1"), 39.80, -89.65);
    // The dealer id F7 and the location id L1 come back as f_id and loc_id in the tracking line
    // checked at the end.
    dealer->setDealerId(ZVDealerId(std::string("F7")));
    showListingsOf({dealer});
    ASSERT_EQ(pins().size(), 1u);
    auto b = openBalloon(pins().front());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->calloutDealerName()->text(), "Capitol Motors");
    EXPECT_EQ(b->calloutNumReviews()->text(), "1 review");
    // Opening the balloon may log as well, so the log is emptied to leave only what the gestures
    // below report.
    log->clear();

    struct Case {
        const char* what;
        os::Point offset;  // from the button's top-left corner, in window points
        int taps;
        std::size_t opened;
    };
    // The corner is converted to window coordinates because the taps go to the window and are not
    // addressed to the button. Hit testing then decides what they reach.
    os::Point corner = b->accessory()->convertPointToView({0, 0}, nullptr);
    os::Size button = b->accessory()->bounds().size;
    for (const Case& c : {Case{"on the button", {button.width / 2, button.height / 2}, 1, 1},
                          Case{"a double tap on the button", {button.width / 2, button.height / 2}, 2, 1},
                          Case{"below and right of the button", {button.width + 6, button.height + 4}, 1, 0}}) {
        // Requests from the previous gesture are dropped, so the count belongs to this case alone.
        os::MapItem::clearOpenRequests();
        os::Point at{corner.x + c.offset.x, corner.y + c.offset.y};
        // The second argument is the number of the tap within the gesture: a double tap sends 1
        // and then 2 at the same point.
        for (int t = 1; t <= c.taps; ++t) window->tap(at, t);
        ui.advance(1);
        os::testing::waitForIdle();
        EXPECT_EQ(os::MapItem::openRequests().size(), c.opened) << c.what;
    }
    auto events = log->take();
    // The single tap and the double tap give one event each and the tap beside the button none, so
    // 1 + 1 + 0 = 2.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.front(), "mobile_app_inventory_page_ipad:link_click:name=get_directions:link_type=new_window:f_id=F7:loc_id=L1");
}

// Calls the page's accessory handler directly with a pin's view, so no balloon has to be opened or
// tapped to check the directions themselves.
TEST_F(InventoryPageMapTest, DirectionsStartAtThePositionOrTheMapsOwnLocation) {
    auto dealer = rooftop(std::string("Capitol Motors"), std::string("L1"), 39.80, -89.65);
    showListingsOf({dealer});
    auto pinView = pins().front()->annotationView();
    ASSERT_TRUE(pinView);
    auto service = ZVLocationService::sharedInstance();
    service->lazyInitialize();
    for (bool known : {true, false}) {
        // Clearing both coordinates is what makes the position unknown in the second round; the
        // service itself stays in place.
        if (auto user = service->userLocation()) {
            user->setLatitude(known ? std::optional<double>(39.78) : std::nullopt);
            user->setLongitude(known ? std::optional<double>(-89.64) : std::nullopt);
        }
        os::MapItem::clearOpenRequests();
        page->mapViewAnnotationViewCalloutAccessoryControlTapped(*page->mapView(), *pinView, *os::Button::buttonWithType(os::ButtonType::DetailDisclosure));
        auto opened = os::MapItem::openRequests();
        ASSERT_EQ(opened.size(), 1u) << known;
        // The request holds the start first and the dealer last, which is why front() and back()
        // are read below.
        ASSERT_EQ(opened.front().items.size(), 2u);
        const auto& start = opened.front().items.front();
        const auto& end = opened.front().items.back();
        // Without known coordinates the start is the map's current-location item; with them it is
        // a placemark at 39.78.
        EXPECT_EQ(start->isCurrentLocation(), !known);
        if (known) { EXPECT_DOUBLE_EQ(start->placemark()->coordinate().latitude, 39.78); }
        EXPECT_DOUBLE_EQ(end->placemark()->coordinate().latitude, 39.80);
        // The ZIP is not set on the dealer by itself; it has to be taken out of "Springfield, IL
        // 62701".
        EXPECT_EQ(end->placemark()->addressDictionary().at(os::kAddressZIPKey), "62701");
        EXPECT_EQ(*opened.front().launchOptions.get(os::kLaunchOptionsDirectionsModeKey).text(),
                  os::kLaunchOptionsDirectionsModeDriving);
    }
    // A dealer without a position opens nothing.
    os::MapItem::clearOpenRequests();
    // A dealer without a position would get no pin, so the pin is made for a located dealer and
    // the dealer in its content is swapped afterwards.
    page->showDealerOnMapCallout(dealer, false);
    pins().front()->content()->values.set("dealer", os::Value(std::static_pointer_cast<os::Object>(
                                                       rooftop(std::string("X"), std::string("X"), std::nullopt, std::nullopt))));
    page->mapViewAnnotationViewCalloutAccessoryControlTapped(*page->mapView(), *pins().front()->annotationViewInMap(page->mapView()),
                                                             *os::Button::buttonWithType(os::ButtonType::DetailDisclosure));
    EXPECT_TRUE(os::MapItem::openRequests().empty());
}

}  // namespace
