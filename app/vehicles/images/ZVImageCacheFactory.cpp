/*
 * Keeps the caches handed out in a process-wide list and searches it by name before restoring or
 * making one. One lock covers the search, the creation and the registration, so two threads asking
 * for the same name get the same cache.
 */
#include "app/vehicles/images/ZVImageCacheFactory.h"

#include <mutex>
#include <vector>

#include "app/core/ZCDocumentStore.h"
#include "app/vehicles/images/ZVImageCacheAssembler.h"
#include "os/base/Singleton.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<os::Ref<ZVImageCache>> caches;
};

Registry& registry() {
    static Registry r;
    static std::once_flag once;
    // Registers the reset once, not at each call. Clearing drops the list's references only; a
    // cache still held elsewhere lives on.
    std::call_once(once, [] {
        r.caches.reserve(5);
        os::registerSingletonReset("ZVImageCacheFactory", [] {
            std::lock_guard lock(r.mutex);
            r.caches.clear();
        });
    });
    return r;
}

}  // namespace

os::Ref<ZVImageCache> ZVImageCacheFactory::imageIndexWithSizeAndName(long cacheSize, const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& cache : r.caches)
        if (cache->name() == name) return cache;
    os::Ref<ZVImageCache> cache;
    // A stored document's own "size" wins over `cacheSize`.
    auto stored = ZCDocumentStore::temporaryDefaultDocumentStore()->jsonDictionaryWithId(ZVImageCache::documentIdForName(name));
    if (stored) cache = ZVImageCacheAssembler::sharedInstance()->createImageCache(*stored);
    else cache = ZVImageCache::imageCacheWithSizeAndName(cacheSize, name);
    r.caches.push_back(cache);
    return cache;
}
