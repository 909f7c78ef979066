/*
 * Scrolls content by moving the view's bounds origin and reports each stage to a weakly held
 * delegate. Pan events become beginDragging, dragBy and endDragging; endDragging picks a resting
 * offset, lets the delegate change it and passes it to startAnimation. A repeating timer then runs
 * stepAnimation until endAnimation lands on the target or stops short of it. Drags, steps and
 * jumps all go through setContentOffset, which sends the change notices. Zooming runs beside this:
 * a pinch scales the view the delegate names and resizes the content to match.
 */
#include "os/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "os/runtime/Clock.h"
#include "os/runtime/Timer.h"
#include "os/ui/GestureRecognizer.h"

namespace os {

// One running move. Its presence is what isScrollAnimating reports, and `deceleration` selects
// both the easing curve and the delegate call made at the end.
struct ScrollView::ScrollAnimation {
    Point from;
    Point to;
    double start = 0;
    double duration = 0;
    bool deceleration = false;
    Ref<Timer> timer;
};

ScrollView::ScrollView() : ScrollView(Rect::zero()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    // The recognizer can only be created here: attaching it needs a shared owner, which an object
    // under construction lacks, so panGestureRecognizer() does that later.
    pan_ = make<PanGestureRecognizer>();
    pan_->setCancelsTouchesInView(true);
    pan_->setDelaysTouchesEnded(false);
    pan_->addTarget(this, [this](const Ref<GestureRecognizer>& g) {
        if (g->view().get() != this) return;
        handlePan(static_cast<PanGestureRecognizer&>(*g));
    });
}

ScrollView::~ScrollView() {
    // The timer repeats until invalidated, and the view can be destroyed in the middle of an
    // animation.
    if (animation_ && animation_->timer) animation_->timer->invalidate();
}

Ref<PanGestureRecognizer> ScrollView::panGestureRecognizer() {
    if (!pan_->view() && !weak_from_this().expired()) addGestureRecognizer(pan_);
    return pan_;
}

void ScrollView::didMoveToSuperview() {
    View::didMoveToSuperview();
    panGestureRecognizer();
    updatePinch();
}

void ScrollView::setMinimumZoomScale(double s) {
    minZoom_ = s;
    updatePinch();
}

void ScrollView::setMaximumZoomScale(double s) {
    maxZoom_ = s;
    updatePinch();
}

void ScrollView::updatePinch() {
    // Makes the pinch at most once, and only with room to zoom; limits of 1 and 1 give none. It
    // stays attached if the limits close again, when setZoomScale's clamp holds the scale.
    if (pinch_ || !(maxZoom_ > minZoom_) || weak_from_this().expired()) return;
    pinch_ = make<PinchGestureRecognizer>();
    pinch_->addTarget(this, [this](const Ref<GestureRecognizer>& g) {
        if (g->view().get() != this) return;
        handlePinch(static_cast<PinchGestureRecognizer&>(*g));
    });
    addGestureRecognizer(pinch_);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
    auto d = delegate();
    Ref<View> zooming = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zooming) return;
    switch (pinch.state()) {
        case GestureRecognizerState::Began:
            // The pinch's scale is applied to the scale at its start, not to the latest one, so
            // changes don't compound: starting at 2, a pinch of 1.5 asks for 3.
            pinchStartScale_ = zoomScale_;
            d->scrollViewWillBeginZooming(*this, zooming);
            break;
        case GestureRecognizerState::Changed:
            if (std::isfinite(pinch.scale()) && pinch.scale() > 0) setZoomScale(pinchStartScale_ * pinch.scale());
            break;
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled:
            // Zooming changes the content size but not the offset, which may now lie past an edge,
            // so it is brought back before the delegate hears of the end.
            setContentOffset(clampedOffset(contentOffset()));
            d->scrollViewDidEndZooming(*this, zooming, zoomScale_);
            break;
        default:
            break;
    }
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == pan_.get()) return scrollEnabled_;
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    if (!scrollEnabled_) return;
    auto me = self<View>();
    switch (pan.state()) {
        case GestureRecognizerState::Began: {
            stopScrolling();
            beginDragging();
            Point t = pan.translationInView(me);  // the content follows the whole finger travel
            dragBy(t);
            // Zeroing the translation makes the next one a delta. Without it, readings of 10 and
            // then 25 would move the content 35 points instead of 25.
            pan.setTranslationInView({0, 0}, me);
            break;
        }
        case GestureRecognizerState::Changed: {
            Point t = pan.translationInView(me);
            dragBy(t);
            pan.setTranslationInView({0, 0}, me);
            break;
        }
        case GestureRecognizerState::Ended: {
            Point t = pan.translationInView(me);
            if (t.x != 0 || t.y != 0) dragBy(t);
            endDragging(pan.velocityInView(me));
            break;
        }
        case GestureRecognizerState::Cancelled:
        case GestureRecognizerState::Failed:
            // Ends with no velocity, so content pulled past an edge still returns to a valid
            // offset.
            if (dragging_) endDragging({});
            break;
        default: break;
    }
}

void ScrollView::setContentSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    contentSize_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    setNeedsLayout();
}

