#pragma once
// Fills a result cell from a listing: texts, price line and offer line, swatch, dealer, delegate,
// and the photo (placeholder first, the downloaded photo at a later turn of the main loop).
#include <memory>

#include "os/base/Object.h"
#include "os/gfx/AttributedString.h"

class ZVInventoryTVCDelegate;
class ZVVehicleInventory;
class ZVVehicleInventoryTableViewCell;

class ZVInventoryTableViewCellUtility : public os::Object {
public:
    static void configureInventoryCellWithInventoryWithDelegate(const os::Ref<ZVVehicleInventoryTableViewCell>& cell,
                                                                const os::Ref<ZVVehicleInventory>& inventory,
                                                                const std::shared_ptr<ZVInventoryTVCDelegate>& delegate);
    // The cancellation key of every result cell's photo download.
    static const os::Ref<os::Object>& downloadKey();

    // The parts the configuration is made of.
    static os::AttributedString priceLine(const ZVVehicleInventory& inventory, const os::Font& labelFont);
    static os::AttributedString offerLine(const ZVVehicleInventory& inventory);
    static os::AttributedString dealerLine(const ZVVehicleInventory& inventory);

    std::string className() const override { return "ZVInventoryTableViewCellUtility"; }
};
