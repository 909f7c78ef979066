/*
 * Draws a gear on two shape layers and runs it as a small state machine. Setting state 1 starts a
 * half-second turn whose stop handler calls turnEnded, which starts the next turn while state_ is
 * still 1. Leaving state 1 just stores the new state; turnEnded then shows it and runs the stored
 * completion. Changes from the other states are shown at once through displayStatePrevious, which
 * fades the views and folds or unfolds the teeth.
 */
#include "app/widgets/activity/ZCActivityGear.h"

#include <cmath>

#include "app/widgets/activity/IndicatorFade.h"
#include "os/ui/Animation.h"
#include "os/ui/GestureRecognizer.h"

ZCActivityGear::ZCActivityGear(const os::Rect& frame, int numberOfSpokes)
    : os::View(frame), numberOfSpokes_(numberOfSpokes) {
    setOpaque(false);
    // The default argument 0 ends up as 8 here. setNumberOfSpokes stores any number, so the path
    // and the turn repeat this check.
    if (numberOfSpokes_ < 1) numberOfSpokes_ = 8;
    layer()->setBackgroundColor(os::Color::clear());
    gearLayer_ = os::make<os::ShapeLayer>();
    gearLayer_->setAnchorPoint({0.5, 0.5});
    layer()->insertSublayerAtIndex(gearLayer_, 0);
    wheelLayer_ = os::make<os::ShapeLayer>();
    layer()->insertSublayerAtIndex(wheelLayer_, 1);
    for (const auto& l : {gearLayer_, wheelLayer_}) {
        l->setFillColor(os::Color::clear());
        l->setStrokeColor(strokeColor_);
        l->setLineWidth(2.0);
    }
    layoutSubviews();
}

ZCActivityGear::~ZCActivityGear() {
    if (gearLayer_) gearLayer_->removeAllAnimations();
}

void ZCActivityGear::setGearBackgroundColor(const os::Color& color) {
    setBackgroundColor(std::nullopt);
    strokeColor_ = color;
    for (const auto& l : {gearLayer_, wheelLayer_}) {
        l->setStrokeColor(color);
        l->setFillColor(os::Color::clear());
    }
    setNeedsDisplay();
}

os::Path ZCActivityGear::gearPathCollapsed(bool collapsed) const {
    const int n = numberOfSpokes_ < 1 ? 8 : numberOfSpokes_;
    // Half a tooth pitch: with 8 spokes t is 22.5 degrees, tooth i spans 2it to 2it + t, and a gap
    // of the same width follows.
    const double t = static_cast<double>(static_cast<float>(2 * M_PI / (2.0 * n)));
    const auto b = bounds();
    double R = 0.8 * (b.origin.x + b.size.width / 2);
    const double r = 0.75 * R;
    // Equal radii shrink the tooth sides to nothing but keep the same sequence of path elements,
    // so the fold can blend one outline into the other.
    if (collapsed) R = r;
    const os::Point c{b.size.width / 2, b.size.height / 2};
    auto at = [&](double radius, double a) { return os::Point{c.x + radius * std::cos(a), c.y + radius * std::sin(a)}; };
    os::Path path;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * i * t;
        if (i == 0) path.moveTo(at(r, a));
        else path.addArc(c, r, a - t, a, true);
        path.lineTo(at(R, a));
        path.addArc(c, R, a, a + t, true);
        path.lineTo(at(R, a + t));
    }
    // The loop draws the gap before each later tooth; the one before tooth 0 comes last and closes
    // the ring.
    path.addArc(c, r, -t, 0, true);
    path.closePath();
    return path;
}

