#pragma once
// The owner of an inventory card: the save tap, and the other taps a card may report.

class ZVInventoryCell;

class ZVInventoryCellDelegate {
public:
    virtual ~ZVInventoryCellDelegate() = default;
    virtual void inventoryCellDidTapSave(ZVInventoryCell& cell) = 0;
    virtual void inventoryCellDidTapPhone(ZVInventoryCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapFindMore(ZVInventoryCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapPhoto(ZVInventoryCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapDealer(ZVInventoryCell& cell) { (void)cell; }
};
