#pragma once
// The outcome of one text match: the listings that matched, in input order, and for each the field
// values its terms matched, one per term.
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVVehicleInventory;

class ZVFilteredResults : public os::Object {
public:
    ZVFilteredResults(std::vector<os::Ref<ZVVehicleInventory>> items, std::vector<std::vector<std::string>> terms)
        : items_(std::move(items)), matchedItemTerms_(std::move(terms)) {}
    const std::vector<os::Ref<ZVVehicleInventory>>& items() const { return items_; }
    const std::vector<std::vector<std::string>>& matchedItemTerms() const { return matchedItemTerms_; }
    std::string className() const override { return "ZVFilteredResults"; }

private:
    std::vector<os::Ref<ZVVehicleInventory>> items_;
    std::vector<std::vector<std::string>> matchedItemTerms_;
};
