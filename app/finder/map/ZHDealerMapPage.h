#pragma once
// The page whose map a tablet dealer page draws on: one dealer's pin, optionally with its balloon
// open, the page name the dealer page lends it while a photo is open, and the photo gallery of a
// listing, opened from a point of the application window's root view.
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZVDealer;
class ZVVehicleInventory;

class ZHDealerMapPage {
public:
    virtual ~ZHDealerMapPage() = default;
    virtual void showDealerOnMapCallout(const os::Ref<ZVDealer>& dealer, bool callout) = 0;
    virtual const std::string& pageNameFromChildController() const = 0;
    virtual void setPageNameFromChildController(std::string name) = 0;
    virtual void presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point point, long index, double scale,
                                                                      const os::Ref<ZVVehicleInventory>& inventory) = 0;
};
