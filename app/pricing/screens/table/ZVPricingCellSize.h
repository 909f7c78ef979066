#pragma once
// The measured layout of one option or colour row: the row, its name, description and reason
// texts, the expanded container, and the row height.

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVPricingCellSize : public os::Object {
public:
    static os::Ref<ZVPricingCellSize> pricingCellSize() { return os::make<ZVPricingCellSize>(); }

    os::Size cellSize, nameSize, descriptionSize, reasonSize, expandedContainerSize;
    float actualHeight = 0;

    std::string className() const override { return "ZVPricingCellSize"; }
};
