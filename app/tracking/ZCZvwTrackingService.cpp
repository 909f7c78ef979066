/*
 * Turns an event into a single request for a tiny GIF whose query string carries all the data.
 * trackEvent first builds the event data, a list of "key%7Cvalue" pairs each closed by ";", then
 * appends it as the last of the "&"-joined top-level parameters and hands the address to the
 * session network. Both levels use encodeParamValue, but the finished event data is not encoded a
 * second time. The answer is ignored unless it is an error, which is logged with personal values
 * masked. Bundle and user defaults fall back to the shared ones when none is set.
 */
#include "app/tracking/ZCZvwTrackingService.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "app/core/ZCInjected.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCUtil.h"
#include "app/core/ZVServices.h"
#include "app/tracking/ZVLogMasking.h"
#include "kits/logging/Logging.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/text/PercentEncoding.h"

namespace {
constexpr int kLogLevel = 31;


// Bytes that go out as they are after the value's own replacements ("%" is handled on its own).
constexpr os::AsciiSet kParamAllowed = os::AsciiSet::visible().removing("&=+#;\"<>\\^`{}|%");

bool allDigits(const std::string& s) {
    // Without this check an empty text would pass as a number, since the loop would find nothing
    // to object to.
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Log lines show personal event-data values as "<masked>" ("email%7C<masked>;").
std::string maskedForLog(std::string text) {
    static const char* keys[] = {"fname", "lname", "email", "phone", "zemvale_token", "access_token"};
    for (const char* key : keys) {
        const std::string marker = std::string(key) + "%7C";
        std::size_t at = 0;
        while ((at = text.find(marker, at)) != std::string::npos) {
            // The key must begin a pair: at the start of the text, after ";" or after the "=" of
            // "eventdata=". So "myemail%7C" is not mistaken for "email%7C".
            bool startsPair = at == 0 || text[at - 1] == ';' || text[at - 1] == '=';
            std::size_t from = at + marker.size();
            if (!startsPair) {
                at = from;
                continue;
            }
            // The value runs to the next separator or the end of the text. A ";" or "&" inside a
            // value was percent-encoded beforehand, so it cannot end the masking early.
            std::size_t to = text.find_first_of(";&", from);
            if (to == std::string::npos) to = text.size();
            text.replace(from, to - from, ZVLogMasking::kMask);
            // Going on behind the inserted mask keeps the loop moving forward and finds further
            // pairs with the same key.
            at = from + std::strlen(ZVLogMasking::kMask);
        }
    }
    return ZVLogMasking::maskedText(text);
}

std::string numberText(double d) { return os::Value(d).stringValue(); }

struct Params {
    std::vector<std::string> parts;
    void add(const char* key, const std::optional<std::string>& value) {
        // A missing value still goes out, as the text "(null)". Callers that want the parameter
        // left out must test the value before calling add.
        parts.push_back(std::string(key) + "=" + ZCZvwTrackingService::encodeParamValue(value.value_or("(null)")));
    }
    std::string joined() const {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i) out += "&";
            out += parts[i];
        }
        return out;
    }
};
}  // namespace

const os::Ref<ZCSessionNetwork>& ZCZvwTrackingService::sessionNetwork() {
    return zcinject::orMake(sessionNetwork_, &ZCSessionNetwork::newInstance);
}

void ZCZvwTrackingService::setSessionNetwork(os::Ref<ZCSessionNetwork> network) { sessionNetwork_ = std::move(network); }

os::Ref<os::Bundle> ZCZvwTrackingService::bundle() const { return bundle_ ? bundle_ : os::Bundle::mainBundle(); }

os::Ref<os::UserDefaults> ZCZvwTrackingService::userDefaults() const {
    return defaults_ ? defaults_ : os::UserDefaults::standardUserDefaults();
}

std::string ZCZvwTrackingService::baseURL() const {
    auto configuration = ZCNetworkConfiguration::sharedConfiguration();
    // Without a configuration, or with an environment of another name, the test address is used.
    bool production = configuration && configuration->selectedEnvironment() == "Production";
    auto value = bundle()->objectForInfoDictionaryKey(production ? kProductionURLSetting : kTestURLSetting);
    // A missing or non-text setting gives an empty base address.
    if (!value || !value->isText()) return {};
    return production ? *value->text() : ZCNetworkConfiguration::withLocalBase(*value->text());
}

