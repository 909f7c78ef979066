/*
 * Shows a ring that turns in one-second revolutions and swaps in retry pictures when loading fails
 * to finish in state 1 but moves to 2. setState stores the wanted state and draws it at once just
 * when no revolution is running; otherwise turnEnded draws it later. updateDisplayState does the
 * drawing, restarts the ring while state_ is 1 and runs the stored completion after a stop. Entry
 * points that need the pictures call sharedInit first.
 */
#include "app/widgets/activity/ZCActivitySpinner.h"

#include "app/widgets/activity/IndicatorFade.h"
#include "os/ui/Animation.h"
#include "os/ui/GestureRecognizer.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Layer.h"

ZCActivitySpinner::ZCActivitySpinner(const os::Rect& frame) : os::View(frame) {}

void ZCActivitySpinner::didMoveToSuperview() { sharedInit(); }

ZCActivitySpinner::~ZCActivitySpinner() {
    if (ringImageView_) ringImageView_->layer()->removeAllAnimations();
    layer()->removeAllAnimations();
}

os::Ref<os::ImageView> ZCActivitySpinner::centredImageView(const char* name) {
    auto view = os::make<os::ImageView>(os::ImageRegistry::imageNamed(name));
    auto b = bounds();
    view->setCenter({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    addSubview(view);
    return view;
}

void ZCActivitySpinner::sharedInit() {
    if (setUp_) return;
    setUp_ = true;
    ringImageView_ = centredImageView("loading_outercircle");
    centerImageView_ = centredImageView("loading_innercircle");
    auto retryOuter = centredImageView("reload_outercircle");
    auto retryInner = centredImageView("reload_innercircle");
    retryOuter->setHidden(true);
    retryInner->setHidden(true);
    retryViews_ = {retryOuter, retryInner};
    // The recogniser lives in this view and fires only while attached to it.
    addGestureRecognizer(os::make<os::TapGestureRecognizer>([this](const auto&) { tapped(); }));
    setOpaque(false);
    layer()->setBackgroundColor(os::Color::clear());
}

void ZCActivitySpinner::startAnimating() { setState(1); }
void ZCActivitySpinner::stopAnimating() { setState(0); }
void ZCActivitySpinner::stopAnimatingWithRetry(bool retry) { stopAnimatingWithRetryCompletion(retry, {}); }

void ZCActivitySpinner::stopAnimatingWithRetryCompletion(bool retry, std::function<void()> completion) {
    sharedInit();
    completion_ = std::move(completion);
    int next = retry ? 2 : 0;
    // setState ignores an unchanged state, so without this branch the completion would stay stored
    // and not run.
    if (next == state_ && !spinning_ && completion_) {
        // Nothing left to show: the stop is on screen already.
        auto block = std::move(completion_);
        completion_ = nullptr;
        block();
        return;
    }
    setState(next);
}

void ZCActivitySpinner::setState(int state) {
    sharedInit();
    if (state == state_) return;
    state_ = state;
    // A stop followed by a start within one revolution therefore changes nothing on screen:
    // turnEnded finds state 1 and turns on.
    if (!spinning_) updateDisplayState();
}

void ZCActivitySpinner::updateDisplayState() {
    if (state_ == 0) {
        setHiddenViews(true, {self<os::View>()});
        setHiddenViews(true, shadeViews_);
    } else if (state_ == 1) {
        spinning_ = true;
        auto turn = os::BasicAnimation::animationWithKeyPath("transform.rotation.z");
        turn->setFromValue(0.0);
        // A full turn ends where it began, so consecutive revolutions join without a visible jump.
        turn->setToValue(static_cast<double>(6.2831855f));
        turn->setDuration(1.0);
        os::Weak<ZCActivitySpinner> weak = self<ZCActivitySpinner>();
        turn->onStop = [weak](bool) {
            if (auto s = weak.lock()) s->turnEnded();
        };
        ringImageView_->layer()->addAnimation(turn, "transform");
        setHiddenViews(false, {self<os::View>()});
        setHiddenViews(false, shadeViews_);
        setHiddenViews(true, retryViews_);
    } else if (state_ == 2) {
        setHiddenViews(false, retryViews_);
    }
    // Reached with spinning_ false after a stop from rest or from turnEnded; the block is moved
    // out first so that it may store a new one.
    if (!spinning_ && state_ != 1 && completion_) {
        auto block = std::move(completion_);
        completion_ = nullptr;
        block();
    }
}

void ZCActivitySpinner::turnEnded() {
    // Cleared first, because updateDisplayState holds the completion back while it is set.
    spinning_ = false;
    updateDisplayState();
}

void ZCActivitySpinner::tapped() {
    if (state_ != 2) return;
    if (auto d = delegate()) d->activitySpinnerRetryTapped(*this);
}

void ZCActivitySpinner::setHiddenViews(bool hidden, const std::vector<os::Ref<os::View>>& views) {
    // State 1 comes through here after each revolution; without this check the views would drop to
    // alpha 0 and fade in again every second. The first view speaks for the whole list.
    if (views.empty() || views.front()->isHidden() == hidden) return;
    fadeIndicatorViews(hidden, views);
}
