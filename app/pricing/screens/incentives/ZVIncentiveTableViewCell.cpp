#include "app/pricing/screens/incentives/ZVIncentiveTableViewCell.h"

#include <cmath>

#include "os/gfx/TextLayout.h"
#include "os/ui/Label.h"

namespace {
constexpr double kInset = 15, kGap = 4;

double textHeight(const os::Ref<os::Label>& label, double width) {
    if (!label || label->text().empty()) return 0;
    return std::ceil(os::boundingRectWithSize(os::AttributedString(label->text()), os::Size{width, 1e7},
                                              os::UsesLineFragmentOrigin, label->font())
                         .size.height);
}
}  // namespace

os::Ref<ZVIncentiveTableViewCell> ZVIncentiveTableViewCell::cell(const std::string& reuseIdentifier) {
    auto cell = os::make<ZVIncentiveTableViewCell>(os::TableViewCellStyle::Default, reuseIdentifier);
    auto add = [&](double size, bool bold, const os::Color& color) {
        auto label = os::make<os::Label>();
        label->setFont(bold ? os::Font::boldSystemFont(size) : os::Font::systemFont(size));
        label->setTextColor(color);
        label->setNumberOfLines(0);
        cell->contentView()->addSubview(label);
        return label;
    };
    auto title = add(15, true, os::Color::withWhite(0.15));
    auto expiration = add(12, false, os::Color::withWhite(0.45));
    auto details = add(12, false, os::Color::withWhite(0.3));
    cell->titleLabel_ = title;
    cell->expirationDetailLabel_ = expiration;
    cell->additionalDetailLabel_ = details;
    return cell;
}

double ZVIncentiveTableViewCell::heightForWidth(double width) const {
    const double w = width - 2 * kInset;
    double h = kInset;
    for (const auto& label : {titleLabel(), expirationDetailLabel(), additionalDetailLabel()}) {
        double t = textHeight(label, w);
        if (t > 0) h += t + kGap;
    }
    return std::max(44.0, h - kGap + kInset);
}

void ZVIncentiveTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width - 2 * kInset;
    double y = kInset;
    for (const auto& label : {titleLabel(), expirationDetailLabel(), additionalDetailLabel()}) {
        if (!label) continue;
        double t = textHeight(label, w);
        label->setFrame(os::Rect(kInset, y, w, t));
        if (t > 0) y += t + kGap;
    }
}
