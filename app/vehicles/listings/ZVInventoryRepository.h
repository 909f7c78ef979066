#pragma once
// The shared entry point of the older inventory API and of the shopper's saved listings: a
// vehicle's listings near the user and a dealer's stock page by page, single listings and lists
// by id, on-the-lot counts, and the saved listings, newest first, in step with the account. Once
// at creation it moves the saved listings an earlier version kept in a local document into the
// account. Every request goes through the shared REST delegate on the shared download queue. (The
// vehicle repository clears its recents' ZIP-dependent content on the ZIP notice itself.)
//
// Saves and unsaves change the list and the listing's `saved` flag at once; a refusal by the
// account undoes the change and announces the undo. Model changes and their callbacks run on the
// main queue.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/ZHDownloadScheduler.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"

class ZCDownloadDelegate;
class ZVDealer;
class ZVVehicle;

class ZVInventoryRepository : public ZHDownloadScheduler {
public:
    using Callback = std::function<void(bool success)>;
    using ListCallback = std::function<void(bool success, os::Ref<ZVVehicleInventoryList> list)>;
    using Key = os::Ref<os::Object>;

    static constexpr const char* kInventorySavedNotification = "ZVInventorySavedNotification_iPhone";
    static constexpr const char* kInventoryUnSavedNotification = "ZVInventoryUnSavedNotification_iPhone";
    // In the user info of either notice (true) when it announces the undo of a save or unsave
    // that the account refused or never received.
    static constexpr const char* kUndoneKey = "undone";
    // Set beside "undone" when the undone save was the application's own, not the shopper's.
    static constexpr const char* kUnaskedKey = "unasked";
    static constexpr const char* kSavedInventoryDocument = "savedInventory";
    static constexpr const char* kInventoryPath = "/api/uinventory/getvehicleinventory";
    static constexpr const char* kInventoriesForIdsPath = "/api/uinventory/getvehicleinventoriesforids";
    static constexpr const char* kOnLotCountsPath = "/mobilerest/mobile-rest-yardmate/vehicle-counts";

    static os::Ref<ZVInventoryRepository> sharedInstance();
    ZVInventoryRepository();

    static std::string vehicleInventoryTypeToString(std::int32_t code);
    static std::string sortOrderToString(std::uint32_t code);

    void loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
        const os::Ref<ZVVehicle>& vehicle, std::int32_t inventoryType, std::int32_t pageNumber, std::int32_t pageSize,
        std::uint32_t sortBy, Callback callback, Key key);
    void loadInventoryForDealerWithInventoryTypePageNumberPageSizeSortByAddStockPhotosCallbackAndCancellationKey(
        const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, std::int32_t pageNumber, std::int32_t pageSize,
        std::uint32_t sortBy, bool addStockPhotos, Callback callback, Key key);
    void loadInventoryForDealerWithInventoryTypeParamsFiltersPageNumberPageSizeSortByCallbackAndCancellationKey(
        const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, const os::Dictionary& params,
        const os::Dictionary& filters, std::int32_t pageNumber, std::int32_t pageSize, std::uint32_t sortBy,
        Callback callback, Key key);
    void loadInventoryForDealerWithInventoryTypeParametersPageNumberCallbackAndCancellationKey(
        const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, const os::Dictionary& parameters,
        std::int32_t pageNumber, Callback callback, Key key);
    void updateInventoryDetailsCallback(const os::Ref<ZVVehicleInventory>& listing, Callback callback);
    // Calls back on a download thread (a new list, nothing shared is changed).
    void loadInventoriesByIdsCallback(const std::vector<std::string>& ids, ListCallback callback);
    void loadYardMateInventoryCountsForInventoryQueryCallback(ZVInventoryQuery& query, ListCallback callback);
    void loadPageForInventoryQueryPageNumberCallback(ZVInventoryQuery& query, std::int32_t pageNumber,
                                                     ListCallback callback);
    void loadPhotosForVehicleInventoryWithCallbackAndCancellationKey(const os::Ref<ZVVehicleInventory>& listing,
                                                                      Callback callback, Key key);

    // A failed refresh keeps the saved listings it had; saves and unsaves made while it runs stand.
    void loadRemoteSavedInventoryWithCallback(int fullRefresh, Callback callback);
    // The start of a launch with a session user: a full refresh, announced with the saved notice
    // ({"all_saved": count}) once the list holds the account's listings.
    void refreshSavedInventoryAtLaunch();
    // `shopperAsked` false: the application saves on its own (after a lead), so a refusal is
    // undone without asking for an alert.
    void addToRemoteSavedInventory(const os::Ref<ZVVehicleInventory>& listing, bool shopperAsked = true);
    void unsaveRemoteInventory(const os::Ref<ZVVehicleInventory>& listing);
    bool isSaved(const os::Ref<ZVVehicleInventory>& listing) const;
    void clearSavedInventory();
    std::vector<std::string> getVinsForSavedInventory() const;
    os::Dictionary paramsForQuery(const ZVInventoryQuery& query) const;

    // The saved listings, newest first (main thread).
    std::size_t countOfSavedInventory() const { return savedInventory_.size(); }
    os::Ref<ZVVehicleInventory> objectInSavedInventoryAtIndex(std::size_t index) const;
    void insertObjectInSavedInventoryAtIndex(const os::Ref<ZVVehicleInventory>& listing, std::size_t index);
    void removeObjectFromSavedInventoryAtIndex(std::size_t index);
    const std::vector<os::Ref<ZVVehicleInventory>>& savedInventory() const { return savedInventory_; }

    std::string className() const override { return "ZVInventoryRepository"; }

private:
    void mergeDiskSavedItemsToRemoteUserSession();
    void applyRefreshed(std::vector<os::Ref<ZVVehicleInventory>> rebuilt);
    void endRefresh();
    void removeFromSaved(const os::Ref<ZVVehicleInventory>& listing);
    void sendRemoval(const os::Ref<ZVVehicleInventory>& listing);
    void postSaved(const std::string& name, const os::Ref<ZVVehicleInventory>& listing, bool undone = false,
                   bool unasked = false) const;

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
    std::vector<os::Ref<ZVVehicleInventory>> savedInventory_;
    // VINs whose save waits for the account's reply, and those unsaved meanwhile.
    std::set<std::string> pendingSaves_;
    std::set<std::string> unsavedWhilePending_;
    // Refreshes under way, and the shopper's saves (VIN to listing) and unsaves meanwhile.
    int refreshesInFlight_ = 0;
    std::map<std::string, os::Ref<ZVVehicleInventory>> savedDuringRefresh_;
    std::set<std::string> unsavedDuringRefresh_;
    os::Ref<os::Object> pageKey_ = os::make<os::Object>();
};
