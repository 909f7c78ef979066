#pragma once
// A tracker of the audience kit, made with the account's configuration id (8 letters and digits).
// Page views and events are recorded and queued in the sandbox (Library/Audience/events.jsonl).
// A call fails, with an error in kAudienceErrorDomain, when the configuration id is not valid or
// a failure has been scripted; a failed call is recorded but not queued.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os::kit {

class SandboxQueue;

extern const char* const kAudienceErrorDomain;  // "AudienceErrorDomain"
enum AudienceErrorCode : long { kAudienceInvalidConfiguration = 1, kAudienceScriptedFailure = 2 };

class AudienceTracker : public Object {
public:
    struct Call {
        std::string kind;  // "pageView" or "event"
        std::string name;
        Dictionary attributes;
        std::optional<Error> error;
    };

    explicit AudienceTracker(std::string configurationId);
    ~AudienceTracker() override;

    const std::string& configurationId() const { return configurationId_; }
    bool isValid() const;

    // nullopt on success. Null attribute values are left out.
    std::optional<Error> trackPageView(const std::string& pageName, const Dictionary& attributes);
    std::optional<Error> trackEvent(const std::string& name, const Dictionary& attributes);

    std::vector<Call> calls() const;  // this tracker's
    std::vector<Value> queuedRecords() const;

    // Tests: every tracker's calls, and a failure for every call from now on (nullopt: none).
    // Both are process-wide and cleared by the singleton reset.
    static std::vector<Call> allCalls();
    static void setScriptedFailure(std::optional<Error> error);

private:
    std::string configurationId_;
    Ref<SandboxQueue> queue_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;

    std::optional<Error> track(Call call);
};

}  // namespace os::kit
