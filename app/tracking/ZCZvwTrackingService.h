#pragma once
// The service's own tracking pixel: one GET of "/zvw/zvw1x1.gif?..." per event, its parameters in
// a fixed order, on the production pixel base (selected environment named exactly "Production")
// or the test pixel base. Fire-and-forget: a failed hit is logged and dropped.
//
// Application settings: "ZVW Pixel Production URL", "ZVW Pixel Test URL" (scheme and host, no
// trailing slash). User default: "FirstUsedVersion".
//
// Values are written with "|" as ":", blanks as "%20" and commas as "%2C"; further, "&", "=",
// "+", "#", ";", bytes that may not stand in a URL and a "%" that starts no valid escape are
// percent-encoded, so outside text cannot add parameters to a hit or cut it short.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/core/ZCSessionNetwork.h"
#include "app/tracking/ZCTrackingBackend.h"
#include "os/base/Value.h"

namespace os {
class Bundle;
class UserDefaults;
}  // namespace os

// The user location as the pixel reports it, from the ZCZvwLocationSource service that the
// location service's owner (the vehicle data) provides; without a provider there is none.
struct ZCZvwLocation {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<std::string> nearDealerId;
    std::optional<std::string> zipCode;
};

class ZCZvwLocationSource {
public:
    static constexpr const char* kName = "ZCZvwLocationSource";
    virtual ~ZCZvwLocationSource() = default;
    virtual std::optional<ZCZvwLocation> pixelLocation() = 0;
};

class ZCZvwTrackingService : public os::Object, public ZCTrackingBackend {
public:
    static constexpr const char* kProductionURLSetting = "ZVW Pixel Production URL";
    static constexpr const char* kTestURLSetting = "ZVW Pixel Test URL";
    static constexpr const char* kFirstUsedVersionKey = "FirstUsedVersion";

    using Location = ZCZvwLocation;

    ZCZvwTrackingService() = default;

    const os::Ref<ZCSessionNetwork>& sessionNetwork();  // made on first use
    void setSessionNetwork(os::Ref<ZCSessionNetwork> network);
    // Tests may replace the settings and defaults (main bundle and standard defaults otherwise).
    void setBundle(os::Ref<os::Bundle> bundle) { bundle_ = std::move(bundle); }
    void setUserDefaults(os::Ref<os::UserDefaults> defaults) { defaults_ = std::move(defaults); }

    // The pixel base for the environment selected right now; empty when the setting is missing.
    std::string baseURL() const;

    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override;

    std::string eventDataStringForEvent(const ZCTrackingEvent& event) const;
    std::string topLevelParamsForEvent(const ZCTrackingEvent& event, const std::string& eventDataString) const;
    // One "key%7Cvalue" pair; the empty text (and a warning) when the key or value is missing.
    static std::string encodedKeyValuePairForKey(const std::optional<std::string>& key,
                                                 const std::optional<std::string>& value);
    static std::string encodeParamValue(const std::string& value);

    std::optional<std::string> version() const;
    std::optional<std::string> versionSince() const;
    static std::string osVersion();
    static std::string platform();
    static std::string orientation();

private:
    os::Ref<os::Bundle> bundle() const;
    os::Ref<os::UserDefaults> userDefaults() const;

    os::Ref<ZCSessionNetwork> sessionNetwork_;
    os::Ref<os::Bundle> bundle_;
    os::Ref<os::UserDefaults> defaults_;
};
