/*
 * Holds one vehicle's results as plain values filled through the setters; the row methods turn the
 * current values into objects for display. A grade of 0 and an empty star value both stand for no
 * result. The link back to the vehicle is weak and serves to read its year, which decides between
 * the older and newer NHTSA rows, so the vehicle must be set before those rows are asked for. The
 * setters store what they get without a range check.
 */
#pragma once
// A vehicle's crash-test results: IIHS grade codes and NHTSA star values, with the display rows
// of each testing body.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/safety/ZVIIHSSafetyRating.h"
#include "app/vehicles/safety/ZVNHTSASafetyRating.h"

class ZVVehicle;

class ZVSafetyRating : public os::Object {
public:
    using Stars = std::optional<double>;

    explicit ZVSafetyRating(const os::Ref<ZVVehicle>& vehicle = nullptr) : vehicle_(vehicle) {}
    // Passing nullptr is allowed and leaves the rating without a vehicle until setVehicle is
    // called.
    static os::Ref<ZVSafetyRating> safetyRatingWithVehicle(const os::Ref<ZVVehicle>& vehicle) {
        return os::make<ZVSafetyRating>(vehicle);
    }

    // "Good" 1 ... "Poor" 4, ignoring case; anything else 0.
    static std::int32_t iihsRatingFromString(const std::optional<std::string>& text);
    // 1 to 4 as their grade; every other code "Not Tested".
    static std::string iihsRatingToString(std::int32_t code);

    // The vehicle's year, read as a whole number, is not 0 and below 2011.
    bool isPre2011NHTSA() const;
    // New rows on every call.
    std::vector<os::Ref<ZVIIHSSafetyRating>> IIHSRatings() const;
    // Five rows for a pre-2011 vehicle, four otherwise; the star values of the set not chosen are
    // kept but not shown.
    std::vector<os::Ref<ZVNHTSASafetyRating>> NHTSARatings() const;

    std::int32_t frontalOffset() const { return frontalOffset_; }
    void setFrontalOffset(std::int32_t v) { frontalOffset_ = v; }
    std::int32_t sideImpact() const { return sideImpact_; }
    void setSideImpact(std::int32_t v) { sideImpact_ = v; }
    std::int32_t roofStrength() const { return roofStrength_; }
    void setRoofStrength(std::int32_t v) { roofStrength_ = v; }
    std::int32_t rearCrashProtection() const { return rearCrashProtection_; }
    void setRearCrashProtection(std::int32_t v) { rearCrashProtection_ = v; }
    Stars passenger() const { return passenger_; }
    void setPassenger(Stars v) { passenger_ = v; }
    Stars driver() const { return driver_; }
    void setDriver(Stars v) { driver_ = v; }
    Stars sideImpactFront() const { return sideImpactFront_; }
    void setSideImpactFront(Stars v) { sideImpactFront_ = v; }
    Stars sideImpactRear() const { return sideImpactRear_; }
    void setSideImpactRear(Stars v) { sideImpactRear_ = v; }
    Stars rollover() const { return rollover_; }
    void setRollover(Stars v) { rollover_ = v; }
    Stars overallVehicleRating() const { return overallVehicleRating_; }
    void setOverallVehicleRating(Stars v) { overallVehicleRating_ = v; }
    Stars overallFrontalCrashRating() const { return overallFrontalCrashRating_; }
    void setOverallFrontalCrashRating(Stars v) { overallFrontalCrashRating_ = v; }
    Stars overallSideCrashRating() const { return overallSideCrashRating_; }
    void setOverallSideCrashRating(Stars v) { overallSideCrashRating_ = v; }
    Stars rolloverPost2011() const { return rolloverPost2011_; }
    void setRolloverPost2011(Stars v) { rolloverPost2011_ = v; }
    // Locks the weak link, so the result is null once the vehicle is gone or when none was set;
    // check it before use.
    os::Ref<ZVVehicle> vehicle() const { return vehicle_.lock(); }
    void setVehicle(const os::Ref<ZVVehicle>& v) { vehicle_ = v; }

    std::string className() const override { return "ZVSafetyRating"; }

private:
    // 0 lies outside the grade codes 1 to 4 and so prints as "Not Tested".
    std::int32_t frontalOffset_ = 0, sideImpact_ = 0, roofStrength_ = 0, rearCrashProtection_ = 0;
    Stars passenger_, driver_, sideImpactFront_, sideImpactRear_, rollover_, overallVehicleRating_,
        overallFrontalCrashRating_, overallSideCrashRating_, rolloverPost2011_;
    // Weak because applyToVehicle also hands this rating to the vehicle; strong links both ways
    // would keep the two alive for good.
    os::Weak<ZVVehicle> vehicle_;
};
