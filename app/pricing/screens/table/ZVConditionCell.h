#pragma once
// One used-vehicle condition in the pricing table: its name and description, a radio circle
// with a check mark when it is the chosen one, and an info button for its explanation. Loaded
// from the nib "ZVConditionCell" of the device family.

#include <memory>

#include "app/pricing/screens/table/ZVConditionCellDelegate.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVGRPCondition;

class ZVConditionCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVConditionCell";
    static constexpr const char* kReuseIdentifier = "ConditionCell";

    ZVConditionCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVConditionCell> cell();
    // Registers the nib of both device families (once); loading it fills the owner's condition
    // cell outlet and makes the owner the cell's delegate.
    static void registerNibs();

    const os::Ref<os::Label>& conditionNameLabel() const { return conditionNameLabel_; }
    const os::Ref<os::Label>& conditionDescriptionLabel() const { return conditionDescriptionLabel_; }
    const os::Ref<os::View>& checkmark() const { return checkmark_; }
    const os::Ref<os::View>& highlightBackground() const { return highlightBackground_; }
    const os::Ref<os::View>& circle() const { return circle_; }
    const os::Ref<os::Button>& infoButton() const { return infoButton_; }
    std::shared_ptr<ZVConditionCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVConditionCellDelegate>& d) { delegate_ = d; }

    // The circle is hidden for "DAMAGED", which cannot be chosen.
    void setConditionSelected(const os::Ref<ZVGRPCondition>& condition, bool selected);
    void didTapTooltip();

    // The description sits right under the name, as high as its text (three lines at most).
    void layoutSubviews() override;
    std::string className() const override { return "ZVConditionCell"; }

private:
    void setUp();

    os::Ref<os::Label> conditionNameLabel_, conditionDescriptionLabel_;
    os::Ref<os::View> checkmark_, highlightBackground_, circle_;
    os::Ref<os::Button> infoButton_;
    std::weak_ptr<ZVConditionCellDelegate> delegate_;
};
