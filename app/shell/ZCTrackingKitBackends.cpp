/*
 * Registers a provider that builds the back-ends only when called: each call makes a new
 * ZCGoogleAnalyticsTrackingService, but hands out the shared ZCLocalyticsTracker instance. Calling
 * install() alone creates none of them.
 */
#include "app/shell/ZCTrackingKitBackends.h"

#include "app/shell/ZCGoogleAnalyticsTrackingService.h"
#include "app/shell/ZCLocalyticsTracker.h"
#include "app/shell/ZCTracking.h"
#include "app/shell/ZCTrackingService.h"

void ZCTrackingKitBackends::install() {
    ZCTrackingService::setKitBackendProvider([] {
        ZCTrackingService::KitBackends backends;
        backends.gaTrackingService = os::make<ZCGoogleAnalyticsTrackingService>();
        backends.kruxTracker = ZCTracking::trackerWithConfiguredId();
        backends.localyticsTracker = ZCLocalyticsTracker::sharedInstance();
        return backends;
    });
}
