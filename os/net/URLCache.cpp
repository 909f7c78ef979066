/*
 * Keeps HTTP responses in two layers, a map in memory and a folder with one file per URL. A store
 * first passes isStorable(), then goes to both layers if its size allows; a lookup tries memory,
 * then disk, and lifts a disk hit back into memory. Memory evicts the entry used longest ago, by
 * lru_, and the disk the file written longest ago, by an index built once from the folder. mutex_
 * guards this state, and the methods ending in Locked expect it to be held. A lookup returns stale
 * entries too: freshness is a separate question for isFreshAt().
 */
#include "os/net/URLCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os/net/HTTPCookie.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/Sandbox.h"

namespace os {
namespace {

std::mutex sharedMutex;
Ref<URLCache> sharedCache;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The value of a Cache-Control directive: nullopt when absent, "" when it has no argument.
std::optional<std::string> directive(const std::optional<std::string>& header, std::string_view name) {
    // Splits at commas and returns the first match: for "public, Max-Age=60" and "max-age" that is
    // "60". The header is lower-cased first, so `name` must be given in lower case, and values
    // come back in it.
    if (!header) return std::nullopt;
    std::string h = lower(*header);
    std::size_t i = 0;
    while (i < h.size()) {
        std::size_t comma = h.find(',', i);
        if (comma == std::string::npos) comma = h.size();
        std::string part = h.substr(i, comma - i);
        i = comma + 1;
        std::size_t a = part.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        part = part.substr(a);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.pop_back();
        std::size_t eq = part.find('=');
        std::string key = part.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key != name) continue;
        if (eq == std::string::npos) return std::string();
        std::string v = part.substr(eq + 1);
        v.erase(0, v.find_first_not_of(" \t\""));
        while (!v.empty() && (v.back() == '"' || v.back() == ' ')) v.pop_back();
        return v;
    }
    return std::nullopt;
}

std::string hexHash(const std::string& key) {
    // FNV-1a, 64 bits, twice with different seeds: a file name, not a security boundary.
    auto fnv = [&](std::uint64_t h) {
        for (unsigned char c : key) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        return h;
    };
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    // Each half gives 16 digits, highest four bits first. Two keys could still share a name, which
    // is why readDiskLocked() compares the stored key.
    const std::uint64_t halves[2] = {fnv(1469598103934665603ULL), fnv(0x9E3779B97F4A7C15ULL)};
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 16; ++i) out[h * 16 + i] = kHex[(halves[h] >> (60 - 4 * i)) & 0xF];
    return out;
}

}  // namespace

CachedURLResponse::CachedURLResponse(Ref<HTTPURLResponse> response, Data data, double storedAt)
    : response_(std::move(response)), data_(std::move(data)), storedAt_(storedAt) {}

// The first rule that applies decides: no-cache or no-store, max-age, Expires, then a guess from
// Last-Modified. The tests on directive() ask whether it is present, so the empty string of a bare
// "no-cache" counts as yes.
double CachedURLResponse::freshnessLifetime() const {
    auto cc = response_->valueForHTTPHeaderField("Cache-Control");
    if (directive(cc, "no-cache") || directive(cc, "no-store")) return 0;
    if (auto maxAge = directive(cc, "max-age")) {
        // An unreadable, zero or negative max-age gives 0 and does not fall through to Expires.
        auto n = strictInteger(*maxAge);
        return n && *n > 0 ? static_cast<double>(*n) : 0;
    }
    auto dateText = response_->valueForHTTPHeaderField("Date");
    // The reply's Date, else the time it was stored.
    bool hasDate = false;
    double date = storedAt_;
    if (dateText) {
        if (auto parsed = HTTPCookie::parseCookieDate(*dateText)) {
            hasDate = true;
            date = *parsed;
        }
    }
    if (auto expires = response_->valueForHTTPHeaderField("Expires")) {
        auto e = HTTPCookie::parseCookieDate(*expires);
        if (!e) return 0;
        return std::max(0.0, *e - date);
    }
    if (auto lm = lastModified()) {
        auto l = HTTPCookie::parseCookieDate(*lm);
        // A tenth of the document's age when it was sent: a Date 1000 seconds after Last-Modified
        // gives 100. It needs the reply's own Date, so the storedAt_ fallback is not used here.
        if (l && hasDate && date > *l) return (date - *l) * 0.1;
    }
    return 0;
}

