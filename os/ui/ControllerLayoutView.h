#pragma once
// The root view of a container controller: each layout pass runs the owner's layout hooks
// around its layoutContent().
#include <utility>

#include "os/ui/View.h"

namespace os {

template <class Owner>
class ControllerLayoutView : public View {
public:
    ControllerLayoutView(const Rect& frame, Weak<Owner> owner) : View(frame), owner_(std::move(owner)) {}
    void layoutSubviews() override {
        auto owner = owner_.lock();
        if (!owner) return;
        owner->viewWillLayoutSubviews();
        owner->layoutContent();
        owner->viewDidLayoutSubviews();
    }
    // Where the view sits in its window decides the room kept for the status bar.
    void didMoveToWindow() override { setNeedsLayout(); }
    void setFrame(const Rect& frame) override {
        if (frame.origin != this->frame().origin) setNeedsLayout();
        View::setFrame(frame);
    }

private:
    Weak<Owner> owner_;
};

}  // namespace os
