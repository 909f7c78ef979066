/*
 * Resolves what a style derives from other objects: its vehicle through its trim, and its
 * condition and mileage through that vehicle. It also keeps two option selections, one for new and
 * one for used, and the selected publication state decides which one options() and setOptions()
 * work on. Without a trim or vehicle these lookups give null, empty or false.
 */
#include "app/vehicles/styles/ZVStyle.h"

#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicle.h"

namespace {

// Whether the style has a vehicle and it passes `test`.
bool vehicleIs(const os::Ref<ZVVehicle>& vehicle, bool (ZVVehicle::*test)() const) {
    return vehicle && (vehicle.get()->*test)();
}

}  // namespace

os::Ref<ZVVehicle> ZVStyle::vehicle() const {
    auto t = trim();
    return t ? t->vehicle() : nullptr;
}

os::Ref<ZVStyleOptions> ZVStyle::options() const {
    if (selectedPublicationState_ == 1) return optionsUsed_;
    if (selectedPublicationState_ == 0) return optionsNew_;
    return nullptr;
}

// In a state other than 0 or 1 the given options are dropped, matching options(), which returns
// nullptr there.
void ZVStyle::setOptions(os::Ref<ZVStyleOptions> options) {
    if (selectedPublicationState_ == 1) optionsUsed_ = std::move(options);
    else if (selectedPublicationState_ == 0) optionsNew_ = std::move(options);
}

os::Ref<ZVGRPCondition> ZVStyle::condition() const {
    // Once copied, the value stays even if the vehicle's changes later; while it is null, each
    // read asks the vehicle again. mileage() works the same way.
    if (!condition_) {
        if (auto v = vehicle()) condition_ = v->condition();
    }
    return condition_;
}

void ZVStyle::setCondition(const os::Ref<ZVGRPCondition>& condition) {
    condition_ = condition;
    if (auto v = vehicle()) v->setCondition(condition);
}

std::optional<double> ZVStyle::mileage() const {
    if (!mileage_) {
        if (auto v = vehicle()) mileage_ = v->mileage();
    }
    return mileage_;
}

void ZVStyle::setMileage(std::optional<double> mileage) {
    mileage_ = mileage;
    if (auto v = vehicle()) v->setMileage(mileage);
}

bool ZVStyle::vehicleHasReview() const {
    auto v = vehicle();
    return v && v->reviews();
}

bool ZVStyle::isNew() const { return vehicleIs(vehicle(), &ZVVehicle::isNew); }
bool ZVStyle::isUsed() const { return vehicleIs(vehicle(), &ZVVehicle::isUsed); }
bool ZVStyle::isCPO() const { return vehicleIs(vehicle(), &ZVVehicle::isCPO); }

bool ZVStyle::isConfigured() const {
    if (options()) return true;
    auto v = vehicle();
    return v && v->cpoBenefits();
}

void ZVStyle::clearLRE() {
    lre_ = nullptr;
    storedLRE_.reset();
}

void ZVStyle::clearZipSpecificContent() {
    clearLRE();
    clearPricing();
    clearIncentives();
}

void ZVStyle::updateSelectedPublicationState(std::int32_t state) {
    if (state == 3) return;
    selectedPublicationState_ = state;
    // Going from 0 to 1 with new options A and no used ones makes A the used selection, so
    // options() still returns A. The plain setter setSelectedPublicationState makes no such move.
    if (state == 1 && optionsNew_ && !optionsUsed_) {
        optionsUsed_ = optionsNew_;
        optionsNew_ = nullptr;
    }
}

int ZVStyle::compare(const ZVStyle& other) const {
    // Compared, not subtracted, because a 64-bit difference may not fit the int result.
    if (msrp_ == other.msrp_) return 0;
    return msrp_ < other.msrp_ ? -1 : 1;
}

std::optional<std::string> ZVStyle::shortName() const { return styleName_ ? styleName_->shortName() : std::nullopt; }
