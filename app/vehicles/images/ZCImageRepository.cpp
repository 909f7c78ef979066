/*
 * Downloads images, scales them to the requested size and keeps them in two in-memory caches.
 * Ordinary images go to memCache_ under path and size, with a cost; badges, placeholders and drawn
 * notices go to pinnedCache_ without one. A download method looks in its cache first and calls
 * back at once on a hit; otherwise it builds a request, decodes the reply, stores the image and
 * calls back on the main queue. The placeholder methods return their image directly and need no
 * network.
 */
#include "app/vehicles/images/ZCImageRepository.h"

#include <algorithm>
#include <cstdio>

#include "app/core/ImageRetina.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/media/ZCAsset.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/storage/Sandbox.h"
#include "os/text/RegularExpression.h"
#include "os/text/Text.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"

namespace {

// Gives nullopt when the setting is missing or is not text; a text value passes through
// withLocalBase before use.
std::optional<std::string> textSetting(const char* key) {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    if (value && value->text()) return ZCNetworkConfiguration::withLocalBase(*value->text());
    return std::nullopt;
}

bool sameSize(os::Size a, os::Size b) { return a.width == b.width && a.height == b.height; }

// Four for each unit of area, so an image of 100 by 50 costs 20000. The cost follows the requested
// size, not the decoded image.
std::size_t costOf(os::Size size) { return static_cast<std::size_t>(size.width * size.height * 4); }

// Decoded at the screen's scale and, unless told otherwise, redrawn at the requested size.
os::Ref<os::Image> decode(const os::Data& data, os::Size size, bool skipRescaling) {
    auto image = retinaImageWithData(data);
    if (image && !skipRescaling && !sameSize(image->size(), size)) image = scaleImageToSize(image, size);
    return image;
}

}  // namespace

os::Ref<ZCImageRepository> ZCImageRepository::sharedInstance() { return os::sharedSingleton<ZCImageRepository>(); }

ZCImageRepository::ZCImageRepository()
    : cacheDirectory_(os::Sandbox::cachesPath()) {
    setMaxConcurrentDownloads(kMaxConcurrentDownloads);
}

std::optional<std::string> ZCImageRepository::imageBaseURL() const { return textSetting(kImageBaseURLSetting); }
std::optional<std::string> ZCImageRepository::referer() const { return textSetting(kRefererSetting); }

// The size is part of the key, so each size of a path is cached on its own. A path "a.png" at 100
// by 50 gives "a.png||100.000000x50.000000".
std::string ZCImageRepository::memCacheKeyForPathSize(const std::string& path, os::Size size) {
    char dimensions[96];
    std::snprintf(dimensions, sizeof dimensions, "||%fx%f", size.width, size.height);
    return path + dimensions;
}

// The size and the retina flag do not affect the request: every size of a path has the same URL,
// and scaling happens after the download. A path starting with "http", which includes "https", is
// used as it is; others get the base URL in front.
os::URLRequest ZCImageRepository::requestForResizableImageAndSizeRetina(const std::string& path, os::Size, bool) const {
    std::string text = path.rfind("http", 0) == 0 ? path : imageBaseURL().value_or("") + path;
    os::URLRequest request(os::URL::URLWithString(text), os::URLRequestCachePolicy::UseProtocolCachePolicy, kImageTimeout);
    if (auto referer = this->referer()) request.setValueForHTTPHeaderField(*referer, "Referer");
    return request;
}

os::Ref<os::URL> ZCImageRepository::urlForPathSize(const std::string& path, os::Size size) const {
    return requestForResizableImageAndSizeRetina(path, size, false).url();
}

// The asset chooses its path by width alone. If it has none for that width, the callback gets a
// 404 error on the main queue and no request is made.
void ZCImageRepository::downloadAssetImageKeySizeCallback(const ZCAsset& asset, const Key& key, os::Size size,
                                                            Callback callback) {
    auto path = asset.pathForSize(size.width);
    if (!path || path->empty()) {
        if (callback)
            os::DispatchQueue::main()->async([callback] {
                callback(nullptr, os::Error("ZCImageRepository", 404));
            });
        return;
    }
    downloadImageByPathKeySizeCallbackRetina(*path, key, size, std::move(callback), false);
}

