#pragma once
// The photo rolls of a vehicle or listing: photos and videos, colour swatches (one per caption),
// panoramas and spins.

#include <vector>

#include "app/vehicles/media/ZVVehicleMedia.h"

class ZVVehicle;
class ZVVehicleInventory;

class ZVVehicleMediaList : public os::Object {
public:
    static os::Ref<ZVVehicleMediaList> vehicleMediaList() { return os::make<ZVVehicleMediaList>(); }
    ~ZVVehicleMediaList() override;

    os::Ref<ZVVehicle> parentVehicle() const { return parentVehicle_.lock(); }
    void setParentVehicle(const os::Ref<ZVVehicle>& v) { parentVehicle_ = v; }
    os::Ref<ZVVehicleInventory> parentInventory() const { return parentInventory_.lock(); }
    void setParentInventory(const os::Ref<ZVVehicleInventory>& v) { parentInventory_ = v; }
    const std::vector<os::Ref<ZVVehicleMedia>>& photoRoll() const { return photoRoll_; }
    const std::vector<os::Ref<ZVVehicleMedia>>& exteriorColors() const { return exteriorColors_; }
    const std::vector<os::Ref<ZVVehicleMedia>>& panoRoll() const { return panoRoll_; }
    const std::vector<os::Ref<ZVVehicleMedia>>& spinRoll() const { return spinRoll_; }

    // A swatch whose caption (without " Shown") equals one already held is dropped.
    void addVehiclePhoto(const os::Ref<ZVVehicleMedia>& item);
    // Photos plus swatches.
    long totalCount() const { return static_cast<long>(photoRoll_.size() + exteriorColors_.size()); }
    // Photos, swatches, panoramas, spins.
    std::vector<os::Ref<ZVVehicleMedia>> allMedia() const;
    // By caption, ignoring case.
    void sortExteriorColors();

    std::string className() const override { return "ZVVehicleMediaList"; }

private:
    os::Weak<ZVVehicle> parentVehicle_;
    os::Weak<ZVVehicleInventory> parentInventory_;
    std::vector<os::Ref<ZVVehicleMedia>> photoRoll_, exteriorColors_, panoRoll_, spinRoll_;
};
