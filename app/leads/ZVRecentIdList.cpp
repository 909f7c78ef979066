/*
 * Loads a list of ids from user defaults once, keeps it in memory behind a mutex and writes the
 * whole list back after each add that changes it. A replacement through setIds only raises a flag,
 * which the owner settles later with writeIfReplaced. Without defaults the list works in memory
 * alone.
 */
#include "app/leads/ZVRecentIdList.h"

#include <algorithm>

#include "app/core/ZCLocked.h"
#include "os/storage/UserDefaults.h"

ZVRecentIdList::ZVRecentIdList(os::Ref<os::UserDefaults> defaults, std::string key)
    : defaults_(std::move(defaults)), key_(std::move(key)) {
    if (!defaults_) return;
    auto stored = defaults_->arrayForKey(key_);
    if (!stored) return;
    for (const auto& element : *stored)
        if (const std::string* text = element.text()) ids_.push_back(*text);
}

std::vector<std::string> ZVRecentIdList::ids() const { return zclocked::read(mutex_, ids_); }

void ZVRecentIdList::setIds(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    ids_ = std::move(ids);
    replaced_ = true;
}

bool ZVRecentIdList::contains(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

bool ZVRecentIdList::add(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return false;
    // With 50 ids held, the last one goes and the insert below brings the count back to 50.
    if (ids_.size() >= kLimit) ids_.pop_back();
    ids_.insert(ids_.begin(), id);
    write();
    return true;
}

void ZVRecentIdList::writeIfReplaced() {
    std::lock_guard lock(mutex_);
    if (replaced_) write();
}

// Callers hold the mutex already; std::mutex is not recursive, so this must not lock it again.
void ZVRecentIdList::write() {
    replaced_ = false;
    if (!defaults_) return;
    os::Array array;
    array.reserve(ids_.size());
    for (const auto& id : ids_) array.emplace_back(id);
    defaults_->setObjectForKey(os::Value(std::move(array)), key_);
}
