#pragma once
// What a tap on a dealer card means to the screen that shows the dealers.
#include "os/base/Object.h"

class ZVDealer;
class ZVLocation;

class ZVDealerListControllerDelegate {
public:
    virtual ~ZVDealerListControllerDelegate() = default;
    virtual void didCallDealer(const os::Ref<ZVDealer>& dealer) = 0;
    virtual void didSelectMap(const os::Ref<ZVDealer>& dealer) = 0;
    virtual void didSimulateDealerLocation(const os::Ref<ZVDealer>& dealer, const os::Ref<ZVLocation>& location) {
        (void)dealer;
        (void)location;
    }
};
