#pragma once
// What a condition row tells its owner.

#include "os/base/Object.h"

class ZVConditionCell;

class ZVConditionCellDelegate {
public:
    virtual ~ZVConditionCellDelegate() = default;
    virtual void didTapTooltip(const os::Ref<ZVConditionCell>& cell) = 0;
};
