/*
 * Shows a coordinate region on a flat, linear projection and keeps views for the annotations that
 * fall inside it. Changes to region, size or user location lead to refreshViews(), which places
 * views, creates those that came into view and sends the rest to a reuse queue. Selection belongs
 * to the annotation, not its view, so it survives scrolling out and back. Taps and location fixes
 * feed the same paths, and the delegate is told along the way.
 */
#include "os/ui/MapView.h"

#include <algorithm>
#include <cmath>

#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/device/Location.h"
#include "os/device/LocationManager.h"
#include "os/gfx/Context.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/CalloutView.h"
#include "os/ui/Control.h"
#include "os/ui/Layer.h"
#include "os/ui/PinAnnotationView.h"

namespace os {

namespace {
// Only delays the "did change" message of an animated region change; the region itself switches at
// once.
constexpr double kAnimationDuration = 0.3;
const char* const kDefaultPinIdentifier = "DefaultPin";
const char* const kUserLocationIdentifier = "UserLocation";

// Brings a longitude into -180 to 180, so 190 becomes -170, while 180 and -180 both stay as they
// are. Infinity is returned early because subtracting 360 from it would leave the loop running
// forever.
double wrapLongitude(double lon) {
    if (!std::isfinite(lon)) return lon;
    while (lon > 180) lon -= 360;
    while (lon < -180) lon += 360;
    return lon;
}
}  // namespace

MapView::MapView() : MapView(Rect::zero()) {}

MapView::MapView(const Rect& frame) : View(frame), userLocation_(make<UserLocation>()) {
    setBackgroundColor(Color::fromRGB255(237, 234, 226));
    setClipsToBounds(true);
}

// Ends the updates that setShowsUserLocation() started, if a manager was ever created.
MapView::~MapView() {
    if (locationManager_) locationManager_->stopUpdatingLocation();
}

// ---- Region ----

void MapView::validate(const CoordinateRegion& region) const {
    if (!region.isValid()) Exception::raise(kInvalidArgumentException, "Invalid Region " + region.description());
}

// An invalid region raises before anything changes, so the old region stays and the delegate hears
// nothing.
void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    validate(region);
    applyRegion(region, animated);
}

void MapView::setCenterCoordinate(Coordinate center, bool animated) {
    CoordinateRegion r{center, region_.span};
    // Keep the span, shrunk if needed so the region stays on the globe.
    if (center.isValid()) {
        // The span may reach only as far as the nearer pole on both sides: a centre at latitude 80
        // leaves 2 × 10 = 20 degrees, so a span of 40 shrinks to 20. At a pole the room is 0 and
        // the span is left alone for validate() to judge.
        double room = 2 * std::min(90 - center.latitude, center.latitude + 90);
        if (room > 0) r.span.latitudeDelta = std::min(r.span.latitudeDelta, room);
    }
    validate(r);
    applyRegion(r, animated);
}

// The "will change" message goes out while region_ still holds the old value. The new region is
// then stored, logged in regionChanges_ and applied to the views before any "did change" message.
void MapView::applyRegion(const CoordinateRegion& region, bool animated) {
    auto d = delegate();
    if (d) d->mapViewRegionWillChangeAnimated(*this, animated);
    region_ = region;
    regionChanges_.push_back(region);
    refreshViews();
    setNeedsDisplay();
    if (!d) return;
    if (!animated) {
        d->mapViewRegionDidChangeAnimated(*this, false);
        return;
    }
    // The map may be destroyed or given another delegate during the delay, so it is held weakly
    // and the delegate is looked up again when the timer fires.
    Weak<MapView> weak = self<MapView>();
    RunLoop::main()->performAfter(kAnimationDuration, nullptr, "", [weak] {
        auto map = weak.lock();
        if (!map) return;
        if (auto delegate = map->delegate()) delegate->mapViewRegionDidChangeAnimated(*map, true);
    });
}

