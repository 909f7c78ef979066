/*
 * Keeps a process-wide list of requests to open maps, in place of launching anything. Both open
 * methods end in the same static function, which appends under a mutex.
 */
#include "os/ui/MapItem.h"

#include <mutex>

#include "os/base/Singleton.h"

namespace os {

namespace {
struct Record {
    std::mutex mutex;
    std::vector<MapItem::OpenRequest> requests;
};
// Created on first use, when the reset is also registered, and not destroyed afterwards. Callers
// must lock the mutex before touching the requests.
Record& record() {
    static Record* r = [] {
        auto* created = new Record;
        registerSingletonReset("os.MapItem.openRequests", [] { MapItem::clearOpenRequests(); });
        return created;
    }();
    return *r;
}
}  // namespace

Ref<MapItem> MapItem::mapItemForCurrentLocation() {
    Ref<MapItem> item(new MapItem);
    item->currentLocation_ = true;
    item->name_ = "Current Location";
    return item;
}

MapItem::MapItem(Ref<Placemark> placemark) : placemark_(std::move(placemark)) {}

bool MapItem::openMapsWithItemsLaunchOptions(const std::vector<Ref<MapItem>>& items, const Dictionary& options) {
    // Null items are dropped first; a list of only nulls counts as empty and records nothing.
    std::vector<Ref<MapItem>> kept;
    for (auto& i : items)
        if (i) kept.push_back(i);
    if (kept.empty()) return false;
    auto& r = record();
    std::lock_guard lock(r.mutex);
    r.requests.push_back({std::move(kept), options});
    return true;
}

bool MapItem::openInMapsWithLaunchOptions(const Dictionary& options) {
    return openMapsWithItemsLaunchOptions({self<MapItem>()}, options);
}

// Returns a copy made under the lock, so callers can walk it while other requests are recorded.
std::vector<MapItem::OpenRequest> MapItem::openRequests() {
    auto& r = record();
    std::lock_guard lock(r.mutex);
    return r.requests;
}

void MapItem::clearOpenRequests() {
    auto& r = record();
    std::lock_guard lock(r.mutex);
    r.requests.clear();
}

}  // namespace os
