/*
 * Places a content controller's view in a framed box beside an anchor rect and keeps a shared list
 * of the popovers on screen. Presenting converts the anchor to window coordinates, picks a side,
 * builds the frame and adds the popover to the list. Dismissing undoes this and takes it off
 * again. userDismiss() wraps the dismissal in the delegate's calls.
 */
#include "os/ui/PopoverController.h"

#include <algorithm>

#include "os/base/Singleton.h"
#include "os/gfx/Context.h"
#include "os/ui/Application.h"
#include "os/ui/View.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os {

namespace {

// The list holds strong references, so a visible popover lives on without another owner. On reset
// it is copied and emptied first, because each dismissal also erases from it and would upset the
// loop.
std::vector<Ref<PopoverController>>& popovers() {
    static auto* p = [] {
        registerSingletonReset("os.ui.popovers", [] {
            auto& list = popovers();
            auto copy = list;
            list.clear();
            for (auto& c : copy) c->dismissPopoverAnimated(false);
        });
        return new std::vector<Ref<PopoverController>>;
    }();
    return *p;
}

constexpr double kArrowHeight = 13;
constexpr double kArrowHalfWidth = 13;
constexpr double kCornerRadius = 8;
constexpr double kBorder = 1;
// The white band above and below the content, so the rounded corners show.
constexpr double kInset = 6;
// The popover keeps this far from the window's edges.
constexpr double kScreenMargin = 10;

// The popover's frame: a rounded white box with a grey border and an arrow on its top or bottom
// edge pointing at the anchor.
class PopoverFrameView : public View {
public:
    // arrowX is measured from this view's left edge, not the window's.
    PopoverFrameView(const Rect& frame, bool arrowUp, double arrowX) : View(frame), arrowUp_(arrowUp), arrowX_(arrowX) {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
    }
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect&) override {
        Rect b = bounds();
        // A stroke is centred on its path, so half a border of inset keeps the whole line inside
        // the bounds.
        double half = kBorder / 2;
        // With 480-point content the frame is 507 tall; arrow up, the box runs from 13.5 to 506.5.
        Rect body(b.minX() + half, arrowUp_ ? kArrowHeight + half : b.minY() + half, b.width() - kBorder,
                  b.height() - kArrowHeight - kBorder);
        double tipY = arrowUp_ ? half : b.maxY() - half;
        double baseY = arrowUp_ ? body.minY() : body.maxY();
        context.setFillColor(Color::white());
        context.setStrokeColor(Color::withWhite(0.62));
        context.setLineWidth(kBorder);
        context.beginPath();
        context.addRoundedRect(body, kCornerRadius);
        context.fillPath();
        context.beginPath();
        context.addRoundedRect(body, kCornerRadius);
        context.strokePath();
        // The arrow covers the border where it meets the box.
        context.beginPath();
        context.addLines({Point{arrowX_ - kArrowHalfWidth, baseY}, Point{arrowX_, tipY}, Point{arrowX_ + kArrowHalfWidth, baseY}});
        context.closePath();
        context.fillPath();
        // The path stays open, so no line is drawn along the arrow's base and box and arrow read
        // as one shape.
        context.beginPath();
        context.addLines({Point{arrowX_ - kArrowHalfWidth, baseY}, Point{arrowX_, tipY}, Point{arrowX_ + kArrowHalfWidth, baseY}});
        context.strokePath();
    }
    std::string className() const override { return "PopoverFrameView"; }

private:
    bool arrowUp_;
    double arrowX_;
};

}  // namespace

PopoverController::PopoverController(Ref<ViewController> content) : content_(std::move(content)) {
    // A preferred width of 0 leaves the default size of 320 by 480.
    if (content_ && content_->preferredContentSize().width > 0) size_ = content_->preferredContentSize();
}

PopoverController::~PopoverController() = default;

