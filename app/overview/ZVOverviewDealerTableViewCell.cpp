/*
 * Builds the dealer cell with fixed label positions inside a bordered container. prototype creates
 * the views without text and then calls awakeFromNib, which draws the border, so the container has
 * to exist before that call.
 */
#include "app/overview/ZVOverviewDealerTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/ui/Layer.h"

os::Ref<ZVOverviewDealerTableViewCell> ZVOverviewDealerTableViewCell::prototype(double width) {
    auto cell = os::make<ZVOverviewDealerTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    auto content = cell->contentView();
    // The container is 8 points shorter than the row and starts at 4, which leaves 4 points free
    // above and below: an 80-point box in the 88-point row.
    cell->containerView_ = os::make<os::View>(os::Rect(os::Point{0, 4}, os::Size{width, kHeight - 8}));
    cell->containerView_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(cell->containerView_);
    // For a width of 320 this gives 200 points to the distance, while the name gets 280.
    double textWidth = width - 40 - 80;
    cell->dealerNameLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 8}, os::Size{width - 40, 22}));
    cell->dealerNameLabel_->setFont(os::Font::boldSystemFont(15));
    cell->dealerNameLabel_->setTextColor(os::Color::fromHex(0x333333));
    cell->dealerNameLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->distanceLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 32}, os::Size{textWidth, 18}));
    cell->distanceLabel_->setFont(os::Font::systemFont(13));
    cell->distanceLabel_->setTextColor(os::Color::fromHex(0x666666));
    cell->ratingsLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 52}, os::Size{110, 22}));
    // The stars end at 12 + 110 = 122, so the count starts 4 points later. At a width of 320 it is
    // 164 wide and ends at 290.
    cell->reviewCountLabel_ = os::make<os::Label>(os::Rect(os::Point{126, 54}, os::Size{width - 126 - 30, 18}));
    cell->reviewCountLabel_->setFont(os::Font::systemFont(12));
    cell->reviewCountLabel_->setTextColor(os::Color::fromHex(0x666666));
    for (const auto& l : {cell->dealerNameLabel_, cell->distanceLabel_, cell->ratingsLabel_, cell->reviewCountLabel_})
        cell->containerView_->addSubview(l);
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void ZVOverviewDealerTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    // A cell made with the default constructor has no container, so there is nothing to decorate.
    if (!containerView_) return;
    auto layer = containerView_->layer();
    layer->setCornerRadius(5);
    layer->setBorderWidth(1);
    layer->setBorderColor(os::Color::withRGBA(29 / 255.0, 170 / 255.0, 252 / 255.0, 1));
}

void ZVOverviewDealerTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
}
