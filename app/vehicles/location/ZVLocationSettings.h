#pragma once
// The location settings: search radius (miles) with the slider position that produced it,
// whether the ZIP code follows the device, and whether location use is allowed. Kept as a keyed
// archive under the user default "LocationSettings", written by every storing setter.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/storage/Archivable.h"

class ZVLocationSettings : public os::Object, public os::Archivable {
public:
    static constexpr const char* kDefaultsKey = "LocationSettings";
    static constexpr std::int32_t kDefaultSearchRadius = 50;
    static constexpr double kDefaultSearchRadiusScale = 0.1855;

    static os::Ref<ZVLocationSettings> sharedInstance();
    static void registerArchiveClass();

    bool allowsCoreLocation() const;
    void setAllowsCoreLocation(bool v);
    bool useCurrentLocation() const;
    void setUseCurrentLocation(bool v);
    std::int32_t searchRadius() const;
    void setSearchRadius(std::int32_t radius);
    void setSearchRadiusWithScale(std::int32_t radius, double scale);
    double searchRadiusScale() const;
    void setSearchRadiusScale(double scale);
    bool debugMode() const;
    void setDebugMode(bool v);
    std::optional<std::string> userZipCode() const;
    void setUserZipCode(std::optional<std::string> zip);

    // An undecodable archive reads as nothing stored (defaults); the next store replaces it.
    void loadFromDisk();
    void storeToDisk() const;

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    std::string className() const override { return "ZVLocationSettings"; }

private:
    mutable std::recursive_mutex mutex_;
    bool allowsCoreLocation_ = true;
    bool useCurrentLocation_ = true;
    std::int32_t searchRadius_ = kDefaultSearchRadius;
    double searchRadiusScale_ = kDefaultSearchRadiusScale;
    bool debugMode_ = false;
    std::optional<std::string> userZipCode_;
};
