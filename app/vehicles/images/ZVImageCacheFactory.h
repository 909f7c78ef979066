#pragma once
// One image cache per name for the process; a cache not yet handed out is restored from its
// index document in the temporary document store, or made new and empty.
#include <optional>
#include <string>

#include "app/vehicles/images/ZVImageCache.h"

class ZVImageCacheFactory {
public:
    static constexpr const char* kDefaultName = "DefaultImageCache";
    static constexpr long kDefaultSize = 250;

    static os::Ref<ZVImageCache> defaultImageCache() { return imageIndexWithSizeAndName(kDefaultSize, kDefaultName); }
    // The registered cache of that name (the bound is then ignored), else a restored or new one.
    static os::Ref<ZVImageCache> imageIndexWithSizeAndName(long cacheSize, const std::string& name);
};
