/*
 * Turns a dictionary into a rating, copies ratings onto vehicles and writes them out again. Two
 * tables pair each JSON key with the getter and setter of its field, and reading, copying and
 * writing all loop over them, so one new table row takes part in all three. Updating a vehicle
 * runs createSafetyRating and then applyToVehicle, which does nothing when the first returns
 * nullptr.
 */
#include "app/vehicles/safety/ZVSafetyRatingAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/base/Singleton.h"

namespace {

// One grade field: its JSON key and the member pointers that read and set its code on whichever
// rating a loop is handling.
struct Grade {
    const char* key;
    std::int32_t (ZVSafetyRating::*get)() const;
    void (ZVSafetyRating::*set)(std::int32_t);
};

// Like Grade, but for star values, which may be absent.
struct Star {
    const char* key;
    ZVSafetyRating::Stars (ZVSafetyRating::*get)() const;
    void (ZVSafetyRating::*set)(ZVSafetyRating::Stars);
};

const Grade kGrades[] = {
    {"iihsFrontalOffset", &ZVSafetyRating::frontalOffset, &ZVSafetyRating::setFrontalOffset},
    {"iihsSideImpact", &ZVSafetyRating::sideImpact, &ZVSafetyRating::setSideImpact},
    {"iihsRoofStrength", &ZVSafetyRating::roofStrength, &ZVSafetyRating::setRoofStrength},
    {"iihsRearCrashProtection", &ZVSafetyRating::rearCrashProtection, &ZVSafetyRating::setRearCrashProtection},
};

const Star kStars[] = {
    {"nhtsaPassenger", &ZVSafetyRating::passenger, &ZVSafetyRating::setPassenger},
    {"nhtsaDriver", &ZVSafetyRating::driver, &ZVSafetyRating::setDriver},
    {"nhtsaSideImpactFront", &ZVSafetyRating::sideImpactFront, &ZVSafetyRating::setSideImpactFront},
    {"nhtsaSideImpactRear", &ZVSafetyRating::sideImpactRear, &ZVSafetyRating::setSideImpactRear},
    {"nhtsaRollover", &ZVSafetyRating::rollover, &ZVSafetyRating::setRollover},
    {"nhtsaOverall", &ZVSafetyRating::overallVehicleRating, &ZVSafetyRating::setOverallVehicleRating},
    {"nhtsaFrontal", &ZVSafetyRating::overallFrontalCrashRating, &ZVSafetyRating::setOverallFrontalCrashRating},
    {"nhtsaSide", &ZVSafetyRating::overallSideCrashRating, &ZVSafetyRating::setOverallSideCrashRating},
    {"nhtsaRolloverPost2011", &ZVSafetyRating::rolloverPost2011, &ZVSafetyRating::setRolloverPost2011},
};

}  // namespace

os::Ref<ZVSafetyRatingAssembler> ZVSafetyRatingAssembler::sharedInstance() {
    return os::sharedSingleton<ZVSafetyRatingAssembler>();
}

std::optional<double> ZVSafetyRatingAssembler::nhtsaRatingFromString(const os::Value* value) {
    if (!value) return std::nullopt;
    // Numbers pass through without a range check or rounding, so 4.5 stays 4.5.
    if (value->isNumber()) return value->number();
    const std::string* text = value->text();
    if (!text || text->empty()) return std::nullopt;
    // Just the first character counts: "4 stars" and "4.5" both give 4.0, while "Not Rated" and
    // "9" give nullopt.
    char first = (*text)[0];
    if (first >= '0' && first <= '5') return static_cast<double>(static_cast<float>(first - '0'));
    return std::nullopt;
}

os::Ref<ZVSafetyRating> ZVSafetyRatingAssembler::createSafetyRating(const os::Value* dictionary) const {
    // An empty dictionary gives no rating, so applyToVehicle leaves the results a vehicle holds
    // alone instead of overwriting them with blanks.
    if (!dictionary || !dictionary->dictionary() || dictionary->dictionary()->empty()) return nullptr;
    auto rating = ZVSafetyRating::safetyRatingWithVehicle(nullptr);
    for (const Grade& g : kGrades)
        ((*rating).*(g.set))(ZVSafetyRating::iihsRatingFromString(zvjson::text(*dictionary, g.key)));
    for (const Star& s : kStars)
        ((*rating).*(s.set))(nhtsaRatingFromString(zvjson::valueForKey(*dictionary, s.key)));
    return rating;
}

void ZVSafetyRatingAssembler::applyToVehicle(const os::Ref<ZVVehicle>& vehicle,
                                             const os::Ref<ZVSafetyRating>& rating) const {
    if (!vehicle || !rating) return;
    const auto& held = vehicle->safetyRatings();
    if (!held) {
        rating->setVehicle(vehicle);
        vehicle->setSafetyRatings(rating);
        return;
    }
    if (held == rating) return;
    // Copied into the held object instead of replacing it, so whoever else holds that object sees
    // the new values. Absent values are copied too: a held 4.0 becomes empty if the new rating has
    // none.
    for (const Grade& g : kGrades) ((*held).*(g.set))(((*rating).*(g.get))());
    for (const Star& s : kStars) ((*held).*(s.set))(((*rating).*(s.get))());
}

void ZVSafetyRatingAssembler::updateVehicleWithSafetyRating(const os::Ref<ZVVehicle>& vehicle,
                                                            const os::Value* dictionary) const {
    applyToVehicle(vehicle, createSafetyRating(dictionary));
}

std::optional<os::Dictionary> ZVSafetyRatingAssembler::writeSafetyRating(const os::Ref<ZVSafetyRating>& rating) const {
    if (!rating) return std::nullopt;
    os::Dictionary d;
    // Code 0 is written as "Not Tested", which iihsRatingFromString reads back as 0.
    for (const Grade& g : kGrades) d.set(g.key, os::Value(ZVSafetyRating::iihsRatingToString(((*rating).*(g.get))())));
    for (const Star& s : kStars) zvjson::setNumber(d, ((*rating).*(s.get))(), s.key);
    return d;
}
