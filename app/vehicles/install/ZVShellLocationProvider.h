#pragma once
// Location and ZIP for the shell's start-up, roots, settings and admin screens, from the location
// service, its settings and user location, and the ZIP controller.

#include "app/shell/services/ZVShellLocation.h"

class ZVShellLocationProvider : public ZVShellLocation {
public:
    void lazyInitialize() override;
    std::optional<bool> useCurrentLocation() override;
    void startUpdatingLocationWithPermission() override;
    void ensureZip(ZipCallback callback) override;
    void promptForZip() override;
    std::vector<os::Ref<os::Object>> nearestDealers() override;
    bool shouldSetNearestDealer() override;

    std::optional<LocationSettings> locationSettings() override;
    void setUseCurrentLocation(bool on) override;
    void setSearchRadiusWithScale(long radius, double scale) override;
    void setDebugMode(bool on) override;
    UserLocation userLocation() override;
    void validateAndSetZip(const std::string& zip, std::function<void(std::optional<os::Error>)> callback) override;
    void latLonDidUpdate() override;
    void exitTestMode() override;
    std::vector<MonitoredRegion> monitoredRegions() override;
};
