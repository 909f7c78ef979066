/*
 * Shows one dealer on a map and sends the balloon's button on to directions and tracking. loadView
 * gets the map from the nib, or makes a bare one, and viewDidLoad then has gotoLocation place and
 * select the pin. The map's delegate calls for pin views and selection are forwarded to
 * MapPinDelegate. The two small classes at the end stand apart from that path: an annotation that
 * reads from a dealer, and a pin view whose selection can be frozen.
 */
#include "app/dealers/screens/ZVMapAnAddress.h"

#include "app/finder/map/MapUtil.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationProtocol.h"
#include "app/finder/map/AnnotationViewProtocol.h"
#include "app/finder/map/CalloutAnnotation.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/map/ZCMapUtil.h"
#include "app/finder/map/MapPinDelegate.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Log.h"
#include "os/storage/Bundle.h"
#include "os/ui/MapView.h"
#include "os/ui/Nib.h"

void ZVMapAnAddress::registerNib() {
    // Makes repeated calls harmless: the first registration stays.
    if (os::Nib::hasNib(kNibName)) return;
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto root = os::make<os::View>(os::Rect(0, 0, 320, 504));
        root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        auto map = os::make<os::MapView>(root->bounds());
        map->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        map->setAccessibilityLabel("Dealer Map");
        root->addSubview(map);
        // The nib wires itself up only for an owner of this class; any other owner just gets the
        // root view back, with no delegate set.
        if (auto screen = std::dynamic_pointer_cast<ZVMapAnAddress>(owner)) {
            map->setDelegate(std::static_pointer_cast<os::MapViewDelegate>(screen));
            screen->setMapView(map);
            screen->setView(root);
        }
        return {root};
    });
}

ZVMapAnAddress::ZVMapAnAddress(os::Ref<ZVDealer> dealer) : dealer_(std::move(dealer)) {}

os::Ref<ZVMapAnAddress> ZVMapAnAddress::initWithData(os::Ref<ZVDealer> dealer) {
    return os::make<ZVMapAnAddress>(std::move(dealer));
}

void ZVMapAnAddress::loadView() {
    auto nib = os::Nib::nibWithName(kNibName);
    if (nib) nib->instantiateWithOwner(self<ZVMapAnAddress>());
    // Tests the map and not the nib, so a nib that loads without setting the map also ends up
    // here.
    if (!mapView_) {
        // Without the nib the screen is an empty map all the same.
        mapView_ = os::make<os::MapView>(os::Rect(0, 0, 320, 504));
        mapView_->setDelegate(std::static_pointer_cast<os::MapViewDelegate>(self<ZVMapAnAddress>()));
        setView(mapView_);
    }
}

void ZVMapAnAddress::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (mapView_) mapView_->setMapType(os::MapType::Standard);
    // Must come after loadView, because gotoLocation returns at once while there is no map.
    gotoLocation();
}

os::Ref<Content> ZVMapAnAddress::contentForDealer(const os::Ref<ZVDealer>& dealer) const {
    return MapUtil::dealerPinContent(dealer, "pin_black");
}

void ZVMapAnAddress::gotoLocation() {
    if (!mapView_) return;
    // Cleared first, so a repeated call does not stack pins, and a screen without a dealer is left
    // with an empty map.
    mapView_->removeAllAnnotations();
    if (!dealer_) return;
    os::Coordinate centre{dealer_->latitude().value_or(0), dealer_->longitude().value_or(0)};
    // Missing values are tested separately because value_or(0) has already turned them into 0,
    // which is itself a possible latitude or longitude.
    if (!dealer_->latitude() || !dealer_->longitude() || !centre.isValid()) {
        os::log(os::LogLevel::Error, "Error calculating new map region: invalid coordinate " + std::to_string(centre.latitude) +
                                         ", " + std::to_string(centre.longitude));
    } else {
        mapView_->setRegion(os::CoordinateRegion{centre, {0.03, 0.03}}, false);
    }
    // Reached with a bad coordinate too: only the move of the region is skipped, while the pin is
    // still added and selected.
    auto pin = os::make<Annotation>(contentForDealer(dealer_));
    pin->setMapView(mapView_);
    mapView_->addAnnotation(pin);
    // Comes last because a map can select only an annotation it already holds.
    mapView_->selectAnnotation(pin, true);
}

os::Ref<os::AnnotationView> ZVMapAnAddress::mapViewViewForAnnotation(os::MapView& map,
                                                                      const os::Ref<os::Annotation>& annotation) {
    return MapPinDelegate::viewForAnnotation(map, annotation);
}

void ZVMapAnAddress::mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didSelect(map, view);
}

void ZVMapAnAddress::mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didDeselect(map, view);
}

void ZVMapAnAddress::mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView&, os::Control&) {
    ZCMapUtil::mapDirectionsToDealer(dealer_);
    // A tap without a dealer is still tracked, with just the name and link type.
    os::Dictionary params = dealer_ ? dealer_->toTrackingParams() : os::Dictionary{};
    params.set("name", os::Value(std::string("get_directions")));
    params.set("link_type", os::Value(std::string("new_window")));
    // Set after the dealer's own parameters, so these ids win over entries with the same keys; an
    // id the dealer lacks is left out rather than sent empty.
    if (dealer_ && dealer_->dealerId()) params.set("f_id", os::Value(dealer_->dealerId()->text()));
    if (dealer_ && dealer_->locationId()) params.set("loc_id", os::Value(dealer_->locationId()->text()));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        "map_view", ZCTrackingName("link_click"), nullptr, nullptr, std::move(params)));
}

// ---- Annotations ----

os::Coordinate ZVMapDealerAnnotation::coordinate() const {
    // A missing latitude or longitude counts as 0 here, with no check like the one in
    // gotoLocation.
    return dealer_ ? os::Coordinate{dealer_->latitude().value_or(0), dealer_->longitude().value_or(0)} : os::Coordinate{};
}

std::optional<std::string> ZVMapDealerAnnotation::title() const { return dealer_ ? dealer_->name() : std::nullopt; }

std::optional<std::string> ZVMapDealerAnnotation::subtitle() const {
    // Null means that no dealer is set; with a dealer there is always a text, in which a missing
    // part is empty.
    if (!dealer_) return std::nullopt;
    return dealer_->street().value_or("") + ", " + dealer_->cityStateZipcode().value_or("");
}

void ZVBasicPinAnnotation::setSelectedAnimated(bool selected, bool animated) {
    // Returns before the base class is told, so the flag holds a selected pin selected and an
    // unselected one unselected.
    if (preventSelectionChange_) return;
    os::PinAnnotationView::setSelectedAnimated(selected, animated);
}
