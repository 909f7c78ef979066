/*
 * Builds the style row in code, in a plain and a selected form that differ only in colours. Each
 * form has its own reuse identifier, so a reused cell already has the right tint and the screen
 * only fills in the texts.
 */
#include "app/selection/ZVStyleTableViewCell.h"

#include "os/gfx/Font.h"

os::Ref<ZVStyleTableViewCell> ZVStyleTableViewCell::prototype(const std::string& identifier, double width) {
    auto cell = os::make<ZVStyleTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier(identifier);
    bool selected = identifier == kSelectedStyleCell;
    cell->setBackgroundColor(selected ? os::Color::fromHex(0xE6F3FC) : os::Color::white());
    auto content = cell->contentView();
    content->setBackgroundColor(os::Color::clear());
    // At width 320 the left column spans 12 to 212 and the price 216 to 308, so a long trim name
    // is cut off before it reaches the price.
    cell->trimNameLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 8}, os::Size{width - 120, 20}));
    cell->trimNameLabel_->setFont(os::Font::boldSystemFont(15));
    cell->trimNameLabel_->setTextColor(selected ? os::Color::fromHex(0x0072BC) : os::Color::fromHex(0x333333));
    cell->trimNameLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->styleNameLabel_ = os::make<os::Label>(os::Rect(os::Point{12, 30}, os::Size{width - 120, 38}));
    cell->styleNameLabel_->setFont(os::Font::systemFont(12));
    cell->styleNameLabel_->setNumberOfLines(2);
    cell->styleNameLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->styleNameLabel_->setTextColor(os::Color::fromHex(0x666666));
    cell->msrpLabel_ = os::make<os::Label>(os::Rect(os::Point{width - 104, 8}, os::Size{92, 20}));
    cell->msrpLabel_->setFont(os::Font::boldSystemFont(15));
    cell->msrpLabel_->setTextAlignment(os::TextAlignment::Right);
    cell->msrpLabel_->setTextColor(os::Color::fromHex(0x333333));
    for (const auto& l : {cell->trimNameLabel_, cell->styleNameLabel_, cell->msrpLabel_}) content->addSubview(l);
    // The cell is marked and woken last, once its labels are in place.
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}
