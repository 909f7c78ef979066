#pragma once
// The tablet list pages' controls over and under a list: the "Sort by:" caption with the orange
// sort button beside it, both pinned to the right edge, and the "Load More" footer with the
// spinner beside its button.
#include <string>

#include "os/ui/Control.h"

namespace os {
class ActivityIndicatorView;
class Button;
class Label;
}  // namespace os

struct ZCSortByControls {
    os::Ref<os::Label> label;
    os::Ref<os::Button> button;

    // The caption in `labelFrame` in `captionColor`; the button in `buttonFrame`, titled
    // `buttonTitle`, named "Sort", sending `action` on a tap.
    static ZCSortByControls make(const os::Rect& labelFrame, os::Color captionColor, const os::Rect& buttonFrame,
                                 const std::string& buttonTitle, const void* target, os::Control::Action action);
};

struct ZCLoadMoreFooter {
    os::Ref<os::View> view;
    os::Ref<os::Button> button;
    os::Ref<os::ActivityIndicatorView> indicator;

    // A footer 60 high across `width`: the centred button sends `action`; the spinner to its
    // right is hidden until a page is asked for.
    static ZCLoadMoreFooter make(double width, const void* target, os::Control::Action action);
};
