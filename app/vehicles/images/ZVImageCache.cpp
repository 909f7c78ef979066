/*
 * Looks an image up in memory first and then in its PNG file, and moves a found key to the front
 * of the recency order afterwards on the read queue. An addition updates the index before it
 * returns but hands the PNG write to the operation queue, so the file appears later than the index
 * entry. mutex_ guards the index and the memory level, fileMutex_ the record of pending writes,
 * and the two are not held together. An evicted key leaves the index first; its file is removed
 * later through deleteLater.
 */
#include "app/vehicles/images/ZVImageCache.h"

#include <algorithm>
#include <filesystem>

#include "app/core/ImageRetina.h"
#include "app/core/ZCLocked.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"
#include "os/text/PercentEncoding.h"
#include "os/text/Text.h"

ZVImageCache::ZVImageCache(long cacheSize, std::optional<std::string> name)
    : cacheSize_(cacheSize), name_(std::move(name)) {
    auto caches = os::Sandbox::searchPaths(os::Sandbox::Folder::Caches);
    if (caches.empty() || caches.front().empty())
        os::Exception::raise("IllegalArgumentException", "No path found for file storage");
    // A cache without a name uses the folder "(null)", which passes the check below and so has a
    // disk level.
    const std::string folder = name_.value_or("(null)");
    basePath_ = caches.front() + "/image-store/" + folder;
    // The name is one path component, held to the keys' rule: a name that is empty, "." or "..",
    // or holds a separator or NUL leaves the cache without a disk level.
    hasDiskLevel_ = !folder.empty() && folder != "." && folder != ".." &&
                    folder.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
    if (!hasDiskLevel_) os::log(os::LogLevel::Warn, "ZVImageCache: no files for a cache named \"" + folder + "\"");
    operationQueue_ = os::make<os::OperationQueue>();
    operationQueue_->setMaxConcurrentOperationCount(5);
    std::string label = std::string(kQueueLabel) + "." + name_.value_or("(null)");
    writeQueue_ = os::DispatchQueue::serial(label);
    readQueue_ = os::DispatchQueue::serial(label);
}

os::Ref<ZVImageCache> ZVImageCache::imageCacheWithSizeAndName(long cacheSize, std::optional<std::string> name) {
    return os::make<ZVImageCache>(cacheSize, std::move(name));
}

std::optional<std::string> ZVImageCache::imageKeyToFilePath(const std::string& key) const {
    if (!hasDiskLevel_) return std::nullopt;
    std::string path = os::percentDecodeBytes(key).value_or(key);
    path = os::text::replacingIgnoringCase(path, "//", "");
    path = os::text::replacingIgnoringCase(path, "https", "");
    path = os::text::replacingIgnoringCase(path, "http", "");
    for (auto& c : path)
        if (c == '?' || c == '=' || c == '&') c = '_';
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    // Only files inside the cache's folder: no "." or ".." component, no NUL.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    // Checked on the finished text, because the steps above can form a ".." the key did not show:
    // "/.%2F%2F./x" decodes to "/.//./x", loses its "//" and becomes "/../x", which is refused.
    for (const auto& part : std::filesystem::path(path))
        if (part == "." || part == "..") return std::nullopt;
    return basePath_ + path;
}

// Asks the index alone: a key indexed without an image counts, a file whose key is not indexed
// does not.
bool ZVImageCache::isCached(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cacheIndex_.count(key) != 0;
}

std::vector<std::string> ZVImageCache::cachedIds() const { return zclocked::read(mutex_, cachedIds_); }

std::vector<std::string> ZVImageCache::cachedImagesOrder() const { return zclocked::read(mutex_, cachedImagesOrder_); }

bool ZVImageCache::isInMemory(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cachedImages_.count(key) != 0;
}

// Adds the key if it was absent. It must not refer to an element of `order`, since the erase
// shifts elements before the insert reads it.
void ZVImageCache::moveToFront(std::vector<std::string>& order, const std::string& key) {
    order.erase(std::remove(order.begin(), order.end(), key), order.end());
    order.insert(order.begin(), key);
}

// One removal a call is enough, as callers add at most one key first: the 101st entry pushes out
// the last. The index and the file are left alone.
void ZVImageCache::evictMemoryLocked() {
    if (cachedImagesOrder_.size() > kMemoryLimit) {
        cachedImages_.erase(cachedImagesOrder_.back());
        cachedImagesOrder_.pop_back();
    }
}

// Called with the new key already in front. With a bound of 250 the 250th key pushes out the last
// and leaves 249; with a bound of 1 a key added to an empty index is itself the last and goes at
// once.
std::optional<std::string> ZVImageCache::evictDiskLocked() {
    if (cachedIds_.empty() || static_cast<long>(cachedIds_.size()) < cacheSize_) return std::nullopt;
    std::string last = cachedIds_.back();
    cachedIds_.pop_back();
    cacheIndex_.erase(last);
    return last;
}

void ZVImageCache::deleteLater(const std::string& key) {
    {
        std::lock_guard lock(fileMutex_);
        // Deleting now could run before the write, which would then leave a file no index entry
        // knows. The flag hands the deletion to finishWrite.
        if (writing_.count(key)) {
            deleteAfterWrite_[key] = true;
            return;
        }
    }
    auto self = this->self<ZVImageCache>();
    operationQueue_->addOperationWithBlock([self, key] { self->deleteImageWithKey(key); });
}

