/*
 * Drives a map view in a window and checks its regions, its annotations and their views, selection
 * with callouts, the user's location and the drawn pixels; a last test covers handing places over
 * to the maps application. The fixture's delegate writes each call into a list, so the tests
 * compare whole sequences of calls and not just the final state. Location fixes and animated
 * changes arrive later, so those tests run the loop until it is idle or advance the clock before
 * they look.
 */
#include "os/ui/MapView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "os/base/Exception.h"
#include "os/base/Singleton.h"
#include "os/device/LocationDriver.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/CalloutView.h"
#include "os/ui/Label.h"
#include "os/ui/MapItem.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/Window.h"

namespace {

using os::Coordinate;
using os::CoordinateRegion;
using os::make;
using os::MapView;
using os::Point;
using os::PointAnnotation;
using os::Rect;
using os::Ref;
using Calls = std::vector<std::string>;

// An annotation without a title logs as "?", so the call still shows in the list.
std::string titleOf(os::AnnotationView& v) { return v.annotation()->title().value_or("?"); }

// Notes the delegate calls in order and supplies pins as an application would: it takes a recycled
// view if there is one and makes a new one otherwise. made counts the new ones, which is how a
// test sees reuse.
class Recorder : public os::MapViewDelegate {
public:
    Calls calls;
    int made = 0;
    Ref<os::AnnotationView> mapViewViewForAnnotation(MapView& map, const Ref<os::Annotation>& a) override {
        // Returning null leaves the user's location to the map, which shows a view of its own for
        // it. It is not logged either.
        if (MapView::isUserLocationAnnotation(a)) return nullptr;
        calls.push_back("viewFor " + a->title().value_or("?"));
        auto v = map.dequeueReusableAnnotationViewWithIdentifier("Pin");
        if (!v) {
            auto pin = make<os::PinAnnotationView>(a, "Pin");
            pin->setCanShowCallout(true);
            pin->setRightCalloutAccessoryView(os::Button::buttonWithType(os::ButtonType::DetailDisclosure));
            v = pin;
            ++made;
        }
        return v;
    }
    void mapViewDidSelectAnnotationView(MapView&, os::AnnotationView& v) override { calls.push_back("select " + titleOf(v)); }
    void mapViewDidDeselectAnnotationView(MapView&, os::AnnotationView& v) override {
        calls.push_back("deselect " + titleOf(v));
    }
    void mapViewAnnotationViewCalloutAccessoryControlTapped(MapView&, os::AnnotationView& v, os::Control&) override {
        calls.push_back("callout " + titleOf(v));
    }
    void mapViewRegionDidChangeAnimated(MapView&, bool animated) override {
        calls.push_back(animated ? "regionDidChange animated" : "regionDidChange");
    }
};

class MapViewTest : public ::testing::Test {
protected:
    // The region is 0.03 degrees across 300 points, so 0.01 degree is 100 points. The delegate is
    // set before the region, so that change is logged and then cleared for the test to start with
    // an empty list.
    void SetUp() override {
        window = make<os::Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        map = make<MapView>(Rect(0, 0, 300, 300));
        window->addSubview(map);
        recorder = std::make_shared<Recorder>();
        map->setDelegate(recorder);
        map->setRegion({{34.0, -118.0}, {0.03, 0.03}});
        recorder->calls.clear();
    }
    // Lets pending work run while the map and the recorder still exist; the members go away after
    // this.
    void TearDown() override { os::testing::runUntilIdle(); }
    Ref<PointAnnotation> dealer(double lat, double lon, std::string name) {
        return make<PointAnnotation>(Coordinate{lat, lon}, std::move(name), "Dealer");
    }
    Ref<os::Window> window;
    Ref<MapView> map;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(MapViewTest, InvalidRegionsRaiseAndLeaveTheRegionAlone) {
    // A centre has to lie within 90 degrees of latitude and 180 of longitude, and the spans must
    // be numbers above zero. Half the span counts too: at latitude -90 a span of 0.01 reaches
    // -90.005. The whole world, 180 by 360, is still allowed.
    struct Case {
        CoordinateRegion region;
        bool valid;
    } cases[] = {
        {{{40.7, -74.0}, {0.009, 0.03}}, true},
        {{{-90, 180}, {0.01, 0.01}}, false},  // reaches past the pole
        {{{91, 0}, {1, 1}}, false},
        {{{0, -181}, {1, 1}}, false},
        {{{0, 0}, {0, 1}}, false},
        {{{0, 0}, {1, -1}}, false},
        {{{0, 0}, {std::nan(""), 1}}, false},
        {{{0, 0}, {180, 360}}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.region.description());
        CoordinateRegion before = map->region();
        if (c.valid) {
            map->setRegion(c.region);
            EXPECT_EQ(map->region(), c.region);
            continue;
        }
        // Written out instead of EXPECT_THROW so that the exception's name can be checked.
        try {
            map->setRegion(c.region);
            ADD_FAILURE() << "no exception";
        } catch (const os::Exception& e) {
            EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        }
        // The region is checked before anything is stored, so a refused one leaves the old one
        // whole.
        EXPECT_EQ(map->region(), before);
    }
    EXPECT_THROW(map->setCenterCoordinate({100, 0}), os::Exception);
}

TEST_F(MapViewTest, PointsAndCoordinatesConvertLinearlyAcrossTheBounds) {
    // x = 75 is a quarter of the width: -118.02 + 0.04 / 4 = -118.01. y = 225 is three quarters
    // down, and latitude falls as y grows: 34.01 - 0.015 = 33.995.
    map->setRegion({{34.0, -118.0}, {0.02, 0.04}});
    struct Case {
        Point point;
        Coordinate coordinate;
    } cases[] = {{{150, 150}, {34.0, -118.0}}, {{0, 0}, {34.01, -118.02}}, {{300, 300}, {33.99, -117.98}},
                 {{75, 225}, {33.995, -118.01}}};
    for (auto& c : cases) {
        Coordinate got = map->convertPointToCoordinateFromView(c.point);
        EXPECT_NEAR(got.latitude, c.coordinate.latitude, 1e-9);
        EXPECT_NEAR(got.longitude, c.coordinate.longitude, 1e-9);
        Point back = map->convertCoordinateToPointToView(c.coordinate);
        EXPECT_NEAR(back.x, c.point.x, 1e-6);
        EXPECT_NEAR(back.y, c.point.y, 1e-6);
    }
    // From another view's coordinates.
    auto holder = make<os::View>(Rect(10, 20, 100, 100));
    window->addSubview(holder);
    Coordinate c = map->convertPointToCoordinateFromView({140, 130}, holder);
    EXPECT_NEAR(c.latitude, 34.0, 1e-9);
    EXPECT_NEAR(c.longitude, -118.0, 1e-9);
}

TEST_F(MapViewTest, AnnotationsGetReusedViewsWhileInViewAndRemovalOfUnknownOnesIsHarmless) {
    auto near = dealer(34.0, -118.0, "Near");
    auto far = dealer(35.0, -118.0, "Far");
    // The second Near and the null are left out, so two annotations remain.
    map->addAnnotations({near, far, near, nullptr});
    EXPECT_EQ(map->annotations().size(), 2u);
    // Far is a whole degree north, while the map shows 0.015 either side of its centre, so no view
    // is asked for yet.
    EXPECT_EQ(recorder->calls, (Calls{"viewFor Near"}));
    auto nearView = map->viewForAnnotation(near);
    ASSERT_TRUE(nearView);
    // The needle's tip is on the point.
    EXPECT_NEAR(nearView->frame().midX(), 150, 1e-6);
    EXPECT_NEAR(nearView->frame().maxY(), 150, 1e-6);
    EXPECT_EQ(map->viewForAnnotation(far), nullptr);

    // Moving the map brings Far into view with Near's recycled view.
    recorder->calls.clear();
    map->setCenterCoordinate({35.0, -118.0});
    // The views for the new region come first, then the report that it changed.
    EXPECT_EQ(recorder->calls, (Calls{"viewFor Far", "regionDidChange"}));
    EXPECT_EQ(map->viewForAnnotation(far), nearView);
    EXPECT_EQ(recorder->made, 1);

    // Neither a stranger nor an annotation already removed changes anything; of the two, Far is
    // left.
    map->removeAnnotation(dealer(1, 1, "Stranger"));
    map->removeAnnotation(near);
    map->removeAnnotation(near);
    EXPECT_EQ(map->annotations().size(), 1u);
    map->removeAllAnnotations();
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_EQ(nearView->superview(), nullptr);
}

TEST_F(MapViewTest, TapsSelectOneAnnotationAtATimeAndTheCalloutAccessoryReports) {
    auto a = dealer(34.0, -118.0, "Alpha");
    // 0.01 degree east is 100 points, so the two pins are far enough apart to tap separately.
    auto b = dealer(34.0, -117.99, "Beta");
    map->addAnnotations({a, b});
    recorder->calls.clear();
    os::testing::UIDriver ui(window);
    ui.tap(map->viewForAnnotation(a));
    ui.tap(map->viewForAnnotation(b));
    // The old selection is reported as ended before the new one begins.
    EXPECT_EQ(recorder->calls, (Calls{"select Alpha", "deselect Alpha", "select Beta"}));
    EXPECT_EQ(map->selectedAnnotations(), std::vector<Ref<os::Annotation>>{b});
    ASSERT_TRUE(map->calloutView() && map->calloutView()->superview());
    EXPECT_EQ(map->calloutView()->titleLabel()->text(), "Beta");

    recorder->calls.clear();
    // The tap belongs to the callout: the accessory reports and Beta stays selected.
    ui.tap(map->viewForAnnotation(b)->rightCalloutAccessoryView());
    EXPECT_EQ(recorder->calls, (Calls{"callout Beta"}));

    recorder->calls.clear();
    // An empty corner of the map, away from both pins and the callout.
    ui.tapAt({10, 290});
    EXPECT_EQ(recorder->calls, (Calls{"deselect Beta"}));
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(map->calloutView()->superview(), nullptr);

    // From code too; selecting an annotation that is not on the map does nothing.
    recorder->calls.clear();
    map->selectAnnotation(dealer(0, 0, "Ghost"), false);
    map->selectAnnotation(a, false);
    EXPECT_EQ(recorder->calls, (Calls{"select Alpha"}));
}

TEST_F(MapViewTest, TheUserLocationIsItsOwnAnnotationOnceItHasAFix) {
    map->setShowsUserLocation(true);
    // Turning the location on is not enough: until a fix arrives it counts as not visible and has
    // no view.
    map->layoutIfNeeded();
    EXPECT_TRUE(MapView::isUserLocationAnnotation(map->userLocation()));
    EXPECT_FALSE(MapView::isUserLocationAnnotation(dealer(0, 0, "x")));
    EXPECT_FALSE(map->isUserLocationVisible());
    EXPECT_EQ(map->viewForAnnotation(map->userLocation()), nullptr);

    // The fixes come from the location service, as far as the application is authorised.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    os::LocationDriver::moveTo(34.002, -118.002);
    os::testing::runUntilIdle();
    // Denied, so the move does not reach the map.
    EXPECT_FALSE(map->isUserLocationVisible());
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    os::LocationDriver::moveTo(34.001, -118.001);
    os::testing::runUntilIdle();
    EXPECT_TRUE(map->isUserLocationVisible());
    // The second position and not 34.002, so the fix refused earlier was not kept for later.
    EXPECT_DOUBLE_EQ(map->userLocation()->coordinate().latitude, 34.001);
    ASSERT_TRUE(map->viewForAnnotation(map->userLocation()));
    // Once it has a fix, the user's location counts among the annotations.
    EXPECT_EQ(map->annotations().size(), 1u);
    map->removeAllAnnotations();  // keeps the user location
    EXPECT_EQ(map->annotations().size(), 1u);
    map->setShowsUserLocation(false);
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_EQ(map->viewForAnnotation(map->userLocation()), nullptr);
    os::LocationDriver::moveTo(35, -119);  // no longer followed
    os::testing::runUntilIdle();
    // Switched off, the location keeps the last fix it had.
    EXPECT_DOUBLE_EQ(map->userLocation()->coordinate().latitude, 34.001);
}

TEST_F(MapViewTest, AnAnimatedRegionChangeReportsWhenTheAnimationEnds) {
    map->setRegion({{34.01, -118.0}, {0.03, 0.03}}, true);
    // Nothing is reported at the start; the call comes once, when the animation is over.
    EXPECT_TRUE(recorder->calls.empty());
    os::testing::advance(0.3);
    EXPECT_EQ(recorder->calls, (Calls{"regionDidChange animated"}));
    // The set-up's region and this one.
    EXPECT_EQ(map->regionChanges().size(), 2u);
}

TEST_F(MapViewTest, SnapshotsShowAPlainMapWithItsPins) {
    map->addAnnotation(dealer(34.0, -118.0, "Pin"));
    os::testing::UIDriver ui(window);
    auto land = ui.pixelAt({5, 5});
    // The needle's tip is at 150, 150, so 24 points higher is on the pin's head.
    auto pinHead = ui.pixelAt({150, 126});
    // Limits instead of exact colours: the land has to be light and the head clearly red.
    EXPECT_GT(land.g(), 0.85);
    EXPECT_GT(pinHead.r(), 0.7);
    EXPECT_LT(pinHead.g(), 0.3);
}

TEST(MapItem, DirectionsAreRecordedWithOnlyTheAddressPartsThatExist) {
    // The requests are kept outside any one item, so those of earlier tests are cleared first.
    os::MapItem::clearOpenRequests();
    // The state is present but empty, and must be missing from the address recorded below.
    auto place = make<os::Placemark>(Coordinate{34.05, -118.25},
                                     std::map<std::string, std::string>{{os::kAddressStreetKey, "1 Main St"},
                                                                        {os::kAddressCityKey, "Springfield"},
                                                                        {os::kAddressStateKey, ""}});
    auto dealerItem = make<os::MapItem>(place);
    dealerItem->setName("Dealer");
    os::Dictionary options;
    options.set(os::kLaunchOptionsDirectionsModeKey, os::Value(os::kLaunchOptionsDirectionsModeDriving));
    // Without items nothing is opened or recorded, which is why one request is expected after both
    // calls.
    EXPECT_FALSE(os::MapItem::openMapsWithItemsLaunchOptions({}, options));
    EXPECT_TRUE(os::MapItem::openMapsWithItemsLaunchOptions({os::MapItem::mapItemForCurrentLocation(), dealerItem}, options));
    auto requests = os::MapItem::openRequests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].items.size(), 2u);
    EXPECT_TRUE(requests[0].items[0]->isCurrentLocation());
    EXPECT_EQ(requests[0].items[1]->placemark()->addressDictionary(),
              (std::map<std::string, std::string>{{"City", "Springfield"}, {"Street", "1 Main St"}}));
    EXPECT_EQ(requests[0].launchOptions.get(os::kLaunchOptionsDirectionsModeKey), os::Value("Driving"));
    // The record goes with the singletons, so a reset between tests also forgets the requests.
    os::resetAllSingletons();
    EXPECT_TRUE(os::MapItem::openRequests().empty());
}

}  // namespace
