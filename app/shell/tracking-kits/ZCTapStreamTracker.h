#pragma once
// Registers the installation once with the install-attribution kit (self-contained: the kit does
// the work, no conversion URL is called), and forwards the kit's conversion data to the tracking
// service as a "tapstream_conv" event with the extra parameter "hits".
//
// Application settings: "Attribution Account Name", "Attribution Developer Secret".
#include <functional>
#include <optional>

#include "app/core/ZCConversionTracker.h"
#include "app/tracking/ZCTrackingEvent.h"

class ZCTapStreamTracker : public ZCConversionTracker {
public:
    static constexpr const char* kAccountNameSetting = "Attribution Account Name";
    static constexpr const char* kDeveloperSecretSetting = "Attribution Developer Secret";

    static os::Ref<ZCTapStreamTracker> tracker();

    std::string serviceName() override { return "TapStream"; }
    std::string serviceShortName() override { return "TapStream"; }
    // The session manager's user id as the kit's "user_id" global parameter and device id;
    // then the kit's instance with the account name and secret from the settings.
    void performRegistration() override;

    // The event the conversion data gives: "hits" = "" without data, "nil" for data that is not
    // a JSON object, the "tracker" values of the hits joined by ","; nullptr when the object
    // names no tracker.
    static os::Ref<ZCTrackingEvent> conversionEventForData(const std::optional<os::Data>& data);

    // Asks the kit of this run (if any) for its conversion data and hands the event to `sink`
    // (the tracking service by default). Runs nothing in a run that did not register.
    using EventSink = std::function<void(os::Ref<ZCTrackingEvent>)>;
    static void requestConversionData(EventSink sink = nullptr);
};
