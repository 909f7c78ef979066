#pragma once
// Downloads the pictures the screens show and keeps recently used ones in memory, one decoded
// image per path and requested size (at most 20 entries, a cost of 4 bytes a point); a second,
// pinned cache keeps placeholders and images that must stay available (100 entries). Cache hits
// call back at once on the caller's thread, finished downloads on the main queue.
#include <functional>
#include <optional>
#include <string>

#include "app/core/ZHDownloadScheduler.h"
#include "os/base/Cache.h"
#include "os/gfx/Geometry.h"
#include "os/gfx/Image.h"

class ZCAsset;

class ZCImageRepository : public ZHDownloadScheduler {
public:
    using Callback = std::function<void(os::Ref<os::Image> image, std::optional<os::Error> error)>;
    using ImageCache = os::Cache<std::string, os::Ref<os::Image>>;

    static constexpr int kMaxConcurrentDownloads = 5;
    static constexpr double kImageTimeout = 20.0;
    static constexpr std::size_t kMemCacheCountLimit = 20;
    static constexpr std::size_t kPinnedCacheCountLimit = 100;
    static constexpr std::size_t kCacheCostLimit = 50000000;
    static constexpr const char* kImageBaseURLSetting = "Image Base URL";
    static constexpr const char* kRefererSetting = "Publisher Web Site URL";

    static os::Ref<ZCImageRepository> sharedInstance();
    ZCImageRepository();

    void downloadImageByPathKeySizeCallbackRetina(const std::string& path, const Key& key, os::Size size,
                                                  Callback callback, bool retina);
    void downloadImageByPathKeySizeCallbackRetinaSkipRescaling(const std::string& path, const Key& key, os::Size size,
                                                               Callback callback, bool retina, bool skipRescaling);
    // An absolute URL text, a "//" address or a path from the image base's root, cached under
    // `pinnedKey` in the pinned cache. A failed download calls back with (none, the error) on the
    // main queue.
    void downloadAndPinnedImageInMemoryKeySizeCallback(const std::string& url, const std::string& pinnedKey,
                                                       os::Size size, Callback callback);

    // "loading_graphic" at the size, loaded and rescaled once per size.
    os::Ref<os::Image> placeholderForSize(os::Size size);
    static std::string placeholderFile() { return "loading_graphic"; }
    // In place of the placeholder once no photo will come: a plain panel that says so ("Photo
    // could not be loaded" after a failed download, "No photo available" without a path).
    os::Ref<os::Image> unavailableImageForSize(os::Size size, bool failed);

    os::Ref<os::URL> urlForPathSize(const std::string& path, os::Size size) const;
    // An asset's rendition that best fits the size's width times the screen scale, through the same
    // caches and cancelled by the same key; an asset without renditions fails at once.
    void downloadAssetImageKeySizeCallback(const ZCAsset& asset, const Key& key, os::Size size, Callback callback);
    os::Ref<os::URL> urlForAssetSize(const ZCAsset& asset, os::Size size) const;
    static std::string memCacheKeyForPathSize(const std::string& path, os::Size size);
    // A path beginning with "http" is the URL; any other is appended to the image base URL.
    // Default cache policy, 20 s, "Referer" from the settings. Size and retina change nothing.
    os::URLRequest requestForResizableImageAndSizeRetina(const std::string& path, os::Size size, bool retina) const;

    ImageCache& memCache() { return memCache_; }
    ImageCache& pinnedCache() { return pinnedCache_; }
    const std::string& cacheDirectory() const { return cacheDirectory_; }
    // Read from the settings at each use, so a repository made before the settings changed (a
    // new back end) asks the current image server.
    std::optional<std::string> imageBaseURL() const;

    std::string className() const override { return "ZCImageRepository"; }

private:
    ImageCache memCache_{kMemCacheCountLimit, kCacheCostLimit};
    ImageCache pinnedCache_{kPinnedCacheCountLimit, kCacheCostLimit};
    std::string cacheDirectory_;
    std::optional<std::string> referer() const;
};
