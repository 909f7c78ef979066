/*
 * Builds one row layout in code for two reuse identifiers and finishes it the way a cell from a
 * nib would be. prototype makes the subviews first, then marks the cell and calls awakeFromNib
 * itself, which rounds the badge.
 */
#include "app/overview/ZVOverviewInventoryTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/ui/Layer.h"

os::Ref<ZVOverviewInventoryTableViewCell> ZVOverviewInventoryTableViewCell::prototype(const std::string& identifier,
                                                                                     double width) {
    auto cell = os::make<ZVOverviewInventoryTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier(identifier);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    auto content = cell->contentView();
    // Any identifier other than kSelectedStyleCell gets the layout with the trim alone.
    bool selected = identifier == kSelectedStyleCell;
    // The 60-point badge leaves 36 points on its right for the disclosure arrow: in a 296-point
    // row it spans x 200 to 260.
    cell->countView_ = os::make<os::View>(os::Rect(os::Point{width - 96, 20}, os::Size{60, 40}));
    cell->countView_->setBackgroundColor(os::Color::fromRGB255(29, 170, 252));
    cell->countView_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    cell->inventoryCountLabel_ = os::make<os::Label>(cell->countView_->bounds());
    cell->inventoryCountLabel_->setTextAlignment(os::TextAlignment::Center);
    cell->inventoryCountLabel_->setTextColor(os::Color::white());
    cell->inventoryCountLabel_->setFont(os::Font::boldSystemFont(18));
    cell->inventoryCountLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->inventoryCountLabel_->setMinimumScaleFactor(0.6);
    cell->countView_->addSubview(cell->inventoryCountLabel_);
    content->addSubview(cell->countView_);
    // The text starts at 12 and stops 10 points short of the badge: a width of 296 gives 178, so
    // it ends at 190.
    double textWidth = width - 96 - 22;
    // Alone, the trim line sits at 28 to 50 in the 80-point row; above a style line, which starts
    // at 40, it moves up to 16.
    cell->trimLabel_ = os::make<os::Label>(os::Rect(os::Point{12, selected ? 16.0 : 28.0}, os::Size{textWidth, 22}));
    cell->trimLabel_->setFont(os::Font::boldSystemFont(15));
    cell->trimLabel_->setTextColor(os::Color::fromHex(0x333333));
    cell->trimLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    content->addSubview(cell->trimLabel_);
    cell->styleLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 40}, os::Size{textWidth, 30}));
    cell->styleLabel_->setFont(os::Font::systemFont(12));
    cell->styleLabel_->setNumberOfLines(2);
    cell->styleLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->styleLabel_->setTextColor(os::Color::fromHex(0x666666));
    // The label is made in both variants, so styleLabel() is set on either prototype.
    cell->styleLabel_->setHidden(!selected);
    content->addSubview(cell->styleLabel_);
    cell->setFromNib(true);
    // This has to follow the creation of countView_, since awakeFromNib skips a badge that is not
    // there.
    cell->awakeFromNib();
    return cell;
}

void ZVOverviewInventoryTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    if (countView_) countView_->layer()->setCornerRadius(5);
}
