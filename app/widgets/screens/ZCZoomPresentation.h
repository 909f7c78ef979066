#pragma once
// A controller shown over the window's root: its view grows out of a point, at a scale, to fill the
// root's view, and shrinks back into that point when it goes.
#include <functional>

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {
class ViewController;
}

class ZCZoomPresentation {
public:
    static constexpr double kDuration = 0.5;

    // The root controller of the window that shows `controller`'s view; nullptr while it shows in none.
    static os::Ref<os::ViewController> windowRootController(const os::ViewController& controller);

    // Makes `controller` a child of `root` and grows its view from `point` and `scale`; `grown` runs
    // when it fills the root's view.
    void present(const os::Ref<os::ViewController>& root, const os::Ref<os::ViewController>& controller,
                 os::Point point, double scale, std::function<void()> grown = {});
    // Shrinks `controller`'s view into the point and scale it was presented from, then takes it out
    // of its parent; `gone` runs after that.
    void dismiss(const os::Ref<os::ViewController>& controller, std::function<void()> gone = {});

    // Takes `controller` out of its parent, its view out of the view tree.
    static void detach(const os::Ref<os::ViewController>& controller);

    os::Point origin() const { return origin_; }
    double scale() const { return scale_; }

private:
    os::Point origin_;
    double scale_ = 1;
};
