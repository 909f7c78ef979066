/*
 * Adapts the geofence store, the Yard Mate section and the link screen to the interfaces the shell
 * knows. Geofences are read from the shared repository and copied into plain structs. Opening the
 * section and handing over dealers work by casting the generic view controller to the type they
 * need.
 */
#include "app/yardmate/ZVYardMateServices.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/yardmate/geofence/ZVGeofenceRepository.h"
#include "app/yardmate/geofence/ZVGeofenceService.h"
#include "app/yardmate/pickers/ZVLinkToYardMateViewController.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "os/ui/ViewController.h"

std::optional<ZVGeofenceLookup::Geofence> ZVYardMateGeofenceLookup::getByRegionId(const std::string& regionId) const {
    auto found = ZVGeofenceRepository::sharedInstance()->getByRegionId(regionId);
    if (!found) return std::nullopt;
    Geofence g;
    g.dealerId = found->dealerId();
    g.dealerName = found->dealerName();
    g.lat = found->lat();
    g.lon = found->lon();
    if (found->radius()) g.radius = static_cast<double>(*found->radius());
    // The closure holds the stored geofence, so the dealer can be built later, when a caller asks,
    // even if the repository has let go of it by then.
    g.dealerObjectForGeoFence = [found] { return found->dealerObjectForGeoFence(); };
    return g;
}

std::vector<ZVShellGeofences::Geofence> ZVYardMateShellGeofences::allGeofences() {
    std::vector<Geofence> out;
    // A missing dealer id or name becomes an empty string here, while the coordinates are passed
    // on as they are.
    for (const auto& g : ZVGeofenceRepository::sharedInstance()->getAll())
        out.push_back({g->dealerId() ? g->dealerId()->text() : std::string(), g->lat(), g->lon(),
                       g->dealerName().value_or("")});
    return out;
}

void ZVYardMateShellService::createGeofenceService() { ZVGeofenceService::sharedInstance(); }

bool ZVYardMateShellService::launchYardMateOnRoot(const os::Ref<os::ViewController>& root) {
    // The link screen asks what opening the section answers: it goes first.
    if (auto link = std::dynamic_pointer_cast<ZVLinkToYardMateViewController>(root ? root->presentedViewController() : nullptr))
        root->dismissViewControllerAnimated(false);
    // A null root fails both casts and gives false, as does a root of neither kind.
    if (auto phoneRoot = std::dynamic_pointer_cast<ZVNavigationRootViewController>(root)) {
        phoneRoot->launchYardMate();
        return true;
    }
    auto launcher = std::dynamic_pointer_cast<ZVYardMateLaunching>(root);
    if (!launcher) return false;
    launcher->launchYardMate();
    return true;
}

void ZVYardMateNearestDealerLink::setNearestDealers(const os::Ref<os::ViewController>& linkScreen,
                                                    const std::vector<os::Ref<os::Object>>& dealers) {
    auto link = std::dynamic_pointer_cast<ZVLinkToYardMateViewController>(linkScreen);
    if (!link) return;
    std::vector<os::Ref<ZVDealer>> list;
    // Objects that are not dealers are left out, so the list can be shorter than the input; even
    // an empty one replaces the previous list.
    for (const auto& d : dealers)
        if (auto dealer = std::dynamic_pointer_cast<ZVDealer>(d)) list.push_back(dealer);
    link->nearestDealers = list;
}
