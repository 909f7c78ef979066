/*
 * Turns a dealer into a destination, picks a starting point and hands both to the maps application
 * for a driving route.
 */
#include "app/finder/map/ZCMapUtil.h"

#include <map>
#include <string>

#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/Log.h"
#include "os/ui/MapItem.h"
#include "os/ui/Placemark.h"

void ZCMapUtil::mapDirectionsToDealer(const os::Ref<ZVDealer>& dealer) {
    // Both coordinates are required, since they are dereferenced below for the destination. The
    // address parts are optional and merely describe the place.
    if (!dealer || !dealer->latitude() || !dealer->longitude()) {
        os::log(os::LogLevel::Error, "Invalid dealer passed");
        return;
    }
    std::map<std::string, std::string> address;
    if (dealer->street()) address[os::kAddressStreetKey] = *dealer->street();
    if (auto city = dealer->city()) address[os::kAddressCityKey] = *city;
    if (auto state = dealer->stateCode()) address[os::kAddressStateKey] = *state;
    if (auto zip = dealer->zipCode()) address[os::kAddressZIPKey] = *zip;
    auto destination = os::make<os::MapItem>(
        os::make<os::Placemark>(os::Coordinate{*dealer->latitude(), *dealer->longitude()}, address));
    os::Ref<os::MapItem> start;
    auto user = ZVLocationService::sharedInstance()->userLocation();
    // A stored shopper location counts when it has both coordinates; with one missing, the maps
    // application's current location is used instead of a half-known point.
    if (user && user->latitude() && user->longitude())
        start = os::make<os::MapItem>(os::make<os::Placemark>(os::Coordinate{*user->latitude(), *user->longitude()},
                                                              std::map<std::string, std::string>{}));
    else
        start = os::MapItem::mapItemForCurrentLocation();
    // The order matters: the route runs from the first item to the second.
    os::MapItem::openMapsWithItemsLaunchOptions(
        {start, destination},
        os::Dictionary{{os::kLaunchOptionsDirectionsModeKey, os::Value(std::string(os::kLaunchOptionsDirectionsModeDriving))}});
}
