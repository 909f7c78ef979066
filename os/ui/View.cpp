/*
 * Implements the view tree: geometry, tint lookup, hierarchy moves, layout, hit testing and
 * first-responder handling. Bounds, centre and transform are the source of truth, and the geometry
 * setters copy them to the backing layer; background colour, opacity, hiding and clipping live in
 * the layer itself. A parent holds its subviews strongly while they point back weakly, so upward
 * walks lock one superview at a time. Moves between parents go through insertAt and
 * detachFromSuperview, which call the will-hooks before the links change and the did-hooks after.
 * A size change resizes the subviews by their masks, then queues a layout pass on the main run
 * loop.
 */
#include "os/ui/View.h"
#include "os/ui/MainThreadCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "os/runtime/RunLoop.h"
#include "os/ui/Appearance.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace os {

namespace {
// One NaN or infinity would spread from the centre or bounds into the frame, the layer and point
// conversions, so the geometry setters drop any input that fails these checks.
bool finite(double v) { return std::isfinite(v); }
bool finite(const Rect& r) { return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height); }
bool finite(Point p) { return finite(p.x) && finite(p.y); }
bool finite(const AffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}
}  // namespace

View::View() : View(Rect::zero()) {}

// Fields are written directly, so building a view queues no layout and notes no animation. A frame
// of (10, 20, 100, 50) gives bounds (0, 0, 100, 50) and centre (60, 45); a non-finite frame
// becomes the zero rect.
View::View(const Rect& frame) : layer_(make<Layer>()) {
    appearanceSerial_ = Appearance::nextViewSerial();
    layer_->setOwnerView(this);
    Rect f = finite(frame) ? frame.standardized() : Rect::zero();
    bounds_ = Rect(0, 0, f.size.width, f.size.height);
    center_ = f.center();
    syncLayerGeometry();
}

// Subviews, recognizers and the layer may be held elsewhere and outlive the view, so their links
// back to it are cut here.
View::~View() {
    if (layer_ && layer_->ownerView() == this) layer_->setOwnerView(nullptr);
    for (const auto& sub : subviews_) sub->superview_.reset();
    for (const auto& g : gestureRecognizers_) g->setView(nullptr);
}

// ---- Geometry ----

Rect View::frame() const {
    Size s = bounds_.size;
    if (transform_.isIdentity()) return Rect(center_.x - s.width / 2, center_.y - s.height / 2, s.width, s.height);
    // The transform acts about the centre: the rect is placed around (0, 0), transformed, then
    // moved. A 100 x 50 view centred at (60, 45) and scaled by 2 has the frame (-40, -5, 200,
    // 100).
    Rect local(-s.width / 2, -s.height / 2, s.width, s.height);
    return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    checkMainThread("View::setFrame");
    if (frame.isNull() || !finite(frame)) return;  // a bad frame leaves the view where it was
    Rect f = frame.standardized();
    ViewAnimation::noteChange(*this, "frame");
    // Set before setBounds, so the layer sync and the resize hooks that run inside it already see
    // the new centre.
    center_ = f.center();
    // Starting from the current bounds keeps their origin, so a view with shifted content stays
    // shifted when its frame changes.
    Rect b = bounds_;
    b.size = f.size;
    setBounds(b);
    syncLayerGeometry();
}

void View::setBounds(const Rect& bounds) {
    if (bounds.isNull() || !finite(bounds)) return;
    Size old = bounds_.size;
    ViewAnimation::noteChange(*this, "bounds");
    bounds_ = bounds;
    syncLayerGeometry();
    // A change of origin alone stops at the layer sync. On a size change the subviews are resized
    // first, so boundsSizeDidChange finds them already adjusted to the new size.
    if (old != bounds_.size) {
        resizeSubviews(old);
        setNeedsLayout();
        setNeedsDisplay();
        boundsSizeDidChange(old);
    }
}

void View::setCenter(Point center) {
    if (!finite(center)) return;
    ViewAnimation::noteChange(*this, "center");
    center_ = center;
    syncLayerGeometry();
}

void View::setTransform(const AffineTransform& transform) {
    if (!finite(transform)) return;
    ViewAnimation::noteChange(*this, "transform");
    transform_ = transform;
    syncLayerGeometry();
}

