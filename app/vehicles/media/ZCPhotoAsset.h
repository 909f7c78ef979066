#pragma once
// A photo asset of the tablet screens.

#include "app/vehicles/media/ZCAsset.h"

class ZCPhotoAsset : public ZCAsset {
public:
    ZCPhotoAsset() { setAssetClass(0); }
    explicit ZCPhotoAsset(const os::Value& dictionary);
    static os::Ref<ZCPhotoAsset> newInstance() { return os::make<ZCPhotoAsset>(); }

    bool isExterior() const { return isExterior_; }
    void setIsExterior(bool v) { isExterior_ = v; }
    const std::optional<std::string>& shotTypeCode() const { return shotTypeCode_; }
    void setShotTypeCode(std::optional<std::string> v) { shotTypeCode_ = std::move(v); }
    const std::optional<std::string>& source() const { return source_; }
    void setSource(std::optional<std::string> v) { source_ = std::move(v); }
    std::optional<double> sortOrder() const { return sortOrder_; }
    void setSortOrder(std::optional<double> v) { sortOrder_ = v; }

    // The first path ending "_500.jpg", "-E.jpg" or "_large.jpg", else the first path; "" without paths.
    std::optional<std::string> enlargementPath() const override;
    // By sort order (one without comes after); after anything that is not a photo asset.
    int compare(const ZCAsset& other) const;

    std::string className() const override { return "ZCPhotoAsset"; }

private:
    bool isExterior_ = false;
    std::optional<std::string> shotTypeCode_, source_;
    std::optional<double> sortOrder_;
};
