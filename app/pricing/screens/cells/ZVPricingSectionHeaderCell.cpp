/*
 * Wraps a vehicle section header and a one-point line into a table cell, and passes title and
 * styling calls on to them. Those calls use the subviews without a null check, so a cell has to
 * come from cell(), which runs setUp() after construction. Loading the registered nib takes the
 * same path and also hands the cell to a certified-benefits controller when one is the owner.
 */
#include "app/pricing/screens/cells/ZVPricingSectionHeaderCell.h"

#include <mutex>

#include "app/pricing/screens/cells/ZVCPOTableController.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/ui/Nib.h"

namespace {
const os::Color kSeparatorColor = os::Color::fromHex(0xCCCCCC);
}  // namespace

ZVPricingSectionHeaderCell::ZVPricingSectionHeaderCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVPricingSectionHeaderCell> ZVPricingSectionHeaderCell::cell() {
    auto cell = os::make<ZVPricingSectionHeaderCell>();
    cell->setUp();
    return cell;
}

void ZVPricingSectionHeaderCell::setUp() {
    setFrame(os::Rect(0, 0, 320, 20));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    sectionHeader_ = os::make<ZVVehicleSectionHeader>(os::Rect(0, 0, 320, 19));
    // These are only the starting looks; a table can change them through the setters below.
    sectionHeader_->setShowsBackground(false);
    sectionHeader_->setBold(true);
    separator_ = os::make<os::View>(os::Rect(0, 19, 320, 1));
    separator_->setBackgroundColor(kSeparatorColor);
    contentView()->addSubview(sectionHeader_);
    contentView()->addSubview(separator_);
}

void ZVPricingSectionHeaderCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVCPOTableController>(
            kNibName, [] { return ZVPricingSectionHeaderCell::cell(); },
            [](const auto& controller, const auto& cell) { controller->setSectionHeaderCell(cell); });
    });
}

void ZVPricingSectionHeaderCell::setTitle(const std::string& title) { sectionHeader_->setTitle(title); }

void ZVPricingSectionHeaderCell::setBold(bool bold) { sectionHeader_->setBold(bold); }

void ZVPricingSectionHeaderCell::setShowsBackground(bool shows) { sectionHeader_->setShowsBackground(shows); }

void ZVPricingSectionHeaderCell::setFontSize(double size) { sectionHeader_->setFontSize(static_cast<float>(size)); }

// The view stores the opposite flag, hence the negation. Hiding the line does not give its point
// of height back to the header.
void ZVPricingSectionHeaderCell::showSeparator(bool show) { separator_->setHidden(!show); }

void ZVPricingSectionHeaderCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // The bounds are read after the base class has done its layout, so they are the current ones.
    // The line takes the bottom point and the header the rest: at height 20 the header gets 19 and
    // the line sits at y = 19.
    auto b = contentView()->bounds();
    sectionHeader_->setFrame(os::Rect(0, 0, b.size.width, b.size.height - 1));
    separator_->setFrame(os::Rect(0, b.size.height - 1, b.size.width, 1));
}
