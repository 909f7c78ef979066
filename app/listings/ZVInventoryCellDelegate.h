#pragma once
// The owner of an inventory card: the save tap, and the other taps a card may report.

class ZVInventoryTableCell;

class ZVInventoryCellDelegate {
public:
    virtual ~ZVInventoryCellDelegate() = default;
    virtual void inventoryCellDidTapSave(ZVInventoryTableCell& cell) = 0;
    virtual void inventoryCellDidTapPhone(ZVInventoryTableCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapFindMore(ZVInventoryTableCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapPhoto(ZVInventoryTableCell& cell) { (void)cell; }
    virtual void inventoryCellDidTapDealer(ZVInventoryTableCell& cell) { (void)cell; }
};
