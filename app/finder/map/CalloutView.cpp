/*
 * Finishes a balloon after construction: base set-up, nib content, two tap recognisers sharing one
 * handler, then measuring. Here a refill does nothing and a touch is merely logged; subclasses
 * override both.
 */
#include "app/finder/map/CalloutView.h"

#include "os/base/Log.h"
#include "os/ui/Nib.h"

CalloutView::CalloutView(os::Ref<os::Annotation> annotation, std::string className)
    : BaseCalloutView(std::move(annotation), std::move(className)) {}

void CalloutView::loadContent() {
    setUp();
    if (auto nib = os::Nib::nibWithName(reuseIdentifier())) nib->instantiateWithOwner(self<CalloutView>());
    // The view holds its recognisers and they hold the handler, so a strong pointer here would
    // close a cycle and keep the balloon alive.
    os::Weak<CalloutView> weak = self<CalloutView>();
    auto handler = [weak](const os::Ref<os::GestureRecognizer>& g) {
        if (auto v = weak.lock()) v->handleTouch(g);
    };
    auto single = os::make<os::TapGestureRecognizer>(handler);
    auto twice = os::make<os::TapGestureRecognizer>(handler);
    twice->setNumberOfTapsRequired(2);
    // One gesture is one touch: a double tap is not also read as a single one.
    single->requireGestureRecognizerToFail(twice);
    addGestureRecognizer(single);
    addGestureRecognizer(twice);
    // Measured after the nib has run, because the size comes from the content view set during
    // instantiation.
    prepareFrameSize();
    prepareAccessoryFrame();
}

void CalloutView::resetWithAnnotation(const os::Ref<CalloutAnnotation>&) {}

void CalloutView::handleTouch(const os::Ref<os::GestureRecognizer>& recognizer) {
    os::log(os::LogLevel::Info, "touch " + (recognizer ? recognizer->description() : std::string("(null)")));
}
