/*
 * Finds images by name, first among those registered or loaded before, then in the main bundle.
 * One map leads from a name to its entry and a second from an image's address back to its name;
 * both change under the same lock and have to be kept in step. Names are reduced by baseName()
 * first, so "icon" and "icon.png" mean the same image. Files are searched for and decoded outside
 * the lock, so a load checks the map again before it stores its result.
 */
#include "os/device/ImageRegistry.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/storage/Bundle.h"

namespace os {

namespace {

// Bundle images this large (full-screen launch images, slides) are held only while in use, and
// loaded again when asked for after that; smaller ones stay for the run.
constexpr std::size_t kKeptBytes = 1024 * 1024;

struct Entry {
    Ref<Image> image;    // held for the run
    Weak<Image> inUse;   // a large bundle image, while something holds it
    // Outlives a large image that has gone. It serves only as a key for removing the old entry in
    // the address map and is never dereferenced.
    const Image* at = nullptr;
    std::optional<std::string> path;
    Ref<Image> alive() const { return image ? image : inUse.lock(); }
};

struct State {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> byName;
    std::map<const Image*, std::string> names;
    bool registered = false;
};

State& state() {
    static State* s = new State;
    if (!s->registered) {
        s->registered = true;
        registerSingletonReset("os.device.ImageRegistry", [] { ImageRegistry::reset(); });
    }
    return *s;
}

// Drops the name `key` of the image at `at`, unless the image is known by another name since.
void forgetName(State& s, const Image* at, const std::string& key) {
    // An image registered as "a" and then as "b" is listed under "b", so dropping "a" must leave
    // that entry in place.
    if (auto it = s.names.find(at); it != s.names.end() && it->second == key) s.names.erase(it);
}

std::string baseName(std::string_view name) {
    std::string n(name);
    // Takes off one extension at most, and only if something is left: "a.png.jpg" gives "a.png",
    // and ".png" stays as it is.
    for (const char* ext : {".png", ".PNG", ".jpg", ".jpeg", ".JPG"}) {
        std::string e(ext);
        if (n.size() > e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0) {
            n.resize(n.size() - e.size());
            break;
        }
    }
    return n;
}

std::optional<std::string> findResource(const std::string& name) {
    auto bundle = Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    // The type counts before the folder, and the folder before the "@2x" suffix: "icon.png" in
    // "images" is preferred to "icon.jpg" outside it.
    for (const char* type : {"png", "jpg", "jpeg"}) {
        for (const char* dir : {"", "images"}) {
            if (auto p = bundle->pathForResource(name, type, dir)) return p;
            if (auto p = bundle->pathForResource(name + "@2x", type, dir)) return p;
        }
    }
    return std::nullopt;
}

}  // namespace

Ref<Image> ImageRegistry::imageNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key = baseName(name);
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.byName.find(key);
        if (it != s.byName.end())
            if (auto image = it->second.alive()) return image;
    }
    auto path = findResource(key);
    if (!path) return nullptr;
    double scale = Device::currentDevice()->screenScale();
    auto image = Image::fromFile(*path, scale);
    if (!image) return nullptr;
    std::lock_guard lock(s.mutex);
    auto& entry = s.byName[key];
    // The first thread to store its image wins and this copy is dropped, so both callers share one
    // image.
    if (auto other = entry.alive()) return other;  // loaded meanwhile on another thread
    // Must come before the entry is overwritten, which loses the old address. For a new entry the
    // address is null and nothing is found.
    forgetName(s, entry.at, key);                   // the copy of an earlier use, gone
    // At four bytes a pixel the limit is 262,144 pixels: 640 x 1136 takes 2,908,160 bytes and is
    // large, 100 x 100 takes 40,000 and is kept.
    const bool large = image->pixels().size() * sizeof(std::uint32_t) >= kKeptBytes;
    entry = Entry{large ? nullptr : image, image, image.get(), path};
    s.names[image.get()] = key;
    return image;
}

Ref<Image> ImageRegistry::imageNamedForDevice(std::string_view name) {
    auto device = Device::currentDevice();
    Size screen = device->screenSize();
    // True for a phone of 568 points at scale 2, as in the phone preset. "photo.png" is then tried
    // as "photo-568h" before the plain name.
    if (!device->isTablet() && screen.height * device->screenScale() == 1136) {
        if (auto tall = imageNamed(baseName(name) + "-568h")) return tall;
    }
    return imageNamed(name);
}

void ImageRegistry::registerImage(std::string_view name, Ref<Image> image) {
    // Handled before locking, because unregisterImage() takes the same lock.
    if (!image) return unregisterImage(name);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string key = baseName(name);
    if (auto it = s.byName.find(key); it != s.byName.end()) forgetName(s, it->second.at, key);
    // Registered images are held whatever their size, since there is no path to load them from
    // again.
    s.byName[key] = Entry{image, image, image.get(), std::nullopt};
    s.names[image.get()] = key;
}

Ref<Image> ImageRegistry::registerPlaceholder(std::string_view name, Size size, Color color) {
    auto image = Image::filled(size, color, 1);
    registerImage(name, image);
    return image;
}

void ImageRegistry::registerPlaceholders(const std::vector<std::string>& names, Size size) {
    for (const auto& n : names) registerPlaceholder(n, size);
}

void ImageRegistry::unregisterImage(std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(baseName(name));
    if (it == s.byName.end()) return;
    // Needs the entry's address and key, so it comes before the erase. The next imageNamed() for
    // this name searches the bundle again.
    forgetName(s, it->second.at, it->first);
    s.byName.erase(it);
}

std::optional<std::string> ImageRegistry::nameOfImage(const Ref<Image>& image) {
    if (!image) return std::nullopt;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.names.find(image.get());
    if (it == s.names.end()) return std::nullopt;
    // Another image may have come to the address of a large one that went.
    auto entry = s.byName.find(it->second);
    // For an image that has gone, alive() gives null, which differs from the newcomer at its
    // address, so the old name is not given to it.
    if (entry == s.byName.end() || entry->second.alive() != image) return std::nullopt;
    return it->second;
}

std::optional<std::string> ImageRegistry::pathOfImage(std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(baseName(name));
    // Only images already loaded are known here; the bundle is not searched. The path stays known
    // after a large image has gone.
    if (it == s.byName.end()) return std::nullopt;
    return it->second.path;
}

void ImageRegistry::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.byName.clear();
    s.names.clear();
}

}  // namespace os
