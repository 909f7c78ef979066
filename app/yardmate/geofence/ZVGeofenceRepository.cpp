/*
 * Keeps the geofence list in memory and mirrors it to the user defaults as one JSON text. The
 * constructor reads the stored text, and each add, removal or clear that goes through rewrites the
 * whole text before the lock is released, so memory and store change together. Lookups only read
 * the list in memory.
 */
#include "app/yardmate/geofence/ZVGeofenceRepository.h"

#include <algorithm>

#include "app/core/ZCLocked.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/storage/UserDefaults.h"

os::Ref<ZVGeofenceRepository> ZVGeofenceRepository::sharedInstance() {
    return os::sharedSingleton<ZVGeofenceRepository>();
}

ZVGeofenceRepository::ZVGeofenceRepository() { loadFromBackingStore(); }

bool ZVGeofenceRepository::contains(const os::Ref<ZVGeofence>& geofence) const {
    std::lock_guard lock(mutex_);
    if (!geofence) return false;
    return std::any_of(list_.begin(), list_.end(), [&](const auto& g) { return g->isEqual(*geofence); });
}

void ZVGeofenceRepository::add(const os::Ref<ZVGeofence>& geofence) {
    // contains and persistToBackingStore lock mutex_ again on this thread, which needs a recursive
    // mutex. Holding it throughout makes the duplicate check and the push_back one step.
    std::lock_guard lock(mutex_);
    // The first geofence stored for a dealer stays: adding an equal one changes neither its name
    // nor its position and writes nothing.
    if (!geofence || contains(geofence)) return;
    list_.push_back(geofence);
    persistToBackingStore();
}

void ZVGeofenceRepository::remove(const os::Ref<ZVGeofence>& geofence) {
    std::lock_guard lock(mutex_);
    if (!geofence || !contains(geofence)) return;
    std::erase_if(list_, [&](const auto& g) { return g->isEqual(*geofence); });
    persistToBackingStore();
}

void ZVGeofenceRepository::removeAll() {
    std::lock_guard lock(mutex_);
    list_.clear();
    persistToBackingStore();
}

std::vector<os::Ref<ZVGeofence>> ZVGeofenceRepository::getAll() const { return zclocked::read(mutex_, list_); }

// The region identifier is the dealer id's text. Geofences without a dealer id are passed over,
// and no match gives nullptr.
os::Ref<ZVGeofence> ZVGeofenceRepository::getByRegionId(const std::string& regionId) const {
    std::lock_guard lock(mutex_);
    for (const auto& g : list_)
        if (g->dealerId() && g->dealerId()->text() == regionId) return g;
    return nullptr;
}

void ZVGeofenceRepository::persistToBackingStore() {
    std::lock_guard lock(mutex_);
    auto defaults = os::UserDefaults::standardUserDefaults();
    // The old text goes first, so after a failed write the key is absent and the next load starts
    // empty rather than with an outdated list.
    defaults->removeObjectForKey(kDefaultsKey);
    os::Array array;
    array.reserve(list_.size());
    for (const auto& g : list_) array.emplace_back(g->toDictionary());
    os::JSONWriter::Options options;
    options.pretty = true;
    auto text = os::JSONWriter::write(os::Value(std::move(array)), options);
    if (!text) {
        os::log(os::LogLevel::Error, "ZVGeofenceRepository: could not write the geofences: " + text.error().description());
        return;
    }
    defaults->setObjectForKey(os::Value(text.value()), kDefaultsKey);
    defaults->synchronize();
}

void ZVGeofenceRepository::loadFromBackingStore() {
    std::lock_guard lock(mutex_);
    auto stored = os::UserDefaults::standardUserDefaults()->objectForKey(kDefaultsKey);
    // A missing, non-text or empty value leaves list_ as it is.
    if (!stored || !stored->isText() || stored->text()->empty()) return;
    list_ = geofencesFromStoredText(*stored->text());
}

std::vector<os::Ref<ZVGeofence>> ZVGeofenceRepository::geofencesFromStoredText(const std::string& text) {
    std::vector<os::Ref<ZVGeofence>> out;
    // The limit is 4 * 1024 * 1024 = 4194304 bytes; a text of exactly that size is still parsed.
    if (text.size() > kMaxStoredBytes) {
        os::log(os::LogLevel::Warn, "ZVGeofenceRepository: stored geofences too large, not read");
        return out;
    }
    auto parsed = os::JSONReader::read(text);
    if (!parsed || !parsed.value().isArray()) {
        os::log(os::LogLevel::Warn, "ZVGeofenceRepository: stored geofences are not a JSON array, not read");
        return out;
    }
    // One bad element costs only itself; the others keep their stored order.
    for (const auto& element : *parsed.value().array())
        if (auto g = ZVGeofence::initWithDictionary(element)) out.push_back(g);
    return out;
}
