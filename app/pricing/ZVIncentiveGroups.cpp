/*
 * Finds or makes groups by kind, passes offers to them, and counts and locates offers across all
 * groups. Kind order holds only after sortIncentives, since new groups go to the end.
 */
#include "app/pricing/ZVIncentiveGroups.h"

#include <algorithm>

#include "os/base/Algorithm.h"

long ZVIncentiveGroups::totalIncentiveCount() const {
    long n = 0;
    for (const auto& g : groups_) n += g->count();
    return n;
}

os::Ref<ZVIncentiveGroup> ZVIncentiveGroups::incentiveGroup(long type) {
    for (const auto& g : groups_)
        if (g->type() == type) return g;
    auto group = ZVIncentiveGroup::incentiveGroup(type);
    groups_.push_back(group);
    return group;
}

void ZVIncentiveGroups::addIncentiveForGroupType(const os::Ref<ZVIncentive>& incentive, long type) {
    incentiveGroup(type)->addIncentive(incentive);
}

os::Ref<ZVIncentiveGroup> ZVIncentiveGroups::incentiveGroupAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= groups_.size()) return nullptr;
    return groups_[static_cast<std::size_t>(index)];
}

void ZVIncentiveGroups::sortIncentives() {
    os::stableSort(groups_.begin(), groups_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    for (const auto& g : groups_) g->sort();
}

long ZVIncentiveGroups::flattenedIndexForIncentive(const os::Ref<ZVIncentive>& incentive) const {
    long offset = 0;
    for (const auto& g : groups_) {
        // The copy is kept in a variable because incentives() returns by value; begin and end must
        // come from the same vector.
        auto list = g->incentives();
        auto it = std::find(list.begin(), list.end(), incentive);
        // With groups of 3 and 2 offers, the second offer of the second group gives 3 + 1 = 4.
        if (it != list.end()) return offset + static_cast<long>(it - list.begin());
        offset += g->count();
    }
    return -1;
}
