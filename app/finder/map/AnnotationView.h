#pragma once
// A dealer pin's view: the "pinRed" image; selecting it opens the balloon as a second annotation
// at the pin's position, deselecting it closes the balloon.
#include "app/finder/map/AnnotationViewProtocol.h"
#include "os/ui/AnnotationView.h"

class CalloutAnnotation;

class AnnotationView : public os::AnnotationView, public AnnotationViewProtocol {
public:
    static constexpr const char* kReuseIdentifier = "AnnotationView";
    AnnotationView(os::Ref<os::Annotation> annotation, std::string reuseIdentifier = kReuseIdentifier);

    const os::Ref<CalloutAnnotation>& calloutAnnotation() const { return calloutAnnotation_; }
    // An open balloon moves with the view to its new pin (the map reuses views).
    void setAnnotation(os::Ref<os::Annotation> annotation) override;
    void didSelectAnnotationViewInMap(const os::Ref<os::MapView>& map) override;
    void didDeselectAnnotationViewInMap(const os::Ref<os::MapView>& map) override;
    std::string className() const override { return "AnnotationView"; }

private:
    os::Ref<CalloutAnnotation> calloutAnnotation_;
};
