#pragma once
// Location and ZIP, as start-up and the roots ask for them (the vehicle data's location service
// and ZIP controller provide it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"

class ZVShellLocation {
public:
    static constexpr const char* kName = "ZVShellLocation";
    using ZipCallback = std::function<void(std::optional<std::string> zip, std::optional<std::string> region,
                                           std::optional<os::Error> error)>;
    virtual ~ZVShellLocation() = default;

    // The location service's lazy initialisation at start-up.
    virtual void lazyInitialize() = 0;
    // The location settings' use-current-location switch; nullopt when not known (counted as no).
    virtual std::optional<bool> useCurrentLocation() = 0;
    virtual void startUpdatingLocationWithPermission() = 0;
    // Makes sure a ZIP is known (the ZIP controller's ensureZipWithCallback:).
    virtual void ensureZip(ZipCallback callback) = 0;
    // The ZIP selection dialog after a failed ZIP look-up (tablet).
    virtual void promptForZip() = 0;
    // The nearest dealers of the user's location, and whether the nearest dealer would be set now.
    virtual std::vector<os::Ref<os::Object>> nearestDealers() = 0;
    virtual bool shouldSetNearestDealer() = 0;
};
