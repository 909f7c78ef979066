/*
 * Keeps one process-wide instance and turns its events into records. An event is merged with the
 * global parameters, then goes both to the sandbox queue on disk and to a list in memory. The
 * shared mutex guards the instance and the scripted reply, while the instance's own mutex guards
 * its event list and query count; the two are not held together.
 */
#include "kits/attribution/Attribution.h"

#include "kits/common/SandboxQueue.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os::kit {

namespace {

struct Shared {
    std::mutex mutex;
    Ref<Attribution> instance;
    std::optional<Data> reply;
};

// Allocated once and never freed, so it stays usable while other statics are destroyed. The first
// call also registers the reset, which empties the state but keeps the object.
Shared& shared() {
    static Shared* s = [] {
        auto* created = new Shared;
        registerSingletonReset("kit.attribution", [] {
            // Declared outside the lock's scope so that a last reference is dropped after the
            // mutex is released: destroying the instance can wait for its queue's pending writes.
            Ref<Attribution> old;
            {
                auto& state = shared();
                std::lock_guard lock(state.mutex);
                old.swap(state.instance);
                state.reply.reset();
            }
        });
        return created;
    }();
    return *s;
}

}  // namespace

Ref<Attribution> Attribution::create(const std::string& accountName, const std::string& developerSecret,
                                     AttributionConfig config) {
    auto& s = shared();
    Ref<Attribution> made;
    {
        std::lock_guard lock(s.mutex);
        // Comes before the argument check, so once an instance exists even empty arguments return
        // it.
        if (s.instance) return s.instance;
        if (accountName.empty() || developerSecret.empty()) {
            os::log(os::LogLevel::Warn, "attribution: an account name and a developer secret are needed");
            return nullptr;
        }
        s.instance = make<Attribution>(accountName, developerSecret, std::move(config));
        made = s.instance;
    }
    // Reached only by the call that made the instance, and after the lock is released. Another
    // thread may therefore get the instance before its start events are recorded.
    made->sendStartEvents();
    return made;
}

Ref<Attribution> Attribution::sharedInstance() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    return s.instance;
}

Attribution::Attribution(std::string accountName, std::string developerSecret, AttributionConfig config)
    : accountName_(std::move(accountName)),
      secret_(std::move(developerSecret)),
      config_(std::move(config)),
      queue_(make<SandboxQueue>("Attribution", "events")) {}

Attribution::~Attribution() = default;

void Attribution::sendStartEvents() {
    if (config_.sendsInstallEvent) {
        std::string library = Sandbox::libraryPath();
        std::string marker = library.empty() ? std::string() : library + "/Attribution/installed";
        auto fm = FileManager::defaultManager();
        if (!marker.empty() && !fm->fileExistsAtPath(marker)) {
            // The marker is created before the event is sent: a run that stops in between loses
            // the install event rather than sending it twice.
            fm->createDirectoryAtPath(library + "/Attribution", true);
            fm->createFileAtPath(marker);
            sendEvent("install");
        }
    }
    if (config_.sendsOpenEvent) sendEvent("open");
}

void Attribution::sendEvent(const std::string& name, const Dictionary& parameters) {
    Event event{name, config_.globalParameters};
    // Null parameters are skipped, so they cannot erase a global one: global a=1 with an own
    // a=null still sends a=1.
    for (const auto& [key, value] : parameters)
        if (!value.isNull()) event.parameters.set(key, value);
    Dictionary record{{"name", name}, {"account", accountName_}, {"parameters", event.parameters}};
    if (config_.deviceIdentifier) record.set("deviceIdentifier", *config_.deviceIdentifier);
    // Done before mutex_ is taken, so events sent from several threads at once may stand in a
    // different order in the file and in events_.
    queue_->append(std::move(record));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<Attribution::Event> Attribution::sentEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Value> Attribution::queuedEvents() const { return queue_->records(); }

void Attribution::requestConversionData(ConversionHandler completion) {
    {
        std::lock_guard lock(mutex_);
        ++queries_;
    }
    // The query has been counted by now, even without a handler.
    if (!completion) return;
    std::optional<Data> reply;
    {
        auto& s = shared();
        std::lock_guard lock(s.mutex);
        // Copied at request time, so a reply scripted later does not change an answer already on
        // its way.
        reply = s.reply;
    }
    DispatchQueue::global()->async([completion = std::move(completion), reply = std::move(reply)] { completion(reply); });
}

int Attribution::conversionQueries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

void Attribution::setScriptedConversionData(std::optional<Data> data) {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    s.reply = std::move(data);
}

void Attribution::setScriptedConversionData(const std::string& json) {
    setScriptedConversionData(Data(json.begin(), json.end()));
}

}  // namespace os::kit
