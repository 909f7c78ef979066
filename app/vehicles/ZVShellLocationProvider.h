#pragma once
// Location and ZIP for the shell's start-up and roots, from the location service and the ZIP
// controller.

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
};
