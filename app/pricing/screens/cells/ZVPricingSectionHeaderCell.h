#pragma once
// The section header row of the pricing tables: a vehicle section header with its title and a
// separator line under it. Loaded from the nib "ZVPricingSectionHeader" of the device family.

#include <string>

#include "os/ui/TableViewCell.h"

class ZVVehicleSectionHeader;

class ZVPricingSectionHeaderCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVPricingSectionHeader";
    static constexpr const char* kReuseIdentifier = "PricingHeaderCell";

    ZVPricingSectionHeaderCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVPricingSectionHeaderCell> cell();
    // Registers the nib of both device families (once); loading it fills the section header
    // outlet of a certified-benefits table owner.
    static void registerNibs();

    const os::Ref<ZVVehicleSectionHeader>& sectionHeader() const { return sectionHeader_; }
    const os::Ref<os::View>& separator() const { return separator_; }

    // These four forward to the section header.
    void setTitle(const std::string& title);
    void setBold(bool bold);
    void setShowsBackground(bool shows);
    void setFontSize(double size);
    void showSeparator(bool show);

    void layoutSubviews() override;
    std::string className() const override { return "ZVPricingSectionHeaderCell"; }

private:
    void setUp();
    os::Ref<ZVVehicleSectionHeader> sectionHeader_;
    os::Ref<os::View> separator_;
};
