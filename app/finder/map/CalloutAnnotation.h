#pragma once
// The annotation of an open balloon: the pin's content at the pin's position; its view is the
// balloon of the content's class.
#include "app/finder/map/AnnotationProtocol.h"
#include "app/finder/map/Content.h"
#include "os/ui/Annotation.h"

class AnnotationView;
class BaseCalloutView;

class CalloutAnnotation : public os::Annotation, public AnnotationProtocol {
public:
    explicit CalloutAnnotation(os::Ref<Content> content);

    os::Coordinate coordinate() const override { return coordinate_; }
    // A balloon already made is told again, so it re-measures.
    void setCoordinate(os::Coordinate c);
    const os::Ref<Content>& content() const { return content_; }
    os::Ref<AnnotationView> parentAnnotationView() const { return parentAnnotationView_.lock(); }
    void setParentAnnotationView(const os::Ref<AnnotationView>& v) { parentAnnotationView_ = v; }
    os::Ref<BaseCalloutView> calloutView() const { return calloutView_.lock(); }

    os::Ref<os::AnnotationView> annotationViewInMap(const os::Ref<os::MapView>& map) override;
    std::string className() const override { return "CalloutAnnotation"; }

private:
    os::Coordinate coordinate_;
    os::Ref<Content> content_;
    os::Weak<AnnotationView> parentAnnotationView_;
    // The map keeps the balloon; the balloon holds this annotation.
    os::Weak<BaseCalloutView> calloutView_;
};
