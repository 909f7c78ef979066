/*
 * Holds a list of offers that share one kind number, which each offer reads back through its
 * parent link to choose its title and sort rule. Offers stay in the order they were added until
 * sort is called.
 */
#pragma once
// The incentives of one kind: 0 customer rebates, 1 financing, 2 leasing, 3 dealer, 4 other.

#include <optional>
#include <string>
#include <vector>

#include "app/pricing/ZVIncentive.h"

class ZVIncentiveGroup : public os::Object {
public:
    explicit ZVIncentiveGroup(long type);
    static os::Ref<ZVIncentiveGroup> incentiveGroup(long type) { return os::make<ZVIncentiveGroup>(type); }

    long type() const { return type_; }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
    // Returns a copy of the list, so changing it leaves the group as it was.
    std::vector<os::Ref<ZVIncentive>> incentives() const { return incentives_; }
    long count() const { return static_cast<long>(incentives_.size()); }

    void addIncentive(const os::Ref<ZVIncentive>& incentive);
    // nullptr outside the list.
    os::Ref<ZVIncentive> incentiveAtIndex(long index) const;
    void sort();
    int compare(const ZVIncentiveGroup& other) const { return type_ < other.type_ ? -1 : (type_ > other.type_ ? 1 : 0); }

    std::string className() const override { return "ZVIncentiveGroup"; }

private:
    long type_;
    std::optional<std::string> title_;
    // The group holds its offers strongly and they hold it weakly, which avoids an ownership
    // cycle.
    std::vector<os::Ref<ZVIncentive>> incentives_;
};
