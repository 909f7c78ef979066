#pragma once
// A full-screen screen around a movie player: its view fills the screen, playback starts when
// the screen appears, and the screen dismisses itself when the player finishes.

#include "os/ui/MoviePlayerController.h"
#include "os/ui/ViewController.h"

namespace os {

class MoviePlayerViewController : public ViewController {
public:
    explicit MoviePlayerViewController(Ref<URL> contentURL);
    ~MoviePlayerViewController() override;

    const Ref<MoviePlayerController>& moviePlayer() const { return player_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    Ref<MoviePlayerController> player_;
    Ref<Object> finishObserver_;
};

}  // namespace os
