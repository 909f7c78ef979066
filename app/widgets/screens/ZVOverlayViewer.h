#pragma once
// Shows a view as a centred card over a dimmed window, with a close button, fading in and out.
// Close-button styles: 0 on the card's top-right corner, 1 on its top-left corner, 2 centred
// below it, 3 none made (a given button stays where it is).
#include "os/ui/Button.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

class ZVOverlayViewer : public os::Object {
public:
    ZVOverlayViewer(os::Ref<os::View> view, os::Ref<os::Button> closeButton, int closeButtonStyle);

    const os::Ref<os::View>& overlayView() const { return overlayView_; }
    void setOverlayView(os::Ref<os::View> v) { overlayView_ = std::move(v); }
    const os::Ref<os::Button>& dismissButton() const { return dismissButton_; }
    void setDismissButton(os::Ref<os::Button> b) { dismissButton_ = std::move(b); }
    const os::Ref<os::View>& modalBackground() const { return background_; }

    void showOverlay();
    void dismissOverlay();

private:
    static os::Ref<os::Window> window();
    static void fadeOut(const os::Ref<os::View>& background);

    os::Ref<os::View> background_;
    os::Ref<os::View> overlayView_;
    os::Ref<os::Button> dismissButton_;
};
