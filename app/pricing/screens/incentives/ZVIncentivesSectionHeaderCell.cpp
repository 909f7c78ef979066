/*
 * Wraps the section header view in an unselectable table row and registers its builder under the
 * nib name, so that a lookup by name can produce the row.
 */
#include "app/pricing/screens/incentives/ZVIncentivesSectionHeaderCell.h"

#include <mutex>

#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/ui/Nib.h"

os::Ref<ZVIncentivesSectionHeaderCell> ZVIncentivesSectionHeaderCell::cell() {
    auto cell = os::make<ZVIncentivesSectionHeaderCell>(os::Rect(0, 0, 320, 25));
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    cell->sectionHeader_ = os::make<ZVVehicleSectionHeader>(os::Rect(0, 0, 320, 25));
    // The header view starts at the cell's own 320 by 25 and stretches with the content view from
    // there.
    cell->sectionHeader_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    cell->sectionHeader_->setShowsBackground(true);
    cell->contentView()->addSubview(cell->sectionHeader_);
    cell->sectionHeader_->setBold(false);
    return cell;
}

void ZVIncentivesSectionHeaderCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs(kNibName, [] { return cell(); });
    });
}

void ZVIncentivesSectionHeaderCell::setTitle(const std::string& title) {
    // A cell made through an inherited constructor has no header view, and the title is then
    // dropped.
    if (sectionHeader_) sectionHeader_->setTitle(title);
}
