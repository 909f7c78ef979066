#pragma once
// One option or colour row of the pricing table: check mark, (colour chip,) name, price and an
// info button that expands the row to show the option's description. Rows are measured on an
// off-screen sizing cell into a ZVPricingCellSize, which the shown cell lays out from. Loaded
// from the nibs "ZVOptionCell" and "ZVColorCell" of the device family.

#include <string>

#include "app/pricing/screens/table/ZVPricingCellSize.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVColorChip;
class ZVNewAndUsedTableController;
class ZVStyle;
class ZVStyleOption;

class ZVOptionCell : public os::TableViewCell {
public:
    static constexpr const char* kOptionNibName = "ZVOptionCell";
    static constexpr const char* kColorNibName = "ZVColorCell";
    static constexpr const char* kOptionReuseIdentifier = "OptionCell";
    static constexpr const char* kColorReuseIdentifier = "ColorCell";
    static constexpr double kSpacing = 9;

    explicit ZVOptionCell(std::string reuseIdentifier = kOptionReuseIdentifier);
    // Cells with their subviews (they need the cell to be shared first); a colour cell has a chip.
    static os::Ref<ZVOptionCell> optionCell();
    static os::Ref<ZVOptionCell> colorCell();
    // Registers both nibs of both device families (once); loading one fills the owner's option or
    // colour cell outlet and makes the owner the cell's controller.
    static void registerNibs();

    // Made once: black; white 0.6 (phone) or 0.333 (tablet); red 0.2, green 0.6, blue 0.
    static os::Color textColor();
    static os::Color greyColor();
    static os::Color greenColor();
    // 33 on the phone, 36 on the tablet.
    static double minimumHeight();

    const os::Ref<os::Label>& nameLabel() const { return nameLabel_; }
    const os::Ref<os::Label>& priceLabel() const { return priceLabel_; }
    const os::Ref<os::View>& checkmark() const { return checkmark_; }
    const os::Ref<os::Label>& disabledReason() const { return disabledReason_; }
    const os::Ref<os::Label>& asterix() const { return asterix_; }
    const os::Ref<os::Button>& infoButton() const { return infoButton_; }
    const os::Ref<os::Label>& descriptionLabel() const { return descriptionLabel_; }
    const os::Ref<os::View>& separator() const { return separator_; }
    const os::Ref<os::View>& highlightBackground() const { return highlightBackground_; }
    const os::Ref<os::View>& expandedContainer() const { return expandedContainer_; }
    const os::Ref<ZVColorChip>& colorChip() const { return colorChip_; }
    os::Ref<ZVNewAndUsedTableController> controller() const { return controller_.lock(); }
    void setController(const os::Ref<ZVNewAndUsedTableController>& c) { controller_ = c; }

    const os::Ref<ZVStyleOption>& option() const { return option_; }
    const os::Ref<ZVPricingCellSize>& cellPricingSize() const { return cellPricingSize_; }
    bool greyOutIncludedOptions() const { return greyOutIncludedOptions_; }
    void setGreyOutIncludedOptions(bool grey) { greyOutIncludedOptions_ = grey; }

    void setOptionWithSizeForStyle(const os::Ref<ZVStyleOption>& option, const os::Ref<ZVPricingCellSize>& size,
                                   const os::Ref<ZVStyle>& style);
    void setShowsSeparator(bool shows);
    // The texts measured at the labels' current widths; the height is at least minimumHeight().
    os::Ref<ZVPricingCellSize> sizeThatFitsOption(const os::Ref<ZVStyleOption>& option) const;
    // The name, reason and description labels stretch with the cell.
    void setupSizingResizeMask();
    void updateWidth(float width);
    void infoTapped();

    // "Included", "Free" or the price; empty on a used vehicle and for a missing price.
    static std::string priceText(const os::Ref<ZVStyleOption>& option, const os::Ref<ZVStyle>& style);

    void layoutSubviews() override;
    void prepareForReuse() override;
    std::string className() const override { return "ZVOptionCell"; }

private:
    void setUp(bool color);

    os::Ref<os::Label> nameLabel_, priceLabel_, disabledReason_, asterix_, descriptionLabel_;
    os::Ref<os::View> checkmark_, separator_, highlightBackground_, expandedContainer_;
    os::Ref<os::Button> infoButton_;
    os::Ref<ZVColorChip> colorChip_;
    os::Weak<ZVNewAndUsedTableController> controller_;
    os::Ref<ZVStyleOption> option_;
    os::Ref<ZVPricingCellSize> cellPricingSize_;
    bool greyOutIncludedOptions_ = true;
};
