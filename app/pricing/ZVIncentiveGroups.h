#pragma once
// The incentive groups of one style or listing: at most one group per kind, in kind order.

#include <vector>

#include "app/pricing/ZVIncentiveGroup.h"

class ZVIncentiveGroups : public os::Object {
public:
    static os::Ref<ZVIncentiveGroups> incentiveGroups() { return os::make<ZVIncentiveGroups>(); }

    const std::vector<os::Ref<ZVIncentiveGroup>>& groups() const { return groups_; }
    long count() const { return static_cast<long>(groups_.size()); }
    long totalIncentiveCount() const;

    // The group of that kind, made and appended when missing.
    os::Ref<ZVIncentiveGroup> incentiveGroup(long type);
    void addIncentiveForGroupType(const os::Ref<ZVIncentive>& incentive, long type);
    os::Ref<ZVIncentiveGroup> incentiveGroupAtIndex(long index) const;
    void sortIncentives();
    // The position over all groups laid end to end; -1 when in none.
    long flattenedIndexForIncentive(const os::Ref<ZVIncentive>& incentive) const;

    std::string className() const override { return "ZVIncentiveGroups"; }

private:
    std::vector<os::Ref<ZVIncentiveGroup>> groups_;
};
