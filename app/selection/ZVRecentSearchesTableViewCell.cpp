/*
 * Builds the row of the recently viewed list in code and resets it between uses. The thumbnail and
 * the "Image Not Available" label share one frame, with the label hidden until a row turns out to
 * have no photo. The url field ties a row to the download it waits for, so resetting the row also
 * cuts it off from older downloads.
 */
#include "app/selection/ZVRecentSearchesTableViewCell.h"

#include "os/gfx/Font.h"

// The title takes what the thumbnail leaves: at a width of 320 it starts at 120 and is 190 wide,
// ending 10 short of the right edge.
os::Ref<ZVRecentSearchesTableViewCell> ZVRecentSearchesTableViewCell::prototype(double width) {
    auto cell = os::make<ZVRecentSearchesTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier("RecentSearchesTableViewCell");
    auto content = cell->contentView();
    cell->vehicleImage_ = os::make<os::ImageView>(os::Rect(os::Point{10, 6}, os::Size{100, 68}));
    cell->vehicleImage_->setContentMode(os::ContentMode::ScaleAspectFit);
    content->addSubview(cell->vehicleImage_);
    cell->imageNotAvailableLabel_ = os::make<os::Label>(cell->vehicleImage_->frame());
    cell->imageNotAvailableLabel_->setText("Image Not Available");
    cell->imageNotAvailableLabel_->setNumberOfLines(2);
    cell->imageNotAvailableLabel_->setTextAlignment(os::TextAlignment::Center);
    cell->imageNotAvailableLabel_->setFont(os::Font::systemFont(11));
    cell->imageNotAvailableLabel_->setTextColor(os::Color::fromHex(0x999999));
    cell->imageNotAvailableLabel_->setHidden(true);
    content->addSubview(cell->imageNotAvailableLabel_);
    cell->makeModelYearLabel_ = os::make<os::Label>(os::Rect(os::Point{120, 10}, os::Size{width - 130, 60}));
    cell->makeModelYearLabel_->setNumberOfLines(3);
    cell->makeModelYearLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->makeModelYearLabel_->setFont(os::Font::boldSystemFont(14));
    cell->makeModelYearLabel_->setTextColor(os::Color::fromHex(0x333333));
    cell->makeModelYearLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(cell->makeModelYearLabel_);
    cell->setFromNib(true);
    // Called last, when the subviews already exist.
    cell->awakeFromNib();
    return cell;
}

void ZVRecentSearchesTableViewCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    vehicleImage_->setImage(nullptr);
    imageNotAvailableLabel_->setHidden(true);
    // A late download for the previous vehicle must not land here.
    url.clear();
}
