/*
 * Makes the back-ends and points two of the kits at their collector. Each makeKitBackends call
 * creates new usage and audience objects but hands out the one shared marketing tracker. start()
 * works on the kits' shared instances, which those back-ends also use by default, so it needs no
 * back-end object.
 */
#include "app/shell/tracking-kits/ZCTrackingKitBackends.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/tracking-kits/ZCGoogleAnalyticsTrackingService.h"
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"
#include "app/shell/tracking-kits/ZCTracking.h"
#include "app/tracking/ZCTrackingService.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/usage/UsageAnalytics.h"

namespace {

std::optional<std::string> collectorAddress(const char* kit) {
    auto address = zvshell::textSetting(ZCTrackingKitBackends::kCollectorSetting);
    if (!address || address->empty()) return std::nullopt;
    // Trailing slashes are cut after the base is resolved, so a base ending in "collect//" with
    // kit "usage" ends in "collect/usage".
    std::string base = ZCNetworkConfiguration::withLocalBase(*address);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + kit;
}

}  // namespace

ZCTrackingKitBackends::KitBackends ZCTrackingKitBackends::makeKitBackends() {
    KitBackends backends;
    backends.gaTrackingService = os::make<ZCGoogleAnalyticsTrackingService>();
    backends.kruxTracker = ZCTracking::trackerWithConfiguredId();
    backends.localyticsTracker = ZCLocalyticsTracker::sharedInstance();
    return backends;
}

void ZCTrackingKitBackends::start() {
    os::kit::MarketingAnalytics::sharedInstance()->setCollectorURL(collectorAddress("marketing"));
    os::kit::UsageAnalytics::sharedInstance()->setCollectorURL(collectorAddress("usage"));
}
