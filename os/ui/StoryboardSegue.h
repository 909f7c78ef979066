#pragma once
// A segue between two controllers, made by the storyboard from a scene's segue table (or by hand).
// The destination exists before prepareForSegue runs; its view is not loaded yet.

#include <any>
#include <functional>
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {

class ViewController;
class PopoverController;
class View;

enum class SegueKind { Push, Modal, Embed, Popover, Unwind, Custom };

// What a segue was performed for: a text, a cell, a button, an index path, an array, a screen or
// nothing. Objects travel as Ref<Object>; senderAs<T>() recovers them.
using SegueSender = std::any;

template <class T> Ref<T> senderAs(const SegueSender& sender) {
    if (auto p = std::any_cast<Ref<Object>>(&sender)) return std::dynamic_pointer_cast<T>(*p);
    if (auto p = std::any_cast<Ref<T>>(&sender)) return *p;
    return nullptr;
}

class StoryboardSegue : public Object {
public:
    StoryboardSegue(std::string identifier, SegueKind kind, Ref<ViewController> source,
                    Ref<ViewController> destination);

    const std::string& identifier() const { return identifier_; }
    SegueKind kind() const { return kind_; }
    Ref<ViewController> sourceViewController() const { return source_.lock(); }
    Ref<ViewController> destinationViewController() const { return destination_; }

    // Popover segues: the controller that will show the destination (set before prepareForSegue).
    Ref<PopoverController> popoverController() const { return popover_; }
    void setPopoverController(Ref<PopoverController> p) { popover_ = std::move(p); }
    // Where a popover is anchored, and embed segues' container.
    Rect anchorRect() const { return anchorRect_; }
    void setAnchorRect(Rect r) { anchorRect_ = r; }
    Ref<View> anchorView() const { return anchorView_.lock(); }
    void setAnchorView(const Ref<View>& v) { anchorView_ = v; }

    // Shows the destination as the kind says (push needs a navigation controller: without one
    // nothing is shown). Custom segues run their performer.
    virtual void perform();
    void setPerformer(std::function<void(StoryboardSegue&)> performer) { performer_ = std::move(performer); }

private:
    std::string identifier_;
    SegueKind kind_;
    Weak<ViewController> source_;
    Ref<ViewController> destination_;
    Ref<PopoverController> popover_;
    Rect anchorRect_;
    Weak<View> anchorView_;
    std::function<void(StoryboardSegue&)> performer_;
};

}  // namespace os
