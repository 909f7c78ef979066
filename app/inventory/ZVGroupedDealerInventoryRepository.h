#pragma once
// A repository of the older family with one conversion: a grouped dealer list flattened into one
// listing list.

#include "app/core/ZCRestRepository.h"

class ZVGroupedDealerList;
class ZVVehicleInventoryList;

class ZVGroupedDealerInventoryRepository : public ZCRestRepository {
public:
    static constexpr const char* kComponentKey = "groupedDealerInventoryRepository";

    static os::Ref<ZVGroupedDealerInventoryRepository> sharedInstance();
    ZVGroupedDealerInventoryRepository() : ZCRestRepository(nullptr) {}
    explicit ZVGroupedDealerInventoryRepository(os::Ref<ZCObjectManagerBuilder> builder)
        : ZCRestRepository(std::move(builder)) {}

    // Every listing of every group in order (a VIN already held is dropped); none when the list
    // is missing or has no groups. The total stays unset.
    static os::Ref<ZVVehicleInventoryList> convertGroupedInventoriesToInventoryList(
        const os::Ref<ZVGroupedDealerList>& groupedList);

    std::string className() const override { return "ZVGroupedDealerInventoryRepository"; }
};
