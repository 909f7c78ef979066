/*
 * Holds one process-wide lookup behind a mutex; the returned shared pointer keeps it alive even if
 * a later install replaces it.
 */
#include "app/vehicles/ZVGeofenceLookup.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<ZVGeofenceLookup> g_lookup;
}  // namespace

void ZVGeofenceLookup::install(std::shared_ptr<ZVGeofenceLookup> lookup) {
    std::lock_guard lock(g_mutex);
    g_lookup = std::move(lookup);
}

std::shared_ptr<ZVGeofenceLookup> ZVGeofenceLookup::installed() {
    std::lock_guard lock(g_mutex);
    return g_lookup;
}
