#pragma once
// One certified benefit in a table row: its title and the programme's wording. Loaded from the
// nib "ZVCPOBenefitCell" of the device family.

#include "app/pricing/ZVCPOBenefit.h"
#include "os/gfx/Geometry.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVCPOBenefitCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVCPOBenefitCell";
    static constexpr const char* kReuseIdentifier = "CPOBenefitCell";
    static constexpr const char* kNotAvailable = "Not Available";

    ZVCPOBenefitCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVCPOBenefitCell> cell();
    // Registers the nib of both device families (once); loading it fills the owner's cell outlet.
    static void registerNibs();

    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    const os::Ref<os::Label>& descriptionLabel() const { return descriptionLabel_; }

    void setBenefit(const os::Ref<ZVCPOBenefit>& benefit);
    // The cell's width by the description's height (within 290 points) plus the two labels' top edges.
    os::Size sizeForBenefit(const os::Ref<ZVCPOBenefit>& benefit) const;

    void layoutSubviews() override;
    std::string className() const override { return "ZVCPOBenefitCell"; }

private:
    void setUp();
    static std::string descriptionText(const os::Ref<ZVCPOBenefit>& benefit);

    os::Ref<os::Label> titleLabel_;
    os::Ref<os::Label> descriptionLabel_;
};
