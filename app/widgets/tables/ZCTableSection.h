/*
 * Owns its entries through strong references and gives out the list read-only.
 */
#pragma once
// A named group of table entries; an entry is listed at most once.
#include <string>
#include <vector>

#include "os/base/Object.h"

// The forward declaration avoids an include cycle, since ZCTableEntry.h includes this header.
class ZCTableEntry;

class ZCTableSection : public os::Object {
public:
    explicit ZCTableSection(std::string name) : name_(std::move(name)) {}
    static os::Ref<ZCTableSection> sectionWithName(std::string name) { return os::make<ZCTableSection>(std::move(name)); }

    const std::string& name() const { return name_; }
    const std::vector<os::Ref<ZCTableEntry>>& entries() const { return entries_; }
    // Changes the list only; ZCTableEntry::setParent calls this and also updates the entry's
    // parent link.
    void addEntry(const os::Ref<ZCTableEntry>& entry);
    void removeEntry(const os::Ref<ZCTableEntry>& entry);

private:
    std::string name_;
    std::vector<os::Ref<ZCTableEntry>> entries_;
};
