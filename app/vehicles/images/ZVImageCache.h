#pragma once
// A named two-level image cache: decoded images in memory (at most 100, most recent kept) and PNG
// files under Caches/image-store/<name> (at most `cacheSize` - 1 keys after an addition), each
// level with its own recency order. File writes and deletions run on a queue of their own, five
// at once. A key whose file path would leave the cache's folder is refused: nothing is written,
// read or deleted for it. So is every key of a cache whose name is not a single safe folder name
// (empty, ".", "..", or holding "/" or NUL): such a cache keeps images in memory only.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"

class ZVImageCache : public os::Object {
public:
    static constexpr std::size_t kMemoryLimit = 100;
    static constexpr const char* kQueueLabel = "com.zemvale.imageindex";

    // Raises "IllegalArgumentException" ("No path found for file storage") without a Caches folder.
    ZVImageCache(long cacheSize, std::optional<std::string> name);
    static os::Ref<ZVImageCache> imageCacheWithSizeAndName(long cacheSize, std::optional<std::string> name);
    static std::string documentIdForName(const std::string& name) { return "ImageCache_" + name; }

    os::Ref<os::Image> addImageToCacheWithKeyInMemory(const os::Ref<os::Image>& image, const std::string& key,
                                                      bool inMemory);
    os::Ref<os::Image> cachedImageWithKey(const std::string& key) { return cachedImageWithKeyInMemory(key, false); }
    os::Ref<os::Image> cachedImageWithKeyInMemory(const std::string& key, bool inMemory);
    bool isCached(const std::string& key) const;
    bool updateIndexWithKey(const std::string& key) { return updateIndexWithKeyAndImageInMemory(key, nullptr, false); }
    bool updateIndexWithKeyAndImageInMemory(const std::string& key, const os::Ref<os::Image>& image, bool inMemory);
    os::Ref<os::Image> imageFromDisk(const std::string& key) const;
    void writeImageWithKey(const os::Ref<os::Image>& image, const std::string& key) const;
    void deleteImageWithKey(const std::string& key) const;
    void clearMemoryCache();
    // basePath + the key with escapes undone, "//", "https" and "http" removed and "?", "=", "&"
    // made "_"; nullopt for a key whose path would leave basePath, and for every key of a cache
    // without a disk level.
    std::optional<std::string> imageKeyToFilePath(const std::string& key) const;

    long cacheSize() const { return cacheSize_; }
    const std::optional<std::string>& name() const { return name_; }
    const std::string& basePath() const { return basePath_; }
    // Snapshots of the levels' recency orders, most recent first.
    std::vector<std::string> cachedIds() const;
    std::vector<std::string> cachedImagesOrder() const;
    bool isInMemory(const std::string& key) const;
    const os::Ref<os::OperationQueue>& operationQueue() const { return operationQueue_; }
    const os::Ref<os::DispatchQueue>& readQueue() const { return readQueue_; }

    std::string className() const override { return "ZVImageCache"; }

private:
    void evictMemoryLocked();
    // The evicted key, when the disk level was full.
    std::optional<std::string> evictDiskLocked();
    void deleteLater(const std::string& key);
    void finishWrite(const std::string& key);
    static void moveToFront(std::vector<std::string>& order, const std::string& key);

    const long cacheSize_;
    const std::optional<std::string> name_;
    std::string basePath_;
    bool hasDiskLevel_ = true;
    os::Ref<os::OperationQueue> operationQueue_;
    os::Ref<os::DispatchQueue> writeQueue_;
    os::Ref<os::DispatchQueue> readQueue_;

    // File operations of one key keep their order: a deletion asked while the key's file is
    // still being written runs after that write (unless the key was added again meanwhile).
    std::mutex fileMutex_;
    std::unordered_map<std::string, int> writing_;
    std::unordered_map<std::string, bool> deleteAfterWrite_;

    mutable std::mutex mutex_;
    std::vector<std::string> cachedIds_;
    std::unordered_map<std::string, std::string> cacheIndex_;
    std::unordered_map<std::string, os::Ref<os::Image>> cachedImages_;
    std::vector<std::string> cachedImagesOrder_;
};
