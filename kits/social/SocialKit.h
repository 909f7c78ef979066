#pragma once
// The social-network kit: the launch and open-URL hooks, whose results the application returns,
// and the application-activation event. Every call is recorded and queued in the sandbox
// (Library/Social/events.jsonl), with secrets and contact details masked (RecordMasking); the
// calls kept in memory hold what was given. The launch hook answers true and the open-URL hook
// false unless told otherwise.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os::kit {

class SandboxQueue;

class SocialKit : public Object {
public:
    struct OpenURLCall {
        std::string url;
        std::optional<std::string> sourceApplication;
        Value annotation;
        bool result = false;
    };

    SocialKit();
    ~SocialKit() override;
    static Ref<SocialKit> sharedInstance();

    bool didFinishLaunching(const Dictionary& launchOptions);
    bool openURL(const std::string& url, std::optional<std::string> sourceApplication, Value annotation);
    void recordActivation();

    void setLaunchResult(bool result);
    void setOpenURLResult(bool result);

    std::vector<Dictionary> launches() const;
    std::vector<OpenURLCall> openedURLs() const;
    int activations() const;
    std::vector<Value> queuedEvents() const;

private:
    mutable std::mutex mutex_;
    bool launchResult_ = true;
    bool openURLResult_ = false;
    std::vector<Dictionary> launches_;
    std::vector<OpenURLCall> urls_;
    int activations_ = 0;
    Ref<SandboxQueue> queue_;
};

}  // namespace os::kit
