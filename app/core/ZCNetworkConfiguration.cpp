/*
 * Keeps a table of base URLs by environment name plus the selected name, and answers which base
 * URL applies. createFromSettings() builds an instance from the bundle and the user defaults, with
 * an environment variable able to replace the "Local" entry; the static readers use whichever
 * instance was last passed to setSharedConfiguration(). Instance state is guarded by mutex_, the
 * shared slot by a separate mutex. Setters announce a change around the locked write, and derived
 * keys name the keys they depend on.
 */
#include "app/core/ZCNetworkConfiguration.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/ZCLocked.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"

namespace {

// A function-local static is built on first use, so the lock is ready even for a caller that runs
// during static initialisation.
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

os::Ref<ZCNetworkConfiguration>& sharedSlot() {
    static os::Ref<ZCNetworkConfiguration> slot;
    return slot;
}

// The local URL variable's text, nullptr when unset or empty.
const char* localURLText() {
    const char* local = std::getenv(ZCNetworkConfiguration::kLocalURLVariable);
    return local && *local ? local : nullptr;
}

bool isHttpURLWithHost(const char* text) {
    auto url = os::URL::URLWithString(text);
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

// Lets a base be joined to a path that starts with a slash without doubling it; text made only of
// slashes becomes empty.
std::string withoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

ZCNetworkConfiguration::ZCNetworkConfiguration(const os::Dictionary& baseUrlStringByEnvironment,
                                               std::string defaultEnvironment)
    : selected_(std::move(defaultEnvironment)) {
    for (const auto& [name, value] : baseUrlStringByEnvironment) {
        // An entry that is not text or does not parse as a URL gets no row, so looking up that
        // name later gives nullptr, as for an unknown name.
        const std::string* text = value.text();
        os::Ref<os::URL> url = text ? os::URL::URLWithString(*text) : nullptr;
        if (url)
            table_[name] = std::move(url);
        else
            table_.erase(name);
    }
}

os::Ref<ZCNetworkConfiguration> ZCNetworkConfiguration::createFromSettings(const os::Ref<os::Bundle>& bundle,
                                                                           const os::Ref<os::UserDefaults>& defaults) {
    os::Dictionary table;
    std::string selected;
    if (bundle) {
        if (auto environments = bundle->objectForInfoDictionaryKey("Environments"))
            if (const os::Dictionary* d = environments->dictionary()) table = *d;
        if (auto name = bundle->objectForInfoDictionaryKey("EnvironmentsDefault"))
            if (const std::string* t = name->text()) selected = *t;
    }
    // Read after the bundle's default so that a stored text choice wins. The name is not checked
    // against the table; one without a row simply has no base URL.
    if (defaults)
        if (auto stored = defaults->objectForKey("EnvironmentsDefault"))
            if (const std::string* t = stored->text()) selected = *t;
    // The override must go into the dictionary before the constructor below turns its texts into
    // URLs.
    if (const char* local = localURLText()) {
        if (isHttpURLWithHost(local))
            table["Local"] = os::Value(std::string(local));
        else
            os::log(os::LogLevel::Warn, std::string(kLocalURLVariable) + " is not an http URL with a host (\"" +
                                            local + "\"); the settings' \"Local\" base URL stays");
    }
    return os::make<ZCNetworkConfiguration>(table, std::move(selected));
}

// Moves a setting's URL from the bundle's "Local" base to the one in the environment variable,
// keeping the rest of the path. Whenever a piece is missing or the URL does not lie under that
// base, the setting comes back unchanged.
std::string ZCNetworkConfiguration::withLocalBase(const std::string& settingURL, const os::Ref<os::Bundle>& bundle) {
    const char* local = localURLText();
    if (!local || !bundle || !isHttpURLWithHost(local)) return settingURL;
    auto environments = bundle->objectForInfoDictionaryKey("Environments");
    // The comparison uses the bundle's own "Local" text, not the table of a live configuration,
    // where that entry may already have been replaced.
    const os::Dictionary* table = environments ? environments->dictionary() : nullptr;
    auto found = table ? table->find("Local") : nullptr;
    const std::string* base = found ? found->text() : nullptr;
    if (!base) return settingURL;
    std::string from = withoutTrailingSlashes(*base);
    // An empty prefix would match every URL, so it is ruled out first. A prefix match alone is not
    // enough: with a base ending in ":80", a setting on port 8080 also matches and leaves "80/x",
    // which the slash test below turns away.
    if (from.empty() || settingURL.compare(0, from.size(), from) != 0) return settingURL;
    std::string rest = settingURL.substr(from.size());
    if (!rest.empty() && rest.front() != '/') return settingURL;  // another port or host
    // The rest is empty or starts with a slash, so trimming the new base leaves exactly one slash
    // at the join.
    return withoutTrailingSlashes(local) + rest;
}

std::string ZCNetworkConfiguration::withLocalBase(const std::string& settingURL) {
    return withLocalBase(settingURL, os::Bundle::mainBundle());
}

os::Ref<ZCNetworkConfiguration> ZCNetworkConfiguration::createFromSettings() {
    return createFromSettings(os::Bundle::mainBundle(), os::UserDefaults::standardUserDefaults());
}

os::Ref<os::URL> ZCNetworkConfiguration::baseUrlForEnvironment(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : it->second;
}

// A null URL removes the environment, which keeps null entries out of the table. Both change calls
// stay outside the lock, so an observer that reads the value back can take mutex_ itself.
void ZCNetworkConfiguration::setBaseUrlForEnvironment(os::Ref<os::URL> url, const std::string& name) {
    willChangeValueForKey("baseUrlForEnvironment");
    {
        std::lock_guard lock(mutex_);
        if (url)
            table_[name] = std::move(url);
        else
            table_.erase(name);
    }
    didChangeValueForKey("baseUrlForEnvironment");
}

std::vector<std::string> ZCNetworkConfiguration::environments() const {
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        names.reserve(table_.size());
        for (const auto& entry : table_) names.push_back(entry.first);
    }
    // std::map already orders by std::string's byte comparison; sort anyway to state the rule.
    std::sort(names.begin(), names.end());
    return names;
}

ZCNetworkConfiguration::Table ZCNetworkConfiguration::baseUrlForEnvironment() const {
    return zclocked::read(mutex_, table_);
}

// Selection and table are read under one lock, so a concurrent switch cannot pair an old name with
// a newer table. A selected name without a row gives nullptr.
os::Ref<os::URL> ZCNetworkConfiguration::baseUrl() const {
    std::lock_guard lock(mutex_);
    auto it = table_.find(selected_);
    return it == table_.end() ? nullptr : it->second;
}

std::string ZCNetworkConfiguration::selectedEnvironment() const { return zclocked::read(mutex_, selected_); }

// Any name is accepted, even one not in the table yet; baseUrl() resolves it at each call.
void ZCNetworkConfiguration::setSelectedEnvironment(std::string name) {
    willChangeValueForKey("selectedEnvironment");
    {
        std::lock_guard lock(mutex_);
        selected_ = std::move(name);
    }
    didChangeValueForKey("selectedEnvironment");
}

bool ZCNetworkConfiguration::isServiceCachingEnabled() const { return zclocked::read(mutex_, caching_); }

void ZCNetworkConfiguration::setIsServiceCachingEnabled(bool enabled) {
    willChangeValueForKey("isServiceCachingEnabled");
    {
        std::lock_guard lock(mutex_);
        caching_ = enabled;
    }
    didChangeValueForKey("isServiceCachingEnabled");
}

void ZCNetworkConfiguration::setSharedConfiguration(os::Ref<ZCNetworkConfiguration> configuration) {
    static std::once_flag once;
    // Registers the reset hook a single time, however often the shared configuration is replaced.
    std::call_once(once, [] {
        os::registerSingletonReset("ZCNetworkConfiguration.shared", [] {
            // Declared before the lock, so it is destroyed after the unlock: the old
            // configuration's destructor does not run while the shared mutex is held.
            os::Ref<ZCNetworkConfiguration> old;
            std::lock_guard lock(sharedMutex());
            old.swap(sharedSlot());
        });
    });
    std::lock_guard lock(sharedMutex());
    sharedSlot() = std::move(configuration);
}

os::Ref<ZCNetworkConfiguration> ZCNetworkConfiguration::sharedConfiguration() {
    std::lock_guard lock(sharedMutex());
    return sharedSlot();
}

// Gives nullopt both when no configuration is shared and when the selected environment has no URL.
// The local reference keeps the configuration alive even if another thread replaces the shared one
// meanwhile.
std::optional<std::string> ZCNetworkConfiguration::baseUrlString() {
    auto configuration = sharedConfiguration();
    if (!configuration) return std::nullopt;
    auto url = configuration->baseUrl();
    if (!url) return std::nullopt;
    return url->absoluteString();
}

// Caching counts as enabled until a configuration is shared.
bool ZCNetworkConfiguration::sharedIsServiceCachingEnabled() {
    auto configuration = sharedConfiguration();
    return configuration ? configuration->isServiceCachingEnabled() : true;
}

// Lets observers of a derived key hear about changes to its sources: setting selectedEnvironment
// also reports baseUrl, and editing the table reports both baseUrl and environments.
std::vector<std::string> ZCNetworkConfiguration::keyPathsForValuesAffectingValueForKey(const std::string& key) const {
    if (key == "baseUrl") return {"selectedEnvironment", "baseUrlForEnvironment"};
    if (key == "environments") return {"baseUrlForEnvironment"};
    return {};
}

os::Value ZCNetworkConfiguration::valueForKey(const std::string& key) const {
    if (key == "selectedEnvironment") return os::Value(selectedEnvironment());
    if (key == "isServiceCachingEnabled") return os::Value(isServiceCachingEnabled());
    if (key == "baseUrl") {
        auto url = baseUrl();
        // A missing base URL becomes a null value rather than an object value wrapping a null
        // reference.
        return url ? os::Value(os::Ref<os::Object>(url)) : os::Value();
    }
    if (key == "environments") {
        os::Array names;
        for (auto& n : environments()) names.emplace_back(n);
        return os::Value(std::move(names));
    }
    if (key == "baseUrlForEnvironment") {
        os::Dictionary d;
        // The loop walks a copy of the table, so mutex_ is free meanwhile. URLs are given as text
        // here, while the "baseUrl" key gives the URL object; the dereference relies on the table
        // holding no null URL.
        for (auto& [name, url] : baseUrlForEnvironment()) d.set(name, os::Value(url->absoluteString()));
        return os::Value(std::move(d));
    }
    return Object::valueForKey(key);
}
