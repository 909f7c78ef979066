/*
 * Finds the application's resources folder and reads its settings and resource files. mainBundle()
 * makes the shared bundle on first use, from the path set earlier or from the search in
 * defaultResourcesPath(), and keeps it until setMainBundlePath() drops it. textResource() and
 * propertyListResource() go through pathForResource(), which maps a name to an existing file, then
 * load the bytes through FileManager and report failures through an optional Error. The main
 * bundle and its path share one mutex, while each bundle reads its settings once under its own
 * flag.
 */
#include "os/storage/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/base/Utf8Check.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/StorageLog.h"

namespace os {

const char* const kBundleErrorDomain = "BundleErrorDomain";

namespace {

struct MainBundleState {
    std::mutex mutex;
    Ref<Bundle> bundle;
    std::string path;  // set by setMainBundlePath
};

MainBundleState& mainState() {
    static MainBundleState* s = new MainBundleState;  // never destroyed: usable during exit
    return *s;
}

void setError(Error* error, long code, const std::string& message) {
    if (!error) return;
    Dictionary info;
    info.set(kLocalizedDescriptionKey, message);
    *error = Error(kBundleErrorDomain, code, std::move(info));
}


// Compares whole path components, so "a/../b" is refused although it stays inside, while "..a"
// passes. After a trailing '/' the last piece is empty, and start then passes size() and ends the
// loop.
bool climbsOut(std::string_view rel) {
    std::size_t start = 0;
    while (start <= rel.size()) {
        auto end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        if (rel.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string Bundle::defaultResourcesPath() {
    // A non-empty ZV_RESOURCES wins at once, with no check that the folder or its Info.plist
    // exists.
    if (const char* env = std::getenv("ZV_RESOURCES"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> tried;
    auto hasInfo = [&](const fs::path& folder) {
        tried.push_back(folder.string());
        return fs::is_regular_file(folder / "Info.plist", ec);
    };
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Kept now because hasInfo writes to the same ec, and the last fallback still needs to know
    // whether exe was read.
    bool knowsExe = !ec;
    if (knowsExe) {
        // A build inside the source tree: the tree's resources above the executable.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            // For /src/build/app this tries /src/build/resources, /src/resources and /resources;
            // the nearest one with an Info.plist wins.
            if (hasInfo(dir / "resources")) return (dir / "resources").string();
            // The parent of "/" is "/" again, so without this stop the walk would not end.
            if (dir == dir.root_path()) break;
        }
#ifdef ZV_INSTALLED_RESOURCES
        // An installed copy: the resources beside the executable's folder.
        if (fs::path installed = (exe.parent_path() / ZV_INSTALLED_RESOURCES).lexically_normal(); hasInfo(installed))
            return installed.string();
#endif
    }
    if (const char* src = std::getenv("ZV_SOURCE_DIR"); src && *src)
        if (fs::path folder = fs::path(src) / "resources"; hasInfo(folder)) return folder.string();
#ifdef ZV_BUILD_RESOURCES
    // A build outside the source tree: the tree it was built from.
    if (hasInfo(ZV_BUILD_RESOURCES)) return ZV_BUILD_RESOURCES;
#endif
    std::string list;
    for (const auto& t : tried) list += (list.empty() ? "" : ", ") + t;
    log(LogLevel::Error, "Bundle: no Info.plist found (ZV_RESOURCES names the resources folder); tried " + list);
    if (knowsExe) {
        // The second walk accepts a resources folder that has no Info.plist, so its other files
        // can still be found.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
            if (dir == dir.root_path()) break;
        }
    }
    // Relative, so what it names depends on the working directory of the process.
    return "resources";
}

Ref<Bundle> Bundle::mainBundle() {
    static std::once_flag registered;
    // Done before s.mutex is taken, as the reset takes that mutex itself. The reset clears both
    // the path and the bundle, so the next call searches again.
    std::call_once(registered, [] {
        registerSingletonReset("os::Bundle::mainBundle", [] { setMainBundlePath(""); });
    });
    auto& s = mainState();
    // Held through the search, so threads that arrive together get the same bundle.
    std::lock_guard lock(s.mutex);
    if (!s.bundle) s.bundle = make<Bundle>(s.path.empty() ? defaultResourcesPath() : s.path);
    return s.bundle;
}

void Bundle::setMainBundlePath(const std::string& folder) {
    auto& s = mainState();
    // Declared before the lock, so it is destroyed after the unlock: if this was the last
    // reference, the old bundle is freed outside the mutex. Callers that still hold a Ref keep
    // using the old one.
    Ref<Bundle> old;
    std::lock_guard lock(s.mutex);
    s.path = folder;
    old.swap(s.bundle);
}

Bundle::Bundle(std::string folder) : path_(path::removingTrailingSlash(folder)) {}

const Dictionary& Bundle::infoDictionary() const {
    // Runs once for each bundle even when the read fails, so a file that appears or changes later
    // is not seen. info_ is not written after this, which is why the returned reference needs no
    // lock.
    std::call_once(infoOnce_, [this] {
        std::string file = path::join(path_, "Info.plist");
        auto fm = FileManager::defaultManager();
        if (!fm->fileExistsAtPath(file)) return;
        Error error;
        auto data = fm->contentsAtPath(file, &error);
        std::optional<Value> root;
        if (data) root = PropertyList::parse(*data, &error);
        if (root && root->dictionary()) {
            info_ = *root->dictionary();
        } else {
            // A root that is set here parsed well but is of another type; otherwise error holds
            // the reason from the read or the parse.
            storage_detail::logLine("Bundle: cannot read " + file + ": " +
                                    (root ? std::string("its root is not a dictionary") : error.localizedDescription()));
        }
    });
    return info_;
}

std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    if (const Value* v = infoDictionary().find(key)) return *v;
    return std::nullopt;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
    if (const Value* v = infoDictionary().find("CFBundleIdentifier"); v && v->text()) return *v->text();
    return std::nullopt;
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view subdirectory) const {
    if (name.empty() && type.empty()) return std::nullopt;
    std::string file(name);
    if (!type.empty()) {
        std::string_view t = type.front() == '.' ? type.substr(1) : type;
        // "logo" and "logo.png" with type "png" or ".png" all give "logo.png", while "logo.min"
        // gives "logo.min.png".
        if (path::extension(file) != t) file = path::appendingExtension(file, t);
    }
    std::string rel = path::join(subdirectory, file);
    // Tested on the joined path, so subdirectory is held to the same rule as name.
    if (rel.empty() || rel.front() == '/' || climbsOut(rel)) return std::nullopt;
    std::string full = path::join(path_, rel);
    bool isDir = false;
    if (!FileManager::defaultManager()->fileExistsAtPath(full, &isDir) || isDir) return std::nullopt;
    return full;
}

std::optional<std::string> Bundle::URLForResource(std::string_view name, std::string_view type,
                                                  std::string_view subdirectory) const {
    auto p = pathForResource(name, type, subdirectory);
    if (!p) return std::nullopt;
    return path::fileURL(*p);
}

std::optional<std::string> Bundle::stringWithContentsOfFile(const std::string& path, Error* error) {
    auto data = FileManager::defaultManager()->contentsAtPath(path);
    if (!data) {
        setError(error, kBundleResourceUnreadableError, "The file \"" + path + "\" could not be read.");
        return std::nullopt;
    }
    std::string text(data->begin(), data->end());
    // A leading byte order mark is dropped, so callers don't get it as part of the text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (os::firstInvalidUtf8(text) != text.size()) {
        setError(error, kBundleResourceNotUTF8Error, "The file \"" + path + "\" is not UTF-8 text.");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Bundle::textResource(std::string_view name, std::string_view type, Error* error) const {
    auto p = pathForResource(name, type);
    if (!p) {
        setError(error, kBundleResourceMissingError,
                 "The resource \"" + path::appendingExtension(name, type) + "\" does not exist.");
        return std::nullopt;
    }
    return stringWithContentsOfFile(*p, error);
}

std::optional<Value> Bundle::propertyListResource(std::string_view name, std::string_view type, Error* error) const {
    auto p = pathForResource(name, type);
    if (!p) {
        setError(error, kBundleResourceMissingError,
                 "The resource \"" + path::appendingExtension(name, type) + "\" does not exist.");
        return std::nullopt;
    }
    auto data = FileManager::defaultManager()->contentsAtPath(*p);
    if (!data) {
        setError(error, kBundleResourceUnreadableError, "The resource \"" + *p + "\" could not be read.");
        return std::nullopt;
    }
    // Kept apart from the caller's error, which gets this class's domain and code with the
    // parser's reason inside the message.
    Error plistError;
    auto value = PropertyList::parse(*data, &plistError);
    if (!value) {
        setError(error, kBundleResourceNotPropertyListError,
                 "The resource \"" + *p + "\" is not a property list: " + plistError.localizedDescription());
        return std::nullopt;
    }
    return value;
}

}  // namespace os
