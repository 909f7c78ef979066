#pragma once
// The install-attribution kit. Its one instance exists only in a run that created it, with the
// account name, the developer secret and a configuration. Creating it fires "install" (once per
// sandbox) and "open" events; every event carries the global parameters and is recorded and
// queued in the sandbox (Library/Attribution/events.jsonl). The developer secret is kept in memory
// only: it is never logged nor written to disk.
//
// The conversion-data query answers on a background queue with the scripted reply (no data unless
// one was scripted), e.g. {"hits":[{"tracker":"a"}]}.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/attribution/AttributionConfig.h"
#include "os/base/Object.h"

namespace os::kit {

class SandboxQueue;

class Attribution : public Object {
public:
    struct Event {
        std::string name;
        Dictionary parameters;  // the global parameters with the event's own on top
    };

    // nullptr (and nothing made) for an empty account name or secret. Once made, later calls
    // return the same instance unchanged.
    static Ref<Attribution> create(const std::string& accountName, const std::string& developerSecret,
                                   AttributionConfig config = AttributionConfig::defaultConfig());
    // The instance of this run, or nullptr.
    static Ref<Attribution> sharedInstance();

    Attribution(std::string accountName, std::string developerSecret, AttributionConfig config);
    ~Attribution() override;

    const std::string& accountName() const { return accountName_; }
    const AttributionConfig& config() const { return config_; }
    bool hasDeveloperSecret(const std::string& secret) const { return secret == secret_; }

    void sendEvent(const std::string& name, const Dictionary& parameters = {});
    std::vector<Event> sentEvents() const;
    std::vector<Value> queuedEvents() const;

    using ConversionHandler = std::function<void(std::optional<Data> data)>;
    void requestConversionData(ConversionHandler completion);
    int conversionQueries() const;

    // Tests: the reply of every conversion query (process-wide; cleared by the singleton reset).
    static void setScriptedConversionData(std::optional<Data> data);
    static void setScriptedConversionData(const std::string& json);

private:
    std::string accountName_;
    std::string secret_;
    AttributionConfig config_;
    Ref<SandboxQueue> queue_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    int queries_ = 0;

    void sendStartEvents();
};

}  // namespace os::kit
