/*
 * Keeps the player's state machine behind one mutex: load stores a video, play, pause and stop
 * move the state, and the getters return copies taken under the same lock, so a caller never holds
 * a reference into guarded data.
 */
#include "kits/video/VideoPlayer.h"

namespace os::kit {

void VideoPlayer::load(VideoInfo video) {
    std::lock_guard lock(mutex_);
    video_ = std::move(video);
    state_ = State::Loaded;
}

bool VideoPlayer::play() {
    std::lock_guard lock(mutex_);
    if (!video_) return false;
    // Only a change into Playing is recorded: play, play, pause, play on one video adds its id
    // twice.
    if (state_ != State::Playing) played_.push_back(video_->videoId);
    state_ = State::Playing;
    return true;
}

void VideoPlayer::pause() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::stop() {
    std::lock_guard lock(mutex_);
    if (video_) state_ = State::Stopped;
}

void VideoPlayer::setControlsVisible(bool visible) {
    std::lock_guard lock(mutex_);
    controls_ = visible;
}

VideoPlayer::State VideoPlayer::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool VideoPlayer::controlsVisible() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

std::optional<VideoInfo> VideoPlayer::video() const {
    std::lock_guard lock(mutex_);
    return video_;
}

std::vector<std::string> VideoPlayer::playedVideoIds() const {
    std::lock_guard lock(mutex_);
    return played_;
}

}  // namespace os::kit
