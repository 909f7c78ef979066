/*
 * Answers the launch and open-URL hooks with preset results and keeps two trails of each call: a
 * timestamped record in the sandbox queue and an entry or count in memory. mutex_ guards the
 * in-memory trail and the preset results; the queue is called outside that lock.
 */
#include "kits/social/SocialKit.h"

#include "kits/common/RecordMasking.h"
#include "kits/common/SandboxQueue.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"

namespace os::kit {

SocialKit::SocialKit() : queue_(make<SandboxQueue>("Social", "events")) {}

SocialKit::~SocialKit() = default;

Ref<SocialKit> SocialKit::sharedInstance() { return sharedSingleton<SocialKit>(); }

bool SocialKit::didFinishLaunching(const Dictionary& launchOptions) {
    // Only the queued copy of the options is masked; launches() hands back the dictionary as it
    // came in.
    queue_->append(Dictionary{
        {"event", "launch"}, {"options", RecordMasking::maskedValue(Value(launchOptions))}, {"time", Clock::now()}});
    std::lock_guard lock(mutex_);
    launches_.push_back(launchOptions);
    return launchResult_;
}

bool SocialKit::openURL(const std::string& url, std::optional<std::string> sourceApplication,
                                   Value annotation) {
    // The source application and the annotation are left out of the queued record and appear only
    // in openedURLs().
    queue_->append(Dictionary{{"event", "openURL"}, {"url", RecordMasking::maskedText(url)}, {"time", Clock::now()}});
    std::lock_guard lock(mutex_);
    // The result is stored with the call, so a later setOpenURLResult leaves earlier entries
    // unchanged.
    urls_.push_back({url, std::move(sourceApplication), std::move(annotation), openURLResult_});
    return openURLResult_;
}

void SocialKit::recordActivation() {
    {
        std::lock_guard lock(mutex_);
        ++activations_;
    }
    queue_->append(Dictionary{{"event", "activation"}, {"time", Clock::now()}});
}

void SocialKit::setLaunchResult(bool result) {
    std::lock_guard lock(mutex_);
    launchResult_ = result;
}

void SocialKit::setOpenURLResult(bool result) {
    std::lock_guard lock(mutex_);
    openURLResult_ = result;
}

std::vector<Dictionary> SocialKit::launches() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

std::vector<SocialKit::OpenURLCall> SocialKit::openedURLs() const {
    std::lock_guard lock(mutex_);
    return urls_;
}

int SocialKit::activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

std::vector<Value> SocialKit::queuedEvents() const { return queue_->records(); }

}  // namespace os::kit
