#pragma once
// The measured parts of a dealer header: the name and the two address lines, and the header's
// whole height.
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVDealerDetailSize : public os::Object {
public:
    // Zero sizes and height 0.
    static os::Ref<ZVDealerDetailSize> dealerDetailSize() { return os::make<ZVDealerDetailSize>(); }
    os::Size nameSize{0, 0};
    os::Size address1Size{0, 0};
    os::Size address2Size{0, 0};
    float totalHeight = 0;
    std::string className() const override { return "ZVDealerDetailSize"; }
};
