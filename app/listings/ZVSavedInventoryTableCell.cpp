/*
 * Adapts the base card to saved listings by overriding how it is filled and how its style and
 * price texts are made. A listing marked notAvailable reads "Sold" and has its price type label
 * hidden; for others the base class makes the price.
 */
#include "app/listings/ZVSavedInventoryTableCell.h"

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "os/ui/Label.h"

void ZVSavedInventoryTableCell::setVehicleInventory(const os::Ref<ZVVehicleInventory>& inventory) {
    // The base fills the card first, so that hiding the label has the last word.
    ZVInventoryTableCell::setVehicleInventory(inventory);
    if (inventory && inventory->notAvailable)
        if (auto v = priceTypeLabel()) v->setHidden(true);
}

void ZVSavedInventoryTableCell::appendPartToStyleString(const std::optional<std::string>& part, std::string& style) {
    if (!part || part->empty()) return;
    if (!style.empty()) style += " ";
    style += *part;
}

std::optional<std::string> ZVSavedInventoryTableCell::vehicleDisplayStringFromVehicleInventory(
    const ZVVehicleInventory& l) const {
    std::string style;
    // Missing or empty parts leave no double space: year "2015", type "Used" and trim "EX" alone
    // give "2015 Used (EX)".
    for (const auto& part : {l.year, l.inventoryType(), l.make, l.submodel}) appendPartToStyleString(part, style);
    if (l.displayTrim && !l.displayTrim->empty()) {
        if (!style.empty()) style += " ";
        style += "(" + *l.displayTrim + ")";
    }
    if (style.empty()) return std::nullopt;
    return style;
}

os::AttributedString ZVSavedInventoryTableCell::attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(
    const ZVVehicleInventory& l, bool) const {
    if (l.notAvailable)
        return os::AttributedString("Sold", {.color = ZCNamedColorRed().value_or(os::Color::fromHex(0xBF2D37))});
    // Passes false whatever the caller asked for, so a saved card never requests the guaranteed
    // price.
    return ZVInventoryTableCell::attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(l, false);
}
