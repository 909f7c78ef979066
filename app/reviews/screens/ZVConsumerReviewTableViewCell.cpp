#include "app/reviews/screens/ZVConsumerReviewTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Font.h"

namespace {

os::Ref<os::Label> consumerCellLabel(double size, bool bold, unsigned hex, long lines = 1) {
    auto l = os::make<os::Label>(os::Rect(0, 0, 10, 10));
    l->setFont(bold ? os::Font::boldSystemFont(size) : os::Font::systemFont(size));
    l->setTextColor(os::Color::fromHex(hex));
    l->setNumberOfLines(lines);
    l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return l;
}

double consumerCellLabelHeight(const os::Ref<os::Label>& l, double width) {
    if (!l || l->text().empty()) return 0;
    return std::ceil(l->sizeThatFits(os::Size{width, 100000}).height);
}

}  // namespace

os::Ref<ZVConsumerReviewTableViewCell> ZVConsumerReviewTableViewCell::prototype(double width) {
    auto cell = os::make<ZVConsumerReviewTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 120));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    auto title = consumerCellLabel(15, true, 0x333333, 2);
    auto stars = consumerCellLabel(16, false, 0xFF9900);
    auto trim = consumerCellLabel(12, false, 0x666666);
    auto body = consumerCellLabel(13, false, 0x555555, 4);
    auto name = consumerCellLabel(11, true, 0x666666);
    auto date = consumerCellLabel(11, false, 0x999999);
    date->setTextAlignment(os::TextAlignment::Right);
    for (const auto& l : {title, stars, trim, body, name, date}) cell->contentView()->addSubview(l);
    cell->titleLabel_ = title;
    cell->starRatingLabel_ = stars;
    cell->trimLabel_ = trim;
    cell->reviewLabel_ = body;
    cell->reviewerNameLabel_ = name;
    cell->reviewDateLabel_ = date;
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

double ZVConsumerReviewTableViewCell::layoutForWidth(double width) {
    const double x = 12, w = std::max(0.0, width - 24);
    double y = 8;
    auto title = titleLabel();
    double h = consumerCellLabelHeight(title, w);
    if (title) title->setFrame(os::Rect(x, y, w, h));
    y += h + (h > 0 ? 2 : 0);
    if (auto stars = starRatingLabel()) stars->setFrame(os::Rect(x, y, 92, 20));
    if (auto trim = trimLabel()) trim->setFrame(os::Rect(x + 96, y + 2, std::max(0.0, w - 96), 16));
    y += 22;
    auto body = reviewLabel();
    h = consumerCellLabelHeight(body, w);
    if (body) body->setFrame(os::Rect(x, y, w, h));
    y += h + (h > 0 ? 4 : 0);
    if (auto name = reviewerNameLabel()) name->setFrame(os::Rect(x, y, w * 0.7, 15));
    if (auto date = reviewDateLabel()) date->setFrame(os::Rect(x + w * 0.7, y, w * 0.3, 15));
    return y + 15 + 8;
}

void ZVConsumerReviewTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    layoutForWidth(contentView()->bounds().size.width);
}