// Linear from the top left corner. With centre (10, 20), spans of 20 by 40 and a 400 by 200 map,
// west is 0 and north is 20, so point (100, 50) gives latitude 15 and longitude 10. A map without
// area returns the centre, which avoids dividing by zero.
Coordinate MapView::convertPointToCoordinateFromView(Point p, const Ref<View>& view) const {
    if (view) p = convertPointFromView(p, view);
    Rect b = bounds();
    if (b.width() <= 0 || b.height() <= 0) return region_.center;
    double fx = (p.x - b.minX()) / b.width(), fy = (p.y - b.minY()) / b.height();
    double west = region_.center.longitude - region_.span.longitudeDelta / 2;
    double north = region_.center.latitude + region_.span.latitudeDelta / 2;
    return {north - fy * region_.span.latitudeDelta, wrapLongitude(west + fx * region_.span.longitudeDelta)};
}

Point MapView::convertCoordinateToPointToView(Coordinate c, const Ref<View>& view) const {
    Rect b = bounds();
    double west = region_.center.longitude - region_.span.longitudeDelta / 2;
    double north = region_.center.latitude + region_.span.latitudeDelta / 2;
    // The longitude nearest the region's centre, so regions across the date line convert too.
    double lon = region_.center.longitude + wrapLongitude(c.longitude - region_.center.longitude);
    Point p{b.minX() + (lon - west) / region_.span.longitudeDelta * b.width(),
            b.minY() + (north - c.latitude) / region_.span.latitudeDelta * b.height()};
    if (view) p = convertPointToView(p, view);
    return p;
}

// ---- Annotations ----

std::vector<Ref<Annotation>> MapView::annotations() const {
    // A copy, with the user location added only while it is shown. Callers can loop over it even
    // if the map's own list changes meanwhile.
    auto out = annotations_;
    if (showsUserLocation_) out.push_back(userLocation_);
    return out;
}

void MapView::addAnnotation(const Ref<Annotation>& annotation) { addAnnotations({annotation}); }

void MapView::addAnnotations(const std::vector<Ref<Annotation>>& annotations) {
    std::vector<Ref<AnnotationView>> added;
    for (auto& a : annotations) {
        // The user location is controlled by setShowsUserLocation() alone, so it can be neither
        // added nor removed as an ordinary annotation.
        if (!a || isUserLocationAnnotation(a)) continue;
        if (std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end()) continue;
        if (!a->coordinate().isValid()) {
            log(LogLevel::Warn, "MapView: ignoring an annotation with an invalid coordinate " + a->coordinate().description());
            continue;
        }
        annotations_.push_back(a);
        // An annotation outside the region is only stored; refreshViews() makes its view when it
        // comes into view.
        if (inView(a))
            if (auto v = makeView(a)) added.push_back(v);
    }
    setNeedsLayout();
    if (!added.empty())
        if (auto d = delegate()) d->mapViewDidAddAnnotationViews(*this, added);
}

void MapView::removeAnnotation(const Ref<Annotation>& annotation) { removeAnnotations({annotation}); }

void MapView::removeAnnotations(const std::vector<Ref<Annotation>>& annotations) {
    for (auto& a : annotations) {
        if (!a || isUserLocationAnnotation(a)) continue;
        auto it = std::find(annotations_.begin(), annotations_.end(), a);
        if (it == annotations_.end()) continue;
        // Must come before hideView(): deselecting looks up the view to pass to the delegate, and
        // hideView() takes it out of views_.
        if (selected_ == a) deselectAnnotation(a, false);
        hideView(a);
        annotations_.erase(it);
    }
}

// Passes a copy, because removeAnnotations() erases from annotations_ while it walks its argument.
void MapView::removeAllAnnotations() { removeAnnotations(std::vector<Ref<Annotation>>(annotations_)); }

Ref<AnnotationView> MapView::viewForAnnotation(const Ref<Annotation>& annotation) const {
    auto it = views_.find(annotation.get());
    return it == views_.end() ? nullptr : it->second;
}

// Returns null when no view with this identifier is waiting, and the caller then makes one. A
// returned view belongs to the caller and still needs its new annotation set.
Ref<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto& q = queue_[identifier];
    if (q.empty()) return nullptr;
    auto v = q.back();
    q.pop_back();
    v->setHidden(false);
    v->prepareForReuse();
    return v;
}

