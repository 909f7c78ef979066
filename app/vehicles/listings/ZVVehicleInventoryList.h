#pragma once
// A page-by-page growing list of listings (no two with one VIN) with the back end's totals.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/vehicles/listings/ZVVehicleInventory.h"

class ZVVehicleInventoryList : public os::Object {
public:
    static constexpr std::int32_t kNotFound = 2147483647;

    static os::Ref<ZVVehicleInventoryList> inventoryList() { return os::make<ZVVehicleInventoryList>(); }
    ZVVehicleInventoryList() { inventoryList_.reserve(25); }

    const std::vector<os::Ref<ZVVehicleInventory>>& listings() const { return inventoryList_; }
    std::optional<std::int64_t> totalInventoryCount;
    std::optional<std::int64_t> totalDACount;
    std::int32_t inventoryDACount() const { return inventoryDACount_; }
    std::int32_t lastPageLoaded = -1;
    bool moreComing() const;

    // Skips none and a listing equal to one held; a trim "N/A" becomes "<make> <submodel>".
    void addInventory(const os::Ref<ZVVehicleInventory>& listing);
    // Takes the other list's total (not its guaranteed count), then adds each of its listings.
    void appendInventoryList(const ZVVehicleInventoryList& other);
    void clearAllInventory();
    os::Ref<ZVVehicleInventory> inventoryAtIndex(std::int32_t index) const;
    std::int32_t indexForInventory(const os::Ref<ZVVehicleInventory>& listing) const;
    os::Ref<ZVVehicleInventory> inventoryForInventoryId(const std::string& inventoryId) const;
    // The listings of the last loaded page of `pageSize`, to the end of the list.
    std::vector<os::Ref<ZVVehicleInventory>> lastPageWithSize(std::int32_t pageSize) const;
    std::int32_t inventoryCount() const { return static_cast<std::int32_t>(inventoryList_.size()); }
    void removeInventory(const os::Ref<ZVVehicleInventory>& listing);

    std::string description() const override;
    std::string className() const override { return "ZVVehicleInventoryList"; }

private:
    // Whether a listing equal to `listing` is held: by its VIN, or (without one) by identity.
    bool holds(const ZVVehicleInventory& listing) const;
    void forget(const ZVVehicleInventory& listing);

    std::vector<os::Ref<ZVVehicleInventory>> inventoryList_;
    // The VINs held, each with the number of held listings carrying it (a listing's VIN may be
    // changed after it was added), and the held listings without one.
    std::unordered_map<std::string, std::int32_t> vins_;
    std::unordered_set<const ZVVehicleInventory*> withoutVin_;
    std::int32_t inventoryDACount_ = 0;
};
