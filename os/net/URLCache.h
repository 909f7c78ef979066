#pragma once
// The URL cache: GET responses in memory and on disk, each bounded by its capacity (least recently
// used out first). Freshness follows Cache-Control max-age (else Expires, else 10% of the age since
// Last-Modified); ETag and Last-Modified are kept as validators. "no-store" is never stored.

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"

namespace os {

class CachedURLResponse : public Object {
public:
    CachedURLResponse(Ref<HTTPURLResponse> response, Data data, double storedAt);

    const Ref<HTTPURLResponse>& response() const { return response_; }
    const Data& data() const { return data_; }
    double storedAt() const { return storedAt_; }

    // Seconds the response stays fresh after it was stored (0: must be revalidated).
    double freshnessLifetime() const;
    bool isFreshAt(double now) const;
    std::optional<std::string> eTag() const;
    std::optional<std::string> lastModified() const;
    bool hasValidators() const { return eTag() || lastModified(); }
    std::size_t cost() const;

    std::string className() const override { return "CachedURLResponse"; }

private:
    Ref<HTTPURLResponse> response_;
    Data data_;
    double storedAt_;
};

class URLCache : public Object {
public:
    static constexpr std::size_t kDefaultMemoryCapacity = 4 * 1024 * 1024;
    static constexpr std::size_t kDefaultDiskCapacity = 20 * 1024 * 1024;

    // The shared cache (made on first use, on disk under Library/Caches/URLCache of the sandbox).
    static Ref<URLCache> sharedURLCache();
    static void setSharedURLCache(Ref<URLCache> cache);

    // `diskPath` empty: memory only.
    URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string diskPath);

    // The stored response for a GET request, fresh or not (callers check freshness); nullptr when none.
    Ref<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
    // Ignored for requests other than GET, for "no-store" in the request or the response, and for
    // entries over 5% of a store's capacity (that store only).
    void storeCachedResponseForRequest(const Ref<CachedURLResponse>& response, const URLRequest& request);
    void removeCachedResponseForRequest(const URLRequest& request);
    void removeAllCachedResponses();

    std::size_t memoryCapacity() const;
    std::size_t diskCapacity() const;
    void setMemoryCapacity(std::size_t bytes);
    void setDiskCapacity(std::size_t bytes);
    std::size_t currentMemoryUsage() const;
    std::size_t currentDiskUsage() const;
    const std::string& diskPath() const { return diskPath_; }

    // Whether a reply may be stored at all (status 200, GET, no "no-store").
    static bool isStorable(const URLRequest& request, const HTTPURLResponse& response);
    static std::string keyForRequest(const URLRequest& request);

    std::string className() const override { return "URLCache"; }

private:
    struct MemoryEntry {
        Ref<CachedURLResponse> value;
        std::list<std::string>::iterator lru;
    };
    void trimMemoryLocked();
    void trimDiskLocked();
    std::string fileForKey(const std::string& key) const;
    Ref<CachedURLResponse> readDiskLocked(const std::string& key);
    void writeDiskLocked(const std::string& key, const CachedURLResponse& entry);

    mutable std::mutex mutex_;
    std::size_t memoryCapacity_, diskCapacity_;
    std::string diskPath_;
    std::size_t memoryUsage_ = 0;
    std::unordered_map<std::string, MemoryEntry> memory_;
    std::list<std::string> lru_;  // most recent first
    // The files on disk, read once, so that a miss costs no file-system call and a store trims
    // without listing the folder: each file's write time and size, the files oldest first, and
    // their total. Files of one time tick are in the order they were noted.
    using DiskAge = std::pair<std::int64_t, std::uint64_t>;  // the file time's ticks, the note's number
    struct DiskFile {
        DiskAge age;
        std::uintmax_t size;
    };
    bool diskIndexed_ = false;
    std::unordered_map<std::string, DiskFile> diskFiles_;
    std::map<DiskAge, std::string> diskOrder_;
    std::uint64_t diskNotes_ = 0;
    std::uintmax_t diskUsage_ = 0;
    void indexDiskLocked();
    void noteDiskFileLocked(const std::string& name, std::int64_t written, std::uintmax_t size);
    void forgetDiskFileLocked(const std::string& name);
};

}  // namespace os
