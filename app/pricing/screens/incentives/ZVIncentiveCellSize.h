#pragma once
// The measured layout of one incentive row: its two heights and the frames of its texts.

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVIncentiveCellSize : public os::Object {
public:
    static os::Ref<ZVIncentiveCellSize> incentiveCellSize() { return os::make<ZVIncentiveCellSize>(); }

    float collapsedHeight = 0, expandedHeight = 0;
    os::Rect titleFrame, expirationFrame, restrictionsFrame, commentsFrame;

    std::string className() const override { return "ZVIncentiveCellSize"; }
};
