/*
 * Looks up the context source anew on each call and forwards to it, giving no location or an empty
 * list without one.
 */
#include "app/tracking/ZCTrackingContext.h"

#include "app/core/ZVServices.h"

std::optional<ZCTrackingUserLocation> ZCTrackingContext::userLocation() {
    auto source = zvService<ZCTrackingContextSource>();
    return source ? source->userLocation() : std::nullopt;
}

std::vector<std::string> ZCTrackingContext::recentVehicleNames() {
    auto source = zvService<ZCTrackingContextSource>();
    return source ? source->recentVehicleNames() : std::vector<std::string>{};
}
