/*
 * Saves a cache's name, bound and key order, not its images, and rebuilds a cache from them by
 * replaying the keys through the normal index update.
 */
#include "app/vehicles/images/ZVImageCacheAssembler.h"

#include "app/core/ZCJSONUtility.h"
#include "os/base/Singleton.h"

os::Ref<ZVImageCacheAssembler> ZVImageCacheAssembler::sharedInstance() {
    return os::sharedSingleton<ZVImageCacheAssembler>();
}

os::Dictionary ZVImageCacheAssembler::writeImageCache(const ZVImageCache& cache) const {
    os::Dictionary document;
    // A cache without a name writes no "name", which reads back as no name.
    if (cache.name()) document.set("name", os::Value(*cache.name()));
    os::Array ids;
    for (const auto& key : cache.cachedIds()) ids.push_back(os::Value(key));
    document.set("cachedIds", os::Value(std::move(ids)));
    document.set("size", os::Value(static_cast<std::int64_t>(cache.cacheSize())));
    return document;
}

os::Ref<ZVImageCache> ZVImageCacheAssembler::createImageCache(const os::Dictionary& document) const {
    std::optional<std::string> name;
    if (const os::Value* v = document.find("name"); v && v->text()) name = *v->text();
    long size = 0;
    size = ZCJSONUtility::integerFromNumber<long>(document.find("size")).value_or(0);
    auto cache = ZVImageCache::imageCacheWithSizeAndName(size, name);
    if (const os::Value* ids = document.find("cachedIds"); ids && ids->array()) {
        // No image is loaded; the first lookup reads the file. The bound applies during the
        // replay: with "size" 4, three keys all stay, and a fourth would evict one.
        for (const auto& key : *ids->array())
            if (key.text()) cache->updateIndexWithKey(*key.text());
    }
    return cache;
}
