#pragma once
// The device and the application bundle: tablet or phone, orientation, version texts, screen
// resolution, the web-view resource URL, and a simple query string. Class methods only.
// Device facts come from os::Device::currentDevice(); bundle facts from the given bundle, else the
// main bundle.

#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/device/Device.h"

namespace os {
class Bundle;
class URL;
}  // namespace os

class ZCUtil {
public:
    ZCUtil() = delete;

    static bool isiPad();
    static std::string platformName();  // "iPad" or "iPhone"

    // The user interface's orientation as the platform numbers it. Read on the main thread.
    static os::InterfaceOrientation interfaceOrientation();
    // The physical orientation: portrait or upside down / landscape left or right; face up, face
    // down and unknown give false to both.
    static bool isPortrait();
    static bool isLandscape();

    // "CFBundleShortVersionString" and "CFBundleVersion" with no separator: «4.2» and «315» give
    // «4.2315»; a missing one is written "(null)".
    static std::string currentVersionAsString(const os::Ref<os::Bundle>& bundle = nullptr);
    // "CFBundleShortVersionString"; nullopt when the setting is missing.
    static std::optional<std::string> currentVersionAsStringShort(const os::Ref<os::Bundle>& bundle = nullptr);

    // The main screen in pixels, width first: «640x1136» for 320 x 568 points at scale 2.
    static std::string screenResAsString();

    // The bundle's resource folder as a file URL for web views: every "/" doubled, spaces as
    // "%20", in "file:/%@//": «/var/app/A b» -> «file:///var//app//A%20b//».
    static os::Ref<os::URL> webViewPathForResources(const os::Ref<os::Bundle>& bundle = nullptr);
    static std::string webViewPathForResourcePath(const std::string& resourcePath);

    // «key=value&» for every pair in the dictionary's order, the trailing "&" kept; "" when empty.
    // Keys are written as they are; values are percent-encoded (A-Z a-z 0-9 "-._~:," stay).
    static std::string dictToURLParamString(const os::Dictionary& parameters);
};
