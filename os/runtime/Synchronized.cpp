/*
 * Keeps a table of re-entrant locks by address, each created on first use and deleted when its
 * last scope ends.
 */
#include "os/runtime/Synchronized.h"

#include <mutex>

#include <unordered_map>

namespace os {
namespace {

struct Entry {
    std::recursive_mutex mutex;
    long users = 0;  // scopes holding or waiting for it
};

struct Table {
    std::mutex mutex;
    std::unordered_map<const void*, Entry*> entries;
};

Table& table() {
    static auto* t = new Table;
    return *t;
}

}  // namespace

SynchronizedScope::SynchronizedScope(const void* key) : key_(key) {
    auto& t = table();
    Entry* e;
    {
        std::lock_guard lock(t.mutex);
        auto& slot = t.entries[key];
        if (!slot) slot = new Entry;
        e = slot;
        // Counted before blocking, so the entry cannot be deleted while this thread waits. The
        // wait itself happens outside the table mutex, so other keys stay usable.
        ++e->users;
    }
    e->mutex.lock();
    entry_ = e;
}

SynchronizedScope::~SynchronizedScope() {
    auto* e = static_cast<Entry*>(entry_);
    e->mutex.unlock();
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (--e->users == 0) {
        t.entries.erase(key_);
        delete e;
    }
}

}  // namespace os
