/*
 * Offers four asynchronous lookups that report through a callback, which may be left empty. Each
 * call stands alone: nothing is cached and no reply is stored in the repository, so asking twice
 * sends the requests twice.
 */
#pragma once
// Validates ZIP codes, fetches the region of a ZIP code and resolves a position to a ZIP code.
// Every callback runs once, on a download callback thread.

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/location/ZVRegion.h"
#include "os/base/Error.h"

class ZVRegionRepository : public os::Object {
public:
    // This domain and code are also used by the ZIP controller when it rejects a malformed ZIP
    // code, so callers can treat both cases alike.
    static constexpr const char* kZipValidationDomain = "zipCodeValidation";
    static constexpr long kZipValidationCode = 999;
    static constexpr const char* kZipResolutionDomain = "Zip code resolution";

    using ZipCallback = std::function<void(std::optional<std::string> zip, std::optional<os::Error> error)>;
    using RegionCallback = std::function<void(os::Ref<ZVRegion> region, std::optional<os::Error> error)>;
    using ZipAndRegionCallback =
        std::function<void(std::optional<std::string> zip, os::Ref<ZVRegion> region, std::optional<os::Error> error)>;

    ZVRegionRepository();
    static os::Ref<ZVRegionRepository> sharedInstance();

    void validateZipCodeWithCallback(const std::string& zip, ZipCallback callback);
    // An error comes only from the city request; a region without a market area still counts as
    // success.
    void getRegionForZipWithCallback(const std::optional<std::string>& zip, RegionCallback callback);
    void getZipForLatLonWithCallback(double lat, double lon, ZipCallback callback);
    void getZipAndRegionForLatLonWithCallback(double lat, double lon, ZipAndRegionCallback callback);

    std::string className() const override { return "ZVRegionRepository"; }

private:
    // Obtained once in the constructor with the base URL of that moment.
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
