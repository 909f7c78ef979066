#pragma once
// The map view's delegate; every method is optional.
#include <vector>

#include "os/ui/Annotation.h"

namespace os {

class AnnotationView;
class Control;
class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // Asked when an annotation is added in view or comes into view; nullptr: the map's default
    // (a red pin, or the blue dot for the user's location).
    virtual Ref<AnnotationView> mapViewViewForAnnotation(MapView&, const Ref<Annotation>& annotation) {
        (void)annotation;
        return nullptr;
    }
    virtual void mapViewDidAddAnnotationViews(MapView&, const std::vector<Ref<AnnotationView>>& views) { (void)views; }
    virtual void mapViewDidSelectAnnotationView(MapView&, AnnotationView& view) { (void)view; }
    virtual void mapViewDidDeselectAnnotationView(MapView&, AnnotationView& view) { (void)view; }
    virtual void mapViewAnnotationViewCalloutAccessoryControlTapped(MapView&, AnnotationView& view, Control& control) {
        (void)view;
        (void)control;
    }
    virtual void mapViewRegionWillChangeAnimated(MapView&, bool animated) { (void)animated; }
    virtual void mapViewRegionDidChangeAnimated(MapView&, bool animated) { (void)animated; }
    virtual void mapViewDidUpdateUserLocation(MapView&, UserLocation& userLocation) { (void)userLocation; }
};

}  // namespace os