void PopoverController::presentPopoverFromRect(const Rect& rect, const Ref<View>& inView, unsigned arrows, bool animated) {
    if (!content_) return;
    // Showing it again first takes the old frame down, which keeps one frame and one list entry
    // for each popover.
    if (visible_) dismissPopoverAnimated(false);
    fromRect_ = rect;
    arrows_ = arrows;
    Ref<View> host = inView ? Ref<View>(inView->window()) : nullptr;
    // Without a view in a window the key window hosts the popover; with no view at all, the rect
    // is taken as already in the host's coordinates.
    if (!host) host = Application::sharedApplication()->keyWindow();
    Rect anchor = (inView && host) ? inView->convertRectToView(rect, host) : rect;
    // The box is the content plus its border and bands, kept inside the window's margins; the
    // arrow points up at the anchor unless only a downward arrow is allowed or the box fits only above.
    Rect area = host ? host->bounds() : Rect(0, 0, 1e6, 1e6);
    // In a 320-point window the default 322 shrinks to 300, leaving 298 for the content. The
    // height is not reduced.
    double width = std::min(size_.width + 2 * kBorder, std::max(0.0, area.width() - 2 * kScreenMargin));
    double height = size_.height + 2 * (kBorder + kInset) + kArrowHeight;
    // Centred on the anchor, then pushed inside. In a 768-point window an anchor at 700 wants x =
    // 539 but gets 436, and the arrow lands at 264.
    double x = std::clamp(anchor.midX() - width / 2, kScreenMargin, std::max(kScreenMargin, area.width() - kScreenMargin - width));
    bool fitsBelow = anchor.maxY() + height <= area.maxY() - kScreenMargin;
    bool fitsAbove = anchor.minY() - height >= area.minY() + kScreenMargin;
    // Left or right alone is treated as up, since the frame has arrows only on its top and bottom
    // edges.
    bool up = (arrows & PopoverArrowDirectionUp) || !(arrows & PopoverArrowDirectionDown);
    // The side flips only if the other one fits and is allowed; when neither fits, the first
    // choice stands.
    if (up && !fitsBelow && fitsAbove && (arrows & PopoverArrowDirectionDown)) up = false;
    if (!up && !fitsAbove && fitsBelow && (arrows & PopoverArrowDirectionUp)) up = true;
    double y = up ? anchor.maxY() : anchor.minY() - height;
    // At least 21 points from either end (8 for the corner, 13 for half the arrow), so the arrow's
    // base stays off the rounded corners.
    double arrowX = std::clamp(anchor.midX() - x, kCornerRadius + kArrowHalfWidth, width - kCornerRadius - kArrowHalfWidth);
    container_ = make<PopoverFrameView>(Rect(x, y, width, height), up, arrowX);
    container_->setAccessibilityIdentifier("Popover");
    auto v = content_->view();
    // The content starts at 20 under an upward arrow (13 + 1 + 6) and at 7 otherwise.
    v->setFrame(Rect(kBorder, (up ? kArrowHeight : 0) + kBorder + kInset, width - 2 * kBorder, size_.height));
    container_->addSubview(v);
    if (host) host->addSubview(container_);
    visible_ = true;
    popovers().push_back(std::static_pointer_cast<PopoverController>(shared_from_this()));
    content_->beginAppearanceTransition(true, animated);
    content_->endAppearanceTransition();
}

void PopoverController::presentPopoverFromBarButtonItem(const Ref<BarButtonItem>&, unsigned arrows, bool animated) {
    presentPopoverFromRect(Rect(0, 20, 44, 44), nullptr, arrows, animated);
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    // Erasing the list entry may release the last reference while this method is still running.
    auto keep = std::static_pointer_cast<PopoverController>(shared_from_this());
    // Cleared before the content hears anything, so a dismissal from within its callbacks returns
    // at once.
    visible_ = false;
    content_->beginAppearanceTransition(false, animated);
    if (container_) container_->removeFromSuperview();
    // Frees the content's view from the old frame, which container_ still holds.
    if (auto v = content_->viewIfLoaded()) v->removeFromSuperview();
    content_->endAppearanceTransition();
    std::erase_if(popovers(), [&](const Ref<PopoverController>& p) { return p.get() == this; });
}

// A refusal from the delegate leaves the popover up and returns false. Without a delegate it goes.
bool PopoverController::userDismiss() {
    if (!visible_) return false;
    auto keep = std::static_pointer_cast<PopoverController>(shared_from_this());
    if (auto d = delegate(); d && !d->popoverControllerShouldDismissPopover(*this)) return false;
    dismissPopoverAnimated(true);
    // Looked up again, as the weakly held delegate may have gone during the dismissal.
    if (auto d = delegate()) d->popoverControllerDidDismissPopover(*this);
    return true;
}

// Returns a copy, so a caller can dismiss popovers while walking through it.
std::vector<Ref<PopoverController>> PopoverController::visiblePopovers() { return popovers(); }

}  // namespace os