void ZVImageCache::finishWrite(const std::string& key) {
    bool deleteNow = false;
    {
        std::lock_guard lock(fileMutex_);
        // Overlapping additions of one key are counted, so the first to finish takes 2 to 1 and
        // leaves a flagged deletion to the last.
        if (--writing_[key] == 0) {
            writing_.erase(key);
            deleteNow = deleteAfterWrite_.erase(key) > 0;
        }
    }
    if (deleteNow) deleteImageWithKey(key);
}

bool ZVImageCache::updateIndexWithKeyAndImageInMemory(const std::string& key, const os::Ref<os::Image>& image,
                                                      bool inMemory) {
    std::optional<std::string> evicted;
    {
        std::lock_guard lock(mutex_);
        // A known key keeps its place and its memory image; false tells the caller that no file is
        // to be written.
        if (cacheIndex_.count(key)) return false;
        if (image && inMemory) {
            cachedImages_[key] = image;
            cachedImagesOrder_.insert(cachedImagesOrder_.begin(), key);
            evictMemoryLocked();
        }
        cachedIds_.insert(cachedIds_.begin(), key);
        cacheIndex_[key] = "";
        evicted = evictDiskLocked();
    }
    // Done after mutex_ is released, as deleteLater takes fileMutex_.
    if (evicted) deleteLater(*evicted);
    return true;
}

os::Ref<os::Image> ZVImageCache::addImageToCacheWithKeyInMemory(const os::Ref<os::Image>& image, const std::string& key,
                                                                bool inMemory) {
    // The write is announced before the index changes, so an eviction of this very key (a
    // bound of 0 or 1) waits for it.
    {
        // This lock must end before the index update: an eviction there reaches deleteLater, which
        // locks fileMutex_ again.
        std::lock_guard lock(fileMutex_);
        ++writing_[key];
        deleteAfterWrite_.erase(key);
    }
    bool added = false;
    writeQueue_->sync([&] { added = updateIndexWithKeyAndImageInMemory(key, image, inMemory); });
    if (!added || !image) {
        // No write follows, so the announcement is taken back. Otherwise the count would never
        // reach zero and later deletions of this key would wait forever.
        finishWrite(key);
        return image;
    }
    auto self = this->self<ZVImageCache>();
    operationQueue_->addOperationWithBlock([self, image, key] {
        self->writeImageWithKey(image, key);
        self->finishWrite(key);
    });
    return image;
}

os::Ref<os::Image> ZVImageCache::cachedImageWithKeyInMemory(const std::string& key, bool inMemory) {
    os::Ref<os::Image> image;
    {
        std::lock_guard lock(mutex_);
        if (auto found = cachedImages_.find(key); found != cachedImages_.end()) image = found->second;
    }
    // A miss in memory reads the file on the caller's thread, with no lock held.
    if (!image) image = imageFromDisk(key);
    if (!image) return nullptr;
    auto self = this->self<ZVImageCache>();
    // The order changes after the return, so cachedIds() may still show the old one. A key found
    // only on disk becomes indexed here; without `inMemory` its image stays out of memory and the
    // next lookup reads the file again.
    readQueue_->async([self, key, image, inMemory] {
        std::lock_guard lock(self->mutex_);
        moveToFront(self->cachedIds_, key);
        self->cacheIndex_[key] = "";
        if (inMemory) {
            moveToFront(self->cachedImagesOrder_, key);
            self->cachedImages_[key] = image;
            self->evictMemoryLocked();
        }
    });
    return image;
}

// The index is not asked, so a file left by an earlier run is found too.
os::Ref<os::Image> ZVImageCache::imageFromDisk(const std::string& key) const {
    auto path = imageKeyToFilePath(key);
    if (!path || path->empty() || path->size() == basePath_.size()) return nullptr;
    auto data = os::FileManager::defaultManager()->contentsAtPath(*path);
    if (!data) return nullptr;
    return retinaImageWithData(*data);
}

void ZVImageCache::writeImageWithKey(const os::Ref<os::Image>& image, const std::string& key) const {
    auto path = imageKeyToFilePath(key);
    if (!path || !image) return;
    std::error_code error;
    auto folder = std::filesystem::path(*path).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) os::log(os::LogLevel::Error, "**** FATAL ***** could not create path to folder: " + folder.string());
    auto png = image->pngData();
    if (!png) return;
    os::FileManager::defaultManager()->createFileAtPath(*path, *png);
}

void ZVImageCache::deleteImageWithKey(const std::string& key) const {
    auto path = imageKeyToFilePath(key);
    if (!path) return;
    std::error_code error;
    // A file that does not exist is no error here, so a key indexed without an image passes
    // quietly.
    std::filesystem::remove(*path, error);
    if (error) os::log(os::LogLevel::Error, "error deleting image: " + error.message());
}

void ZVImageCache::clearMemoryCache() {
    std::lock_guard lock(mutex_);
    cachedImages_.clear();
    cachedImagesOrder_.clear();
}
