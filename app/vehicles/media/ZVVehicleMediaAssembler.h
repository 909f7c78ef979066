#pragma once
// Media JSON (the photo and video lists of a vehicle or listing) to media records and back.

#include <optional>

#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Value.h"

class ZVVehicle;

class ZVVehicleMediaAssembler : public os::Object {
public:
    static os::Ref<ZVVehicleMediaAssembler> sharedInstance();

    // Nothing for an absent array (or a value that is no array); items are added to the
    // vehicle's list (made when missing) and the swatches sorted.
    void updateVehicleWithMediaList(ZVVehicle& vehicle, const os::Value* mediaList) const;
    // A listing's photo list: made when missing (no parent set); only items with a rendition are
    // added; swatches are not sorted.
    void updatePhotoListWithMediaList(os::Ref<ZVVehicleMediaList>& photoList, const os::Value* mediaList) const;
    // nullptr for a value that is no dictionary.
    os::Ref<ZVVehicleMedia> createVehicleMedia(const os::Value& object) const;
    os::Array writeVehicleMediaList(const os::Ref<ZVVehicleMediaList>& list) const;
    std::optional<os::Dictionary> writeMedia(const os::Ref<ZVVehicleMedia>& media) const;

    std::string className() const override { return "ZVVehicleMediaAssembler"; }
};
