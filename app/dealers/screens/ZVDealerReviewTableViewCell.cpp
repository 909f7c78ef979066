/*
 * Builds the review row's labels in code and stacks them downwards, each vertical position
 * following from the height of the wrapped text above it, so the returned height fits the review's
 * text.
 */
#include "app/dealers/screens/ZVDealerReviewTableViewCell.h"

#include <algorithm>

os::Ref<ZVDealerReviewTableViewCell> ZVDealerReviewTableViewCell::prototype(double width) {
    auto cell = makeCell<ZVDealerReviewTableViewCell>(width, 110, kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto title = cellLabel(15, true, 0x333333, 0);
    auto stars = cellLabel(16, false, 0xFF9900);
    auto caption = cellLabel(12, false, 0x666666);
    caption->setText("Recommended:");
    auto recommended = cellLabel(12, true, 0x333333);
    auto body = cellLabel(14, false, 0x333333, 0);
    auto name = cellLabel(12, true, 0x666666);
    auto date = cellLabel(12, false, 0x999999);
    // The two recommendation labels are assigned here since attachLabels has no named place for
    // them; they go in just through its list.
    cell->recommendedCaption_ = caption;
    cell->recommendedLabel_ = recommended;
    cell->attachLabels(title, stars, body, name, date, {title, stars, caption, recommended, body, name, date});
    return cell;
}

double ZVDealerReviewTableViewCell::layoutForWidth(double width) {
    const double x = 12, w = std::max(0.0, width - 24);
    double y = placeWrapped(titleLabel(), x, 10, w, 4);
    if (auto stars = starRatingLabel()) stars->setFrame(os::Rect(x, y, 90, 20));
    if (auto caption = recommendedCaption_.lock()) caption->setFrame(os::Rect(x + 98, y + 2, 104, 16));
    if (auto recommended = recommendedLabel()) recommended->setFrame(os::Rect(x + 204, y + 2, std::max(0.0, w - 204), 16));
    // The 24 points step past the 20-point star row and leave a gap of 4 before the review text.
    y = placeWrapped(reviewLabel(), x, y + 24, w, 6);
    placeByline(x, y, w * 0.72, w * 0.28, 16);
    return y + 16 + 10;
}
