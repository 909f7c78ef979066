#pragma once
// The table of server environments (name to base URL), the selected environment and the
// service-caching switch. One instance lives for the process; request layers read it through
// the static accessors at the moment they build a request.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/net/URL.h"

namespace os {
class Bundle;
class UserDefaults;
}  // namespace os

class ZCNetworkConfiguration : public os::Object {
public:
    using Table = std::map<std::string, os::Ref<os::URL>>;
    static constexpr const char* kLocalURLVariable = "ZEMVALE_LOCAL_URL";

    // Every text that parses as a URL becomes an environment; an entry whose text does not parse,
    // or whose value is not a text, is left out. The default name is kept as given.
    ZCNetworkConfiguration(const os::Dictionary& baseUrlStringByEnvironment, std::string defaultEnvironment);

    // Built from the application settings: the table from "Environments", the selected name from
    // the user default "EnvironmentsDefault" when set, else the setting "EnvironmentsDefault".
    // The process environment's kLocalURLVariable, when it holds an http or https URL with a host,
    // replaces the "Local" base URL (a fixture back end on another port); any other value is
    // logged and left unused.
    static os::Ref<ZCNetworkConfiguration> createFromSettings(const os::Ref<os::Bundle>& bundle,
                                                              const os::Ref<os::UserDefaults>& defaults);
    static os::Ref<ZCNetworkConfiguration> createFromSettings();  // main bundle, standard defaults
    // A URL setting that starts with the settings' "Local" base URL (images, the pixel, the
    // collector) starts with kLocalURLVariable's URL instead, when that variable holds one.
    static std::string withLocalBase(const std::string& settingURL, const os::Ref<os::Bundle>& bundle);
    static std::string withLocalBase(const std::string& settingURL);  // main bundle

    os::Ref<os::URL> baseUrlForEnvironment(const std::string& name) const;  // nullptr when absent
    os::Ref<os::URL> operator[](const std::string& name) const { return baseUrlForEnvironment(name); }
    void setBaseUrlForEnvironment(os::Ref<os::URL> url, const std::string& name);
    void setObjectForKeyedSubscript(os::Ref<os::URL> url, const std::string& name) {
        setBaseUrlForEnvironment(std::move(url), name);
    }

    // Names sorted by plain byte comparison (upper case before lower case).
    std::vector<std::string> environments() const;
    // A copy of the table: later changes do not show through it.
    Table baseUrlForEnvironment() const;
    // The selected environment's URL; nullptr when the name is not in the table.
    os::Ref<os::URL> baseUrl() const;

    std::string selectedEnvironment() const;
    void setSelectedEnvironment(std::string name);

    bool isServiceCachingEnabled() const;
    void setIsServiceCachingEnabled(bool enabled);

    // The process-wide configuration. The application delegate sets it at start-up (it keeps the
    // same object as its own property); nullptr until then.
    static void setSharedConfiguration(os::Ref<ZCNetworkConfiguration> configuration);
    static os::Ref<ZCNetworkConfiguration> sharedConfiguration();

    // The shared configuration's base URL text; nullopt without a configuration or base URL.
    static std::optional<std::string> baseUrlString();
    // The shared configuration's caching switch (YES without a configuration). Named apart from
    // the instance getter, since C++ cannot overload a static and a member of the same signature.
    static bool sharedIsServiceCachingEnabled();

    std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const override;
    os::Value valueForKey(const std::string& key) const override;

private:
    mutable std::mutex mutex_;
    Table table_;
    std::string selected_;
    bool caching_ = true;
};
