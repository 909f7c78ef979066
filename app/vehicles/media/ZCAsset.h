#pragma once
// The older asset records of the tablet screens: an id, a class code, a caption and the
// renditions (paths with their widths) of one picture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCAsset : public os::Object {
public:
    ZCAsset() = default;
    // Reads "photoSrcs" paired with "photoSizes" (when present) and "originalWidth".
    explicit ZCAsset(const os::Value& dictionary);

    // 0 "PHOTOS", 1 "VIDEO" (and any other text), 2 "SPIN", 3 "PANO", 4 "COLOR", ignoring case.
    static std::int64_t stringTypeToAssetClass(const std::optional<std::string>& text);
    static std::string assetClassToStringType(std::int64_t assetClass);
    // nullopt for a size name; otherwise the text's integer value (0 for a text that is no number).
    static std::optional<long> widthForSize(const std::string& size);

    const std::optional<std::string>& assetId() const { return assetId_; }
    void setAssetId(std::optional<std::string> v) { assetId_ = std::move(v); }
    std::int64_t assetClass() const { return assetClass_; }
    void setAssetClass(std::int64_t v) { assetClass_ = v; }
    const std::optional<std::string>& caption() const { return caption_; }
    void setCaption(std::optional<std::string> v) { caption_ = std::move(v); }
    const std::vector<std::string>& assetPaths() const { return assetPaths_; }
    void setAssetPaths(std::vector<std::string> v) { assetPaths_ = std::move(v); }
    const std::vector<long>& assetWidths() const { return assetWidths_; }
    void setAssetWidths(std::vector<long> v) { assetWidths_ = std::move(v); }
    std::optional<double> originalWidth() const { return originalWidth_; }
    void setOriginalWidth(std::optional<double> v) { originalWidth_ = v; }

    // The rendition for the display width times the screen scale; nullopt without widths.
    std::optional<std::string> pathForSize(double width) const;
    virtual std::optional<std::string> enlargementPath() const { return std::nullopt; }

    std::string className() const override { return "ZCAsset"; }

protected:
    // The first path ending with one of the endings, else the first path; "" without paths.
    std::string firstPathEndingWith(const std::vector<std::string>& endings) const;

private:
    std::optional<std::string> assetId_;
    std::int64_t assetClass_ = 0;
    std::optional<std::string> caption_;
    std::vector<std::string> assetPaths_;
    std::vector<long> assetWidths_;
    std::optional<double> originalWidth_;
};
