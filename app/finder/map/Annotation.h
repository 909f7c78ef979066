#pragma once
// A dealer pin: its content and, once asked for, its view. Made only from a content.
#include "app/finder/map/AnnotationProtocol.h"
#include "app/finder/map/Content.h"
#include "os/ui/Annotation.h"

class AnnotationView;

class Annotation : public os::Annotation, public AnnotationProtocol {
public:
    explicit Annotation(os::Ref<Content> content);

    os::Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(os::Coordinate c);
    const os::Ref<Content>& content() const { return content_; }
    os::Ref<os::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const os::Ref<os::MapView>& map) { mapView_ = map; }
    os::Ref<AnnotationView> annotationView() const { return annotationView_.lock(); }

    os::Ref<os::AnnotationView> annotationViewInMap(const os::Ref<os::MapView>& map) override;
    std::string description() const override;
    std::string className() const override { return "Annotation"; }

private:
    os::Coordinate coordinate_;
    os::Ref<Content> content_;
    // The map holds its annotations; the pin only points back.
    os::Weak<os::MapView> mapView_;
    // The map keeps the view; the view holds the pin, so the pin only points back.
    os::Weak<AnnotationView> annotationView_;
};
