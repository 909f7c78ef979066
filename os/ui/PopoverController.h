#pragma once
// A popover (tablet): a content controller shown in a box anchored to a rect, arrow up by default.
// The delegate's did-dismiss is sent only when the user dismisses it (a tap outside).

#include <optional>

#include "os/gfx/Geometry.h"
#include "os/base/Object.h"

namespace os {

class PopoverController;
class ViewController;
class View;
class BarButtonItem;

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1u << 0,
    PopoverArrowDirectionDown = 1u << 1,
    PopoverArrowDirectionLeft = 1u << 2,
    PopoverArrowDirectionRight = 1u << 3,
    PopoverArrowDirectionAny = 15,
};

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController&) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController&) {}
};

class PopoverController : public Object {
public:
    explicit PopoverController(Ref<ViewController> content);
    ~PopoverController() override;

    Ref<ViewController> contentViewController() const { return content_; }
    void setContentViewController(Ref<ViewController> c) { content_ = std::move(c); }
    Size popoverContentSize() const { return size_; }
    void setPopoverContentSize(Size s) { size_ = s; }
    std::shared_ptr<PopoverControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PopoverControllerDelegate>& d) { delegate_ = d; }

    void presentPopoverFromRect(const Rect& rect, const Ref<View>& inView, unsigned arrows, bool animated);
    void presentPopoverFromBarButtonItem(const Ref<BarButtonItem>& item, unsigned arrows, bool animated);
    // From code: no delegate call.
    void dismissPopoverAnimated(bool animated);
    // A tap outside: should-dismiss, then the dismissal and did-dismiss.
    bool userDismiss();

    bool isPopoverVisible() const { return visible_; }
    Rect presentedFromRect() const { return fromRect_; }
    unsigned arrowDirection() const { return arrows_; }
    // The frame (box and arrow) holding the content's view, in window coordinates; it keeps 10 points
    // from the window's edges.
    Ref<View> containerView() const { return container_; }

    static std::vector<Ref<PopoverController>> visiblePopovers();

private:
    Ref<ViewController> content_;
    Size size_{320, 480};
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    bool visible_ = false;
    Rect fromRect_;
    unsigned arrows_ = PopoverArrowDirectionUp;
    Ref<View> container_;
};

}  // namespace os
