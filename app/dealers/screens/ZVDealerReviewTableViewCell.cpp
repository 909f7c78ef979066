#include "app/dealers/screens/ZVDealerReviewTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Font.h"

namespace {

os::Ref<os::Label> label(double size, bool bold, unsigned hex, long lines = 1) {
    auto l = os::make<os::Label>(os::Rect(0, 0, 10, 10));
    l->setFont(bold ? os::Font::boldSystemFont(size) : os::Font::systemFont(size));
    l->setTextColor(os::Color::fromHex(hex));
    l->setNumberOfLines(lines);
    if (lines == 1) l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return l;
}

double heightOf(const os::Ref<os::Label>& l, double width) {
    if (!l || l->text().empty()) return 0;
    return std::ceil(l->sizeThatFits(os::Size{width, 100000}).height);
}

}  // namespace

os::Ref<ZVDealerReviewTableViewCell> ZVDealerReviewTableViewCell::prototype(double width) {
    auto cell = os::make<ZVDealerReviewTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 110));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto title = label(15, true, 0x333333, 0);
    auto stars = label(16, false, 0xFF9900);
    auto caption = label(12, false, 0x666666);
    caption->setText("Recommended:");
    auto recommended = label(12, true, 0x333333);
    auto body = label(14, false, 0x333333, 0);
    auto name = label(12, true, 0x666666);
    auto date = label(12, false, 0x999999);
    date->setTextAlignment(os::TextAlignment::Right);
    for (const auto& l : {title, stars, caption, recommended, body, name, date}) cell->contentView()->addSubview(l);
    cell->titleLabel_ = title;
    cell->starRatingLabel_ = stars;
    cell->recommendedCaption_ = caption;
    cell->recommendedLabel_ = recommended;
    cell->reviewLabel_ = body;
    cell->reviewerNameLabel_ = name;
    cell->reviewDateLabel_ = date;
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

double ZVDealerReviewTableViewCell::layoutForWidth(double width) {
    const double x = 12, w = std::max(0.0, width - 24);
    double y = 10;
    auto title = titleLabel();
    double h = heightOf(title, w);
    if (title) title->setFrame(os::Rect(x, y, w, h));
    y += h + (h > 0 ? 4 : 0);
    if (auto stars = starRatingLabel()) stars->setFrame(os::Rect(x, y, 90, 20));
    if (auto caption = recommendedCaption_.lock()) caption->setFrame(os::Rect(x + 98, y + 2, 104, 16));
    if (auto recommended = recommendedLabel()) recommended->setFrame(os::Rect(x + 204, y + 2, std::max(0.0, w - 204), 16));
    y += 24;
    auto body = reviewLabel();
    h = heightOf(body, w);
    if (body) body->setFrame(os::Rect(x, y, w, h));
    y += h + (h > 0 ? 6 : 0);
    if (auto name = reviewerNameLabel()) name->setFrame(os::Rect(x, y, w * 0.72, 16));
    if (auto date = reviewDateLabel()) date->setFrame(os::Rect(x + w * 0.72, y, w * 0.28, 16));
    y += 16 + 10;
    return y;
}

void ZVDealerReviewTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    layoutForWidth(contentView()->bounds().size.width);
}
