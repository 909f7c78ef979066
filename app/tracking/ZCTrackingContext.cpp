#include "app/tracking/ZCTrackingContext.h"

#include <mutex>

#include "os/base/Singleton.h"

namespace {

struct Providers {
    std::mutex mutex;
    ZCTrackingContext::LocationProvider location;
    ZCTrackingContext::RecentVehiclesProvider recent;
};

Providers& providers() {
    static Providers* p = [] {
        auto* state = new Providers;
        os::registerSingletonReset("ZCTrackingContext", [] { ZCTrackingContext::reset(); });
        return state;
    }();
    return *p;
}

template <class F> F copyOf(F Providers::*member) {
    auto& p = providers();
    std::lock_guard lock(p.mutex);
    return p.*member;
}

template <class F> void assign(F Providers::*member, F value) {
    auto& p = providers();
    std::lock_guard lock(p.mutex);
    p.*member = std::move(value);
}

}  // namespace

void ZCTrackingContext::setLocationProvider(LocationProvider provider) { assign(&Providers::location, std::move(provider)); }
void ZCTrackingContext::setRecentVehiclesProvider(RecentVehiclesProvider provider) {
    assign(&Providers::recent, std::move(provider));
}

void ZCTrackingContext::reset() {
    auto& p = providers();
    std::lock_guard lock(p.mutex);
    p.location = nullptr;
    p.recent = nullptr;
}

std::optional<ZCTrackingUserLocation> ZCTrackingContext::userLocation() {
    auto f = copyOf(&Providers::location);
    return f ? f() : std::nullopt;
}

std::vector<std::string> ZCTrackingContext::recentVehicleNames() {
    auto f = copyOf(&Providers::recent);
    return f ? f() : std::vector<std::string>{};
}
