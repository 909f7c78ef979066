#pragma once
// A panorama asset of the tablet screens: only its class code is read.

#include "app/vehicles/media/ZCAsset.h"

class ZCPanoAsset : public ZCAsset {
public:
    ZCPanoAsset() { setAssetClass(3); }
    explicit ZCPanoAsset(const os::Value&) { setAssetClass(3); }
    // The first path ending ".mov", or "".
    std::string movPath() const;
    // The first path ending ".jpg", or "".
    std::string thumbPath() const;
    std::string className() const override { return "ZCPanoAsset"; }
};
