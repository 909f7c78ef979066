#pragma once
// A cars-for-sale row of the vehicle overview: trim (and style) with its number of listings.
// Prototypes "SelectedStyleInventoryTableViewCell" and "InventoryTableViewCell".

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVOverviewInventoryTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kSelectedStyleCell = "SelectedStyleInventoryTableViewCell";
    static constexpr const char* kInventoryCell = "InventoryTableViewCell";
    static constexpr double kHeight = 80;

    static os::Ref<ZVOverviewInventoryTableViewCell> prototype(const std::string& identifier, double width);
    // Both start with no outlets.
    ZVOverviewInventoryTableViewCell() = default;
    ZVOverviewInventoryTableViewCell(os::TableViewCellStyle style, std::string reuseIdentifier)
        : os::TableViewCell(style, std::move(reuseIdentifier)) {}

    const os::Ref<os::Label>& styleLabel() const { return styleLabel_; }
    const os::Ref<os::Label>& trimLabel() const { return trimLabel_; }
    const os::Ref<os::Label>& inventoryCountLabel() const { return inventoryCountLabel_; }
    const os::Ref<os::View>& countView() const { return countView_; }
    void setStyleLabel(os::Ref<os::Label> v) { styleLabel_ = std::move(v); }
    void setTrimLabel(os::Ref<os::Label> v) { trimLabel_ = std::move(v); }
    void setInventoryCountLabel(os::Ref<os::Label> v) { inventoryCountLabel_ = std::move(v); }
    void setCountView(os::Ref<os::View> v) { countView_ = std::move(v); }
    // The badge's corners rounded to 5 points; nothing else of its layer changes.
    void awakeFromNib() override;
    std::string className() const override { return "ZVOverviewInventoryTableViewCell"; }

private:
    os::Ref<os::Label> styleLabel_;
    os::Ref<os::Label> trimLabel_;
    os::Ref<os::Label> inventoryCountLabel_;
    os::Ref<os::View> countView_;
};
