/*
 * Looks up videos in one process-wide map shared by every VideoCatalogue, while the token and the
 * request record belong to each instance. The map and the record have separate mutexes, which are
 * never held together.
 */
#include "kits/video/VideoCatalogue.h"

#include <map>

#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace os::kit {

const char* const kVideoCatalogueErrorDomain = "VideoCatalogueErrorDomain";

namespace {

struct Catalogue {
    std::mutex mutex;
    std::map<std::string, VideoInfo> videos;
};

Catalogue& catalogue() {
    static Catalogue* c = [] {
        auto* created = new Catalogue;
        // The reset empties the map but keeps the object, so references to it stay valid. The
        // callback calls catalogue() itself, so it must not run until this initializer has
        // finished.
        registerSingletonReset("kit.video.catalogue", [] {
            auto& state = catalogue();
            std::lock_guard lock(state.mutex);
            state.videos.clear();
        });
        return created;
    }();
    return *c;
}

}  // namespace

VideoCatalogue::VideoCatalogue(std::string token) : token_(std::move(token)) { catalogue(); }

void VideoCatalogue::lookUpVideo(const std::string& videoId, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        // Recorded before any check, so failed lookups and those without a completion count too.
        requests_.push_back({videoId, !token_.empty()});
    }
    std::optional<VideoInfo> video;
    std::optional<Error> error;
    if (token_.empty()) {
        error = Error(kVideoCatalogueErrorDomain, kVideoMissingToken);
    } else {
        auto& c = catalogue();
        std::lock_guard lock(c.mutex);
        auto found = c.videos.find(videoId);
        if (found != c.videos.end())
            video = found->second;
        else
            error = Error(kVideoCatalogueErrorDomain, kVideoNotFound);
    }
    if (!completion) return;
    // Exactly one of video and error is set. Posting asynchronously means the completion isn't
    // called from inside lookUpVideo, even on the main thread.
    DispatchQueue::main()->async([completion = std::move(completion), video = std::move(video),
                                  error = std::move(error)] { completion(video, error); });
}

std::vector<VideoCatalogue::Request> VideoCatalogue::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void VideoCatalogue::addScriptedVideo(VideoInfo video) {
    auto& c = catalogue();
    std::lock_guard lock(c.mutex);
    // The subscript copies the id as the key before the move assignment takes the strings; a
    // repeated id replaces the earlier entry.
    c.videos[video.videoId] = std::move(video);
}

}  // namespace os::kit
