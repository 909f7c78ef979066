#pragma once
// Usage-analytics back-end: page views become screen hits of the usage-analytics kit, with the
// nearest dealer's id as custom dimension 1 and the tid as custom dimension 2. Fields stay on the
// tracker for later hits until set again.
//
// Application setting: "GoogleAnalyticsTrackingId". Without it no tracker is made and nothing is
// sent (logged once at creation).
#include "app/tracking/ZCTrackingBackend.h"
#include "kits/usage/UsageAnalytics.h"

namespace os {
class Bundle;
}

class ZCGoogleAnalyticsTrackingService : public os::Object, public ZCTrackingBackend {
public:
    static constexpr const char* kTrackingIdSetting = "GoogleAnalyticsTrackingId";

    // Configures the kit (no exception reports, dispatch every 5 s, kit logging at error level)
    // and makes the tracker from the setting of `bundle` (the main bundle by default), its "&aid"
    // the bundle identifier.
    explicit ZCGoogleAnalyticsTrackingService(os::Ref<os::Bundle> bundle = nullptr,
                                              os::Ref<os::kit::UsageAnalytics> kit = nullptr);

    os::Ref<os::kit::UsageTracker> tracker() const;
    void setTracker(os::Ref<os::kit::UsageTracker> tracker);

    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override;

private:
    mutable std::mutex mutex_;
    os::Ref<os::kit::UsageTracker> tracker_;
};