os::Ref<os::URL> ZCImageRepository::urlForAssetSize(const ZCAsset& asset, os::Size size) const {
    auto path = asset.pathForSize(size.width);
    if (!path || path->empty()) return nullptr;
    return requestForResizableImageAndSizeRetina(*path, size, false).url();
}

void ZCImageRepository::downloadImageByPathKeySizeCallbackRetina(const std::string& path, const Key& key, os::Size size,
                                                                 Callback callback, bool retina) {
    downloadImageByPathKeySizeCallbackRetinaSkipRescaling(path, key, size, std::move(callback), retina, false);
}

// The callback can run in two ways: before this method returns, on the calling thread, when the
// image is cached, or later on the main queue after a download. Callers must be ready for both.
void ZCImageRepository::downloadImageByPathKeySizeCallbackRetinaSkipRescaling(const std::string& path, const Key& key,
                                                                              os::Size size, Callback callback,
                                                                              bool retina, bool skipRescaling) {
    // Only a size with both sides 0 is turned away, and the callback is not called then.
    if (size.width == 0 && size.height == 0) {
        os::log(os::LogLevel::Warn, "requested 0 size for path " + path + " aborting!");
        return;
    }
    std::string cacheKey = memCacheKeyForPathSize(path, size);
    if (auto hit = memCache_.objectForKey(cacheKey)) {
        if (callback) callback(*hit, std::nullopt);
        return;
    }
    auto request = requestForResizableImageAndSizeRetina(path, size, retina);
    // The closure holds the repository weakly, so a pending download does not keep it alive. If it
    // is gone, the image is not cached but still reaches the callback.
    os::Weak<ZCImageRepository> weak = self<ZCImageRepository>();
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::Normal, false, key,
        [weak, cacheKey, size, skipRescaling, callback = std::move(callback)](const os::Ref<ZHDownload>& download) {
            auto error = download->error();
            auto item = download->item();
            const os::Data* data = item ? item->data() : nullptr;
            os::Ref<os::Image> image;
            if (error || !data || data->empty()) {
                os::log(os::LogLevel::Error, "Error downloading image " + download->loggedURL() + " error " +
                                                 (error ? error->description() : std::string("(null)")));
            } else if ((image = decode(*data, size, skipRescaling))) {
                if (auto self = weak.lock()) self->memCache_.setObjectForKey(image, cacheKey, costOf(size));
            }
            if (!callback) return;
            os::DispatchQueue::main()->async([callback, image, error] { callback(image, error); });
        });
}

