/*
 * Simulates playback as a small state machine whose transitions are announced through the
 * notification center. Every state change goes through setState, which posts only when the state
 * differs. The end of the movie, an error and the user's exit meet in finish, which stops the
 * player first and then posts did-finish with the reason. A plain stop() posts the state change
 * alone.
 */
#include "os/ui/MoviePlayerController.h"

#include "os/base/NotificationCenter.h"
#include "os/net/URL.h"
#include "os/ui/Button.h"
#include "os/ui/View.h"

namespace os {

const char* const kMoviePlayerPlaybackStateDidChangeNotification = "MPMoviePlayerPlaybackStateDidChangeNotification";
const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerPlaybackDidFinishReasonUserInfoKey = "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

MoviePlayerController::MoviePlayerController(Ref<URL> contentURL) : contentURL_(std::move(contentURL)) {}

MoviePlayerController::~MoviePlayerController() = default;

void MoviePlayerController::setContentURL(Ref<URL> url) {
    // Stops before the URL is replaced, so observers of this state change still read the old
    // contentURL().
    if (state_ != MoviePlaybackState::Stopped) stop();
    contentURL_ = std::move(url);
    prepared_ = false;
}

Ref<View> MoviePlayerController::view() {
    if (view_) return view_;
    view_ = make<View>(Rect(0, 0, 320, 240));
    view_->setBackgroundColor(Color::black());
    view_->setAutoresizesSubviews(true);
    auto done = make<Button>(Rect(8, 20, 60, 32));
    done->setTitleForState("Done", ControlStateNormal);
    done->setTitleColorForState(Color::white(), ControlStateNormal);
    done->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    // The player holds the button, so a strong capture in its handler would form a cycle and keep
    // the player alive.
    Weak<MoviePlayerController> weakSelf = self<MoviePlayerController>();
    done->addTarget(this, [weakSelf](const Ref<Control>&, const Event*) {
        if (auto s = weakSelf.lock()) s->userExit();
    }, ControlEventTouchUpInside);
    // Applies a style chosen before the view existed; setControlStyle handles later changes.
    done->setHidden(controlStyle_ == MovieControlStyle::None);
    view_->addSubview(done);
    doneButton_ = done;
    return view_;
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
    controlStyle_ = style;
    if (doneButton_) doneButton_->setHidden(style == MovieControlStyle::None);
}

void MoviePlayerController::prepareToPlay() {
    if (!contentURL_) return;
    prepared_ = true;
    // With autoplay on, preparing a paused player also resumes it.
    if (autoplay_ && state_ != MoviePlaybackState::Playing) setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::play() {
    if (!contentURL_) return;
    prepared_ = true;
    setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause() {
    if (state_ == MoviePlaybackState::Playing) setState(MoviePlaybackState::Paused);
}

void MoviePlayerController::stop() { setState(MoviePlaybackState::Stopped); }

void MoviePlayerController::reachEnd() {
    // A stopped player ignores the end, so a repeated call after the finish neither counts a play
    // nor posts again.
    if (state_ == MoviePlaybackState::Stopped) return;
    ++completedPlays_;
    if (repeatMode_ == MovieRepeatMode::One) return;  // starts over, still playing
    finish(MovieFinishReason::PlaybackEnded, std::nullopt);
}

void MoviePlayerController::failWithError(const Error& error) { finish(MovieFinishReason::PlaybackError, error); }

void MoviePlayerController::userExit() { finish(MovieFinishReason::UserExited, std::nullopt); }

void MoviePlayerController::setState(MoviePlaybackState state) {
    if (state == state_) return;
    // Stored before the post, so observers read the new state from playbackState().
    state_ = state;
    auto keep = self<MoviePlayerController>();  // an observer may drop the last other reference
    NotificationCenter::defaultCenter()->post(kMoviePlayerPlaybackStateDidChangeNotification, keep);
}

void MoviePlayerController::finish(MovieFinishReason reason, const std::optional<Error>& error) {
    // Held across both posts: an observer of the state change may release the player while
    // did-finish is still to be sent.
    auto keep = self<MoviePlayerController>();
    // On a player that is already stopped this posts nothing, yet did-finish still goes out below.
    setState(MoviePlaybackState::Stopped);
    Dictionary info;
    // Observers get the enum's number, for example 2 for UserExited.
    info.set(kMoviePlayerPlaybackDidFinishReasonUserInfoKey, Value(static_cast<int>(reason)));
    if (error) info.set("error", Value(error->description()));
    NotificationCenter::defaultCenter()->post(kMoviePlayerPlaybackDidFinishNotification, keep, std::move(info));
}

}  // namespace os
