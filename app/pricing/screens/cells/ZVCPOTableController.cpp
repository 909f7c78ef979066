/*
 * Feeds a table from a style's vehicle: section 0 is a single header row and section 1 has a row
 * per certified benefit. A cell is first sought in the table's reuse queue, then loaded from a nib
 * with this controller as owner, and built directly if both fail. Loading hands the cell over
 * through a weak outlet, which is read and cleared at once. Row heights come from a separate
 * sizing cell that is never given to the table.
 */
#include "app/pricing/screens/cells/ZVCPOTableController.h"

#include "app/core/IndexPathKey.h"
#include "app/core/ZCNibUtil.h"
#include "app/pricing/ZVCPOBenefits.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"

ZVCPOTableController::ZVCPOTableController() {
    // Registration has to come before the nibWithName() lookups below. It runs once per process,
    // so creating further controllers repeats nothing.
    ZVCPOBenefitCell::registerNibs();
    ZVPricingSectionHeaderCell::registerNibs();
}

ZVCPOTableController::~ZVCPOTableController() {
    cpoBenefitCell_.reset();
    sectionHeaderCell_.reset();
}

// Gives null when the style, its vehicle or the benefit list is missing; the cell then shows its
// fallback text.
os::Ref<ZVCPOBenefit> ZVCPOTableController::benefitAt(long row) const {
    auto vehicle = style_ ? style_->vehicle() : nullptr;
    auto benefits = vehicle ? vehicle->cpoBenefits() : nullptr;
    return benefits ? benefits->benefitForIndex(row) : nullptr;
}

// Without a style the table has no sections at all, not even the summary row.
long ZVCPOTableController::numberOfSectionsInTableView(os::TableView&) { return style_ ? 2 : 0; }

long ZVCPOTableController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    if (section == 0) return 1;
    auto vehicle = style_ ? style_->vehicle() : nullptr;
    auto benefits = vehicle ? vehicle->cpoBenefits() : nullptr;
    return benefits ? benefits->benefitsCount() : 0;
}

std::optional<std::string> ZVCPOTableController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    return section == 0 ? std::optional<std::string>("Summary") : std::optional<std::string>("");
}

os::Ref<os::TableViewCell> ZVCPOTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                const os::IndexPath& path) {
    // The nib's registered maker casts the owner to this class before filling an outlet, so the
    // controller itself has to be passed.
    auto self = this->self<ZVCPOTableController>();
    if (path.section == 0) {
        auto cell = std::dynamic_pointer_cast<ZVPricingSectionHeaderCell>(
            table.dequeueReusableCellWithIdentifier(ZVPricingSectionHeaderCell::kReuseIdentifier));
        if (!cell) {
            if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVPricingSectionHeaderCell::kNibName))) {
                auto objects = nib->instantiateWithOwner(self);  // keeps the cell alive until taken
                // The outlet is weak: the strong reference must be taken here, before `objects`
                // goes out of scope, or a new cell would be destroyed with it.
                cell = sectionHeaderCell();
                setSectionHeaderCell(nullptr);
            }
            if (!cell) cell = ZVPricingSectionHeaderCell::cell();
        }
        cell->setTitle("Summary");
        cell->showSeparator(false);
        return cell;
    }
    // The cast gives null both for an empty queue and for a cell of another type, and either way a
    // new cell is made.
    auto cell = std::dynamic_pointer_cast<ZVCPOBenefitCell>(
        table.dequeueReusableCellWithIdentifier(ZVCPOBenefitCell::kReuseIdentifier));
    if (!cell) {
        if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVCPOBenefitCell::kNibName))) {
            auto objects = nib->instantiateWithOwner(self);  // keeps the cell alive until taken
            cell = cpoBenefitCell();
            setCpoBenefitCell(nullptr);
        }
        if (!cell) cell = ZVCPOBenefitCell::cell();
    }
    cell->setBenefit(benefitAt(path.row));
    return cell;
}

std::optional<double> ZVCPOTableController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    if (path.section == 0) return 20.0;
    // The sizing cell is made on first need and then kept. Unlike the row cells it has no directly
    // built substitute, so without the nib the benefit rows get height 0.
    if (!sizingCell_) {
        if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVCPOBenefitCell::kNibName))) {
            auto objects = nib->instantiateWithOwner(self<ZVCPOTableController>());
            sizingCell_ = cpoBenefitCell();
            setCpoBenefitCell(nullptr);
        }
    }
    if (!sizingCell_) return 0.0;
    std::string key = indexPathKey(path.section, path.row);
    auto found = rowHeights_.find(key);
    if (found != rowHeights_.end()) return found->second;
    double height = sizingCell_->sizeForBenefit(benefitAt(path.row)).height;
    rowHeights_[key] = height;
    return height;
}
