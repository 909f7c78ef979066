#pragma once
// Made once at start-up. Creating it starts two jobs:
//  1. the configuration document "/mobilerest/remote-configuration/config/<name>.json" (name: the
//     setting "RemoteCampaignConfiguration"), kept in memory and in the user default
//     "RemoteConfiguration" as {name: configuration}; when the fetch fails the property list
//     "<name>.plist" of the bundle is used; when neither gives a dictionary, the stored copy stays.
//  2. one A/B routing request per registered test; each answer naming another recipe assigns it
//     and reports the assignment to the marketing tracker. Once every request has ended (or the
//     HTTP client's request time-out has passed on the clock), "ZCABTestLoadedNotification" is
//     posted on the main queue. A failed or unreadable answer keeps "Control".
// Assignments and the stored configuration change on the main queue.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/core/ZCSessionNetwork.h"
#include "app/shell/abtests/ZCABTest.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {
class Bundle;
class UserDefaults;
}  // namespace os

// Where A/B assignments ("wtf_experiment" events) go: a service of the registry. The shell provides
// ZCMarketingAssignmentTracker, straight to the marketing tracker's shared instance (not through
// the tracking service), which is also the answer while nobody provides one.
class ZCAssignmentTracker {
public:
    static constexpr const char* kName = "ZCAssignmentTracker";
    virtual ~ZCAssignmentTracker() = default;
    virtual void trackAssignment(const os::Ref<ZCTrackingEvent>& event) = 0;
};

class ZCMarketingAssignmentTracker : public ZCAssignmentTracker {
public:
    void trackAssignment(const os::Ref<ZCTrackingEvent>& event) override;
};

class ZCRemoteConfiguration : public os::Object {
public:
    // The longest the A/B gate waits: the HTTP client's request time-out.
    static constexpr double kRoutingTimeout = 60.0;

    static const std::string& ZCABTestLoadedNotification();

    // Starts both jobs and returns at once. Null arguments: the main bundle, the standard defaults.
    static os::Ref<ZCRemoteConfiguration> create(os::Ref<os::Bundle> bundle = nullptr,
                                                 os::Ref<os::UserDefaults> userDefaults = nullptr);
    ZCRemoteConfiguration(os::Ref<os::Bundle> bundle, os::Ref<os::UserDefaults> userDefaults);

    os::Ref<os::UserDefaults> userDefaults() const;
    void setUserDefaults(os::Ref<os::UserDefaults> defaults);
    os::Ref<os::Bundle> bundle() const;
    void setBundle(os::Ref<os::Bundle> bundle);
    std::optional<std::string> configurationFileName() const;
    void setConfigurationFileName(std::optional<std::string> name);
    std::optional<os::Dictionary> defaultConfiguration() const;
    // Every assignment of a dictionary is also stored (and synchronised).
    void setDefaultConfiguration(std::optional<os::Dictionary> configuration);
    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }

    std::string configurationFileNameKey() const { return "RemoteCampaignConfiguration"; }
    std::string defaultConfigurationKey() const { return "RemoteConfiguration"; }
    std::string remoteConfigurationBaseURL() const { return "/mobilerest/remote-configuration/config/"; }
    std::string abTestBaseURL() const { return "/api/wtf/v1/route/"; }

private:
    void start();
    void fetchConfiguration();
    void fetchABTestRoutes();
    void runFallback();
    void applyABTestRoute(const os::Ref<ZCABTest>& test, const std::optional<os::Dictionary>& answer);

    mutable std::mutex mutex_;
    os::Ref<os::UserDefaults> userDefaults_;
    os::Ref<os::Bundle> bundle_;
    std::optional<std::string> configurationFileName_;
    std::optional<os::Dictionary> defaultConfiguration_;
    os::Ref<ZCSessionNetwork> urlSession_;
};
