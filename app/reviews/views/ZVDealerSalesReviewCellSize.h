#pragma once
// The measured sizes of one sales review card: title, body and the whole row.
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVDealerSalesReviewCellSize : public os::Object {
public:
    static os::Ref<ZVDealerSalesReviewCellSize> dealerSalesReviewCellSize() { return os::make<ZVDealerSalesReviewCellSize>(); }
    os::Size titleSize{0, 0};
    os::Size bodySize{0, 0};
    float totalHeight = 0;
    std::string className() const override { return "ZVDealerSalesReviewCellSize"; }
};
