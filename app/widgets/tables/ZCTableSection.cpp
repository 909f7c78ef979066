/*
 * Keeps a section's entries in the order they were added, ignoring null and repeated ones.
 */
#include "app/widgets/tables/ZCTableSection.h"

#include <algorithm>

#include "app/widgets/tables/ZCTableEntry.h"

void ZCTableSection::addEntry(const os::Ref<ZCTableEntry>& entry) {
    if (!entry || std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) return;
    entries_.push_back(entry);
}

void ZCTableSection::removeEntry(const os::Ref<ZCTableEntry>& entry) {
    // Removing an entry that is not listed leaves the list as it was.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}
