/*
 * Builds the content that map pins carry and works out where pins or regions lie. Dealer pins and
 * random ghost pins both open the MyCalloutView balloon, so the value keys set here have to match
 * those the balloon reads. The random helpers draw from one shared generator and differ in whether
 * they start from screen points or from a region in degrees.
 */
#include "app/finder/map/MapUtil.h"

#include <algorithm>
#include <random>

#include "app/finder/map/MyCalloutView.h"
#include "os/base/Log.h"
#include "os/storage/Bundle.h"

namespace {

// The engine is seeded once, on the first call, and then carries on, so successive calls give
// different pins.
std::uint32_t mapUtilRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

os::Ref<Content> mapUtilGhostContent(os::Coordinate at) {
    auto content = os::make<Content>();
    content->iconURL = os::Bundle::mainBundle()->pathForResource("emoji-ghost", "png");
    content->calloutViewClassName = MyCalloutView::kClassName;
    content->calloutView = &MyCalloutView::initWithAnnotation;
    // The dealer balloon does not read "title": opened on a ghost it shows an empty name, "0
    // reviews" and a rating of 0.
    content->values.set("title", os::Value(std::string("Booo!")));
    content->coordinate = at;
    return content;
}

}  // namespace

os::Ref<Content> MapUtil::dealerPinContent(const os::Ref<ZVDealer>& dealer, const std::string& pinImage) {
    auto content = os::make<Content>();
    content->iconURL = os::Bundle::mainBundle()->pathForResource(pinImage, "png");
    content->calloutViewClassName = MyCalloutView::kClassName;
    content->calloutView = &MyCalloutView::initWithAnnotation;
    if (!dealer) return content;
    // A missing latitude or longitude becomes 0, so such a dealer is pinned on the equator or the
    // prime meridian. Missing name, count or rating are left out, and the balloon falls back to
    // its own defaults.
    content->coordinate = os::Coordinate{dealer->latitude().value_or(0), dealer->longitude().value_or(0)};
    if (dealer->name()) content->values.set("dealerName", os::Value(*dealer->name()));
    if (dealer->salesReviewsCount()) content->values.set("dealerNumReviews", os::Value(*dealer->salesReviewsCount()));
    if (dealer->salesRating()) content->values.set("dealerSalesRating", os::Value(*dealer->salesRating()));
    // Stored as a plain object; MapPinDelegate::dealerOf reads it back under this key and casts it
    // to ZVDealer.
    content->values.set("dealer", os::Value(std::static_pointer_cast<os::Object>(dealer)));
    return content;
}

os::CoordinateRegion MapUtil::regionForAnnotations(const std::vector<os::Ref<os::Annotation>>& annotations) {
    // The starting bounds lie outside any real coordinate, so the first annotation replaces all
    // four. Latitudes 40 and 42 then give centre 41 and span 2. With no annotation, or just null
    // ones, the centre is 0, 0 and both spans are -720, which callers must not take for a usable
    // region.
    double minLat = 360, maxLat = -360, minLon = 360, maxLon = -360;
    for (const auto& a : annotations) {
        if (!a) continue;
        os::Coordinate c = a->coordinate();
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    os::CoordinateRegion region;
    region.center = os::Coordinate{(minLat + maxLat) / 2, (minLon + maxLon) / 2};
    region.span = os::CoordinateSpan{maxLat - minLat, maxLon - minLon};
    return region;
}

std::vector<os::Ref<Annotation>> MapUtil::createAnnotationsForVisibleMap(const os::Ref<os::MapView>& map, unsigned long n) {
    std::vector<os::Ref<Annotation>> pins;
    if (!map) return pins;
    os::Rect visible = map->bounds();
    // Cut to whole points and kept at 1 or more, because a modulo by zero is undefined. A width of
    // 320.5 gives offsets 0 to 319.
    auto w = static_cast<std::uint32_t>(std::max(1.0, visible.size.width));
    auto h = static_cast<std::uint32_t>(std::max(1.0, visible.size.height));
    for (unsigned long i = 0; i < n; ++i) {
        os::Point p{visible.origin.x + mapUtilRandom() % w, visible.origin.y + mapUtilRandom() % h};
        auto pin = os::make<Annotation>(mapUtilGhostContent(map->convertPointToCoordinateFromView(p)));
        pin->setMapView(map);
        pins.push_back(pin);
    }
    os::log(os::LogLevel::Debug, "returning " + std::to_string(pins.size()) + " annotations");
    return pins;
}

std::vector<os::Ref<Annotation>> MapUtil::createAnnotationsForRegion(const os::CoordinateRegion& region, unsigned long n) {
    std::vector<os::Ref<Annotation>> pins;
    for (unsigned long i = 0; i < n; ++i) {
        // The random fraction runs from 0 to just under 0.8. With centre 40 and span 2 the
        // latitude falls between 39 and 40.6; the longitude adds 0.1 to the fraction, so centre
        // -74 and span 2 give -74.8 to -73.2.
        double lat = region.center.latitude - region.span.latitudeDelta / 2 +
                     region.span.latitudeDelta * ((mapUtilRandom() % 800000) / 1000000.0);
        double lon = region.center.longitude - region.span.longitudeDelta / 2 +
                     region.span.longitudeDelta * ((mapUtilRandom() % 800000) / 1000000.0 + 0.1);
        pins.push_back(os::make<Annotation>(mapUtilGhostContent(os::Coordinate{lat, lon})));
    }
    return pins;
}
