#pragma once
// Dealers from the back end's dealer API: pages of dealers for a make or for caller parameters
// near the ZIP code in force, a vehicle's nearest dealers, opening hours and ratings. Lists and
// dealers are filled, and callers called back, on the main queue.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "os/base/Value.h"

class ZVVehicle;

class ZVDealerRepository : public os::Object {
public:
    static constexpr const char* kDealerListPath = "/api/inventory/dealer/getlistdealer";

    using ListCallback = std::function<void(bool success, os::Ref<ZVDealerList> list)>;
    using DoneCallback = std::function<void(bool success)>;
    using Key = ZCDownloadDelegate::Key;

    ZVDealerRepository();
    static os::Ref<ZVDealerRepository> sharedInstance();

    void loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        const std::optional<std::string>& make, std::int32_t inventoryType, const os::Ref<ZVDealerList>& dealerList,
        std::int32_t pageNumber, std::int32_t pageSize, ListCallback callback, Key key);
    void loadDealersForParamsWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        const std::optional<os::Dictionary>& params, std::int32_t inventoryType,
        const os::Ref<ZVDealerList>& dealerList, std::int32_t pageNumber, std::int32_t pageSize,
        ListCallback callback, Key key);
    void loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        const std::optional<os::Dictionary>& params, std::int32_t inventoryType,
        const os::Ref<ZVDealerList>& dealerList, std::int32_t searchRadius, std::int32_t pageNumber,
        std::int32_t pageSize, ListCallback callback, Key key);
    void loadNearestDealersForVehicleCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                ListCallback callback, Key key);
    void loadDealerDetailsForDealerAndCallback(const os::Ref<ZVDealer>& dealer, DoneCallback callback);
    void loadDealerRatingsForForDealerCallbackAndCancellationKey(const os::Ref<ZVDealer>& dealer,
                                                                 DoneCallback callback, Key key);
    std::optional<os::Dictionary> paramsForDealersWithVehiclePageNumberPageSize(const os::Ref<ZVVehicle>& vehicle,
                                                                               std::int32_t pageNumber,
                                                                               std::int32_t pageSize) const;
    // The query value of a sort code; code 5 (and any other) is two "sort" values.
    static os::Value dealerSortOrderToString(std::int32_t sortOrder);

    std::string className() const override { return "ZVDealerRepository"; }

private:
    static std::optional<std::string> zipCode();
    static std::int32_t settingsRadius();

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
