/*
 * Stacks three labels in a row and works out the row's height from their texts. heightForWidth and
 * layoutSubviews walk the labels in the same order with the same margin and gap, so a change to
 * one has to be made in the other, or texts get cut off or leave a hole.
 */
#include "app/pricing/screens/incentives/ZVIncentiveTableViewCell.h"

#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/gfx/Font.h"
#include "os/ui/Label.h"

namespace {

constexpr double kMargin = 12;
constexpr double kGap = 4;

// A null label or an empty text measures 0, which tells the callers to spend no gap on it.
double heightOf(const os::Ref<os::Label>& label, double width) {
    if (!label || label->text().empty()) return 0;
    return label->sizeThatFits(os::Size{width, 10000}).height;
}

}  // namespace

os::Ref<ZVIncentiveTableViewCell> ZVIncentiveTableViewCell::cell(const std::string& reuseIdentifier) {
    auto cell = os::make<ZVIncentiveTableViewCell>(os::TableViewCellStyle::Default, reuseIdentifier);
    auto add = [&](double size, bool bold, const os::Color& color, long lines) {
        auto label = zclabel::make(os::Rect::zero(), size, bold, color);
        label->setNumberOfLines(lines);
        // The cell keeps only weak references, so the content view is what holds the labels once
        // this function returns.
        cell->contentView()->addSubview(label);
        return label;
    };
    cell->titleLabel_ = add(15, true, os::Color::fromHex(0x333333), 0);
    cell->expirationDetailLabel_ = add(12, false, os::Color::fromRGB255(252, 102, 52), 1);
    cell->additionalDetailLabel_ = add(12, false, os::Color::fromHex(0x555555), 0);
    return cell;
}

double ZVIncentiveTableViewCell::heightForWidth(double width) const {
    const double w = width - 2 * kMargin;
    double y = kMargin;
    for (const auto& label : {titleLabel(), expirationDetailLabel(), additionalDetailLabel()}) {
        double h = heightOf(label, w);
        if (h > 0) y += h + kGap;
    }
    // The gap after the last text is traded for the bottom margin. At width 320, heights of 18, 15
    // and 30 give 12 + 22 + 19 + 34 - 4 + 12 = 95.
    return y - kGap + kMargin;
}

void ZVIncentiveTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width - 2 * kMargin;
    double y = kMargin;
    for (const auto& label : {titleLabel(), expirationDetailLabel(), additionalDetailLabel()}) {
        if (!label) continue;
        double h = heightOf(label, w);
        label->setFrame(os::Rect(os::Point{kMargin, y}, os::Size{w, h}));
        if (h > 0) y += h + kGap;
    }
}
