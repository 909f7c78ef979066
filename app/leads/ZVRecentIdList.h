#pragma once
// One stored list of ids of the lead and unlock records: newest first, no duplicates, at most 50
// entries after an add, kept in user defaults under its key as an array of texts.
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class UserDefaults;
}

class ZVRecentIdList {
public:
    static constexpr std::size_t kLimit = 50;

    // Reads the array under `key`: its text elements in order, any other element skipped;
    // anything but an array reads as an empty list and stays stored as it is.
    ZVRecentIdList(os::Ref<os::UserDefaults> defaults, std::string key);

    const std::string& key() const { return key_; }
    std::vector<std::string> ids() const;
    // Replaces the list in memory only.
    void setIds(std::vector<std::string> ids);
    bool contains(const std::string& id) const;
    // Puts a new id first (dropping the last entry at the limit) and writes the list; an id
    // already held changes nothing and writes nothing. False when the id was held.
    bool add(const std::string& id);
    // Writes the list when it was replaced in memory since the last write.
    void writeIfReplaced();

private:
    void write();

    const os::Ref<os::UserDefaults> defaults_;
    const std::string key_;
    mutable std::mutex mutex_;
    std::vector<std::string> ids_;
    bool replaced_ = false;
};