void ZCActivityGear::layoutSubviews() {
    os::Transaction::begin();
    // Without this the layers would glide to their new geometry by implicit animation.
    os::Transaction::setDisableActions(true);
    const auto b = bounds();
    gearLayer_->setBounds(b);
    gearLayer_->setPosition({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    gearLayer_->setPath(gearPathCollapsed(state_ == 2));
    // A width of 40 gives an inset of 14 and a wheel 12 wide.
    const double inset = std::ceil(static_cast<float>(b.size.width / 3));
    const os::Rect wheel(0, 0, b.size.width - 2 * inset, b.size.height - 2 * inset);
    wheelLayer_->setBounds(wheel);
    wheelLayer_->setPosition({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    wheelLayer_->setPath(os::Path::ellipseInRect(wheel));
    os::Transaction::commit();
}

void ZCActivityGear::rotateAndRepeat(bool repeat) {
    const int n = numberOfSpokes_ < 1 ? 8 : numberOfSpokes_;
    auto turn = os::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setFromValue(0.0);
    // One pitch, 45 degrees for 8 spokes: the gear then looks as it did at 0, so the jump back at
    // the next turn does not show.
    turn->setToValue(static_cast<double>(static_cast<float>(2 * M_PI / n)));
    turn->setDuration(0.5);
    turn->setTimingFunction(os::TimingFunction::Linear);
    turning_ = true;
    // A weak reference, since the stop handler can run after the gear is gone.
    os::Weak<ZCActivityGear> weak = self<ZCActivityGear>();
    turn->onStop = [weak, repeat](bool) {
        auto g = weak.lock();
        if (!g) return;
        g->turning_ = false;
        if (repeat) g->turnEnded();
    };
    gearLayer_->addAnimation(turn, "transform");
}

void ZCActivityGear::turnEnded() {
    if (state_ == 1) {
        rotateAndRepeat(true);
        return;
    }
    displayStatePrevious(state_, 1);
    runCompletion();
}

void ZCActivityGear::runCompletion() {
    if (!completion_) return;
    // Moved out and cleared before the call, so a completion that the block itself stores is not
    // wiped.
    auto block = std::move(completion_);
    completion_ = nullptr;
    block();
}

void ZCActivityGear::startAnimating() { setState(1); }
void ZCActivityGear::stopAnimating() { setState(0); }
void ZCActivityGear::stopAnimatingWithRetry(bool retry) { stopAnimatingWithRetryCompletion(retry, {}); }

void ZCActivityGear::stopAnimatingWithRetryCompletion(bool retry, std::function<void()> completion) {
    // A pending completion is dropped unrun, even for an empty one from stopAnimatingWithRetry;
    // plain stopAnimating leaves it stored.
    completion_ = std::move(completion);
    setState(retry ? 2 : 0);
    // A stop with no turn to end is on screen now: its completion runs at once.
    if (!turning_ && state_ != 1) runCompletion();
}

void ZCActivityGear::didMoveToSuperview() { addTapRecognizer(); }

void ZCActivityGear::addTapRecognizer() {
    if (tapAdded_) return;
    tapAdded_ = true;
    addGestureRecognizer(os::make<os::TapGestureRecognizer>([this](const auto&) { tapped(); }));
}

void ZCActivityGear::setState(int state) {
    addTapRecognizer();
    if (state == state_) return;
    if (state_ != 1) displayStatePrevious(state, state_);
    state_ = state;
}

void ZCActivityGear::displayStatePrevious(int state, int previous) {
    // The gear and its shades fade just on entering or leaving state 0; going from 1 to 2 leaves
    // them showing.
    if (previous == 0 || state == 0) {
        std::vector<os::Ref<os::View>> views{self<os::View>()};
        if (shadeView_) views.push_back(shadeView_);
        views.insert(views.end(), extraShadeViews_.begin(), extraShadeViews_.end());
        setHiddenViews(state == 0, views);
    }
    if (previous == 2 || state == 2) {
        setHiddenViews(state != 2, retryViews_);
        auto path = gearPathCollapsed(state == 2);
        auto fold = os::BasicAnimation::animationWithKeyPath("path");
        fold->setDuration(0.2);
        // The animation carries no end values; the path set on the layer next is where the fold
        // lands and what stays afterwards.
        gearLayer_->addAnimation(fold, "path");
        gearLayer_->setPath(path);
    }
    if (state == 1) rotateAndRepeat(true);
}

void ZCActivityGear::tapped() {
    if (state_ != 2) return;
    if (auto d = delegate()) d->activityGearRetryTapped(*this);
}

void ZCActivityGear::setHiddenViews(bool hidden, const std::vector<os::Ref<os::View>>& views) {
    if (views.empty()) return;
    fadeIndicatorViews(hidden, views);
}
