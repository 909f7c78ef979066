#pragma once
// A scroll view: its bounds origin is the content offset. Dragging, deceleration, paging and
// animated scrolls run on the clock and report to the delegate in the platform's order:
//   willBeginDragging, didScroll..., willEndDragging(velocity, &target), didEndDragging(decelerate),
//   [willBeginDecelerating, didScroll..., didEndDecelerating]
// Every offset change marks the view for layout.
#include <memory>

#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/View.h"

namespace os {

class Timer;
class PanGestureRecognizer;
class PinchGestureRecognizer;

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    // Held weakly; a Ref to any class implementing the protocol converts.
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { delegate_ = delegate; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Sets the offset as given (no clamping), calls didScroll when it changes, marks for layout.
    virtual void setContentOffset(Point offset);
    // Animated: moves over 0.3 s on the clock, then didEndScrollingAnimation.
    void setContentOffsetAnimated(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }
    // The offsets the content can rest at, with the insets.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedOffset(Point offset) const;

    // Scrolls just enough to show the rectangle (in content coordinates); nothing when it shows.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // The status-bar tap: asks the delegate, scrolls to the top, then didScrollToTop.
    bool scrollToTop();

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsH_ = on; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool on) { showsV_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r) { decelerationRate_ = r; }
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms so the rectangle (in the zooming view's unscaled coordinates) fills the bounds as far
    // as the scale limits allow, and scrolls its top left into the corner (clamped to the content).
    void zoomToRect(const Rect& rect, bool animated);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double s);
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double s);
    // The pinch that zooms the delegate's zooming view: nullptr until the zoom limits leave room
    // to zoom (and the view is in a tree).
    Ref<PinchGestureRecognizer> pinchGestureRecognizer() const { return pinch_; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isScrollAnimating() const { return animation_ != nullptr; }

    // The pan recognizer that drags the content (attached once the view is in a tree).
    Ref<PanGestureRecognizer> panGestureRecognizer();
    void didMoveToSuperview() override;
    // The content pan begins only while scrolling is enabled.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // ---- Scripted scrolling (the UI driver and the pan recognizer use these) ----
    void beginDragging();
    // Moves the content by a finger translation since the last call (content moves opposite).
    void dragBy(Point fingerDelta);
    void dragToOffset(Point offset);
    // Ends the drag with a finger velocity in points per second. The target is where the content
    // would coast to (the nearest page when paging); the delegate may move it. With a target away
    // from the current offset the view decelerates to it on the clock.
    void endDragging(Point fingerVelocity = {});
    // Jumps any running deceleration or scroll animation to its end, with the same calls.
    void finishScrolling();
    // Ends a deceleration or scroll animation where it is (a touch on the moving content).
    void stopScrolling();
    // The point where content decelerating at `velocity` (content points a second) would stop.
    Point projectedOffset(Point velocity) const;

    std::string description() const override;

protected:
    // Hook for subclasses (tables) after the offset changed.
    virtual void contentOffsetDidChange(Point oldOffset) { (void)oldOffset; }

private:
    struct ScrollAnimation;
    void startAnimation(Point target, double duration, bool deceleration);
    void stepAnimation();
    void endAnimation(bool finished);
    void notifyDidScroll();
    void handlePan(PanGestureRecognizer& pan);
    void handlePinch(PinchGestureRecognizer& pinch);
    void updatePinch();

    std::weak_ptr<ScrollViewDelegate> delegate_;
    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsH_ = true;
    bool showsV_ = true;
    bool scrollsToTop_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool directionalLock_ = false;
    double decelerationRate_ = kDecelerationRateNormal;
    double zoomScale_ = 1;
    double minZoom_ = 1;
    double maxZoom_ = 1;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::unique_ptr<ScrollAnimation> animation_;
    Ref<PanGestureRecognizer> pan_;
    Ref<PinchGestureRecognizer> pinch_;
    double pinchStartScale_ = 1;
};

}  // namespace os
