#pragma once
// A screen that shows one dealer takes it through this before it loads (the dealer page opened
// from a listing or an overview).
#include "os/base/Object.h"

class ZVDealer;

class ZVDealerHolder {
public:
    virtual ~ZVDealerHolder() = default;
    virtual void setDealer(os::Ref<ZVDealer> dealer) = 0;
};
