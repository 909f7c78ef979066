/*
 * Holds a dealer pin's position and content and hands the map a view for it. The view is created
 * or reused on demand and remembered only weakly, so later position changes reach it while it
 * lives.
 */
#include "app/finder/map/Annotation.h"

#include <cstdio>

#include "app/finder/map/AnnotationView.h"
#include "os/base/Log.h"

Annotation::Annotation(os::Ref<Content> content) : content_(std::move(content)) {
    // No map and no view yet: taking the content's position only stores it.
    if (content_) coordinate_ = content_->coordinate;
}

void Annotation::setCoordinate(os::Coordinate c) {
    char line[160];
    std::snprintf(line, sizeof line, "\nOld: %f %f New: %f %f", coordinate_.latitude, coordinate_.longitude, c.latitude,
                  c.longitude);
    os::log(os::LogLevel::Info, line);
    coordinate_ = c;
    // With neither map nor view the new position is only logged and stored. With a map, the pin is
    // added if a scan by identity does not find it, so it never goes in twice.
    if (!mapView() && !annotationView_.lock()) return;
    auto self = std::static_pointer_cast<Annotation>(shared_from_this());
    if (auto map = mapView()) {
        bool present = false;
        for (const auto& a : map->annotations()) present = present || a.get() == this;
        if (!present) map->addAnnotation(self);
    }
    // Setting the same pin again makes the view move an open balloon to the new position.
    if (auto view = annotationView_.lock()) view->setAnnotation(self);
}

os::Ref<os::AnnotationView> Annotation::annotationViewInMap(const os::Ref<os::MapView>& map) {
    auto self = std::static_pointer_cast<Annotation>(shared_from_this());
    if (auto view = annotationView_.lock()) {
        view->setAnnotation(self);
        return view;
    }
    os::Ref<AnnotationView> view;
    if (map) view = std::dynamic_pointer_cast<AnnotationView>(map->dequeueReusableAnnotationViewWithIdentifier(AnnotationView::kReuseIdentifier));
    if (view) view->setAnnotation(self);
    else view = os::make<AnnotationView>(self);
    annotationView_ = view;
    return view;
}

std::string Annotation::description() const {
    char text[80];
    std::snprintf(text, sizeof text, "coordinate=%f,%f", coordinate_.latitude, coordinate_.longitude);
    return text;
}