std::string ZCZvwTrackingService::encodeParamValue(const std::string& value) {
    std::string replaced;
    replaced.reserve(value.size() + 8);
    for (char c : value) {
        // "|" cannot stay as it is, because its escape "%7C" separates key and value in the event
        // data. For example, "a|b c,d" becomes "a:b%20c%2Cd".
        if (c == '|') replaced += ':';
        else if (c == ' ') replaced += "%20";
        else if (c == ',') replaced += "%2C";
        else replaced += c;
    }
    // Existing escapes are kept, so the "%20" and "%2C" written above do not turn into "%2520" and
    // "%252C".
    return os::percentEncodeKeepingEscapes(replaced, kParamAllowed);
}

std::string ZCZvwTrackingService::encodedKeyValuePairForKey(const std::optional<std::string>& key,
                                                            const std::optional<std::string>& value) {
    // Either side being none or empty voids the whole pair, so a key is not sent without its
    // value.
    if (!key || !value || key->empty() || value->empty()) {
        // An empty text value is one the caller chose (the start-up's "hits" without conversion
        // data): its pair is left empty without a warning.
        if (!key || !value || key->empty())
            os::kit::Logging::warning(kLogLevel, "Empty key or value for eventData, returning empty string");
        return {};
    }
    return encodeParamValue(*key) + "%7C" + encodeParamValue(*value);
}

std::optional<std::string> ZCZvwTrackingService::version() const {
    auto value = bundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    if (!value || !value->isText()) return std::nullopt;
    return *value->text();
}

std::optional<std::string> ZCZvwTrackingService::versionSince() const {
    auto defaults = userDefaults();
    // The first version seen is stored once and returned from then on: after an update from 4.1 to
    // 4.2 this still gives 4.1. The first call therefore writes to the user defaults although the
    // method is const.
    if (auto stored = defaults->stringForKey(kFirstUsedVersionKey)) return stored;
    auto current = version();
    // An unreadable version is not stored, so a later call can still record the first one.
    if (current) {
        defaults->setObjectForKey(os::Value(*current), kFirstUsedVersionKey);
        defaults->synchronize();
    }
    return current;
}

std::string ZCZvwTrackingService::osVersion() { return os::Device::currentDevice()->systemVersion(); }

std::string ZCZvwTrackingService::platform() {
    // The model's comma becomes a dot, for example "iPhone7,2" becomes "iPhone7.2", so the encoder
    // finds no comma to escape.
    std::string machine = os::Device::currentDevice()->machine();
    for (char& c : machine)
        if (c == ',') c = '.';
    return machine;
}

std::string ZCZvwTrackingService::orientation() {
    auto o = ZCUtil::interfaceOrientation();
    // Any value other than the two portrait ones is reported as landscape.
    return (o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown)
               ? "portrait"
               : "landscape";
}

