#pragma once
// An image cache's disk index as a JSON dictionary ("name", "cachedIds" most recent first,
// "size") and back.
#include "app/vehicles/images/ZVImageCache.h"
#include "os/base/Value.h"

class ZVImageCacheAssembler : public os::Object {
public:
    static os::Ref<ZVImageCacheAssembler> sharedInstance();

    os::Dictionary writeImageCache(const ZVImageCache& cache) const;
    // Keys are indexed in list order, each to the front, under the stored bound (a missing or
    // non-numeric "size" is 0); values of another kind read as absent.
    os::Ref<ZVImageCache> createImageCache(const os::Dictionary& document) const;

    std::string className() const override { return "ZVImageCacheAssembler"; }
};