// Tests the coordinate's point, not the view's frame, and counts the edges as inside. A pin whose
// point is just outside is hidden even if part of its image would still show.
bool MapView::inView(const Ref<Annotation>& annotation) const {
    Point p = convertCoordinateToPointToView(annotation->coordinate());
    Rect b = bounds();
    return p.x >= b.minX() && p.x <= b.maxX() && p.y >= b.minY() && p.y <= b.maxY();
}

// Asks the delegate first, then falls back to a reused or new default: a blue dot for the user
// location, a pin for the rest. An annotation that already has a view gets that one back, so it
// does not end up with two.
Ref<AnnotationView> MapView::makeView(const Ref<Annotation>& annotation) {
    if (auto existing = viewForAnnotation(annotation)) return existing;
    Ref<AnnotationView> view;
    if (auto d = delegate()) view = d->mapViewViewForAnnotation(*this, annotation);
    if (!view) {
        if (isUserLocationAnnotation(annotation)) {
            view = dequeueReusableAnnotationViewWithIdentifier(kUserLocationIdentifier);
            if (!view) {
                view = make<AnnotationView>(annotation, kUserLocationIdentifier);
                view->setFrame(Rect(0, 0, 16, 16));
                view->setBackgroundColor(Color::fromRGB255(30, 120, 240));
                // Half of the 16-point side, which makes the square view a circle.
                view->layer()->setCornerRadius(8);
            }
        } else {
            view = dequeueReusableAnnotationViewWithIdentifier(kDefaultPinIdentifier);
            if (!view) view = make<PinAnnotationView>(annotation, kDefaultPinIdentifier);
        }
    }
    // A reused view may still carry its previous annotation.
    view->setAnnotation(annotation);
    views_[annotation.get()] = view;
    Point p = convertCoordinateToPointToView(annotation->coordinate());
    Point off = view->centerOffset();
    view->setCenter({p.x + off.x, p.y + off.y});
    // Inserted under an open callout so that new pins do not cover it.
    if (callout_ && callout_->superview()) insertSubviewBelow(view, callout_);
    else addSubview(view);
    // The annotation may have been selected while out of view, so its selected look and callout
    // are restored here, without a second "did select" message.
    if (selected_ == annotation) {
        view->setSelectedAnimated(true, false);
        showCallout(*view);
    }
    return view;
}

// Takes the view off the map and queues it under its reuse identifier. selected_ is left alone, so
// only the callout goes and makeView() can bring the selection back.
void MapView::hideView(const Ref<Annotation>& annotation) {
    auto it = views_.find(annotation.get());
    if (it == views_.end()) return;
    auto view = it->second;
    views_.erase(it);
    if (selected_ == annotation) hideCallout();
    view->setSelectedAnimated(false, false);
    view->removeFromSuperview();
    queue_[view->reuseIdentifier()].push_back(view);
}

// Places the views of annotations in view; those that left the view go back to the queue.
void MapView::refreshViews() {
    std::vector<Ref<AnnotationView>> added;
    for (auto& a : annotations()) {
        if (!inView(a)) {
            hideView(a);
            continue;
        }
        if (auto v = viewForAnnotation(a)) {
            Point p = convertCoordinateToPointToView(a->coordinate());
            Point off = v->centerOffset();
            v->setCenter({p.x + off.x, p.y + off.y});
            continue;
        }
        // Without a fix the user location has no real position yet, so it gets no view.
        if (isUserLocationAnnotation(a) && !userLocation_->hasFix()) continue;
        if (auto v = makeView(a)) added.push_back(v);
    }
    // The selected view may just have moved, so an open callout is placed again to follow it.
    if (selected_)
        if (auto v = viewForAnnotation(selected_); v && callout_ && callout_->superview()) callout_->showFor(*v);
    if (!added.empty())
        if (auto d = delegate()) d->mapViewDidAddAnnotationViews(*this, added);
}

void MapView::layoutSubviews() { refreshViews(); }

void MapView::boundsSizeDidChange(Size oldSize) {
    (void)oldSize;
    refreshViews();
    setNeedsDisplay();
}

