#pragma once
// A screen that is handed the dealer it shows before it loads (the dealer page).

#include "app/vehicles/dealers/ZVDealer.h"

class ZVDealerHolder {
public:
    virtual ~ZVDealerHolder() = default;
    virtual void setDealer(os::Ref<ZVDealer> dealer) = 0;
};