// Non-finite offsets are ignored, and an unchanged offset causes no notices. The subclass hook
// runs before observers and the delegate, so they find the subclass already up to date.
void ScrollView::setContentOffset(Point offset) {
    Rect b = bounds();
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    Point old = b.origin;
    if (old == offset) return;
    willChangeValueForKey("contentOffset");
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    contentOffsetDidChange(old);
    didChangeValueForKey("contentOffset");
    notifyDidScroll();
}

void ScrollView::notifyDidScroll() {
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffsetAnimated(Point offset, bool animated) {
    if (!animated) {
        stopScrolling();
        setContentOffset(offset);
        return;
    }
    // Nothing to move, so no end-of-animation call follows.
    if (offset == contentOffset()) {
        stopScrolling();
        return;
    }
    startAnimation(offset, 0.3, false);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Content 1000 high with a bottom inset of 50 in a 480 high view gives 570. Content shorter than
// the view would give a value below the minimum; the outer max prevents that, as std::clamp in
// clampedOffset requires.
Point ScrollView::maximumContentOffset() const {
    Size s = bounds().size;
    Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - s.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - s.height)};
}

Point ScrollView::clampedOffset(Point o) const {
    Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(o.x, min.x, max.x), std::clamp(o.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Rect visible = bounds();
    Rect r = rect.standardized();
    // The far edge is handled first and the near edge last, so a rectangle larger than the view
    // shows its start. With 0 to 480 visible, 600 to 700 scrolls to 220, while 600 to 1200 first
    // gives 720 and then falls back to 600.
    Point o = visible.origin;
    if (r.maxX() > visible.maxX()) o.x += r.maxX() - visible.maxX();
    if (r.minX() < o.x) o.x = r.minX();
    if (r.maxY() > visible.maxY()) o.y += r.maxY() - visible.maxY();
    if (r.minY() < o.y) o.y = r.minY();
    o = clampedOffset(o);
    if (o == visible.origin) return;
    setContentOffsetAnimated(o, animated);
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return false;
    stopScrolling();
    setContentOffset({contentOffset().x, minimumContentOffset().y});
    // The delegate is fetched again because the callbacks during the scroll may have replaced or
    // released it.
    if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
    return true;
}

void ScrollView::setZoomScale(double scale, bool animated) {
    (void)animated;
    // The inner max keeps the range valid when the maximum is below the minimum: limits 2 and 1
    // pin the scale at 2.
    double s = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    if (s == zoomScale_) return;
    zoomScale_ = s;
    auto d = delegate();
    if (d) {
        if (auto v = d->viewForZoomingInScrollView(*this)) {
            // Sizes come from the view's own bounds times the full scale, not from the previous
            // content size. A 100 by 200 view at scale 2 gives 200 by 400 content, centred at 100,
            // 200 so its top left sits at the content origin.
            Size base = v->bounds().size;
            v->setTransform(AffineTransform::makeScale(s, s));
            contentSize_ = {base.width * s, base.height * s};
            v->setCenter({contentSize_.width / 2, contentSize_.height / 2});
        }
        d->scrollViewDidZoom(*this);
    }
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
    Rect r = rect.standardized();
    if (!std::isfinite(r.minX()) || !std::isfinite(r.minY()) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0)
        return;
    Size b = bounds().size;
    // The smaller ratio lets the whole rectangle fit: 160 by 160 in a 320 by 480 view gives 2, not
    // 3.
    double s = std::min(b.width / r.width(), b.height / r.height());
    setZoomScale(s, animated);
    // Read back because the limits may have changed the requested scale, and the offset must match
    // the scale in effect.
    double z = zoomScale_;
    setContentOffsetAnimated(clampedOffset({r.minX() * z, r.minY() * z}), animated);
    if (auto d = delegate())
        if (auto v = d->viewForZoomingInScrollView(*this)) d->scrollViewDidEndZooming(*this, v, z);
}

// ---- Dragging and deceleration ----

void ScrollView::beginDragging() {
    // A running animation would otherwise keep moving the content under the finger.
    stopScrolling();
    tracking_ = true;
    dragging_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(Point fingerDelta) {
    if (!dragging_) beginDragging();
    Point o = contentOffset();
    Point next{o.x - fingerDelta.x, o.y - fingerDelta.y};
    Size s = bounds().size;
    // An axis moves only if the content with its insets exceeds the view, or bouncing is forced:
    // 320 wide content in a 320 wide view stays fixed sideways.
    bool canH = alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > s.width;
    bool canV = alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > s.height;
    if (!canH) next.x = o.x;
    if (!canV) next.y = o.y;
    if (!bounces_) next = clampedOffset(next);
    setContentOffset(next);
}

// Unlike dragBy, this places the content directly and doesn't check whether each axis can scroll.
void ScrollView::dragToOffset(Point offset) {
    if (!dragging_) beginDragging();
    setContentOffset(bounces_ ? offset : clampedOffset(offset));
}

Point ScrollView::projectedOffset(Point v) const {
    // Sums a speed that shrinks by the rate each millisecond. At 0.998 the factor is 0.499, so
    // 1000 points a second coasts 499 points; at 0.99 it coasts 99. The rate must stay below 1.
    double k = decelerationRate_ / (1 - decelerationRate_) / 1000.0;
    Point o = contentOffset();
    return {o.x + v.x * k, o.y + v.y * k};
}

void ScrollView::endDragging(Point fingerVelocity) {
    if (!dragging_) return;
    // Content moves against the finger, so its velocity has the opposite sign.
    Point v{-fingerVelocity.x, -fingerVelocity.y};
    Point o = contentOffset();
    Point target;
    if (pagingEnabled_) {
        Size page = bounds().size;
        // A flick above 1 point a second goes to the next page edge in its direction; a slower
        // release goes to the nearest. At offset 400 with 320 wide pages, forward gives 640, while
        // backward or slow gives 320.
        auto pick = [](double offset, double size, double velocity) {
            if (size <= 0) return offset;
            double p = offset / size;
            double index = velocity > 1 ? std::ceil(p) : velocity < -1 ? std::floor(p) : std::round(p);
            return index * size;
        };
        target = {pick(o.x, page.width, v.x), pick(o.y, page.height, v.y)};
    } else {
        target = projectedOffset(v);
    }
    target = clampedOffset(target);
    if (!bounces_ && !pagingEnabled_) target = clampedOffset(target);
    Point requested = target;
    // The delegate receives the velocity in points per millisecond. Its changed target is used as
    // given, without another clamp.
    if (auto d = delegate()) d->scrollViewWillEndDraggingWithVelocity(*this, {v.x / 1000.0, v.y / 1000.0}, &requested);
    target = requested;
    tracking_ = false;
    bool decelerate = target != o;
    dragging_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    if (!decelerating_) return;  // the delegate stopped it
    double distance = std::hypot(target.x - o.x, target.y - o.y);
    double speed = std::hypot(v.x, v.y);
    // The deceleration curve starts at twice its average speed, so 2 * distance / speed makes the
    // content leave at the finger's speed: 499 points at 1000 a second takes 0.998 s, within the
    // limits of 0.25 and 2.
    double duration = pagingEnabled_ ? 0.3 : speed > 0 ? std::clamp(2 * distance / speed, 0.25, 2.0) : 0.3;
    startAnimation(target, duration, true);
}

void ScrollView::startAnimation(Point target, double duration, bool deceleration) {
    // A replaced animation ends silently, with no end call to the delegate.
    if (animation_) {
        if (animation_->timer) animation_->timer->invalidate();
        animation_.reset();
    }
    animation_ = std::make_unique<ScrollAnimation>();
    animation_->from = contentOffset();
    animation_->to = target;
    animation_->start = Clock::now();
    animation_->duration = duration;
    animation_->deceleration = deceleration;
    decelerating_ = deceleration;
    // The view owns the animation and its timer, so a strong reference in the callback could keep
    // the view alive.
    Weak<ScrollView> weak = self<ScrollView>();
    animation_->timer = Timer::scheduledTimer(1.0 / 60.0, true, [weak](Timer&) {
        if (auto v = weak.lock()) v->stepAnimation();
    });
}

void ScrollView::stepAnimation() {
    if (!animation_) return;
    // Progress comes from the clock, not a tick count, so late ticks don't lengthen the move. A
    // zero duration finishes on the first tick.
    double t = animation_->duration > 0 ? (Clock::now() - animation_->start) / animation_->duration : 1;
    if (t >= 1) return endAnimation(true);
    // Deceleration starts fast and slows down, while a plain scroll eases at both ends: halfway
    // through, they have covered 0.75 and 0.5 of the way.
    double e = animation_->deceleration ? 1 - (1 - t) * (1 - t) : t * t * (3 - 2 * t);
    Point a = animation_->from, b = animation_->to;
    setContentOffset({a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e});
}

void ScrollView::endAnimation(bool finished) {
    if (!animation_) return;
    // Taken out of the member first, so a callback that ends scrolling again finds nothing to end.
    auto anim = std::move(animation_);
    if (anim->timer) anim->timer->invalidate();
    if (finished) {
        setContentOffset(anim->to);
        // The content is laid out where it came to rest before the delegate hears that it did
        // (tiling views show the tiles of that offset).
        layoutIfNeeded();
    }
    if (anim->deceleration) {
        decelerating_ = false;
        if (finished)
            if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    } else if (finished) {
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::finishScrolling() { endAnimation(true); }

void ScrollView::stopScrolling() {
    endAnimation(false);
    // Needed even after endAnimation, which returns early when there is no animation. That is the
    // case when the delegate stops scrolling from its will-begin-decelerating call, and
    // endDragging then checks this flag.
    decelerating_ = false;
}

std::string ScrollView::description() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, " contentOffset = {%g, %g}; contentSize = {%g, %g}", contentOffset().x,
                  contentOffset().y, contentSize_.width, contentSize_.height);
    std::string base = View::description();
    // Goes in before the last character of the base description, which therefore must not be
    // empty.
    base.insert(base.size() - 1, buf);
    return base;
}

}  // namespace os
