/*
 * Gives review rows their shared label factory, text measuring and placing, while the subclass
 * decides the arrangement. Each layout pass calls its layoutForWidth with the content view's
 * current width.
 */
#include "app/reviews/screens/ZVReviewTableViewCell.h"

#include <cmath>

#include "os/gfx/Font.h"

os::Ref<os::Label> ZVReviewTableViewCell::cellLabel(double size, bool bold, unsigned hex, long lines) {
    auto l = os::make<os::Label>(os::Rect(0, 0, 10, 10));
    l->setFont(bold ? os::Font::boldSystemFont(size) : os::Font::systemFont(size));
    l->setTextColor(os::Color::fromHex(hex));
    l->setNumberOfLines(lines);
    if (lines != 0) l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return l;
}

double ZVReviewTableViewCell::labelHeight(const os::Ref<os::Label>& l, double width) {
    if (!l || l->text().empty()) return 0;
    // Rounding up keeps a fraction of a point from clipping the last line: 33.4 becomes 34.
    return std::ceil(l->sizeThatFits(os::Size{width, 100000}).height);
}

double ZVReviewTableViewCell::placeWrapped(const os::Ref<os::Label>& l, double x, double y, double width, double gap) {
    double h = labelHeight(l, width);
    if (l) l->setFrame(os::Rect(x, y, width, h));
    // From y 10 with gap 4, a text 34 high gives 48; an empty one gives 10 and leaves no gap.
    return y + (h + (h > 0 ? gap : 0));
}

void ZVReviewTableViewCell::placeByline(double x, double y, double nameWidth, double dateWidth, double height) const {
    if (auto name = reviewerNameLabel()) name->setFrame(os::Rect(x, y, nameWidth, height));
    if (auto date = reviewDateLabel()) date->setFrame(os::Rect(x + nameWidth, y, dateWidth, height));
}

// The members are weak, so the five shared labels must also be in `all`, whose views the content
// view keeps alive. Waking comes last so that awakeFromNib finds the labels connected.
void ZVReviewTableViewCell::attachLabels(const os::Ref<os::Label>& title, const os::Ref<os::Label>& stars,
                                         const os::Ref<os::Label>& body, const os::Ref<os::Label>& name,
                                         const os::Ref<os::Label>& date, std::initializer_list<os::Ref<os::Label>> all) {
    date->setTextAlignment(os::TextAlignment::Right);
    for (const auto& l : all) contentView()->addSubview(l);
    titleLabel_ = title;
    starRatingLabel_ = stars;
    reviewLabel_ = body;
    reviewerNameLabel_ = name;
    reviewDateLabel_ = date;
    setFromNib(true);
    awakeFromNib();
}

void ZVReviewTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    layoutForWidth(contentView()->bounds().size.width);
}
