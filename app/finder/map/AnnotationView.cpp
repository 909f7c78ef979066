/*
 * Shows a pin and owns the balloon that opens over it. Selecting adds the balloon to the map as a
 * separate annotation; deselecting removes it, and a reused view carries it to its new pin.
 */
#include "app/finder/map/AnnotationView.h"

#include "app/finder/map/Annotation.h"
#include "app/finder/map/CalloutAnnotation.h"
#include "os/device/ImageRegistry.h"

AnnotationView::AnnotationView(os::Ref<os::Annotation> annotation, std::string reuseIdentifier)
    : os::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setCanShowCallout(false);
    setCenterOffset(os::Point{10, -16});
    setDraggable(false);
    setImage(os::ImageRegistry::imageNamed("pinRed"));
}

void AnnotationView::setAnnotation(os::Ref<os::Annotation> annotation) {
    // This has to come first: the move below leaves the argument empty.
    if (calloutAnnotation_ && annotation) calloutAnnotation_->setCoordinate(annotation->coordinate());
    os::AnnotationView::setAnnotation(std::move(annotation));
}

void AnnotationView::didSelectAnnotationViewInMap(const os::Ref<os::MapView>& map) {
    auto pin = std::dynamic_pointer_cast<::Annotation>(annotation());
    if (!pin || !map) return;
    // At most one balloon per pin.
    if (calloutAnnotation_) map->removeAnnotation(calloutAnnotation_);
    calloutAnnotation_ = os::make<CalloutAnnotation>(pin->content());
    calloutAnnotation_->setCoordinate(pin->coordinate());
    calloutAnnotation_->setParentAnnotationView(std::static_pointer_cast<AnnotationView>(shared_from_this()));
    map->addAnnotation(calloutAnnotation_);
}

void AnnotationView::didDeselectAnnotationViewInMap(const os::Ref<os::MapView>& map) {
    if (calloutAnnotation_ && map) map->removeAnnotation(calloutAnnotation_);
    // The reference is dropped even without a map, so the next selection starts afresh.
    calloutAnnotation_.reset();
}
