/*
 * Stores a listing card's data and passes its taps to the delegate. Each handler looks the
 * delegate up at the time of the tap and sends the card itself. With no delegate alive, the tap
 * does nothing.
 */
#include "app/finder/map/ZVInventoryCard.h"

#include "app/vehicles/listings/ZVVehicleInventory.h"

void ZVInventoryCard::setVehicleInventory(const os::Ref<ZVVehicleInventory>& listing) {
    vehicleInventory_ = listing;
    setNeedsLayout();
}

void ZVInventoryCard::setInventoryDataNotAvailable(bool v) {
    inventoryDataNotAvailable_ = v;
    if (auto view = noLongerAvailableView()) view->setHidden(!v);
}

os::Size ZVInventoryCard::intrinsicContentSize() const {
    // Without a container the card asks for no height of its own.
    if (!expandedContainer_) return os::Size{100, 0};
    auto f = expandedContainer_->frame();
    // A container at y 140 that is 250 high gives 404 expanded and 140 collapsed.
    return os::Size{100, expanded_ ? f.origin.y + f.size.height + 14 : f.origin.y};
}

void ZVInventoryCard::handleSaveTap() {
    if (auto d = delegate()) d->inventoryCellDidTapSave(*this);
}
void ZVInventoryCard::handlePhotoTap() {
    if (auto d = delegate()) d->inventoryCellDidTapPhoto(*this);
}
void ZVInventoryCard::handleDealerInfoTap() {
    if (auto d = delegate()) d->inventoryCellDidTapDealer(*this);
}
void ZVInventoryCard::handlePhoneTap() {
    if (auto d = delegate()) d->inventoryCellDidTapPhone(*this);
}
void ZVInventoryCard::handleFindMoreTap() {
    if (auto d = delegate()) d->inventoryCellDidTapFindMore(*this);
}
