#pragma once
// What a tap on a dealer card means to the screen that shows the dealers: a call, the map, and
// the answer to the question whether to put the shopper's location at that dealer.
#include "os/base/Object.h"

class ZVDealer;

class ZVDealerListControllerDelegate {
public:
    virtual ~ZVDealerListControllerDelegate() = default;
    virtual void didCallDealer(const os::Ref<ZVDealer>& dealer) = 0;
    virtual void didSelectMap(const os::Ref<ZVDealer>& dealer) = 0;
    virtual void didSimulateDealerLocation(bool answer, const os::Ref<ZVDealer>& dealer) {
        (void)answer;
        (void)dealer;
    }
};
