#pragma once
// The video catalogue: a lookup of a video by id with the service's access token. It answers on
// the main queue from scripted entries (an unknown id is an error; so is a missing token). Every
// request is recorded; the token itself is not kept in the record, only whether one was given.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"

namespace os::kit {

extern const char* const kVideoCatalogueErrorDomain;  // "VideoCatalogueErrorDomain"
enum VideoCatalogueErrorCode : long { kVideoMissingToken = 401, kVideoNotFound = 404 };

struct VideoInfo {
    std::string videoId;
    std::string name;
    std::string url;
    double duration = 0;  // seconds
};

class VideoCatalogue : public Object {
public:
    struct Request {
        std::string videoId;
        bool hadToken = false;
    };
    using Completion = std::function<void(std::optional<VideoInfo> video, std::optional<Error> error)>;

    explicit VideoCatalogue(std::string token);

    void lookUpVideo(const std::string& videoId, Completion completion);
    std::vector<Request> requests() const;

    // Tests: the catalogue's contents (process-wide; emptied by the singleton reset).
    static void addScriptedVideo(VideoInfo video);

private:
    std::string token_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace os::kit
