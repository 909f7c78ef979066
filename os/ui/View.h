#pragma once
// Views: a retained tree of rectangles that lay out, hit-test, take touches and draw through
// os/gfx. Geometry is kept as bounds + centre + transform; `frame` is derived from them. Index 0
// of `subviews` is the bottom of the stack.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"
#include "os/ui/Responder.h"

namespace os {

class Context;
class Layer;
class GestureRecognizer;
class LayoutConstraint;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
    TopLeft, TopRight, BottomLeft, BottomRight,
};

// How a view's tint colour shows: a dimmed view (and every automatic one inside it) draws its
// tint in grey, as behind a modal card.
enum class TintAdjustmentMode { Automatic, Normal, Dimmed };

class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    // ---- Geometry ----
    virtual Rect frame() const;
    // Sets the centre and the bounds size (keeping the bounds origin); resizes subviews by their
    // autoresizing masks and marks the view for layout when the size changes.
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Conversion between the coordinate spaces of two views in one tree; nullptr means the window
    // (or the root of the tree when the view is in none).
    Point convertPointToView(Point p, const Ref<View>& to) const;
    Point convertPointFromView(Point p, const Ref<View>& from) const;
    Rect convertRectToView(const Rect& r, const Ref<View>& to) const;
    Rect convertRectFromView(const Rect& r, const Ref<View>& from) const;

    // ---- Appearance ----
    std::optional<Color> backgroundColor() const;  // nullopt: none (transparent)
    void setBackgroundColor(std::optional<Color> color);
    double alpha() const;
    void setAlpha(double alpha);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    // The tint colour: the nearest set one up the superview chain; a default blue otherwise;
    // desaturated while the view is dimmed.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    // The view's own mode; Automatic takes the superview's (Normal at the top of the tree).
    TintAdjustmentMode tintAdjustmentMode() const { return tintAdjustmentMode_; }
    void setTintAdjustmentMode(TintAdjustmentMode mode);
    // The mode in force: the first one up the superview chain that is not Automatic.
    TintAdjustmentMode effectiveTintAdjustmentMode() const;
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // The backing layer (corner radius, border, shadow, masks, opacity, sublayers).
    const Ref<Layer>& layer() const { return layer_; }

    // ---- Identity and accessibility ----
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // This view or the first descendant (depth first) with the tag.
    Ref<View> viewWithTag(long tag);
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    // Defaults to empty; Label and Button report their text when none is set.
    virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool on) { accessibilityElement_ = on; }

    // ---- Interaction ----
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

    // ---- Hierarchy ----
    Ref<View> superview() const { return superview_.lock(); }
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    // The window this view is in (the view itself when it is a window); nullptr when none.
    virtual Ref<Window> window() const;
    // Adding a view that has another superview moves it; adding it to itself or a descendant is
    // ignored. Adding a subview again brings it to the front.
    virtual void addSubview(const Ref<View>& view);
    void insertSubviewAtIndex(const Ref<View>& view, long index);  // clamped into 0..count
    void insertSubviewBelow(const Ref<View>& view, const Ref<View>& sibling);
    void insertSubviewAbove(const Ref<View>& view, const Ref<View>& sibling);
    void exchangeSubviewAtIndexWithSubviewAtIndex(long a, long b);
    void bringSubviewToFront(const Ref<View>& view);
    void sendSubviewToBack(const Ref<View>& view);
    void removeFromSuperview();
    bool isDescendantOfView(const Ref<View>& view) const;  // true for the view itself
    // Every descendant, depth first, in subview order (not including this view).
    std::vector<Ref<View>> allSubviews() const;

    virtual void willMoveToSuperview(const Ref<View>& newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const Ref<Window>& newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const Ref<View>& subview) { (void)subview; }
    virtual void willRemoveSubview(const Ref<View>& subview) { (void)subview; }

    // ---- Layout ----
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // Override to place subviews; the default does nothing.
    virtual void layoutSubviews() {}
    // Lays the view out on a later turn of the main loop (or at the next layoutIfNeeded).
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view when it needs it, then its subviews, top-down.
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const { (void)size; return bounds_.size; }
    void sizeToFit();
    // No intrinsic size: {-1, -1}.
    virtual Size intrinsicContentSize() const { return {-1, -1}; }
    // Constraints are kept as data (no solver).
    void addConstraint(const Ref<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<Ref<LayoutConstraint>>& constraints);
    void removeConstraint(const Ref<LayoutConstraint>& constraint);
    const std::vector<Ref<LayoutConstraint>>& constraints() const { return constraints_; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesMask_ = on; }
    // The size from the constraints of this view that fix its width or height (constant, or
    // a multiple of the other dimension); the current size where none does.
    Size systemLayoutSizeFittingSize(Size target) const;

    // ---- Hit testing ----
    // Inclusive at the minimum edges, exclusive at the maximum ones.
    virtual bool pointInside(Point p, const Event* event) const;
    // The deepest visible, interactive descendant containing the point (front-most first); nullptr
    // for hidden, non-interactive or nearly transparent (alpha < 0.01) views.
    virtual Ref<View> hitTest(Point p, const Event* event);

    // ---- Gestures ----
    void addGestureRecognizer(const Ref<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const Ref<GestureRecognizer>& recognizer);
    const std::vector<Ref<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Asked before a recognizer on this view begins; the default says yes.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { (void)recognizer; return true; }

    // ---- Drawing ----
    // Called by the renderer with the context set up in this view's bounds coordinates.
    virtual void drawRect(Context& context, const Rect& rect) { (void)context; (void)rect; }
    // True for views that draw in drawRect (set by subclasses, so the renderer can skip the rest).
    virtual bool drawsContent() const { return false; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    void setNeedsDisplayInRect(const Rect&) { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // ---- Nib loading ----
    // Views made by the scene registry count as decoded from a nib; awakeFromNib follows.
    bool isFromNib() const { return fromNib_; }
    void setFromNib(bool on) { fromNib_ = on; }
    virtual void awakeFromNib() {}

    // ---- Responder ----
    // The controller whose view this is (set by the controller), then the superview.
    Ref<Responder> nextResponder() const override;
    Ref<Window> responderWindow() const override { return window(); }
    Ref<Responder> owningController() const { return owningController_.lock(); }
    void setOwningController(const Ref<Responder>& controller) { owningController_ = controller; }
    // Resigns the first responder inside this view; with `force`, even one that refuses.
    bool endEditing(bool force);

    std::string description() const override;

    // ---- Appearance ----
    // Applies the appearance values recorded before this view was made (once, when it first
    // enters a window). Subclasses apply their own properties and call up.
    virtual void applyAppearance();
    unsigned long appearanceSerial() const { return appearanceSerial_; }

    // Used by Window when a view tree joins or leaves it.
    void notifyWillMoveToWindow(const Ref<Window>& window);
    void notifyDidMoveToWindow();

protected:
    // Tells subclasses their bounds size changed (after autoresizing the subviews).
    virtual void boundsSizeDidChange(Size oldSize) { (void)oldSize; }
    // Replace the backing layer (e.g. a shape or gradient layer) before the view is used.
    void setBackingLayer(Ref<Layer> layer);

private:
    void resizeSubviews(Size oldSize);
    void insertAt(const Ref<View>& view, std::size_t index);
    void detachFromSuperview(bool notify);
    void syncLayerGeometry();
    Ref<Window> cachedWindow() const { return window_.lock(); }
    friend class Window;

    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    Ref<Layer> layer_;
    std::optional<Color> tintColor_;
    TintAdjustmentMode tintAdjustmentMode_ = TintAdjustmentMode::Automatic;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool opaque_ = true;
    long tag_ = 0;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;
    bool accessibilityElement_ = false;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    Weak<View> superview_;
    Weak<Window> window_;
    std::vector<Ref<View>> subviews_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    bool layoutScheduled_ = false;
    bool needsDisplay_ = true;
    bool fromNib_ = false;
    bool translatesMask_ = true;
    std::vector<Ref<LayoutConstraint>> constraints_;
    std::vector<Ref<GestureRecognizer>> gestureRecognizers_;
    Weak<Responder> owningController_;
    unsigned long appearanceSerial_ = 0;
    bool appearanceApplied_ = false;
};

}  // namespace os
