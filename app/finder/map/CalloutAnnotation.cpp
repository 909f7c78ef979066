/*
 * Finds or makes the balloon for an open pin and keeps it in step with this annotation. A balloon
 * that is still alive is reused first, then one from the map's reuse queue, then a new one from
 * the content's maker. Whichever is found is linked to the pin's view and the map before it is
 * placed.
 */
#include "app/finder/map/CalloutAnnotation.h"

#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/BaseCalloutView.h"

CalloutAnnotation::CalloutAnnotation(os::Ref<Content> content) : content_(std::move(content)) {
    if (content_) coordinate_ = content_->coordinate;
}

void CalloutAnnotation::setCoordinate(os::Coordinate c) {
    coordinate_ = c;
    if (auto balloon = calloutView_.lock()) balloon->setAnnotation(std::static_pointer_cast<CalloutAnnotation>(shared_from_this()));
}

os::Ref<os::AnnotationView> CalloutAnnotation::annotationViewInMap(const os::Ref<os::MapView>& map) {
    auto self = std::static_pointer_cast<CalloutAnnotation>(shared_from_this());
    auto balloon = calloutView_.lock();
    if (balloon) {
        balloon->setAnnotation(self);
    } else if (content_) {
        const std::string& identifier = content_->calloutViewClassName;
        if (map && !identifier.empty())
            balloon = std::dynamic_pointer_cast<BaseCalloutView>(map->dequeueReusableAnnotationViewWithIdentifier(identifier));
        if (balloon) {
            balloon->setAnnotation(self);
            // A dequeued balloon may still show another pin's values, so it is refilled here; a
            // new one comes filled from its maker, as MyCalloutView's does.
            balloon->resetWithAnnotation(self);
        } else if (content_->calloutView) {
            balloon = std::dynamic_pointer_cast<BaseCalloutView>(content_->calloutView(self));
        }
        calloutView_ = balloon;
    }
    if (!balloon) return nullptr;
    balloon->setParentAnnotationView(parentAnnotationView());
    balloon->setMapView(map);
    // Placed over the pin it belongs to.
    balloon->prepareOffset();
    return balloon;
}
