#pragma once
// The header row of a section of the new and used pricing table: one title on a grey strip.
// Loaded from the nib "ZVFlatTableHeaderCell" (one for both device families).

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVFlatTableHeaderCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVFlatTableHeaderCell";
    static constexpr const char* kReuseIdentifier = "HeaderCell";

    ZVFlatTableHeaderCell();
    // A cell with its subviews (they need the cell to be shared first).
    static os::Ref<ZVFlatTableHeaderCell> cell();
    // Registers the nib (once); loading it fills the owner's header cell outlet.
    static void registerNibs();

    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }

    std::string className() const override { return "ZVFlatTableHeaderCell"; }

private:
    void setUp();
    os::Ref<os::Label> titleLabel_;
};
