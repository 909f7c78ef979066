#pragma once
// What the listing detail knows of its embedded contact-dealer panel: the panel keeps a weak
// reference back to the detail, takes the listing once its details are in and the dealer's
// stars when the rating arrives.
#include <string>

#include "os/base/Object.h"

class ZVInventoryDetailViewController;
class ZVVehicleInventory;

class ZVContactDealerPanel {
public:
    virtual ~ZVContactDealerPanel() = default;
    virtual void setInventoryDetailViewController(const os::Ref<ZVInventoryDetailViewController>& detail) = 0;
    virtual void setInventory(const os::Ref<ZVVehicleInventory>& inventory) = 0;
    // `stars` is five star characters, `count` the number of sales reviews (0 when unknown).
    virtual void setupDealerReviewsWithRatingCount(const std::string& stars, long count) = 0;
};
