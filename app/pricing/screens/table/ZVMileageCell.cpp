/*
 * Provides the row in which a mileage is typed, and converts between the field's text and a
 * number. The text is the single store of the value: reading parses it and writing formats it.
 * Editing is bracketed by didBecomeActive(), which strips the grouping, and resignKeyboard(),
 * which puts it back.
 */
#include "app/pricing/screens/table/ZVMileageCell.h"

#include <mutex>

#include "app/core/ZCUtil.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "os/base/Value.h"
#include "os/ui/Nib.h"

ZVMileageCell::ZVMileageCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVMileageCell> ZVMileageCell::cell() {
    auto cell = os::make<ZVMileageCell>();
    cell->setUp();
    return cell;
}

void ZVMileageCell::setUp() {
    const bool pad = ZCUtil::isiPad();
    setFrame(os::Rect(0, 0, pad ? 540 : 320, 50));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
    formatter_ = os::make<os::NumberFormatter>();
    formatter_->setNumberStyle(os::NumberFormatter::Style::Decimal);
    formatter_->setPositiveFormat("#,###");
    mileageTextField_ = os::make<os::TextField>(os::Rect(pad ? 16 : 12, 10, 150, 30));
    mileageTextField_->setBorderStyle(os::TextBorderStyle::RoundedRect);
    mileageTextField_->setKeyboardType(os::KeyboardType::NumberPad);
    mileageTextField_->setFont(os::Font::systemFont(15));
    mileageTextField_->setAccessibilityLabel("Mileage");
    contentView()->addSubview(mileageTextField_);
}

void ZVMileageCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVNewAndUsedTableController>(
            kNibName, [] { return ZVMileageCell::cell(); },
            [](const auto& controller, const auto& cell) { controller->setMileageCell(cell); });
    });
}

std::optional<long> ZVMileageCell::mileage() const {
    const std::string& text = mileageTextField_->text();
    // Looks at the leading digits first, so empty text and "0" stop here; "12,345" passes with 12,
    // and the formatter then reads the full number.
    if (os::leadingInteger64(text) < 1) return std::nullopt;
    auto number = formatter_->numberFromString(text);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!number || !(*number >= 1 && *number < 1e15)) return std::nullopt;  // also no overflow
    return static_cast<long>(*number);
}

void ZVMileageCell::setMileage(std::optional<long> mileage) {
    // A missing, zero or negative mileage empties the field instead of showing a number.
    mileageTextField_->setText(mileage && *mileage > 0 ? formatter_->stringFromNumber(static_cast<double>(*mileage))
                                                       : std::string());
}

// "12,345" becomes "12345"; text that does not parse is cleared.
void ZVMileageCell::didBecomeActive() {
    auto current = mileage();
    mileageTextField_->setText(current ? std::to_string(*current) : std::string());
}

void ZVMileageCell::resignKeyboard() {
    // Editing ends before the text is read and rewritten, so the grouping is not put into a field
    // still being edited.
    mileageTextField_->resignFirstResponder();
    setMileage(mileage());
}

void ZVMileageCell::setKeyboardToolbar(const os::Ref<os::View>& toolbar) { mileageTextField_->setInputAccessoryView(toolbar); }
