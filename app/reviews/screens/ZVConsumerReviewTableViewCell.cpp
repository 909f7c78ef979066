/*
 * Builds the owner review row and lays it out for a given width. One routine both places the
 * labels and returns the height they need, so it can measure a row as well as arrange it.
 */
#include "app/reviews/screens/ZVConsumerReviewTableViewCell.h"

#include <algorithm>

os::Ref<ZVConsumerReviewTableViewCell> ZVConsumerReviewTableViewCell::prototype(double width) {
    auto cell = makeCell<ZVConsumerReviewTableViewCell>(width, 120, kReuseIdentifier);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    auto title = cellLabel(15, true, 0x333333, 2);
    auto stars = cellLabel(16, false, 0xFF9900);
    auto trim = cellLabel(12, false, 0x666666);
    auto body = cellLabel(13, false, 0x555555, 4);
    auto name = cellLabel(11, true, 0x666666);
    auto date = cellLabel(11, false, 0x999999);
    cell->trimLabel_ = trim;
    cell->attachLabels(title, stars, body, name, date, {title, stars, trim, body, name, date});
    return cell;
}

double ZVConsumerReviewTableViewCell::layoutForWidth(double width) {
    const double x = 12, w = std::max(0.0, width - 24);
    double y = placeWrapped(titleLabel(), x, 8, w, 2);
    // Stars and trim share a line, the trim starting 96 points in. At width 287, w is 263 and the
    // trim gets 167.
    if (auto stars = starRatingLabel()) stars->setFrame(os::Rect(x, y, 92, 20));
    if (auto trim = trimLabel()) trim->setFrame(os::Rect(x + 96, y + 2, std::max(0.0, w - 96), 16));
    y = placeWrapped(reviewLabel(), x, y + 22, w, 4);
    placeByline(x, y, w * 0.7, w * 0.3, 15);
    return y + 15 + 8;
}
