#pragma once
// A video asset of the tablet screens.

#include <vector>

#include "app/vehicles/media/ZCAsset.h"

class ZCVideoAsset : public ZCAsset {
public:
    ZCVideoAsset() { setAssetClass(1); }
    explicit ZCVideoAsset(const os::Value& dictionary);

    const std::optional<std::string>& videoId() const { return videoId_; }
    const std::optional<std::string>& videoUrl() const { return videoUrl_; }
    const std::optional<std::string>& brightcoveVideoId() const { return brightcoveVideoId_; }
    const std::optional<std::string>& contentPath() const { return contentPath_; }
    const std::vector<std::string>& authors() const { return authors_; }

    // The first path ending "_500.jpg" or "-E.jpg", else the first path; "" without paths.
    std::optional<std::string> enlargementPath() const override;
    // By caption (one without comes after); before anything that is not a video asset.
    int compare(const ZCAsset& other) const;

    std::string className() const override { return "ZCVideoAsset"; }

private:
    std::optional<std::string> videoId_, videoUrl_, brightcoveVideoId_, contentPath_;
    std::vector<std::string> authors_;
};
