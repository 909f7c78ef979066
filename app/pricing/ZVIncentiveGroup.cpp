/*
 * Keeps the offers of one kind in a list, links each added offer back to its group, and orders the
 * list on request.
 */
#include "app/pricing/ZVIncentiveGroup.h"

#include "os/base/Algorithm.h"

ZVIncentiveGroup::ZVIncentiveGroup(long type) : type_(type) {
    static const char* titles[] = {"Customer Rebates", "Financing", "Leasing", "Dealer", "Other"};
    // A type outside 0 to 4 leaves the title empty.
    if (type >= 0 && type <= 4) title_ = titles[type];
}

void ZVIncentiveGroup::addIncentive(const os::Ref<ZVIncentive>& incentive) {
    if (!incentive) return;
    incentives_.push_back(incentive);
    // The offer's title and order depend on this link.
    incentive->setParent(self<ZVIncentiveGroup>());
}

os::Ref<ZVIncentive> ZVIncentiveGroup::incentiveAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= incentives_.size()) return nullptr;
    return incentives_[static_cast<std::size_t>(index)];
}

void ZVIncentiveGroup::sort() {
    os::stableSort(incentives_.begin(), incentives_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}
