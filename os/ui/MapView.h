#pragma once
// A map: a region (centre and span) shown across the view's bounds, with point <-> coordinate
// conversion linear in the bounds (longitude along x, latitude down y). Annotations get views
// from the delegate (reused by identifier) while their point is in view; a tap on a view selects
// its annotation (deselecting the previous one) and a tap elsewhere deselects. A selected view
// that can show a callout gets one; its accessory controls report to the delegate. Drawn as a
// plain land-coloured map with a light grid and the annotation views on top. While it shows the
// user location, a location manager of its own (best accuracy, no filter) feeds the user
// location with the location service's fixes, as far as the application is authorised.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/ui/Annotation.h"
#include "os/ui/AnnotationView.h"
#include "os/ui/CoordinateRegion.h"
#include "os/ui/MapViewDelegate.h"
#include "os/ui/View.h"

namespace os {

class LocationManager;
class LocationManagerDelegate;

class CalloutView;
class Control;

enum class MapType { Standard, Satellite, Hybrid };

class MapView : public View {
public:
    MapView();
    explicit MapView(const Rect& frame);
    ~MapView() override;

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<MapViewDelegate>& d) { delegate_ = d; }

    // ---- Region ----
    const CoordinateRegion& region() const { return region_; }
    // An invalid region raises an os::Exception named kInvalidArgumentException and changes
    // nothing. Will-change, the change, then did-change (after 0.3 s on the clock when animated).
    void setRegion(const CoordinateRegion& region, bool animated = false);
    Coordinate centerCoordinate() const { return region_.center; }
    // Keeps the span; an invalid centre raises like setRegion.
    void setCenterCoordinate(Coordinate center, bool animated = false);
    // Every region set, in order (for drivers and tests).
    const std::vector<CoordinateRegion>& regionChanges() const { return regionChanges_; }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType t) { mapType_ = t; setNeedsDisplay(); }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool on) { zoomEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }

    // ---- Conversion (`view` nullptr: the map itself) ----
    Coordinate convertPointToCoordinateFromView(Point p, const Ref<View>& view = nullptr) const;
    Point convertCoordinateToPointToView(Coordinate c, const Ref<View>& view = nullptr) const;

    // ---- Annotations ----
    // Includes the user location while it is shown.
    std::vector<Ref<Annotation>> annotations() const;
    // Adding one already on the map does nothing; nullptr is ignored.
    void addAnnotation(const Ref<Annotation>& annotation);
    void addAnnotations(const std::vector<Ref<Annotation>>& annotations);
    // Removing one that is not on the map does nothing.
    void removeAnnotation(const Ref<Annotation>& annotation);
    void removeAnnotations(const std::vector<Ref<Annotation>>& annotations);
    // Every annotation but the user location.
    void removeAllAnnotations();
    // The view shown for the annotation, or nullptr when it has none (out of view, not on the map).
    Ref<AnnotationView> viewForAnnotation(const Ref<Annotation>& annotation) const;
    Ref<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

    // ---- Selection ----
    std::vector<Ref<Annotation>> selectedAnnotations() const;
    // Deselects the previous annotation first; tells the delegate when the annotation has a view.
    void selectAnnotation(const Ref<Annotation>& annotation, bool animated);
    void deselectAnnotation(const Ref<Annotation>& annotation, bool animated);
    // A user's tap at a point in the map: selects the front-most enabled annotation view there,
    // leaves a tap on the callout alone, and otherwise deselects.
    void userTapAtPoint(Point p);
    // What a callout accessory does when tapped (a custom callout may call it itself).
    void calloutAccessoryControlTapped(AnnotationView& view, Control& control);
    const Ref<CalloutView>& calloutView() const { return callout_; }

    // ---- User location ----
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool on);
    const Ref<UserLocation>& userLocation() const { return userLocation_; }
    bool isUserLocationVisible() const;
    static bool isUserLocationAnnotation(const Ref<Annotation>& annotation);
    // A new fix for the user location (the map's own location manager feeds it).
    void updateUserLocation(Coordinate coordinate);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect& rect) override;
    std::string className() const override { return "MapView"; }

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    void validate(const CoordinateRegion& region) const;
    void applyRegion(const CoordinateRegion& region, bool animated);
    void refreshViews();
    Ref<AnnotationView> makeView(const Ref<Annotation>& annotation);
    void hideView(const Ref<Annotation>& annotation);
    void showCallout(AnnotationView& view);
    void hideCallout();
    bool inView(const Ref<Annotation>& annotation) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    CoordinateRegion region_{{0, 0}, {180, 360}};
    std::vector<CoordinateRegion> regionChanges_;
    MapType mapType_ = MapType::Standard;
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;
    std::vector<Ref<Annotation>> annotations_;
    std::map<const Annotation*, Ref<AnnotationView>> views_;
    std::map<std::string, std::vector<Ref<AnnotationView>>> queue_;
    Ref<Annotation> selected_;
    Ref<CalloutView> callout_;
    bool showsUserLocation_ = false;
    Ref<LocationManager> locationManager_;
    std::shared_ptr<LocationManagerDelegate> locationFeed_;
    Ref<UserLocation> userLocation_;
    std::optional<Point> touchStart_;
};

}  // namespace os
