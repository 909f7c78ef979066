#pragma once
// The application bundle: a resources folder with "Info.plist" (the settings) and the
// resource files (images, property lists, HTML, scripts).
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

extern const char* const kBundleErrorDomain;  // "BundleErrorDomain"
enum BundleErrorCode : long {
    kBundleResourceMissingError = 1,
    kBundleResourceUnreadableError = 2,
    kBundleResourceNotUTF8Error = 3,
    kBundleResourceNotPropertyListError = 4,
};

class Bundle : public Object {
public:
    // The application's bundle. Its folder is the one set by setMainBundlePath(); else the
    // environment variable ZV_RESOURCES; else the "resources" folder of the source tree found
    // above the executable (or under ZV_SOURCE_DIR).
    static Ref<Bundle> mainBundle();
    // Replaces the main bundle (the application at start-up, tests). An empty path goes back
    // to the default search, as a singleton reset does.
    static void setMainBundlePath(const std::string& folder);

    // A bundle over any folder (tests make one from a temporary folder).
    explicit Bundle(std::string folder);
    static Ref<Bundle> bundleWithPath(const std::string& folder) { return make<Bundle>(folder); }

    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }

    // "Info.plist" of the folder, read once; empty when missing or unreadable (logged).
    const Dictionary& infoDictionary() const;
    // The value, or nullopt when the key is absent.
    std::optional<Value> objectForInfoDictionaryKey(std::string_view key) const;
    // "CFBundleIdentifier" when it is a text.
    std::optional<std::string> bundleIdentifier() const;

    // The path of "<name>.<type>" (type may be empty, or already part of name) in the folder, or
    // in `subdirectory` of it; nullopt when there is no such file. Names that climb out of the
    // folder ("..") are never found.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view subdirectory = {}) const;
    // The same, as a file URL text.
    std::optional<std::string> URLForResource(std::string_view name, std::string_view type,
                                              std::string_view subdirectory = {}) const;

    // A UTF-8 text resource; nullopt with an error when missing, unreadable or not UTF-8.
    std::optional<std::string> textResource(std::string_view name, std::string_view type, Error* error = nullptr) const;
    // A property-list resource; nullopt with an error when missing or not a property list.
    std::optional<Value> propertyListResource(std::string_view name, std::string_view type = "plist",
                                              Error* error = nullptr) const;

    // A UTF-8 text file anywhere; nullopt with an error when unreadable or not UTF-8.
    static std::optional<std::string> stringWithContentsOfFile(const std::string& path, Error* error = nullptr);

    static std::string defaultResourcesPath();

private:
    std::string path_;
    mutable std::once_flag infoOnce_;
    mutable Dictionary info_;
};

}  // namespace os
