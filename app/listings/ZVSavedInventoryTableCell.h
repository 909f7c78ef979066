#pragma once
// The inventory card of a saved listing: its own style text (year, type, make, submodel and the
// trim in parentheses) and "Sold" in red as the price of a listing no longer for sale.
#include "app/listings/ZVInventoryTableCell.h"

class ZVSavedInventoryTableCell : public ZVInventoryTableCell {
public:
    using ZVInventoryTableCell::ZVInventoryTableCell;

    void setVehicleInventory(const os::Ref<ZVVehicleInventory>& inventory) override;
    std::optional<std::string> vehicleDisplayStringFromVehicleInventory(const ZVVehicleInventory& inventory) const override;
    static void appendPartToStyleString(const std::optional<std::string>& part, std::string& style);
    os::AttributedString attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(
        const ZVVehicleInventory& inventory, bool showGuaranteedPrice) const override;

    std::string className() const override { return "ZVSavedInventoryTableCell"; }
};
