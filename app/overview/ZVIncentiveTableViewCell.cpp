/*
 * Builds the incentive cell in code and stacks its three labels from top to bottom. Both
 * layoutSubviews and fittingHeight walk the labels in the same order with the same margin and gap,
 * one placing them and the other only adding up, so a change to one has to be made in the other.
 */
#include "app/overview/ZVIncentiveTableViewCell.h"

#include "os/gfx/Font.h"

namespace {

constexpr double kMargin = 12;
constexpr double kGap = 4;

// An empty label counts as zero instead of being measured, which lets the callers drop its gap
// too. The 10000 is a height limit large enough to let the text wrap freely.
double heightOf(const os::Ref<os::Label>& label, double width) {
    if (label->text().empty()) return 0;
    return label->sizeThatFits(os::Size{width, 10000}).height;
}

}  // namespace

// The default constructor leaves the labels null and the layout code dereferences them unchecked,
// so a cell must come from here before it is laid out or measured.
os::Ref<ZVIncentiveTableViewCell> ZVIncentiveTableViewCell::prototype(double width) {
    auto cell = os::make<ZVIncentiveTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, 100}));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    cell->titleLabel_ = os::make<os::Label>();
    cell->titleLabel_->setFont(os::Font::boldSystemFont(15));
    cell->titleLabel_->setTextColor(os::Color::fromHex(0x333333));
    cell->titleLabel_->setNumberOfLines(0);
    cell->expirationDetailLabel_ = os::make<os::Label>();
    cell->expirationDetailLabel_->setFont(os::Font::systemFont(12));
    cell->expirationDetailLabel_->setTextColor(os::Color::fromRGB255(252, 102, 52));
    cell->additionalDetailLabel_ = os::make<os::Label>();
    cell->additionalDetailLabel_->setFont(os::Font::systemFont(12));
    cell->additionalDetailLabel_->setTextColor(os::Color::fromHex(0x555555));
    cell->additionalDetailLabel_->setNumberOfLines(0);
    for (const auto& l : {cell->titleLabel_, cell->expirationDetailLabel_, cell->additionalDetailLabel_})
        cell->contentView()->addSubview(l);
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void ZVIncentiveTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().size.width - 2 * kMargin;
    double y = kMargin;
    for (const auto& label : {titleLabel_, expirationDetailLabel_, additionalDetailLabel_}) {
        double h = heightOf(label, width);
        label->setFrame(os::Rect(os::Point{kMargin, y}, os::Size{width, h}));
        if (h > 0) y += h + kGap;
    }
}

double ZVIncentiveTableViewCell::fittingHeight() {
    double width = frame().size.width - 2 * kMargin;
    double y = kMargin;
    for (const auto& label : {titleLabel_, expirationDetailLabel_, additionalDetailLabel_}) {
        double h = heightOf(label, width);
        if (h > 0) y += h + kGap;
    }
    // Removes the gap after the last label and adds the bottom margin. With label heights 18, 0
    // and 30, y runs 12, 34, 34, 68 and the result is 76.
    return y - kGap + kMargin;
}
