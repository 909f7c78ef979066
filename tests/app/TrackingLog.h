#pragma once
// A tracking back-end for tests: each event as "<page>:<type>", then ":key=value" for each extra
// parameter (in key order) and, when asked for, ":tid=<tid>".

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/tracking/ZCTrackingBackend.h"
#include "app/core/ZVServices.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/testing/Testing.h"

namespace zvtest {

class TrackingLog : public ZCTrackingBackend {
public:
    explicit TrackingLog(bool withTid = true) : withTid_(withTid) {}

    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override {
        std::string line = event->pageName().text() + ":" + event->eventType().text();
        if (event->extraParams())
            for (const auto& [k, v] : *event->extraParams()) line += ":" + k + "=" + (v.text() ? *v.text() : std::string("?"));
        if (withTid_ && event->tid()) line += ":tid=" + event->tid()->uniqueId().value_or("");
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    std::vector<std::string> lines() {
        os::testing::waitForIdle();
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The lines since the last call.
    std::vector<std::string> take() {
        os::testing::waitForIdle();
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }
    void clear() { take(); }

private:
    bool withTid_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Provides the tracking service's kit back-ends from a function (the registry drops it with the
// next reset).
inline void provideKitBackends(std::function<ZCTrackingKitBackendProvider::KitBackends()> make) {
    struct Provider : ZCTrackingKitBackendProvider {
        std::function<KitBackends()> make;
        KitBackends makeKitBackends() override { return make(); }
    };
    auto provider = std::make_shared<Provider>();
    provider->make = std::move(make);
    ZVServices::shared().provide<ZCTrackingKitBackendProvider>(provider);
}
// The tracking log as the usage-analytics back-end.
inline void provideKitBackends(std::shared_ptr<TrackingLog> log) {
    provideKitBackends([log] {
        ZCTrackingKitBackendProvider::KitBackends kits;
        kits.gaTrackingService = log;
        return kits;
    });
}

}  // namespace zvtest
