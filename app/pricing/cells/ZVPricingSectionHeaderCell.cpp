/*
 * Builds the pricing tables' header row in code and registers it under the nib names, so loading
 * the nib runs cell(). The setters and the layout use the label and separator that setUp creates,
 * so a cell has to come from cell() before they are called.
 */
#include "app/pricing/cells/ZVPricingSectionHeaderCell.h"

#include <mutex>

#include "os/ui/Nib.h"

namespace {
const os::Color kSeparatorColor = os::Color::fromHex(0xCCCCCC);
}  // namespace

// Creates no subviews: the label and separator are still null after this.
ZVPricingSectionHeaderCell::ZVPricingSectionHeaderCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVPricingSectionHeaderCell> ZVPricingSectionHeaderCell::cell() {
    auto cell = os::make<ZVPricingSectionHeaderCell>();
    cell->setUp();
    return cell;
}

void ZVPricingSectionHeaderCell::setUp() {
    // Starting geometry: a 19 point label above a 1 point line fills the 20 point height.
    // layoutSubviews replaces these frames with ones fitted to the actual size.
    setFrame(os::Rect(0, 0, 320, 20));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    sectionHeader_ = os::make<os::Label>(os::Rect(10, 0, 300, 19));
    sectionHeader_->setFont(os::Font::fontWithName("HelveticaNeue-Medium", 12));
    sectionHeader_->setTextColor(os::Color::withWhite(0.2));
    separator_ = os::make<os::View>(os::Rect(0, 19, 320, 1));
    separator_->setBackgroundColor(kSeparatorColor);
    contentView()->addSubview(sectionHeader_);
    contentView()->addSubview(separator_);
}

void ZVPricingSectionHeaderCell::registerNibs() {
    static std::once_flag once;
    // Repeated or concurrent calls register the names a single time.
    std::call_once(once, [] {
        for (const char* suffix : {"_iPhone", "_iPad"}) {
            // The names become "ZVPricingSectionHeader_iPhone" and "ZVPricingSectionHeader_iPad".
            // Both build the same cell, a new one for each load.
            os::Nib::registerNib(std::string(kNibName) + suffix, [](const os::Ref<os::Object>&) {
                return std::vector<os::Ref<os::Object>>{ZVPricingSectionHeaderCell::cell()};
            });
        }
    });
}

void ZVPricingSectionHeaderCell::setTitle(const std::string& title) { sectionHeader_->setText(title); }

// Keeps the current size: after setFontSize(14), a call here leaves the title at 14 points.
void ZVPricingSectionHeaderCell::setBold(bool bold) {
    bold_ = bold;
    // Both weights are the same face at 12 points.
    sectionHeader_->setFont(os::Font::fontWithName("HelveticaNeue-Medium", sectionHeader_->font().pointSize()));
}

void ZVPricingSectionHeaderCell::setShowsBackground(bool shows) {
    // Switching the background off puts a default-constructed colour in place of the light grey.
    contentView()->setBackgroundColor(shows ? os::Color::withWhite(0.9) : os::Color());
}

void ZVPricingSectionHeaderCell::setFontSize(double size) {
    sectionHeader_->setFont(os::Font::fontWithName("HelveticaNeue-Medium", size));
}

void ZVPricingSectionHeaderCell::showSeparator(bool show) { separator_->setHidden(!show); }

void ZVPricingSectionHeaderCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // The line takes the bottom point and the label the rest, inset by 10 on each side: at 768 by
    // 24 the label is 748 by 23 and the line sits at y 23.
    auto b = contentView()->bounds();
    sectionHeader_->setFrame(os::Rect(10, 0, b.size.width - 20, b.size.height - 1));
    separator_->setFrame(os::Rect(0, b.size.height - 1, b.size.width, 1));
}
