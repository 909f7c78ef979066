#pragma once
// A stand-in video player: load a video from the catalogue, show or hide its controls, play,
// pause and stop. It plays nothing; it records what it was asked to do.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/video/VideoCatalogue.h"

namespace os::kit {

class VideoPlayer : public Object {
public:
    enum class State { Idle, Loaded, Playing, Paused, Stopped };

    void load(VideoInfo video);
    // Without a loaded video, play does nothing and returns false.
    bool play();
    void pause();
    void stop();
    void setControlsVisible(bool visible);

    State state() const;
    bool controlsVisible() const;
    std::optional<VideoInfo> video() const;
    std::vector<std::string> playedVideoIds() const;

private:
    mutable std::mutex mutex_;
    State state_ = State::Idle;
    bool controls_ = true;
    std::optional<VideoInfo> video_;
    std::vector<std::string> played_;
};

}  // namespace os::kit
