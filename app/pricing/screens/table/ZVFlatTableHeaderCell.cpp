/*
 * Makes the grey title row and registers it under a nib name. The factory constructs the cell and
 * then adds the label; loading the nib runs that factory and hands the result to the owner if it
 * is the table controller. The title itself is set by whoever takes the cell.
 */
#include "app/pricing/screens/table/ZVFlatTableHeaderCell.h"

#include <mutex>

#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "os/ui/Nib.h"

ZVFlatTableHeaderCell::ZVFlatTableHeaderCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVFlatTableHeaderCell> ZVFlatTableHeaderCell::cell() {
    auto cell = os::make<ZVFlatTableHeaderCell>();
    cell->setUp();
    return cell;
}

void ZVFlatTableHeaderCell::setUp() {
    setFrame(os::Rect(0, 0, 320, 26));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
    contentView()->setBackgroundColor(os::Color::withWhite(0.92));
    contentView()->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    titleLabel_ = os::make<os::Label>(os::Rect(12, 0, 296, 26));
    titleLabel_->setFont(os::Font::boldSystemFont(12));
    titleLabel_->setTextColor(os::Color::withWhite(0.2));
    titleLabel_->setBackgroundColor(os::Color::clear());
    titleLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    titleLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    contentView()->addSubview(titleLabel_);
}

void ZVFlatTableHeaderCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) {
            // The class name is needed here, because a plain cell() would refer to the variable
            // being declared.
            auto cell = ZVFlatTableHeaderCell::cell();
            // An owner of another type is left untouched and still gets the cell in the returned
            // list.
            if (auto controller = std::dynamic_pointer_cast<ZVNewAndUsedTableController>(owner))
                controller->setHeaderCell(cell);
            return std::vector<os::Ref<os::Object>>{cell};
        });
    });
}
