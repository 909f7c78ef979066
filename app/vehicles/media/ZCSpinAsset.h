#pragma once
// A spin asset of the tablet screens: only its class code is read.

#include "app/vehicles/media/ZCAsset.h"

class ZCSpinAsset : public ZCAsset {
public:
    ZCSpinAsset() { setAssetClass(2); }
    explicit ZCSpinAsset(const os::Value&) { setAssetClass(2); }
    std::string className() const override { return "ZCSpinAsset"; }
};
