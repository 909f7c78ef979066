#pragma once
// The movie player: plays a file or network URL in its view. Nothing is decoded; the player
// keeps the settings it was given, walks its playback state, and posts the state-did-change and
// did-finish notifications (object: the player) as a real one would. The end of the movie, a
// playback error and the user's "Done" come from the view's button or from a test.

#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Error.h"

namespace os {

class URL;
class View;

enum class MoviePlaybackState { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3, SeekingForward = 4, SeekingBackward = 5 };
enum class MovieControlStyle { None = 0, Embedded = 1, Fullscreen = 2, Default = Embedded };
enum class MovieRepeatMode { None = 0, One = 1 };
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };
enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

// Posted with the player as object, from any player.
extern const char* const kMoviePlayerPlaybackStateDidChangeNotification;
// User info: kMoviePlayerPlaybackDidFinishReasonUserInfoKey (integer reason) and, for an
// error, "error" (the error's description).
extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerPlaybackDidFinishReasonUserInfoKey;

class MoviePlayerController : public Object {
public:
    explicit MoviePlayerController(Ref<URL> contentURL = nullptr);
    ~MoviePlayerController() override;

    const Ref<URL>& contentURL() const { return contentURL_; }
    void setContentURL(Ref<URL> url);

    // The view showing the movie (made on first use), with a "Done" button unless the control
    // style is None.
    Ref<View> view();

    MovieControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(MovieControlStyle style);
    bool shouldAutoplay() const { return autoplay_; }
    void setShouldAutoplay(bool on) { autoplay_ = on; }
    MovieRepeatMode repeatMode() const { return repeatMode_; }
    void setRepeatMode(MovieRepeatMode mode) { repeatMode_ = mode; }
    MovieScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MovieScalingMode mode) { scalingMode_ = mode; }
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }

    // Preparing a player without a content URL prepares nothing. With autoplay, a prepared
    // player starts playing.
    void prepareToPlay();
    bool isPreparedToPlay() const { return prepared_; }
    // Prepares first when needed; a player without a content URL does not play.
    void play();
    void pause();
    void stop();
    MoviePlaybackState playbackState() const { return state_; }
    // How many times the movie has run to its end (loops of repeat-one included).
    int completedPlays() const { return completedPlays_; }

    // ---- Driven by the view's button and by tests ----
    // The movie reached its end: repeat-one starts it again (no notifications but the state
    // stays playing); otherwise the player stops and posts did-finish (PlaybackEnded).
    void reachEnd();
    // Playback failed: the player stops and posts did-finish (PlaybackError).
    void failWithError(const Error& error);
    // The user pressed "Done": the player stops and posts did-finish (UserExited).
    void userExit();

private:
    void setState(MoviePlaybackState state);
    void finish(MovieFinishReason reason, const std::optional<Error>& error);

    Ref<URL> contentURL_;
    Ref<View> view_;
    Ref<View> doneButton_;
    MovieControlStyle controlStyle_ = MovieControlStyle::Default;
    bool autoplay_ = true;
    MovieRepeatMode repeatMode_ = MovieRepeatMode::None;
    MovieScalingMode scalingMode_ = MovieScalingMode::AspectFit;
    bool fullscreen_ = false;
    bool prepared_ = false;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    int completedPlays_ = 0;
};

}  // namespace os
