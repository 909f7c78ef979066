/*
 * Turns page views and events into calls that pass through track(), which settles the error,
 * queues the successful ones on disk and records each call twice: in the process-wide list and in
 * the tracker's own. The shared mutex guards the process-wide list and the scripted failure, the
 * tracker's mutex its own list. Neither is held while a record is queued.
 */
#include "kits/audience/AudienceTracker.h"

#include <cctype>

#include "kits/common/SandboxQueue.h"
#include "os/base/Singleton.h"

namespace os::kit {

const char* const kAudienceErrorDomain = "AudienceErrorDomain";

namespace {

struct Shared {
    std::mutex mutex;
    std::vector<AudienceTracker::Call> calls;
    std::optional<Error> failure;
};

Shared& shared() {
    static Shared* s = [] {
        auto* created = new Shared;
        // The reset clears only the shared state; a tracker that is still alive keeps its own
        // calls_.
        registerSingletonReset("kit.audience", [] {
            auto& state = shared();
            std::lock_guard lock(state.mutex);
            state.calls.clear();
            state.failure.reset();
        });
        return created;
    }();
    return *s;
}

// Looks at the top level only: nulls inside nested values stay.
Dictionary withoutNulls(const Dictionary& d) {
    Dictionary kept;
    for (const auto& [key, value] : d)
        if (!value.isNull()) kept.set(key, value);
    return kept;
}

}  // namespace

AudienceTracker::AudienceTracker(std::string configurationId)
    : configurationId_(std::move(configurationId)), queue_(make<SandboxQueue>("Audience", "events")) {
    // Creates the shared state and registers its reset now, even if nothing is tracked later.
    shared();
}

AudienceTracker::~AudienceTracker() = default;

bool AudienceTracker::isValid() const {
    if (configurationId_.size() != 8) return false;
    // The unsigned type matters: std::isalnum is undefined for negative values other than EOF,
    // which a plain char can hold for non-ASCII bytes.
    for (unsigned char c : configurationId_)
        if (!std::isalnum(c)) return false;
    return true;
}

std::optional<Error> AudienceTracker::trackPageView(const std::string& pageName, const Dictionary& attributes) {
    return track(Call{"pageView", pageName, withoutNulls(attributes), {}});
}

std::optional<Error> AudienceTracker::trackEvent(const std::string& name, const Dictionary& attributes) {
    return track(Call{"event", name, withoutNulls(attributes), {}});
}

std::optional<Error> AudienceTracker::track(Call call) {
    auto& s = shared();
    {
        std::lock_guard lock(s.mutex);
        // A scripted failure takes precedence: the configuration id is not checked when one is
        // set, so even an invalid tracker reports the scripted error.
        if (s.failure) call.error = s.failure;
    }
    if (!call.error && !isValid())
        call.error = Error(kAudienceErrorDomain, kAudienceInvalidConfiguration,
                           Dictionary{{kLocalizedDescriptionKey, "The configuration id is not valid."}});
    if (!call.error)
        queue_->append(Dictionary{{"kind", call.kind},
                                  {"name", call.name},
                                  {"attributes", call.attributes}});
    {
        std::lock_guard lock(s.mutex);
        s.calls.push_back(call);
    }
    // The shared lock has been released by now, so the two mutexes are never nested and cannot
    // deadlock.
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    return call.error;
}

std::vector<AudienceTracker::Call> AudienceTracker::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<Value> AudienceTracker::queuedRecords() const { return queue_->records(); }

std::vector<AudienceTracker::Call> AudienceTracker::allCalls() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

void AudienceTracker::setScriptedFailure(std::optional<Error> error) {
    // An error without a domain is replaced whole, its code and details included, by the kit's own
    // scripted failure.
    if (error && error->domain.empty()) *error = Error(kAudienceErrorDomain, kAudienceScriptedFailure);
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    s.failure = std::move(error);
}

}  // namespace os::kit
