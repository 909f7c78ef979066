/*
 * Gathers the map delegate work that dealer screens share, as static functions without state of
 * their own. Annotations and views are asked at run time whether they implement the app's
 * protocols; those that do handle their own view or selection, and the rest get a plain pin or at
 * most a log line. The dealer travels inside the pin's content under the key "dealer", and
 * directions and tracking start from there.
 */
#include "app/finder/map/MapPinDelegate.h"

#include <algorithm>

#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationProtocol.h"
#include "app/finder/map/AnnotationViewProtocol.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/ZCMapUtil.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/base/Exception.h"
#include "os/ui/PinAnnotationView.h"

namespace {
// The map must already be owned by a shared pointer, since shared_from_this cannot make an owner
// for it.
os::Ref<os::MapView> refOf(os::MapView& map) { return std::static_pointer_cast<os::MapView>(map.shared_from_this()); }
}  // namespace

os::Ref<os::AnnotationView> MapPinDelegate::viewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& annotation) {
    if (os::MapView::isUserLocationAnnotation(annotation)) return nullptr;
    if (auto own = std::dynamic_pointer_cast<AnnotationProtocol>(annotation)) return own->annotationViewInMap(refOf(map));
    // The same identifier is used for dequeuing and for creating, otherwise plain pins would never
    // be found again for reuse. A reused pin still carries its old annotation and has to be given
    // the new one.
    auto pin = map.dequeueReusableAnnotationViewWithIdentifier("MKPinAnnotationView");
    if (!pin) pin = os::make<os::PinAnnotationView>(annotation, "MKPinAnnotationView");
    else pin->setAnnotation(annotation);
    return pin;
}

void MapPinDelegate::didSelect(os::MapView& map, os::AnnotationView& view, std::optional<os::LogLevel> other) {
    if (os::MapView::isUserLocationAnnotation(view.annotation())) return;
    if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view)) {
        // `other` switches logging on for both outcomes, but its level applies to views that do
        // not conform; a conforming view is logged at Debug.
        if (other) os::log(os::LogLevel::Debug, view.className() + " conforms");
        own->didSelectAnnotationViewInMap(refOf(map));
    } else if (other) {
        os::log(*other, view.className() + " DOES NOT conform");
    }
}

void MapPinDelegate::didDeselect(os::MapView& map, os::AnnotationView& view) {
    if (os::MapView::isUserLocationAnnotation(view.annotation())) return;
    if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view)) own->didDeselectAnnotationViewInMap(refOf(map));
}

// Works for views whose annotation is an Annotation. A balloon's own view carries a
// CalloutAnnotation, which is a different class, so it yields null here; pass the pin's view
// instead.
os::Ref<ZVDealer> MapPinDelegate::dealerOf(const os::AnnotationView& view) {
    auto pin = std::dynamic_pointer_cast<Annotation>(view.annotation());
    if (!pin || !pin->content()) return nullptr;
    return pin->content()->values.get("dealer").objectAs<ZVDealer>();
}

void MapPinDelegate::addPinsFitting(os::MapView& map, const std::vector<os::Ref<Annotation>>& annotations,
                                    double margin) {
    if (annotations.empty()) return;
    try {
        auto first = annotations.front()->coordinate();
        double minLat = first.latitude, maxLat = first.latitude, minLon = first.longitude, maxLon = first.longitude;
        for (const auto& a : annotations) {
            auto c = a->coordinate();
            minLat = std::min(minLat, c.latitude);
            maxLat = std::max(maxLat, c.latitude);
            minLon = std::min(minLon, c.longitude);
            maxLon = std::max(maxLon, c.longitude);
        }
        // The margin is added once to each span, so half of it lies beyond the outermost pin on
        // either side: latitudes 40 and 42 with margin 0.5 give centre 41 and span 2.5, from 39.75
        // to 42.25. A single pin gets a span equal to the margin.
        map.setRegion(os::CoordinateRegion{os::Coordinate{(minLat + maxLat) / 2, (minLon + maxLon) / 2},
                                           os::CoordinateSpan{maxLat - minLat + margin, maxLon - minLon + margin}});
    } catch (const os::Exception& e) {
        os::log(os::LogLevel::Error, "Error calculating new map region: " + e.reason());
    }
    map.addAnnotations(std::vector<os::Ref<os::Annotation>>(annotations.begin(), annotations.end()));
}

void MapPinDelegate::openDirections(const os::AnnotationView& view, const std::string& pageName,
                                    const std::shared_ptr<const ZCTrackedStyle>& style) {
    os::Ref<ZVDealer> dealer = dealerOf(view);
    ZCMapUtil::mapDirectionsToDealer(dealer);
    os::Dictionary params{{"name", os::Value(std::string("get_directions"))},
                          {"link_type", os::Value(std::string("new_window"))}};
    // The ids are added when known. Without a dealer no directions open, yet the event is still
    // sent, without ids.
    if (dealer && dealer->dealerId()) params.set("f_id", os::Value(dealer->dealerId()->text()));
    if (dealer && dealer->locationId()) params.set("loc_id", os::Value(dealer->locationId()->text()));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageName), kEventTypeLinkClick, style, nullptr, std::move(params)));
}
