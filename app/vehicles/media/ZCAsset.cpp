/*
 * Builds the list of renditions of one picture from two parallel arrays and picks a path by
 * display width or by file ending. Widths and paths are kept in two vectors in which the same
 * index means the same rendition. Type and size conversions are passed on to ZVVehicleMedia.
 */
#include "app/vehicles/media/ZCAsset.h"

#include <algorithm>

#include "app/core/ArrayBinarySearch.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/base/Log.h"
#include "os/device/Device.h"

ZCAsset::ZCAsset(const os::Value& dictionary) {
    if (const os::Value* sizes = zvjson::valueForKey(dictionary, "photoSizes")) {
        const os::Array* sizeList = sizes->array();
        std::vector<std::string> paths = zvjson::texts(dictionary, "photoSrcs").value_or(std::vector<std::string>{});
        std::size_t count = sizeList ? sizeList->size() : 0;
        if (paths.size() != count)
            os::log(os::LogLevel::Error,
                    "FATAL ERROR: The counts must match, since they are the keys and values of the same HashMap!!");
        // When the lengths differ, the surplus is dropped: three paths and two sizes give at most
        // two renditions.
        std::size_t n = std::min(paths.size(), count);
        for (std::size_t i = 0; i < n; ++i) {
            const os::Value& size = (*sizeList)[i];
            // A skipped size drops its path too, which keeps the indexes aligned. Sizes 320, null,
            // 9999 and 640 with paths a, b, c and d leave widths 320 and 640 with paths a and d.
            if (size.isNull()) continue;
            std::string text = size.text() ? *size.text() : size.isNumber() ? size.stringValue() : std::string();
            if (!size.text() && !size.isNumber()) continue;
            auto value = size.integerValue();
            if (value == 9998 || value == 9999) continue;
            auto width = widthForSize(text);
            if (!width) continue;
            assetWidths_.push_back(*width);
            assetPaths_.push_back(paths[i]);
        }
    }
    originalWidth_ = zvjson::number(dictionary, "originalWidth");
}

std::int64_t ZCAsset::stringTypeToAssetClass(const std::optional<std::string>& text) {
    return ZVVehicleMedia::typeFromString(text);
}

std::string ZCAsset::assetClassToStringType(std::int64_t assetClass) { return ZVVehicleMedia::typeToString(assetClass); }

std::optional<long> ZCAsset::widthForSize(const std::string& size) { return ZVVehicleMedia::widthForSize(size); }

std::optional<std::string> ZCAsset::pathForSize(double width) const {
    if (assetWidths_.empty()) return std::nullopt;
    // The width is scaled to pixels and the fraction cut off: 160 at scale 2 searches for 320.
    long target = static_cast<long>(width * os::Device::currentDevice()->screenScale());
    long index = bestMatchBinarySearch(assetWidths_, target);
    // The two setters can leave the vectors with different lengths, so an index found among the
    // widths is checked against the paths.
    if (index < 0 || static_cast<std::size_t>(index) >= assetPaths_.size()) return std::nullopt;
    return assetPaths_[static_cast<std::size_t>(index)];
}

std::string ZCAsset::firstPathEndingWith(const std::vector<std::string>& endings) const {
    if (assetPaths_.empty()) return std::string();
    // The order of the paths decides, not that of the endings: with paths "x_b" and "y_a" and
    // endings "a" and "b", the result is "x_b".
    for (const auto& p : assetPaths_)
        for (const auto& e : endings)
            if (p.ends_with(e)) return p;
    return assetPaths_.front();
}
