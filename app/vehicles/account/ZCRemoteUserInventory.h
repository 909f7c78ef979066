#pragma once
// The account's copy of the saved listings, in memory and keyed by listing id, kept in step with
// the back end through the remote user session. Read and changed on the main thread only; every
// completion comes on the main queue, once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/account/ZCRemoteUserInventoryItem.h"

class ZCRemoteUserInventory : public os::Object {
public:
    using AddCompletion = std::function<void(bool success, std::optional<os::Array> reply)>;
    using Completion = std::function<void(bool success)>;
    using FetchCompletion = std::function<void(bool success, std::vector<os::Ref<ZCRemoteUserInventoryItem>> items)>;

    static constexpr const char* kInventorySavedNotification = "ZVInventorySavedNotification_iPhone";

    static os::Ref<ZCRemoteUserInventory> sharedInstance();

    // One listing; every reply element with a listing id is stored (deleted ones too).
    void addInventoryItemCompletion(const os::Ref<ZVVehicleInventory>& listing, AddCompletion completion);
    // Several listings; reply elements marked deleted are skipped.
    void addInventoryItemsCompletion(const std::vector<os::Ref<ZVVehicleInventory>>& listings, Completion completion);
    // By listing id. An id not known yet is looked for with an incremental fetch first: still
    // unknown, the account does not hold it and the removal is done without a request.
    void removeInventoryItemCompletion(const std::string& inventoryId, Completion completion);
    // A non-zero flag: a full refresh (the live items replace the known ones); zero: the changes
    // since the last fetch, deletions included. A failure reports the items already known.
    void getSavedInventoryCompletion(int fullRefresh, FetchCompletion completion);
    std::vector<os::Ref<ZCRemoteUserInventoryItem>> savedInventory() const;
    void clearSavedInventory() { savedItems_.clear(); }

    std::optional<os::Date> lastFetchedDate() const { return lastFetchedDate_; }
    const std::map<std::string, os::Ref<ZCRemoteUserInventoryItem>>& savedItems() const { return savedItems_; }

    std::string className() const override { return "ZCRemoteUserInventory"; }

private:
    void sendAdd(const std::vector<os::Ref<ZVVehicleInventory>>& listings, bool keepDeleted, AddCompletion completion);
    void removeKnown(const std::string& inventoryId, Completion completion);
    std::map<std::string, os::Ref<ZCRemoteUserInventoryItem>> savedItems_;
    std::optional<os::Date> lastFetchedDate_;
};