// ---- Selection ----

std::vector<Ref<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

// Ignores null, the current selection and annotations not on the map. The previous selection is
// cleared first, so the delegate hears the deselect before the select. If the annotation is out of
// view, only selected_ is set and no "did select" message is sent.
void MapView::selectAnnotation(const Ref<Annotation>& annotation, bool animated) {
    if (!annotation || annotation == selected_) return;
    auto all = annotations();
    if (std::find(all.begin(), all.end(), annotation) == all.end()) return;
    if (selected_) deselectAnnotation(selected_, animated);
    selected_ = annotation;
    auto view = viewForAnnotation(annotation);
    if (!view) return;
    view->setSelectedAnimated(true, animated);
    showCallout(*view);
    if (auto d = delegate()) d->mapViewDidSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const Ref<Annotation>& given, bool animated) {
    Ref<Annotation> annotation = given;  // `given` may be selected_ itself, which is reset below
    if (!annotation || annotation != selected_) return;
    // Cleared before the delegate is called, so a delegate that asks for the selection sees none.
    selected_.reset();
    hideCallout();
    auto view = viewForAnnotation(annotation);
    if (!view) return;
    view->setSelectedAnimated(false, animated);
    if (auto d = delegate()) d->mapViewDidDeselectAnnotationView(*this, *view);
}

// Goes through the subviews from last to first, so the topmost of overlapping annotation views
// wins. Tapping the selected one again keeps it selected, tapping inside the callout changes
// nothing here, and tapping empty map clears the selection.
void MapView::userTapAtPoint(Point p) {
    if (callout_ && callout_->superview() && callout_->frame().contains(p)) return;
    const auto& subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        auto view = std::dynamic_pointer_cast<AnnotationView>(*it);
        if (!view || view->isHidden() || !view->isEnabled() || !view->frame().contains(p)) continue;
        if (view->annotation() == selected_) return;
        selectAnnotation(view->annotation(), true);
        return;
    }
    if (selected_) deselectAnnotation(selected_, true);
}

void MapView::showCallout(AnnotationView& view) {
    // An annotation with no title or an empty one can still be selected; it just gets no callout.
    if (!view.canShowCallout() || !view.annotation() || view.annotation()->title().value_or("").empty()) return;
    if (!callout_) callout_ = make<CalloutView>();
    for (auto& accessory : {view.leftCalloutAccessoryView(), view.rightCalloutAccessoryView()}) {
        auto control = std::dynamic_pointer_cast<Control>(accessory);
        if (!control) continue;
        // The callout may be shown many times for one view. Removing this map's earlier target
        // keeps a single tap from being reported more than once.
        control->removeTarget(this);
        Weak<MapView> weakMap = self<MapView>();
        Weak<AnnotationView> weakView = view.self<AnnotationView>();
        control->addTarget(
            this,
            [weakMap, weakView](const Ref<Control>& sender, const Event*) {
                auto map = weakMap.lock();
                auto v = weakView.lock();
                if (map && v && sender) map->calloutAccessoryControlTapped(*v, *sender);
            },
            ControlEventTouchUpInside);
    }
    callout_->showFor(view);
    addSubview(callout_);
}

void MapView::hideCallout() {
    if (callout_) callout_->removeFromSuperview();
}

void MapView::calloutAccessoryControlTapped(AnnotationView& view, Control& control) {
    if (auto d = delegate()) d->mapViewAnnotationViewCalloutAccessoryControlTapped(*this, view, control);
}

void MapView::touchesBegan(const TouchSet& touches, const Event& event) {
    (void)event;
    touchStart_.reset();
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(self<View>());
}

void MapView::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)event;
    if (touches.empty() || !touchStart_) return;
    Point p = touches.front()->locationInView(self<View>());
    Point start = *touchStart_;
    // Uses up the start point, so another end without a new touchesBegan() is not taken as a tap.
    touchStart_.reset();
    // Movement of more than 10 points on either axis is a drag; exactly 10 still counts as a tap.
    if (std::abs(p.x - start.x) > 10 || std::abs(p.y - start.y) > 10) return;
    userTapAtPoint(p);
}