std::string ZCZvwTrackingService::eventDataStringForEvent(const ZCTrackingEvent& event) const {
    std::vector<std::string> pairs;
    auto add = [&](const std::optional<std::string>& k, const std::optional<std::string>& v) {
        // A voided pair is still added as an empty text and keeps its place between the
        // separators: "a%7C1", "" and "b%7C2" join to "a%7C1;;b%7C2;".
        pairs.push_back(encodedKeyValuePairForKey(k, v));
    };
    // Compared by identity, so an event typed with the plain text "page_enter" does not get this
    // pair.
    if (event.eventType() == kEventTypePageEnter) add("pageload", "1");
    add("mobile_device", platform());
    add("app_name", std::string(ZCUtil::isiPad() ? "mobile_ipad_app" : "mobile_app"));
    add("app_version", version());
    add("app_version_since", versionSince());
    add("os_version", osVersion());
    add("orientation", orientation());

    std::optional<Location> location;
    // The location source is optional; without one, or when it has no location, the pairs below
    // are left out altogether.
    if (auto source = zvService<ZCZvwLocationSource>()) location = source->pixelLocation();
    if (location) {
        // A coordinate is of use only as a pair, so one half without the other is not sent.
        if (location->latitude && location->longitude) {
            add("lat", numberText(*location->latitude));
            add("long", numberText(*location->longitude));
        }
        if (location->nearDealerId) add("nearDealerId", location->nearDealerId);
        if (location->zipCode) add("zvwzipck", location->zipCode);
    }
    if (const auto& inventory = event.inventory()) {
        add("inv_id", inventory->inventoryId());
        add("loc_id", inventory->dealerId());
    }
    if (const auto& extra = event.extraParams()) {
        for (const auto& [key, value] : *extra) {
            std::optional<std::string> text;
            // A null parameter leaves the text unset, which gives an empty pair and a warning; an
            // empty text gives the empty pair without one.
            if (!value.isNull()) text = value.stringValue();
            add(key, text);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ";";
        out += pairs[i];
    }
    // The last pair is closed with a separator too. The list is never empty here, since the device
    // pairs are added for every event.
    out += ";";
    return out;
}

std::string ZCZvwTrackingService::topLevelParamsForEvent(const ZCTrackingEvent& event,
                                                         const std::string& eventDataString) const {
    auto session = ZCSessionManager::sharedInstance();
    bool tablet = ZCUtil::isiPad();
    Params p;
    p.add("zvwzvck", session->userId());
    p.add("zvwck", session->sessionId());
    p.add("zvwpg", event.pageName().optionalText());
    p.add("ts", event.timestamp());
    // The same timestamp goes out under two parameter names.
    p.add("zvwtimestamp", event.timestamp());
    p.add("zvwsynpartner", std::string(tablet ? "ma2002" : "ma2001"));
    p.add("zvwscrres", ZCUtil::screenResAsString());
    p.add("zvwcat", std::string("mobile_app"));
    p.add("eventtype", event.eventType().optionalText());
    // Present for page views that picked up a waiting tid, or when the sender set one itself.
    if (event.tid()) p.add("zvwtid", event.tid()->toString());

    // The vehicle takes precedence and the listing is the fallback. Both branches write the same
    // parameter names, so taking both would send them twice.
    if (const auto& v = event.vehicle()) {
        p.add("zvwmk", v->make());
        p.add("zvwmdl", v->model());
        p.add("zvwyr", v->year());
        if (v->submodelName()) p.add("zvwsubmodel", v->submodelName());
        if (v->submodelId()) p.add("zvwsubmodelid", v->submodelId());
        int state = v->publicationState();
        p.add("zvwusein", std::string(state == 0 || state == 3 ? "new" : "used"));
        p.add("model_link_code", v->modelLinkCode());
    } else if (const auto& i = event.inventory()) {
        p.add("zvwmk", i->make());
        p.add("zvwmdl", i->model());
        p.add("zvwyr", i->year());
        if (i->submodel()) p.add("zvwsubmodel", i->submodel());
        // The listing's submodel id goes out only if it is a plain number: "123" is sent, while
        // "12a" or an empty text leaves the parameter out. The vehicle's id above is sent
        // unchecked.
        if (auto id = i->submodelId(); id && allDigits(*id)) p.add("zvwsubmodelid", id);
        p.add("zvwusein", std::string(i->isNew() ? "new" : "used"));
        // Left out when missing, whereas the vehicle branch sends "(null)" for a missing code.
        if (i->modelLinkCode()) p.add("model_link_code", i->modelLinkCode());
    }
    // The event data is encoded pair by pair already; its separators stay as written.
    p.parts.push_back("eventdata=" + eventDataString);
    return p.joined();
}

void ZCZvwTrackingService::trackEvent(const os::Ref<ZCTrackingEvent>& event) {
    if (!event) return;
    // Built first because the top-level parameters take the finished string as their last part.
    std::string eventData = eventDataStringForEvent(*event);
    std::string params = topLevelParamsForEvent(*event, eventData);
    std::string base = baseURL();
    std::string uri = "/zvw/zvw1x1.gif?" + params;
    // The address is logged without its query, which holds the user and session ids, and the
    // event's description is masked.
    os::kit::Logging::verbose(kLogLevel, "Firing ZVW Tracking pixel: " + base + "/zvw/zvw1x1.gif\n" +
                                             ZVLogMasking::maskedText(event->description()));
    // The callback captures the uri by value because it may run after this method has returned. A
    // failed request is logged here and not repeated.
    sessionNetwork()->getDataWithBaseURLParametersCallback(
        base + uri, {}, [uri](std::optional<os::Data>, std::optional<os::Error> error) {
            if (!error) return;
            os::kit::Logging::error(kLogLevel, maskedForLog("Error sending request: " + error->description()));
            os::kit::Logging::error(kLogLevel, maskedForLog("URI: " + uri));
        });
}