// Pushes all three geometry values at once; a setter that changes one of them must call this, or
// the layer keeps the old placement.
void View::syncLayerGeometry() {
    layer_->setBounds(bounds_);
    layer_->setPosition(center_);
    layer_->setAffineTransform(transform_);
}

namespace {

// A point in `v`'s coordinates to its superview's.
Point localToSuper(const View& v, Point p) {
    // The point is taken relative to the middle of the bounds, transformed, then offset by the
    // centre. With bounds (0, 30, 100, 100), centre (50, 50) and no transform, (10, 40) becomes
    // (-40, -40) and then (10, 10).
    Rect b = v.bounds();
    Point rel{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2};
    Point t = v.transform().isIdentity() ? rel : v.transform().apply(rel);
    return {t.x + v.center().x, t.y + v.center().y};
}

// Undoes localToSuper in reverse order: subtract the centre, invert the transform, add back the
// middle of the bounds. In the same example (10, 10) returns to (10, 40).
Point superToLocal(const View& v, Point p) {
    Point rel{p.x - v.center().x, p.y - v.center().y};
    if (!v.transform().isIdentity()) rel = v.transform().inverted().apply(rel);
    Rect b = v.bounds();
    return {rel.x + b.origin.x + b.size.width / 2, rel.y + b.origin.y + b.size.height / 2};
}

// Stops at the view without a superview and leaves out that view's own centre and transform, so
// the result is in the root's own coordinates.
Point toRoot(const View* v, Point p) {
    while (v) {
        auto super = v->superview();
        if (!super) break;
        p = localToSuper(*v, p);
        v = super.get();
    }
    return p;
}

// The superview links only lead upward, so the chain is gathered from the view towards the root
// and then applied backwards, outermost view first. The root itself is left out, to match toRoot.
Point fromRoot(const View* v, Point p) {
    std::vector<const View*> chain;
    for (const View* c = v; c; ) {
        auto super = c->superview();
        if (!super) break;
        chain.push_back(c);
        c = super.get();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = superToLocal(**it, p);
    return p;
}

// Starting from the first point rather than from zero keeps the box right when all the points are
// negative or far from the origin.
Rect boundingBox(const Point (&pts)[4]) {
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& q : pts) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

// Goes through root coordinates, so the result means something only when both views share a root.
// A null target returns the root coordinates themselves.
Point View::convertPointToView(Point p, const Ref<View>& to) const {
    Point r = toRoot(this, p);
    return to ? fromRoot(to.get(), r) : r;
}

Point View::convertPointFromView(Point p, const Ref<View>& from) const {
    Point r = from ? toRoot(from.get(), p) : p;
    return fromRoot(this, r);
}

// All four corners are converted because a rotated view can turn any of them into the extreme one;
// the result is the upright box around them, which may be larger than the rect given.
Rect View::convertRectToView(const Rect& r, const Ref<View>& to) const {
    Rect s = r.standardized();
    Point pts[4] = {convertPointToView({s.minX(), s.minY()}, to), convertPointToView({s.maxX(), s.minY()}, to),
                    convertPointToView({s.minX(), s.maxY()}, to), convertPointToView({s.maxX(), s.maxY()}, to)};
    return boundingBox(pts);
}

Rect View::convertRectFromView(const Rect& r, const Ref<View>& from) const {
    Rect s = r.standardized();
    Point pts[4] = {convertPointFromView({s.minX(), s.minY()}, from), convertPointFromView({s.maxX(), s.minY()}, from),
                    convertPointFromView({s.minX(), s.maxY()}, from), convertPointFromView({s.maxX(), s.maxY()}, from)};
    return boundingBox(pts);
}

// ---- Appearance ----

std::optional<Color> View::backgroundColor() const { return layer_->backgroundColor(); }

void View::setBackgroundColor(std::optional<Color> color) {
    checkMainThread("View::setBackgroundColor");
    ViewAnimation::noteChange(*this, "backgroundColor");
    layer_->setBackgroundColor(color);
    setNeedsDisplay();
}

double View::alpha() const { return layer_->opacity(); }

void View::setAlpha(double alpha) {
    ViewAnimation::noteChange(*this, "alpha");
    layer_->setOpacity(alpha);
}

bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool hidden) {
    checkMainThread("View::setHidden");
    layer_->setHidden(hidden);
}
bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

Color View::tintColor() const {
    Color tint = Color::withRGBA(0, 122.0 / 255.0, 1);
    // The nearest colour set wins, starting with this view's own; the blue above remains when the
    // walk reaches the root without finding one.
    for (const View* v = this; v; ) {
        if (v->tintColor_) {
            tint = *v->tintColor_;
            break;
        }
        auto super = v->superview();
        v = super.get();
    }
    if (effectiveTintAdjustmentMode() != TintAdjustmentMode::Dimmed) return tint;
    auto c = tint.rgba();
    // Brightness is a weighted sum of the channels, squeezed into 0.4 to 0.8 so that dimmed tints
    // are neither black nor white. The default blue has a brightness of about 0.39 and so turns
    // into a white level of about 0.56; alpha is kept.
    double grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return Color::withWhite(0.4 + 0.4 * grey, c.a);
}

void View::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    setNeedsDisplay();
}

