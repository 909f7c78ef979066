/*
 * Carries row toggles and scroll movement out of the incentives table; toggles must be handled,
 * while scrolling has an empty default.
 */
#pragma once
#include <memory>
// What the incentives table tells its owner.

class ZVIncentive;
namespace os {
class ScrollView;
}

class ZVIncentivesTableControllerDelegate {
public:
    virtual ~ZVIncentivesTableControllerDelegate() = default;
    virtual void didToggleIncentive(const std::shared_ptr<ZVIncentive>& incentive) = 0;
    virtual void tableDidScroll(os::ScrollView& scrollView) { (void)scrollView; }
};