// Stores the image under the caller's key alone. The size is not part of it, so a hit returns the
// image at whatever size it was stored, and images wanted in two sizes need two keys.
void ZCImageRepository::downloadAndPinnedImageInMemoryKeySizeCallback(const std::string& url,
                                                                      const std::string& pinnedKey, os::Size size,
                                                                      Callback callback) {
    if (auto hit = pinnedCache_.objectForKey(pinnedKey)) {
        if (callback) callback(*hit, std::nullopt);
        return;
    }
    std::string text = url;
    if (os::Device::currentDevice()->screenScale() != 1) {
        static const auto extension = os::RegularExpression::create("\\.(png|gif|jpg|jpeg)");
        text = extension->replacingMatches(os::text::lowercased(text), "@2x.$1");
    }
    // The test for two slashes must come first, because such a text also starts with one slash and
    // would otherwise get the image server's address in front.
    if (text.rfind("//", 0) == 0) text = "http:" + text;
    // A path from the root (the technology badges and icons) is one of the image server's.
    else if (text.rfind("/", 0) == 0) text = imageBaseURL().value_or("") + text;
    os::URLRequest request(os::URL::URLWithString(text), os::URLRequestCachePolicy::UseProtocolCachePolicy, kImageTimeout);
    os::Weak<ZCImageRepository> weak = self<ZCImageRepository>();
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::Normal, false, os::Ref<os::Object>(),
        [weak, pinnedKey, size, callback = std::move(callback)](const os::Ref<ZHDownload>& download) {
            auto error = download->error();
            auto item = download->item();
            const os::Data* data = item ? item->data() : nullptr;
            os::Ref<os::Image> image;
            if (!error && data && !data->empty()) {
                image = decode(*data, size, false);
                if (image) {
                    if (auto self = weak.lock()) self->pinnedCache_.setObjectForKey(image, pinnedKey);
                }
            } else {
                os::log(os::LogLevel::Error, "Error downloading image " + download->loggedURL() + " error " +
                                                 (error ? error->description() : std::string("(null)")));
                // A reply without data may carry no error of its own; one is then made from the
                // HTTP status so that the caller has a reason for the failure.
                if (!error) error = os::Error(ZHDownload::kUnexpectedStatusDomain, download->status());
            }
            if (!callback) return;
            // An error is passed on only when there is no image, so the callback never gets both.
            os::DispatchQueue::main()->async([callback, image, error] { callback(image, image ? std::nullopt : error); });
        });
}

// Draws a grey tile with a short notice, once for each size and reason, and keeps it pinned. The
// words "photo_failed" and "photo_none" take the place of a path in the key, so the two notices
// stay apart.
os::Ref<os::Image> ZCImageRepository::unavailableImageForSize(os::Size size, bool failed) {
    std::string key = memCacheKeyForPathSize(failed ? "photo_failed" : "photo_none", size);
    if (auto hit = pinnedCache_.objectForKey(key)) return *hit;
    // Written as a negated test so that a NaN side is caught as well as one below 1; such a size
    // gets the placeholder instead of a drawing.
    if (!(size.width >= 1 && size.height >= 1)) return placeholderForSize(size);
    os::Context context(size, os::Device::currentDevice()->screenScale());
    context.setFillColor(os::Color::withRGBA(0.92, 0.92, 0.93, 1));
    context.fillRect(os::Rect(os::Point{0, 0}, size));
    // The type grows with the tile within limits: a height of 90 gives 10 points, 45 would give 5
    // and is raised to 8, and 180 would give 20 and is cut to 15.
    double point = std::clamp(size.height / 9, 8.0, 15.0);
    os::ParagraphStyle centred;
    centred.alignment = os::TextAlignment::Center;
    os::AttributedString text(failed ? "Photo could not be loaded" : "No photo available",
                              os::TextAttributes{.font = os::Font::systemFont(point),
                                                 .color = os::Color::withRGBA(0.45, 0.45, 0.47, 1),
                                                 .paragraphStyle = centred});
    double lineHeight = point * 1.3;
    // Centres a block of two lines. At height 90 a line is 13 high, so the block of 26 starts at
    // 32. On very low tiles the start is held at 0.
    double top = std::max(0.0, (size.height - 2 * lineHeight) / 2);
    os::TextContainer options;
    options.maximumNumberOfLines = 2;
    // Leaves 4 on each side, and at least 1 of width for narrow tiles.
    context.drawText(text, os::Rect(4, top, std::max(1.0, size.width - 8), 2 * lineHeight + 2), options);
    auto image = context.makeImage();
    if (image) pinnedCache_.setObjectForKey(image, key);
    return image;
}

// Scales the bundled placeholder once for each size and pins the result. A failed scaling is not
// stored, so the next call tries again.
os::Ref<os::Image> ZCImageRepository::placeholderForSize(os::Size size) {
    std::string key = memCacheKeyForPathSize(placeholderFile(), size);
    if (auto hit = pinnedCache_.objectForKey(key)) return *hit;
    auto image = scaleImageToSize(os::ImageRegistry::imageNamed(placeholderFile()), size);
    if (image) pinnedCache_.setObjectForKey(image, key);
    return image;
}