// ---- User location ----

namespace {

// The map's own location manager hands its fixes to the map's user location.
class UserLocationFeed : public LocationManagerDelegate {
public:
    // Holds the map weakly because the map owns the feed through locationFeed_.
    explicit UserLocationFeed(Weak<MapView> map) : map_(std::move(map)) {}
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Ref<Location>>& locations) override {
        auto map = map_.lock();
        // Only the last location of a batch is used.
        if (!map || locations.empty() || !locations.back()) return;
        if (locations.back()->horizontalAccuracy() < 0) return;  // not a fix
        map->updateUserLocation(locations.back()->coordinate());
    }

private:
    Weak<MapView> map_;
};

}  // namespace

// The manager and its feed are made on first use and kept for later switches. Turning the display
// off keeps the last fix, so turning it on again can show the dot before a new one arrives.
void MapView::setShowsUserLocation(bool on) {
    if (on == showsUserLocation_) return;
    showsUserLocation_ = on;
    userLocation_->updating_ = on;
    if (on) {
        if (!locationManager_) {
            locationManager_ = make<LocationManager>();
            locationFeed_ = std::make_shared<UserLocationFeed>(self<MapView>());
            locationManager_->setDelegate(locationFeed_);
        }
        locationManager_->startUpdatingLocation();
    } else if (locationManager_) {
        locationManager_->stopUpdatingLocation();
    }
    if (!on) {
        // Deselect before hiding, while the view can still be found for the delegate's message.
        if (selected_ == userLocation_) deselectAnnotation(userLocation_, false);
        hideView(userLocation_);
    }
    setNeedsLayout();
}

bool MapView::isUserLocationVisible() const {
    return showsUserLocation_ && userLocation_->hasFix() && inView(userLocation_);
}

bool MapView::isUserLocationAnnotation(const Ref<Annotation>& annotation) {
    return dynamic_cast<const UserLocation*>(annotation.get()) != nullptr;
}

// A valid fix is stored even while the location is hidden, but views and delegate are updated only
// when it is shown. The delegate is told even if the position lies outside the region.
void MapView::updateUserLocation(Coordinate coordinate) {
    if (!coordinate.isValid()) return;
    userLocation_->coordinate_ = coordinate;
    userLocation_->hasFix_ = true;
    if (!showsUserLocation_) return;
    refreshViews();
    if (auto d = delegate()) d->mapViewDidUpdateUserLocation(*this, *userLocation_);
}

// ---- Drawing ----

void MapView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    // A light grid: eight cells across the region's shorter side.
    context.setStrokeColor(Color::withWhite(1, 0.8));
    context.setLineWidth(1);
    double step = std::min(region_.span.latitudeDelta, region_.span.longitudeDelta) / 8;
    // A step of zero would keep the loops below from advancing. Writing the test as !(step > 0)
    // also catches NaN.
    if (!(step > 0) || !std::isfinite(step)) return;
    double west = region_.center.longitude - region_.span.longitudeDelta / 2;
    double south = region_.center.latitude - region_.span.latitudeDelta / 2;
    context.beginPath();
    // Starts at the first multiple of the step inside the region, so lines stay at fixed
    // coordinates as the map moves. With a step of 5 and west at 12, ceil(2.4) × 5 puts the first
    // line at 15.
    for (double lon = std::ceil(west / step) * step; lon <= west + region_.span.longitudeDelta; lon += step) {
        double x = b.minX() + (lon - west) / region_.span.longitudeDelta * b.width();
        context.moveTo({x, b.minY()});
        context.lineTo({x, b.maxY()});
    }
    for (double lat = std::ceil(south / step) * step; lat <= south + region_.span.latitudeDelta; lat += step) {
        // Measured up from the bottom edge, since latitude grows northwards while y grows
        // downwards.
        double y = b.maxY() - (lat - south) / region_.span.latitudeDelta * b.height();
        context.moveTo({b.minX(), y});
        context.lineTo({b.maxX(), y});
    }
    context.strokePath();
}

}  // namespace os
