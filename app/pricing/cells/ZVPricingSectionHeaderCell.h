#pragma once
// The section header row of the pricing tables: a title and a separator line under it. Loaded
// from the nib "ZVPricingSectionHeader" of the device family.

#include <string>

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVPricingSectionHeaderCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVPricingSectionHeader";
    static constexpr const char* kReuseIdentifier = "PricingHeaderCell";

    ZVPricingSectionHeaderCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVPricingSectionHeaderCell> cell();
    // Registers the nib of both device families (once).
    static void registerNibs();

    const os::Ref<os::Label>& sectionHeader() const { return sectionHeader_; }
    const os::Ref<os::View>& separator() const { return separator_; }

    void setTitle(const std::string& title);
    void setBold(bool bold);
    void setShowsBackground(bool shows);
    void setFontSize(double size);
    void showSeparator(bool show);

    void layoutSubviews() override;
    std::string className() const override { return "ZVPricingSectionHeaderCell"; }

private:
    void setUp();
    os::Ref<os::Label> sectionHeader_;
    os::Ref<os::View> separator_;
    bool bold_ = true;
};
