/*
 * Answers each question afresh from the current device or a bundle and keeps no state. The bundle
 * functions share two helpers, which settle the default bundle and missing settings; the rest is
 * text building with fixed formats.
 */
#include "app/core/ZCUtil.h"

#include <cmath>

#include "os/net/URL.h"
#include "os/storage/Bundle.h"
#include "os/text/PercentEncoding.h"
#include "os/text/StringFormat.h"
#include "os/text/Text.h"

namespace {

// Query values keep the unreserved characters and the service's own ":" and "," syntax.
constexpr os::AsciiSet kQueryValueAllowed = os::AsciiSet::unreserved().adding(":,");

os::Ref<os::Bundle> bundleOrMain(const os::Ref<os::Bundle>& bundle) {
    return bundle ? bundle : os::Bundle::mainBundle();
}

// A missing setting becomes a null value rather than an empty text, so callers can tell the two
// apart: the short version returns nullopt for it, and the joined version prints it as "(null)".
os::Value infoValue(const os::Ref<os::Bundle>& bundle, const char* key) {
    auto value = bundleOrMain(bundle)->objectForInfoDictionaryKey(key);
    return value ? *value : os::Value();
}

}  // namespace

bool ZCUtil::isiPad() { return os::Device::currentDevice()->isTablet(); }

std::string ZCUtil::platformName() { return isiPad() ? "iPad" : "iPhone"; }

os::InterfaceOrientation ZCUtil::interfaceOrientation() {
    return os::Device::currentDevice()->interfaceOrientation();
}

// Asks for the orientation of the device itself, which can differ from that of the interface, so
// this and isLandscape may both be false.
bool ZCUtil::isPortrait() { return os::isPortrait(os::Device::currentDevice()->orientation()); }

bool ZCUtil::isLandscape() { return os::isLandscape(os::Device::currentDevice()->orientation()); }

std::string ZCUtil::currentVersionAsString(const os::Ref<os::Bundle>& bundle) {
    return os::stringWithFormat("%@%@", infoValue(bundle, "CFBundleShortVersionString"),
                                infoValue(bundle, "CFBundleVersion"));
}

std::optional<std::string> ZCUtil::currentVersionAsStringShort(const os::Ref<os::Bundle>& bundle) {
    os::Value value = infoValue(bundle, "CFBundleShortVersionString");
    if (value.isNull()) return std::nullopt;
    return value.stringValue();
}

std::string ZCUtil::screenResAsString() {
    auto device = os::Device::currentDevice();
    os::Size size = device->screenSize();
    double scale = device->screenScale();
    // Fractions are dropped twice, before and after scaling: 320.5 points at scale 2 become 320,
    // then 640, not 641.
    auto pixels = [scale](double points) { return static_cast<long>(std::trunc(std::trunc(points) * scale)); };
    return os::stringWithFormat("%lix%li", pixels(size.width), pixels(size.height));
}

std::string ZCUtil::webViewPathForResourcePath(const std::string& resourcePath) {
    std::string path = os::text::replacing(resourcePath, "/", "//");
    path = os::text::replacing(path, " ", "%20");
    return os::stringWithFormat("file:/%@//", path);
}

os::Ref<os::URL> ZCUtil::webViewPathForResources(const os::Ref<os::Bundle>& bundle) {
    return os::URL::URLWithString(webViewPathForResourcePath(bundleOrMain(bundle)->resourcePath()));
}

std::string ZCUtil::dictToURLParamString(const os::Dictionary& parameters) {
    std::string result;
    for (const auto& [key, value] : parameters) {
        // Keys go in unencoded, so they must already be fit for a URL. A value such as «a b&c»
        // becomes «a%20b%26c» and cannot break up the pairs.
        result += os::stringWithFormat("%@=%@&", key, os::percentEncode(value.stringValue(), kQueryValueAllowed));
    }
    return result;
}
