#pragma once
// What a tablet dealer card measures of its dealer: the name and the street as drawn, and the
// card's whole height.
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVDealerCardSize : public os::Object {
public:
    // Both sizes zero and height 0.
    static os::Ref<ZVDealerCardSize> dealerCardSize() { return os::make<ZVDealerCardSize>(); }
    os::Size dealerNameSize{0, 0};
    os::Size addressStreetSize{0, 0};
    float totalHeight = 0;
    std::string className() const override { return "ZVDealerCardSize"; }
};
