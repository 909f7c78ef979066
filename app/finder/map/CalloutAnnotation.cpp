#include "app/finder/map/CalloutAnnotation.h"

#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/MyCalloutView.h"

CalloutAnnotation::CalloutAnnotation(os::Ref<Content> content) : content_(std::move(content)) {
    if (content_) coordinate_ = content_->coordinate;
}

os::Ref<os::AnnotationView> CalloutAnnotation::annotationViewInMap(const os::Ref<os::MapView>& map) {
    auto self = std::static_pointer_cast<CalloutAnnotation>(shared_from_this());
    auto view = calloutView_.lock();
    if (view) {
        view->setAnnotation(self);
    } else if (content_) {
        std::string identifier = content_->calloutViewClassName;
        if (map && !identifier.empty()) view = map->dequeueReusableAnnotationViewWithIdentifier(identifier);
        if (view) {
            view->setAnnotation(self);
            if (auto balloon = std::dynamic_pointer_cast<MyCalloutView>(view)) balloon->resetWithAnnotation(self);
        } else if (content_->calloutView) {
            view = content_->calloutView(self);
        }
        calloutView_ = view;
    }
    if (auto balloon = std::dynamic_pointer_cast<MyCalloutView>(view)) {
        balloon->setParentAnnotationView(parentAnnotationView());
        balloon->setMapView(map);
    }
    return view;
}
