#pragma once
// The mileage row of a used style: a number field shown with grouping ("12,345"), edited as plain
// digits.

#include <optional>

#include "os/text/NumberFormatter.h"

#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"

class ZVMileageCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVMileageCell";
    static constexpr const char* kReuseIdentifier = "MileageCell";

    ZVMileageCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVMileageCell> cell();
    // Registers the nib of both device families (once); loading it fills the owner's mileage cell
    // outlet.
    static void registerNibs();

    const os::Ref<os::TextField>& mileageTextField() const { return mileageTextField_; }
    // No value below 1 or for a text that is no grouped number.
    std::optional<long> mileage() const;
    void setMileage(std::optional<long> mileage);
    // Shows the plain digits of the current mileage, for editing.
    void didBecomeActive();
    // Ends editing and shows the mileage formatted again.
    void resignKeyboard();
    void setKeyboardToolbar(const os::Ref<os::View>& toolbar);

    std::string className() const override { return "ZVMileageCell"; }

private:
    void setUp();
    os::Ref<os::TextField> mileageTextField_;
    os::Ref<os::NumberFormatter> formatter_;  // decimal, "#,###"
};
