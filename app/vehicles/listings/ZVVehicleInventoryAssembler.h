#pragma once
// Listings in the JSON forms of the older layer: the listing pages, details and on-the-lot counts
// of the older inventory API, the legacy saved-listing document and the user-account API's saved
// items. Stateless and safe on any thread; values of another kind than expected read as absent.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Value.h"

class ZVDealer;
class ZVVehicle;
class ZVVehicleMediaList;

class ZVVehicleInventoryAssembler : public os::Object {
public:
    static os::Ref<ZVVehicleInventoryAssembler> sharedInstance();

    // ---- Reading the older inventory API ----
    os::Ref<ZVVehicleInventoryList> inventoryListWithDictionary(const os::Value& reply) const {
        return inventoryListWithDictionaryIsFaceting(reply, false);
    }
    // With `isFaceting` only the total is read.
    os::Ref<ZVVehicleInventoryList> inventoryListWithDictionaryIsFaceting(const os::Value& reply, bool isFaceting) const;
    os::Ref<ZVVehicleInventoryList> inventoryListCountsOnlyWithDictionary(const os::Value& reply) const;
    os::Ref<ZVVehicleInventory> inventoryWithDictionary(const os::Value* object) const;
    void updateVehicleInventoryWithDictionary(const os::Ref<ZVVehicleInventory>& listing, const os::Value& object) const;
    // Prices, stock number and the dealer (made when the listing has none).
    void updateVehicleInventoryWithDealerInformation(const os::Ref<ZVVehicleInventory>& listing,
                                                     const os::Value* object) const;
    // A new photo list: numbered dealer photos, else (new and certified listings) the URL arrays.
    void updateVehicleInventoryWithMediaList(const os::Ref<ZVVehicleInventory>& listing, const os::Value& object) const;
    static std::string getMpgInfo(const os::Value& object);
    void setDealerPhotosForInventoryToMediaList(ZVVehicleMediaList& list, const std::optional<std::string>& tUrl,
                                                const std::optional<std::string>& eUrl, long numPhotos) const;
    void setPhotosForNewInventoryToMediaList(ZVVehicleMediaList& list, const os::Array* tUrls, const os::Array* eUrls) const;
    // The photo URL with its "_1_" as the place for the photo number.
    static std::string photoFormatStringForPathNumber(const std::string& path, long number);
    // A page into the vehicle's listings (appended to a list it has, else its new list).
    void updateVehicleInventoryWithItem(ZVVehicle& vehicle, const os::Value& reply) const;
    void updateDealerNewInventoryWithItem(const os::Ref<ZVDealer>& dealer, const os::Value& reply) const;
    void updateDealerUsedInventoryWithItem(const os::Ref<ZVDealer>& dealer, const os::Value& reply) const;

    // ---- Saved listings ----
    os::Array writeVehicleInventories(const std::vector<os::Ref<ZVVehicleInventory>>& listings) const;
    std::optional<os::Dictionary> writeVehicleInventory(const os::Ref<ZVVehicleInventory>& listing) const;
    void writeDealerInfoToDictionary(const os::Ref<ZVDealer>& dealer, os::Dictionary& object) const;
    std::vector<os::Ref<ZVVehicleInventory>> createVehicleInventories(const os::Value* array) const;
    os::Ref<ZVVehicleInventory> createVehicleInventory(const os::Value& object) const;
    os::Array buildInventoryItemsJson(const std::vector<os::Ref<ZVVehicleInventory>>& listings) const;
    std::optional<os::Dictionary> buildInventoryItemJson(const os::Ref<ZVVehicleInventory>& listing) const;

    std::string className() const override { return "ZVVehicleInventoryAssembler"; }

private:
    void updateDealerInventory(const os::Ref<ZVDealer>& dealer, const os::Value& reply, bool used) const;
    // One dealer page at a time, new-car and used-car lists alike.
    mutable std::mutex dealerInventoryMutex_;
};
