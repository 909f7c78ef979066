#include "app/finder/map/CalloutAnnotation.h"

#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/MyCalloutView.h"

CalloutAnnotation::CalloutAnnotation(os::Ref<Content> content) : content_(std::move(content)) {
    if (content_) coordinate_ = content_->coordinate;
}

os::Ref<os::AnnotationView> CalloutAnnotation::annotationViewInMap(const os::Ref<os::MapView>& map) {
    auto self = std::static_pointer_cast<CalloutAnnotation>(shared_from_this());
    if (calloutView_) {
        calloutView_->setAnnotation(self);
    } else if (content_) {
        std::string identifier = content_->calloutViewClassName;
        if (map && !identifier.empty()) calloutView_ = map->dequeueReusableAnnotationViewWithIdentifier(identifier);
        if (calloutView_) {
            calloutView_->setAnnotation(self);
            if (auto balloon = std::dynamic_pointer_cast<MyCalloutView>(calloutView_)) balloon->resetWithAnnotation(self);
        } else if (content_->calloutView) {
            calloutView_ = content_->calloutView(self);
        }
    }
    if (auto balloon = std::dynamic_pointer_cast<MyCalloutView>(calloutView_)) {
        balloon->setParentAnnotationView(parentAnnotationView());
        balloon->setMapView(map);
    }
    return calloutView_;
}