bool CachedURLResponse::isFreshAt(double now) const { return now - storedAt_ < freshnessLifetime(); }

std::optional<std::string> CachedURLResponse::eTag() const { return response_->valueForHTTPHeaderField("ETag"); }

std::optional<std::string> CachedURLResponse::lastModified() const {
    return response_->valueForHTTPHeaderField("Last-Modified");
}

// Added to memoryUsage_ on insertion and computed again on removal, so it must not change while
// the entry is in memory_. A 1000-byte body with one header "ETag: abc" costs 1000 + 64 + 4 + 3 +
// 4 = 1075.
std::size_t CachedURLResponse::cost() const {
    std::size_t n = data_.size() + 64;
    for (auto& [k, v] : response_->headerFieldList()) n += k.size() + v.size() + 4;
    return n;
}

Ref<URLCache> URLCache::sharedURLCache() {
    // The static initialiser registers the reset once, on the first call; the comma expression
    // just supplies its value. The reset drops the shared cache, so the next call here builds a
    // new one.
    static const bool registered = (registerSingletonReset("os.net.URLCache", [] { setSharedURLCache(nullptr); }), true);
    (void)registered;
    std::lock_guard lock(sharedMutex);
    if (!sharedCache) {
        sharedCache = make<URLCache>(kDefaultMemoryCapacity, kDefaultDiskCapacity, Sandbox::cachesPath() + "/URLCache");
    }
    return sharedCache;
}

void URLCache::setSharedURLCache(Ref<URLCache> cache) {
    std::lock_guard lock(sharedMutex);
    sharedCache = std::move(cache);
}

URLCache::URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)) {}

// Fragments are cut off, so "a#x" and "a#y" share one entry. Parsed URL text has no control
// characters, which lets the key stand on a line of its own in the disk file.
std::string URLCache::keyForRequest(const URLRequest& request) {
    return request.url() ? request.url()->absoluteStringWithoutFragment() : std::string();
}

bool URLCache::isStorable(const URLRequest& request, const HTTPURLResponse& response) {
    if (request.HTTPMethod() != "GET" || response.statusCode() != 200) return false;
    if (directive(request.valueForHTTPHeaderField("Cache-Control"), "no-store")) return false;
    // no-cache does not prevent storing: such a reply is kept with a lifetime of 0.
    if (directive(response.valueForHTTPHeaderField("Cache-Control"), "no-store")) return false;
    return true;
}

std::string URLCache::fileForKey(const std::string& key) const { return diskPath_ + "/" + hexHash(key); }

void URLCache::indexDiskLocked() {
    if (diskIndexed_) return;
    // Set even when the folder is missing, because writes enter their files in the index
    // themselves. The listing takes write times from the files, so the order of eviction carries
    // over from an earlier run.
    diskIndexed_ = true;
    std::error_code ec;
    if (diskPath_.empty() || !std::filesystem::is_directory(diskPath_, ec)) return;
    for (auto& e : std::filesystem::directory_iterator(diskPath_, ec))
        if (e.is_regular_file(ec))
            noteDiskFileLocked(e.path().filename().string(), e.last_write_time(ec).time_since_epoch().count(),
                               e.file_size(ec));
}

void URLCache::noteDiskFileLocked(const std::string& name, std::int64_t written, std::uintmax_t size) {
    // Forgetting first lets a rewritten file replace its record without being counted twice.
    // diskNotes_ tells apart files with the same write time, since diskOrder_ is keyed by age.
    forgetDiskFileLocked(name);
    DiskAge age{written, diskNotes_++};
    diskFiles_.emplace(name, DiskFile{age, size});
    diskOrder_.emplace(age, name);
    diskUsage_ += size;
}

void URLCache::forgetDiskFileLocked(const std::string& name) {
    auto it = diskFiles_.find(name);
    // An unknown name is ignored, so callers need not check. Otherwise both maps and diskUsage_
    // change together; the file itself is not touched.
    if (it == diskFiles_.end()) return;
    diskOrder_.erase(it->second.age);
    diskUsage_ -= it->second.size;
    diskFiles_.erase(it);
}

