#pragma once
// What the new and used pricing table tells its owner.

#include "os/base/Object.h"

class ZVStyleOption;
namespace os {
class ScrollView;
}

class ZVNewAndUsedTableDelegate {
public:
    virtual ~ZVNewAndUsedTableDelegate() = default;
    virtual void didSelectGRPCondition() = 0;
    // A new-car option or colour the configurator has applied (the style is repriced already).
    virtual void didSelectOption(const os::Ref<ZVStyleOption>& option) = 0;
    virtual void didSelectUsedOption(const os::Ref<ZVStyleOption>& option) = 0;
    virtual void tableDidScroll(os::ScrollView& scrollView) { (void)scrollView; }
    virtual void didTapInfoCell() {}
};
