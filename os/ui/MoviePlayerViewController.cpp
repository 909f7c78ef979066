/*
 * Hosts a movie player's view full screen and ties the player's life cycle to the screen's.
 * loadView embeds the view and subscribes to did-finish, viewDidAppear starts playback, and the
 * finish notification dismisses the screen.
 */
#include "os/ui/MoviePlayerViewController.h"

#include "os/base/NotificationCenter.h"
#include "os/net/URL.h"
#include "os/ui/View.h"

namespace os {

MoviePlayerViewController::MoviePlayerViewController(Ref<URL> contentURL)
    : player_(make<MoviePlayerController>(std::move(contentURL))) {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    player_->setControlStyle(MovieControlStyle::Fullscreen);
    player_->setFullscreen(true);
}

MoviePlayerViewController::~MoviePlayerViewController() {
    // The observer exists only once loadView has run.
    if (finishObserver_) NotificationCenter::defaultCenter()->removeObserver(finishObserver_);
}

void MoviePlayerViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::black());
    auto movie = player_->view();
    movie->setFrame(root->bounds());
    movie->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(movie);

    Weak<MoviePlayerViewController> weakSelf = self<MoviePlayerViewController>();
    // Filtered by player_ as the object, so another player's finish does not close this screen.
    finishObserver_ = NotificationCenter::defaultCenter()->addObserverForName(
        kMoviePlayerPlaybackDidFinishNotification, player_, nullptr, [weakSelf](const Notification&) {
            auto s = weakSelf.lock();
            // A finish that arrives during a dismissal must not start a second one.
            if (s && s->presentingViewController() && !s->isBeingDismissed()) s->dismissViewControllerAnimated(true);
        });
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A paused or playing movie is left as it is when the screen appears again.
    if (player_->playbackState() != MoviePlaybackState::Stopped) return;
    player_->prepareToPlay();
    // Covers a player with autoplay switched off, which prepareToPlay leaves stopped.
    if (player_->playbackState() != MoviePlaybackState::Playing) player_->play();
}

}  // namespace os
