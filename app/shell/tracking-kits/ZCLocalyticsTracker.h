#pragma once
// Marketing-analytics back-end: every event (except those of the splash screen) becomes a named
// event of the marketing kit with the vehicle, listing, location, recently viewed, A/B and extra
// attributes; page views also tag a screen. Also called directly for A/B assignments and by
// screens with their own events.
#include <string>

#include "app/tracking/ZCTrackingBackend.h"
#include "kits/marketing/MarketingAnalytics.h"

class ZCLocalyticsTracker : public os::Object, public ZCTrackingBackend {
public:
    static os::Ref<ZCLocalyticsTracker> sharedInstance();

    // The kit every tag goes to (the kit's shared instance unless set).
    os::Ref<os::kit::MarketingAnalytics> localyticsClass() const;
    void setLocalyticsClass(os::Ref<os::kit::MarketingAnalytics> kit);

    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override;
    // Tags the event as given, without any of the rules of trackEvent.
    void trackEventAttributes(const std::string& name, const os::Dictionary& attributes);

    static std::string friendlyEventType(const ZCTrackingName& eventType);
    os::Dictionary attributesForEvent(const ZCTrackingEvent& event) const;

private:
    mutable std::mutex mutex_;
    os::Ref<os::kit::MarketingAnalytics> kit_;
};
