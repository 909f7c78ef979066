#pragma once
// Opens the maps application with driving directions from the shopper to a dealer.
#include "app/vehicles/dealers/ZVDealer.h"

class ZCMapUtil {
public:
    // Logs "Invalid dealer passed" and opens nothing for a dealer without a position. Without a
    // known shopper position the route starts at the maps application's current location.
    static void mapDirectionsToDealer(const os::Ref<ZVDealer>& dealer);
};