Ref<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request) {
    if (request.HTTPMethod() != "GET") return nullptr;
    std::string key = keyForRequest(request);
    if (key.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = memory_.find(key);
    if (it != memory_.end()) {
        // splice() moves the list node without invalidating iterators, so the one stored in the
        // entry stays good.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.value;
    }
    return readDiskLocked(key);
}

void URLCache::storeCachedResponseForRequest(const Ref<CachedURLResponse>& response, const URLRequest& request) {
    if (!response || !response->response() || !isStorable(request, *response->response())) return;
    std::string key = keyForRequest(request);
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    std::size_t cost = response->cost();
    auto it = memory_.find(key);
    // The old entry goes even when the new one turns out too large to keep, so memory does not go
    // on serving an outdated reply.
    if (it != memory_.end()) {
        memoryUsage_ -= it->second.value->cost();
        lru_.erase(it->second.lru);
        memory_.erase(it);
    }
    // One entry may take at most a twentieth of the capacity, so a large reply cannot push out the
    // rest: with 1,000,000 bytes the limit is 50,000. A capacity of 0 stores nothing, as a cost is
    // at least 64.
    if (cost <= memoryCapacity_ / 20) {
        lru_.push_front(key);
        memory_.emplace(key, MemoryEntry{response, lru_.begin()});
        memoryUsage_ += cost;
        trimMemoryLocked();
    }
    std::error_code ec;
    if (!diskPath_.empty()) {
        if (cost <= diskCapacity_ / 20) {
            writeDiskLocked(key, *response);
            trimDiskLocked();
        } else {
            // Too large for the disk: an older file must go as well, or a later lookup would
            // return it.
            std::filesystem::remove(fileForKey(key), ec);
            forgetDiskFileLocked(hexHash(key));
        }
    }
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
    std::string key = keyForRequest(request);
    std::lock_guard lock(mutex_);
    // Both layers have to be cleared, else the next lookup would bring the entry back from disk.
    auto it = memory_.find(key);
    if (it != memory_.end()) {
        memoryUsage_ -= it->second.value->cost();
        lru_.erase(it->second.lru);
        memory_.erase(it);
    }
    std::error_code ec;
    if (!diskPath_.empty()) {
        std::filesystem::remove(fileForKey(key), ec);
        forgetDiskFileLocked(hexHash(key));
    }
}

void URLCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    lru_.clear();
    memoryUsage_ = 0;
    std::error_code ec;
    if (!diskPath_.empty()) std::filesystem::remove_all(diskPath_, ec);
    diskFiles_.clear();
    diskOrder_.clear();
    diskUsage_ = 0;
    // The blank index now stands for the folder, so it need not be listed again.
    diskIndexed_ = true;
}

std::size_t URLCache::memoryCapacity() const {
    std::lock_guard lock(mutex_);
    return memoryCapacity_;
}
std::size_t URLCache::diskCapacity() const {
    std::lock_guard lock(mutex_);
    return diskCapacity_;
}
void URLCache::setMemoryCapacity(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    memoryCapacity_ = bytes;
    trimMemoryLocked();
}
void URLCache::setDiskCapacity(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    diskCapacity_ = bytes;
    trimDiskLocked();
}
std::size_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return memoryUsage_;
}

std::size_t URLCache::currentDiskUsage() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    std::error_code ec;
    if (diskPath_.empty() || !std::filesystem::is_directory(diskPath_, ec)) return 0;
    for (auto& e : std::filesystem::directory_iterator(diskPath_, ec))
        if (e.is_regular_file(ec)) total += e.file_size(ec);
    return total;
}

void URLCache::trimMemoryLocked() {
    while (memoryUsage_ > memoryCapacity_ && !lru_.empty()) {
        // Each key in lru_ has an entry in memory_, so the result of find() is used without a
        // check; the two must keep changing together.
        auto it = memory_.find(lru_.back());
        memoryUsage_ -= it->second.value->cost();
        memory_.erase(it);
        lru_.pop_back();
    }
}

