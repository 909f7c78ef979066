// The dealer address map in a host: one pin with its balloon open on a map 0.03 degrees across,
// the balloon's texts, and directions with one tracking hit from the balloon's button.
#include "app/dealers/screens/ZVMapAnAddress.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/CalloutAnnotation.h"
#include "app/finder/map/MyCalloutView.h"
#include "os/ui/MapItem.h"
#include "os/ui/MapView.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// Each test builds a dealer, hands it to open(), and then reads the result from the map's
// annotations, because the screen's pin and balloon are reached through the map.
class ZVMapAnAddressTest : public dealerstest::DealersTest {
protected:
    // With ids false both identifiers stay unset, which lets a test check that the tracking hit
    // leaves them out. The position 39.75, -105.0 is exact in binary, so it can be compared with
    // EXPECT_EQ.
    static os::Ref<ZVDealer> dealer(double reviews, bool ids) {
        auto d = os::make<ZVDealer>();
        d->setName(std::string("Summit Kelmont"));
        d->setMake(std::string("Kelmont"));
        d->setLatitude(39.75);
        d->setLongitude(-105.0);
        d->setSalesRating(std::string("4.6"));
        d->setSalesReviewsCount(reviews);
        if (ids) {
            d->setDealerId(ZVDealerId("3000101"));
            d->setLocationId(ZVLocationId("5001"));
        }
        return d;
    }
    // Replaces both screen and map, so a test may call it repeatedly; a balloon fetched before the
    // call belongs to the earlier map.
    void open(const os::Ref<ZVDealer>& d) {
        screen = ZVMapAnAddress::initWithData(d);
        screen->setTitle("Dealerships");
        show(screen);
        map = screen->mapView();
    }
    // Finds the first callout annotation and asks the map for its view. The result is null when
    // there is no callout or its view is of another type, so callers assert on it before use.
    os::Ref<MyCalloutView> balloon() {
        for (const auto& a : map->annotations())
            if (auto callout = std::dynamic_pointer_cast<CalloutAnnotation>(a))
                return std::dynamic_pointer_cast<MyCalloutView>(map->viewForAnnotation(callout));
        return nullptr;
    }
    os::Ref<ZVMapAnAddress> screen;
    os::Ref<os::MapView> map;
};

TEST_F(ZVMapAnAddressTest, OnePinWithItsBalloonOpen) {
    open(dealer(12, true));
    long pins = 0, callouts = 0;
    for (const auto& a : map->annotations()) {
        // The two casts are independent. One pin and one callout come out just because a callout
        // annotation is not itself an Annotation; otherwise pins would be 2.
        if (std::dynamic_pointer_cast<Annotation>(a)) ++pins;
        if (std::dynamic_pointer_cast<CalloutAnnotation>(a)) ++callouts;
    }
    EXPECT_EQ(pins, 1);
    EXPECT_EQ(callouts, 1);
    EXPECT_EQ(map->region().span.latitudeDelta, 0.03);
    EXPECT_EQ(map->region().center.latitude, 39.75);
    auto b = balloon();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->calloutDealerName()->text(), "Summit Kelmont");
    EXPECT_EQ(b->calloutNumReviews()->text(), "12 reviews");
    // Grown in: the glossy balloon with its pointer on the pin.
    ui.advance(1);
    settle();
    snapshot("map_an_address_balloon");
    // Running it again never doubles the pin.
    screen->gotoLocation();
    settle();
    // The count starts again from zero, so a second pin added by the repeated gotoLocation() would
    // show as 2.
    pins = 0;
    for (const auto& a : map->annotations())
        if (std::dynamic_pointer_cast<Annotation>(a)) ++pins;
    EXPECT_EQ(pins, 1);
}

TEST_F(ZVMapAnAddressTest, TheBalloonsButtonOpensDirectionsWithOneHit) {
    // Both passes clear the tracking and the recorded map requests first, so a count of one
    // belongs to the current pass.
    for (bool ids : {true, false}) {
        tracking->clear();
        os::MapItem::clearOpenRequests();
        open(dealer(1, ids));
        auto b = balloon();
        ASSERT_TRUE(b);
        // One review takes the singular, where the dealer with 12 reads "12 reviews".
        EXPECT_EQ(b->calloutNumReviews()->text(), "1 review");
        ui.tap(b->accessory());
        settle();
        EXPECT_EQ(os::MapItem::openRequests().size(), 1u);
        auto hits = events("link_click");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NE(hits[0].find("map_view"), std::string::npos);
        EXPECT_NE(hits[0].find("name=get_directions"), std::string::npos);
        EXPECT_NE(hits[0].find("link_type=new_window"), std::string::npos);
        // Comparing two booleans covers both directions: with ids the parameter must be present,
        // without them it must be absent.
        EXPECT_EQ(hits[0].find("f_id=3000101") != std::string::npos, ids);
        EXPECT_EQ(hits[0].find("loc_id=5001") != std::string::npos, ids);
    }
}

TEST_F(ZVMapAnAddressTest, AnInvalidPositionKeepsTheRegion) {
    auto d = dealer(0, true);
    // Latitudes run from -90 to 90, so 123 cannot be a map centre. The longitude stays valid,
    // which makes the latitude alone the cause.
    d->setLatitude(123.0);
    open(d);
    EXPECT_NE(map->region().center.latitude, 123.0);
    EXPECT_TRUE(screen->view());
}

}  // namespace