TintAdjustmentMode View::effectiveTintAdjustmentMode() const {
    for (const View* v = this; v; ) {
        if (v->tintAdjustmentMode_ != TintAdjustmentMode::Automatic) return v->tintAdjustmentMode_;
        auto super = v->superview();
        v = super.get();
    }
    return TintAdjustmentMode::Normal;
}

void View::setTintAdjustmentMode(TintAdjustmentMode mode) {
    if (mode == tintAdjustmentMode_) return;
    tintAdjustmentMode_ = mode;
    // Tinted drawing inside changes with it.
    setNeedsDisplay();
    // Descendants in Automatic mode take their mode from here, so their tinted drawing goes stale
    // too.
    for (const auto& v : allSubviews()) v->setNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

// Only the background colour and the geometry carry over; other settings made on the old layer,
// such as opacity or clipping, are lost with it. A null layer is ignored, so layer_ stays usable.
void View::setBackingLayer(Ref<Layer> layer) {
    if (!layer) return;
    layer->setBackgroundColor(layer_->backgroundColor());
    layer_->setOwnerView(nullptr);
    layer_ = std::move(layer);
    layer_->setOwnerView(this);
    syncLayerGeometry();
}

// ---- Identity ----

Ref<View> View::viewWithTag(long tag) {
    // The view tests itself before its subviews. Tags start at 0, so looking for 0 on an untagged
    // view returns that view.
    if (tag_ == tag) return self<View>();
    for (const auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// ---- Hierarchy ----

Ref<Window> View::window() const { return window_.lock(); }

bool View::isDescendantOfView(const Ref<View>& view) const {
    if (!view) return false;
    for (const View* v = this; v;) {
        if (v == view.get()) return true;
        auto super = v->superview();
        v = super.get();
    }
    return false;
}

std::vector<Ref<View>> View::allSubviews() const {
    std::vector<Ref<View>> out;
    for (const auto& sub : subviews_) {
        out.push_back(sub);
        // Each subview is followed at once by its own descendants. The list holds strong
        // references, so it stays valid if the tree changes while a caller walks it.
        auto inner = sub->allSubviews();
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

void View::addSubview(const Ref<View>& view) { insertAt(view, subviews_.size()); }

void View::insertSubviewAtIndex(const Ref<View>& view, long index) {
    long count = static_cast<long>(subviews_.size());
    // A negative index puts the view at the bottom, and one past the end puts it on top.
    insertAt(view, static_cast<std::size_t>(std::clamp(index, 0L, count)));
}

void View::insertSubviewBelow(const Ref<View>& view, const Ref<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // A sibling that isn't a subview here gives no position to work from, so the view goes on top.
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertAt(view, static_cast<std::size_t>(it - subviews_.begin()));
}

// The index is found while the view may still be in the list; insertAt corrects for that. In [A,
// B, C], putting A above B asks for index 2, which becomes 1 once A is taken out, giving [B, A,
// C].
void View::insertSubviewAbove(const Ref<View>& view, const Ref<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertAt(view, static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertAt(const Ref<View>& view, std::size_t index) {
    checkMainThread("View::addSubview");
    // A view can't go inside itself or one of its descendants: the tree would become a cycle, and
    // the walks up and down it would not end.
    if (!view || view.get() == this || isDescendantOfView(view)) return;
    auto me = self<View>();
    // Reordering within the same parent runs no move hooks and leaves the first responder alone.
    // Erasing shifts later entries down by one, so an index beyond the old place drops by one:
    // adding A again to [A, B, C] asks for 3, uses 2 and gives [B, C, A].
    if (view->superview().get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
        setNeedsDisplay();
        return;
    }
    auto newWindow = window();
    // Decided before any link changes. Moving within one window skips the window hooks for the
    // whole subtree.
    bool windowChanges = view->window() != newWindow;
    // The will-hooks run while the view still hangs under its old parent, if it has one.
    view->willMoveToSuperview(me);
    if (windowChanges) view->notifyWillMoveToWindow(newWindow);
    if (view->superview()) view->detachFromSuperview(true);
    // The index is clamped again because the hooks above can run subclass code that changes this
    // list.
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    // Must come before notifyDidMoveToWindow, which finds the new window through the superview.
    view->superview_ = me;
    view->didMoveToSuperview();
    if (windowChanges) view->notifyDidMoveToWindow();
    didAddSubview(view);
    setNeedsDisplay();
}

void View::exchangeSubviewAtIndexWithSubviewAtIndex(long a, long b) {
    long n = static_cast<long>(subviews_.size());
    if (a < 0 || b < 0 || a >= n || b >= n) return;
    std::swap(subviews_[static_cast<std::size_t>(a)], subviews_[static_cast<std::size_t>(b)]);
}

void View::bringSubviewToFront(const Ref<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Rotating keeps the order of the others: bringing B to the front of [A, B, C, D] gives [A, C,
    // D, B].
    std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const Ref<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Moves the view to index 0 and shifts those below it up: sending C back in [A, B, C, D] gives
    // [C, A, B, D].
    std::rotate(subviews_.begin(), it, it + 1);
}

void View::removeFromSuperview() {
    checkMainThread("View::removeFromSuperview");
    auto super = superview();
    if (!super) return;
    // The parent's list may hold the last strong reference; this one keeps the view alive until
    // the did-hooks have run.
    auto keep = self<View>();
    bool hadWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    if (hadWindow) notifyWillMoveToWindow(nullptr);
    // This cuts the superview link but not the cached window, which notifyDidMoveToWindow clears.
    // During didMoveToSuperview, window() can therefore still return the old window.
    detachFromSuperview(true);
    didMoveToSuperview();
    if (hadWindow) notifyDidMoveToWindow();
}

void View::detachFromSuperview(bool notify) {
    auto super = superview();
    if (!super) return;
    auto me = self<View>();
    // A first responder inside the departing subtree gives up its role while the window can still
    // be reached. If it refuses it is forced, and the window's reference is cleared if it still
    // points there, so the window isn't left with a responder outside its tree.
    if (auto w = window()) {
        if (auto fr = cast<View>(w->firstResponder()); fr && fr->isDescendantOfView(me)) {
            if (!fr->resignFirstResponder()) fr->forceResignFirstResponder();
            if (w->firstResponder() == fr) w->setFirstResponder(nullptr);
        }
    }
    // Called while the view is still in the list, so the parent can look up its position.
    if (notify) super->willRemoveSubview(me);
    auto& subs = super->subviews_;
    subs.erase(std::remove(subs.begin(), subs.end(), me), subs.end());
    superview_.reset();
    super->setNeedsDisplay();
}

void View::notifyWillMoveToWindow(const Ref<Window>& window) {
    willMoveToWindow(window);
    // Walks a copy, because a hook may add or remove subviews and that would invalidate the
    // iterators.
    for (const auto& sub : std::vector<Ref<View>>(subviews_)) sub->notifyWillMoveToWindow(window);
}

void View::notifyDidMoveToWindow() {
    auto super = superview();
    // A window stores no window for itself; its subviews get theirs from super->window(). Parents
    // update before their children, since each child reads the window from its superview.
    if (dynamic_cast<Window*>(this)) {
        window_.reset();
    } else {
        window_ = super ? super->window() : nullptr;
    }
    // Runs once in the view's life, on first entering a window, and before didMoveToWindow, so
    // that hook sees the appearance values in place. The flag is set first, so a nested call can't
    // apply them twice.
    if (!appearanceApplied_ && window_.lock()) {
        appearanceApplied_ = true;
        applyAppearance();
    }
    didMoveToWindow();
    for (const auto& sub : std::vector<Ref<View>>(subviews_)) sub->notifyDidMoveToWindow();
}

void View::applyAppearance() {
    for (const auto& r : Appearance::recordsFor(*this)) {
        if (r.property == "tintColor") {
            // A record whose value isn't a colour is skipped.
            if (auto c = std::get_if<Color>(&r.value)) setTintColor(*c);
        } else if (r.property == "backgroundColor") {
            if (auto c = std::get_if<Color>(&r.value)) setBackgroundColor(*c);
        }
    }
}

// ---- Layout ----

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) return;
    double dw = bounds_.size.width - oldSize.width;
    double dh = bounds_.size.height - oldSize.height;
    for (const auto& sub : subviews_) {
        unsigned m = sub->autoresizingMask();
        if (m == AutoresizingNone) continue;
        Rect f = sub->frame();
        // Shares the change among the flexible parts in proportion to their current sizes. With a
        // left margin of 25, a width of 50 and a right margin of 25, growing from 100 to 200 with
        // both margins flexible adds 50 to each: 75, 50, 75. With nothing flexible on an axis, its
        // values stay as they are.
        auto distribute = [](double delta, double& lead, double& size, double& trail, bool fl, bool fs, bool ft) {
            double sum = (fl ? lead : 0) + (fs ? size : 0) + (ft ? trail : 0);
            int count = int(fl) + int(fs) + int(ft);
            if (count == 0) return;
            auto share = [&](bool flexible, double value) {
                if (!flexible) return 0.0;
                // When the flexible parts add up to zero or less there is no proportion to follow,
                // so they split the change equally.
                return sum > 0 ? delta * value / sum : delta / count;
            };
            double dl = share(fl, lead), ds = share(fs, size), dt = share(ft, trail);
            lead += dl;
            size += ds;
            trail += dt;
        };
        // The trailing margins are measured against the old size, because bounds_ already holds
        // the new one.
        double left = f.origin.x, width = f.size.width, right = oldSize.width - f.maxX();
        double top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.maxY();
        distribute(dw, left, width, right, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                   m & AutoresizingFlexibleRightMargin);
        distribute(dh, top, height, bottom, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                   m & AutoresizingFlexibleBottomMargin);
        // The trailing margins serve only to weigh the shares. Sizes stop at zero, since setFrame
        // would turn a negative one into a flipped rect.
        sub->setFrame(Rect(left, top, std::max(0.0, width), std::max(0.0, height)));
    }
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // One queued turn serves all requests made before it runs, so repeated calls cost a single
    // pass.
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    // Inside a constructor no shared pointer owns the view yet, so this is empty. The scheduled
    // flag is then taken back, or later calls would return early and never queue a pass;
    // needsLayout_ stays set.
    Weak<View> weak = std::static_pointer_cast<View>(weak_from_this().lock());
    if (weak.expired()) {  // still being built: lay out at the next layoutIfNeeded
        layoutScheduled_ = false;
        return;
    }
    // The weak capture lets the view be destroyed while the pass is waiting. The flag clears
    // before the layout, so a request made during it can queue another turn.
    RunLoop::main()->perform([weak] {
        if (auto v = weak.lock()) {
            v->layoutScheduled_ = false;
            v->layoutIfNeeded();
        }
    });
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout made inside layoutSubviews isn't wiped out
        // afterwards.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews are visited even when this view needed nothing, since one deeper down may. The copy
    // allows layout code to change the list.
    for (const auto& sub : std::vector<Ref<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    // The frame's origin is kept, so an untransformed view grows or shrinks from its top-left
    // corner and its centre moves.
    setFrame(Rect(f.origin, s));
}

void View::addConstraint(const Ref<LayoutConstraint>& constraint) {
    if (constraint) constraints_.push_back(constraint);
}

void View::addConstraints(const std::vector<Ref<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const Ref<LayoutConstraint>& constraint) {
    constraints_.erase(std::remove(constraints_.begin(), constraints_.end(), constraint), constraints_.end());
}

Size View::systemLayoutSizeFittingSize(Size target) const {
    (void)target;
    Size s = bounds_.size;
    std::optional<double> w, h;
    const LayoutConstraint* ratio = nullptr;
    for (const auto& c : constraints_) {
        // Only active equalities whose first item is this view count. Of several that fix the same
        // dimension, the last one added wins, and likewise for the ratio.
        if (!c->isActive() || c->firstItem().get() != this || c->relation() != LayoutRelation::Equal) continue;
        auto second = c->secondItem();
        if (!second || c->secondAttribute() == LayoutAttribute::NotAnAttribute) {
            if (c->firstAttribute() == LayoutAttribute::Width) w = c->constant();
            if (c->firstAttribute() == LayoutAttribute::Height) h = c->constant();
        } else if (second.get() == this) {
            ratio = c.get();
        }
    }
    // Constants go in before the ratio, which needs the other dimension settled. With height 50
    // and width = 2 x height + 10, the width comes out as 110.
    if (w) s.width = *w;
    if (h) s.height = *h;
    if (ratio) {
        if (ratio->firstAttribute() == LayoutAttribute::Width && ratio->secondAttribute() == LayoutAttribute::Height)
            s.width = ratio->multiplier() * s.height + ratio->constant();
        if (ratio->firstAttribute() == LayoutAttribute::Height && ratio->secondAttribute() == LayoutAttribute::Width)
            s.height = ratio->multiplier() * s.width + ratio->constant();
    }
    return s;
}

// ---- Hit testing ----

bool View::pointInside(Point p, const Event* event) const {
    (void)event;
    return bounds_.contains(p);
}

Ref<View> View::hitTest(Point p, const Event* event) {
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // Subviews are reached only through a parent that contains the point, so a part of a subview
    // that sticks out of its parent gets no hits.
    if (!pointInside(p, event)) return nullptr;
    // The last subview is on top, so the walk runs backwards and the first hit wins. The point is
    // converted to the subview's coordinates before it is asked.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& sub = *it;
        if (auto hit = sub->hitTest(superToLocal(*sub, p), event)) return hit;
    }
    return self<View>();
}

// ---- Gestures ----

void View::addGestureRecognizer(const Ref<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // The old view must let go first: its removal sets the recognizer's view to null, which would
    // undo the setView below if it came later.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    recognizer->setView(self<View>());
    gestureRecognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const Ref<GestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end()) return;
    (*it)->setView(nullptr);
    gestureRecognizers_.erase(it);
}

// ---- Responder ----

Ref<Responder> View::nextResponder() const {
    // A controller's root view passes events to the controller instead of its superview.
    if (auto controller = owningController_.lock()) return controller;
    return superview();
}

bool View::endEditing(bool force) {
    auto w = window();
    if (!w) return true;
    auto fr = cast<View>(w->firstResponder());
    // Returns true when there is nothing to end: no window, no first responder, or one outside
    // this view.
    if (!fr || !fr->isDescendantOfView(self<View>())) return true;
    bool resigned = fr->resignFirstResponder();
    if (!resigned && force) {
        fr->forceResignFirstResponder();
        // Cleared only if the window still names the same responder, so one that took over while
        // the old one resigned is kept.
        if (w->firstResponder() == fr) w->setFirstResponder(nullptr);
        return true;
    }
    return resigned;
}

std::string View::description() const {
    Rect f = frame();
    char buf[160];
    // Output is cut to fit the buffer, so a very long class name shortens the text rather than
    // overrunning it.
    std::snprintf(buf, sizeof buf, "<%s: %p; frame = (%g %g; %g %g)>", className().c_str(), static_cast<const void*>(this),
                  f.origin.x, f.origin.y, f.size.width, f.size.height);
    return buf;
}

}  // namespace os
