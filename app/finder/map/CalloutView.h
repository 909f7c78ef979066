#pragma once
// A balloon whose content comes from the nib named after its class (owner: the balloon), with a
// single-tap and a double-tap recogniser on it.
#include "app/finder/map/BaseCalloutView.h"
#include "os/ui/GestureRecognizer.h"

class CalloutView : public BaseCalloutView {
public:
    // `className` is the reuse identifier and the nib's name.
    CalloutView(os::Ref<os::Annotation> annotation, std::string className);

    void resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation) override;
    virtual void handleTouch(const os::Ref<os::GestureRecognizer>& recognizer);
    std::string className() const override { return "CalloutView"; }

protected:
    // Loads the nib and adds the recognisers; called once the view is owned.
    void loadContent();
};
