/*
 * Reports whether the network or a host can be reached, and posts a notification when a started
 * monitor's answer changes. startNotifier puts a weak reference in a shared registry; a detached
 * thread then calls refreshAll at intervals, and each refresh compares evaluate's answer with
 * last_. Driven statuses in the registry override the real checks. The registry mutex is not
 * recursive and evaluate takes it, so it must be released before evaluate, refresh or refreshAll
 * is called.
 */
#include "os/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>
#include <vector>

#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"

namespace os {

const char* const kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<Weak<Reachability>> started;
    std::optional<NetworkStatus> internetDriven;
    std::map<std::string, NetworkStatus> hostDriven;
    double pollInterval = 2.0;
    bool pollerRunning = false;
    std::condition_variable wake;
};

Registry& registry() {
    static Registry* r = [] {
        auto* reg = new Registry;  // lives for the process (the poller may outlive statics)
        // Between tests: nothing driven, no monitor started.
        registerSingletonReset("os.net.Reachability", [reg] {
            std::lock_guard lock(reg->mutex);
            reg->internetDriven.reset();
            reg->hostDriven.clear();
            reg->started.clear();
            reg->wake.notify_all();
        });
        return reg;
    }();
    return *r;
}

// Looks for one running, non-loopback interface with an IPv4 or IPv6 address; no packet is sent. A
// failed query counts as down.
bool internetUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested before
        // sa_family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up;
}

// Success means only that the name resolves; no connection is tried. getaddrinfo may block on DNS,
// so this runs without the registry lock.
bool hostResolves(const std::string& host) {
    if (host == "localhost" || host == "127.0.0.1" || host == "::1") return true;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (res) freeaddrinfo(res);
    return rc == 0;
}

void pollLoop() {
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    while (true) {
        bool any = std::any_of(r.started.begin(), r.started.end(), [](auto& w) { return !w.expired(); });
        if (!any) {
            // Cleared under the same lock that startNotifier uses to add a monitor: either this
            // loop sees the new monitor, or startNotifier sees false and can start a new thread.
            r.pollerRunning = false;
            return;
        }
        double interval = r.pollInterval;
        r.wake.wait_for(lock, std::chrono::duration<double>(interval));
        lock.unlock();
        Reachability::refreshAll();
        lock.lock();
    }
}

}  // namespace

Reachability::Reachability(std::string host) : host_(std::move(host)) {}

Reachability::~Reachability() = default;

Ref<Reachability> Reachability::reachabilityForInternetConnection() { return make<Reachability>(std::string()); }

Ref<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
    return make<Reachability>(hostName);
}

NetworkStatus Reachability::evaluate() const {
    auto& r = registry();
    std::optional<NetworkStatus> internet;
    std::optional<NetworkStatus> host;
    {
        std::lock_guard lock(r.mutex);
        internet = r.internetDriven;
        auto it = r.hostDriven.find(host_);
        if (!host_.empty() && it != r.hostDriven.end()) host = it->second;
    }
    if (host) return *host;
    if (internet) return *internet;
    if (!internetUp() && !(host_ == "localhost" || host_ == "127.0.0.1")) return NetworkStatus::NotReachable;
    if (!host_.empty() && !hostResolves(host_)) return NetworkStatus::NotReachable;
    return NetworkStatus::ReachableViaWiFi;
}

NetworkStatus Reachability::currentReachabilityStatus() { return evaluate(); }

bool Reachability::startNotifier() {
    if (started_.exchange(true)) return false;
    // The first answer is only the baseline for refresh, so starting posts nothing.
    NetworkStatus now = evaluate();
    {
        std::lock_guard lock(mutex_);
        last_ = now;
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.started.erase(std::remove_if(r.started.begin(), r.started.end(), [](auto& w) { return w.expired(); }), r.started.end());
    r.started.push_back(self<Reachability>());
    // Real checks only poll while nothing is driven by a test.
    if (!r.pollerRunning && !r.internetDriven && r.hostDriven.empty()) {
        r.pollerRunning = true;
        std::thread(pollLoop).detach();
    }
    return true;
}

void Reachability::stopNotifier() {
    if (!started_.exchange(false)) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.started.erase(std::remove_if(r.started.begin(), r.started.end(),
                                   [this](auto& w) {
                                       auto p = w.lock();
                                       return !p || p.get() == this;
                                   }),
                    r.started.end());
    r.wake.notify_all();
}

void Reachability::refresh() {
    if (!started_) return;
    NetworkStatus now = evaluate();
    bool changed;
    {
        // Comparing and storing under one lock means two refreshes at once do not both post the
        // same change. The post comes after the lock is released, so an observer may use this
        // monitor.
        std::lock_guard lock(mutex_);
        changed = last_ != now;
        last_ = now;
    }
    if (changed) NotificationCenter::defaultCenter()->post(kReachabilityChangedNotification, self<Reachability>());
}

void Reachability::refreshAll() {
    // Strong references keep the monitors alive while they are refreshed outside the lock.
    std::vector<Ref<Reachability>> live;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& w : r.started)
            if (auto p = w.lock()) live.push_back(p);
    }
    for (auto& m : live) m->refresh();
}

// Passing nullopt removes the override. The started monitors are refreshed before this returns.
void Reachability::driveInternetStatus(std::optional<NetworkStatus> status) {
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.internetDriven = status;
    }
    refreshAll();
}

void Reachability::driveHostStatus(const std::string& hostName, std::optional<NetworkStatus> status) {
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        if (status) r.hostDriven[hostName] = *status;
        else r.hostDriven.erase(hostName);
    }
    refreshAll();
}

void Reachability::setPollInterval(double seconds) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The floor keeps the poller from spinning: 0 becomes 0.05 seconds. The notify makes a waiting
    // loop pick up the new value now instead of after the old wait.
    r.pollInterval = std::max(0.05, seconds);
    r.wake.notify_all();
}

}  // namespace os