// Oldest written out first, by the index: the folder is not listed again.
void URLCache::trimDiskLocked() {
    if (diskPath_.empty()) return;
    indexDiskLocked();
    std::error_code ec;
    while (diskUsage_ > diskCapacity_ && !diskOrder_.empty()) {
        // A copy, because forgetDiskFileLocked() erases the map node that holds the name.
        std::string name = diskOrder_.begin()->second;
        std::filesystem::remove(diskPath_ + "/" + name, ec);
        forgetDiskFileLocked(name);
    }
}

// File layout: a header of lines (magic, key, status, stored time, header count, "name\tvalue" lines,
// body length), then the body bytes.
void URLCache::writeDiskLocked(const std::string& key, const CachedURLResponse& entry) {
    std::error_code ec;
    std::filesystem::create_directories(diskPath_, ec);
    std::ostringstream out;
    char stored[64];
    std::snprintf(stored, sizeof stored, "%.3f", entry.storedAt());
    auto& headers = entry.response()->headerFieldList();
    out << "ZVURLCACHE1\n" << key << "\n" << entry.response()->statusCode() << "\n" << stored << "\n" << headers.size() << "\n";
    for (auto& [k, v] : headers) out << k << "\t" << v << "\n";
    out << entry.data().size() << "\n";
    std::string path = fileForKey(key);
    // Written beside the target and renamed when complete, so the real name does not stand for a
    // half-written file. The inner block closes the stream before the rename.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return;
        f << out.str();
        f.write(reinterpret_cast<const char*>(entry.data().data()), static_cast<std::streamsize>(entry.data().size()));
        if (!f.good()) return;
    }
    std::filesystem::rename(tmp, path, ec);
    if (!ec) {
        // A first listing may already find the new file; noteDiskFileLocked() then replaces that
        // record. Header plus body gives the file's size.
        indexDiskLocked();
        auto written = std::filesystem::last_write_time(path, ec);
        noteDiskFileLocked(hexHash(key), ec ? 0 : written.time_since_epoch().count(),
                           out.str().size() + entry.data().size());
    }
}

// Called after a miss in memory_: the key must not be there, or the push_front() below would leave
// a second list node for it. A file that does not match the layout or the key counts as a miss.
Ref<CachedURLResponse> URLCache::readDiskLocked(const std::string& key) {
    if (diskPath_.empty()) return nullptr;
    indexDiskLocked();
    if (diskFiles_.empty() || !diskFiles_.count(hexHash(key))) return nullptr;
    std::ifstream f(fileForKey(key), std::ios::binary);
    if (!f) return nullptr;
    std::string magic, storedKey, statusText, storedText, countText;
    if (!std::getline(f, magic) || magic != "ZVURLCACHE1") return nullptr;
    if (!std::getline(f, storedKey) || storedKey != key) return nullptr;
    if (!std::getline(f, statusText) || !std::getline(f, storedText) || !std::getline(f, countText)) return nullptr;
    auto status = strictInteger(statusText);
    auto count = strictInteger(countText);
    if (!status || !count || *count < 0 || *count > 1000) return nullptr;
    HTTPURLResponse::HeaderList headers;
    for (long long i = 0; i < *count; ++i) {
        std::string line;
        if (!std::getline(f, line)) return nullptr;
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return nullptr;
        headers.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    std::string lenText;
    if (!std::getline(f, lenText)) return nullptr;
    auto len = strictInteger(lenText);
    // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
    // disk capacity.
    if (!len || *len < 0 || static_cast<std::size_t>(*len) > diskCapacity_) return nullptr;
    Data body(static_cast<std::size_t>(*len));
    f.read(reinterpret_cast<char*>(body.data()), *len);
    if (f.gcount() != *len) return nullptr;
    char* end = nullptr;
    double storedAt = std::strtod(storedText.c_str(), &end);
    auto response = make<HTTPURLResponse>(URL::URLWithString(key), static_cast<int>(*status), std::move(headers));
    auto entry = make<CachedURLResponse>(response, std::move(body), storedAt);
    // An entry too large for memory is still returned, just not kept there.
    if (entry->cost() <= memoryCapacity_ / 20) {
        lru_.push_front(key);
        memory_.emplace(key, MemoryEntry{entry, lru_.begin()});
        memoryUsage_ += entry->cost();
        trimMemoryLocked();
    }
    return entry;
}

}  // namespace os
