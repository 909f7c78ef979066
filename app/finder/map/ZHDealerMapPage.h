#pragma once
// The page whose map a tablet dealer page draws on: one dealer's pin, optionally with its balloon
// open, and the page name the dealer page lends it while a photo is open.
#include <string>

#include "os/base/Object.h"

class ZVDealer;

class ZHDealerMapPage {
public:
    virtual ~ZHDealerMapPage() = default;
    virtual void showDealerOnMapCallout(const os::Ref<ZVDealer>& dealer, bool callout) = 0;
    virtual const std::string& pageNameFromChildController() const = 0;
    virtual void setPageNameFromChildController(std::string name) = 0;
};
