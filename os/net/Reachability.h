#pragma once
// Reachability monitors: the internet connection or a named host. A started notifier posts
// "kNetworkReachabilityChangedNotification" (object: the monitor) on every change of its status.
// The application checks for real (network interfaces and name resolution, polled in the
// background); tests drive the status instead.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Object.h"

namespace os {

extern const char* const kReachabilityChangedNotification;  // "kNetworkReachabilityChangedNotification"

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability : public Object {
public:
    static Ref<Reachability> reachabilityForInternetConnection();
    static Ref<Reachability> reachabilityWithHostName(const std::string& hostName);

    // Starts posting on changes; returns false when already started.
    bool startNotifier();
    void stopNotifier();
    bool isNotifierStarted() const { return started_; }

    NetworkStatus currentReachabilityStatus();
    bool isReachable() { return currentReachabilityStatus() != NetworkStatus::NotReachable; }
    const std::string& hostName() const { return host_; }  // "" for the internet monitor

    // Test driver: every monitor (of the internet, or of one host) reads `status` instead of the
    // real check; started monitors whose status changes post at once on the calling thread.
    // nullopt returns to the real check.
    static void driveInternetStatus(std::optional<NetworkStatus> status);
    static void driveHostStatus(const std::string& hostName, std::optional<NetworkStatus> status);
    // Seconds between real checks while a notifier runs (default 2).
    static void setPollInterval(double seconds);

    std::string className() const override { return "Reachability"; }

    explicit Reachability(std::string host);
    ~Reachability() override;

    // Re-reads the status of every started monitor and posts for those that changed.
    static void refreshAll();

private:
    NetworkStatus evaluate() const;
    void refresh();

    std::string host_;
    std::atomic<bool> started_{false};
    std::mutex mutex_;
    std::optional<NetworkStatus> last_;
};

}  // namespace os
