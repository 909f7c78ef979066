#pragma once
// Audience back-end: page views become page views of the audience kit with the attributes
// "name", "category", "visitorId", "make", "model", "year", "useIn" and "styleId" (absent values
// leave their key out). Other events are ignored; a failed call is logged.
//
// Application setting: "Audience Configuration Id" (the account's 8-character id).
#include "app/tracking/ZCTrackingBackend.h"
#include "kits/audience/AudienceTracker.h"

class ZCTracking : public os::Object, public ZCTrackingBackend {
public:
    static constexpr const char* kConfigurationIdSetting = "Audience Configuration Id";

    explicit ZCTracking(os::Ref<os::kit::AudienceTracker> tracker) : tracker_(std::move(tracker)) {}
    // A tracker made with the configuration id of the main bundle's settings ("" when missing,
    // which the kit refuses on every call).
    static os::Ref<ZCTracking> trackerWithConfiguredId();

    const os::Ref<os::kit::AudienceTracker>& tracker() const { return tracker_; }

    os::Dictionary attributesForEvent(const ZCTrackingEvent& event) const;
    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override;

private:
    os::Ref<os::kit::AudienceTracker> tracker_;
};
