/*
 * Grows a de-duplicated, ordered list of listings as pages arrive. addInventory is the one way in:
 * it asks holds, then files the listing under its VIN or, without one, under its address, and
 * appendInventoryList feeds a whole page through it. removeInventory and clearAllInventory take
 * entries out of the same structures. Nothing here locks, so callers on several threads must take
 * turns.
 */
#include "app/vehicles/listings/ZVVehicleInventoryList.h"

#include <algorithm>

#include "os/base/Value.h"

bool ZVVehicleInventoryList::moreComing() const {
    // Without a total from the back end nothing more is expected. With a total of 60 and 50
    // listings held, 50 < 60 says another page is due.
    if (!totalInventoryCount) return false;
    return static_cast<long long>(inventoryList_.size()) < static_cast<long long>(*totalInventoryCount);
}

bool ZVVehicleInventoryList::holds(const ZVVehicleInventory& listing) const {
    // The second test finds a listing that was added without a VIN and has been given one since:
    // it is still filed under its address.
    if (listing.vin) return vins_.count(*listing.vin) > 0 || withoutVin_.count(&listing) > 0;
    return withoutVin_.count(&listing) > 0;
}

void ZVVehicleInventoryList::forget(const ZVVehicleInventory& listing) {
    if (listing.vin) {
        // The count drops first and the entry goes at zero, so a VIN carried by two held listings
        // stays known after one is forgotten (2 to 1).
        if (auto it = vins_.find(*listing.vin); it != vins_.end() && --it->second <= 0) vins_.erase(it);
    } else {
        withoutVin_.erase(&listing);
    }
}

void ZVVehicleInventoryList::addInventory(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing || holds(*listing)) return;
    if (listing->trim == "N/A") listing->trim = listing->make.value_or("(null)") + " " + listing->submodel.value_or("(null)");
    inventoryList_.push_back(listing);
    if (listing->vin) ++vins_[*listing->vin];
    else withoutVin_.insert(listing.get());
    if (listing->isPriceGuaranteed()) ++inventoryDACount_;
}

void ZVVehicleInventoryList::appendInventoryList(const ZVVehicleInventoryList& other) {
    totalInventoryCount = other.totalInventoryCount;
    for (const auto& listing : other.inventoryList_) addInventory(listing);
}

void ZVVehicleInventoryList::clearAllInventory() {
    inventoryList_.clear();
    vins_.clear();
    withoutVin_.clear();
    lastPageLoaded = -1;
    inventoryDACount_ = 0;
}

os::Ref<ZVVehicleInventory> ZVVehicleInventoryList::inventoryAtIndex(std::int32_t index) const {
    if (index < 0 || index >= inventoryCount()) return nullptr;
    return inventoryList_[static_cast<std::size_t>(index)];
}

std::int32_t ZVVehicleInventoryList::indexForInventory(const os::Ref<ZVVehicleInventory>& listing) const {
    if (!listing) return kNotFound;
    for (std::size_t i = 0; i < inventoryList_.size(); ++i)
        if (inventoryList_[i]->isEqual(*listing)) return static_cast<std::int32_t>(i);
    return kNotFound;
}

os::Ref<ZVVehicleInventory> ZVVehicleInventoryList::inventoryForInventoryId(const std::string& inventoryId) const {
    for (const auto& listing : inventoryList_)
        if (listing->inventoryId == inventoryId) return listing;
    return nullptr;
}

std::vector<os::Ref<ZVVehicleInventory>> ZVVehicleInventoryList::lastPageWithSize(std::int32_t pageSize) const {
    // Pages count from 1: page 3 of size 25 starts at 50, so a list of 60 gives its last 10. The
    // product is taken in 64 bits so it cannot overflow; before any page (-1) it is negative and
    // the result is empty.
    long long start = static_cast<long long>(pageSize) * (lastPageLoaded - 1);
    if (start < 0 || start >= static_cast<long long>(inventoryList_.size())) return {};
    return {inventoryList_.begin() + start, inventoryList_.end()};
}

void ZVVehicleInventoryList::removeInventory(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    // remove_if asks once per listing, so forget runs once for each match.
    inventoryList_.erase(std::remove_if(inventoryList_.begin(), inventoryList_.end(),
                                        [&](const os::Ref<ZVVehicleInventory>& l) {
                                            if (!l->isEqual(*listing)) return false;
                                            forget(*l);
                                            return true;
                                        }),
                         inventoryList_.end());
    if (listing->isPriceGuaranteed()) --inventoryDACount_;
}

std::string ZVVehicleInventoryList::description() const {
    std::string list = "(";
    for (std::size_t i = 0; i < inventoryList_.size(); ++i) list += (i ? ", " : "") + inventoryList_[i]->description();
    return "InventoryList Total: " + (totalInventoryCount ? os::Value(*totalInventoryCount).description() : "(null)") +
           " List:" + list + ")";
}
