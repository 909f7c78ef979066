/*
 * Builds and restyles one item of the wheel: two centred labels on a clear background, coloured
 * together by state. The factory creates the labels, so a cell has to come from it before its
 * other methods can run. After that the wheel sets the name, then the subtitle, and moves the cell
 * between its states as the item is shown, landed on or reused.
 */
#include "app/selection/ZVMMYTableCell.h"

#include "app/widgets/categories/ColorExtra.h"
#include "os/gfx/Font.h"

namespace {

os::Color named(std::optional<os::Color> c, std::uint32_t fallback) { return c ? *c : os::Color::fromHex(fallback); }

}  // namespace

os::Ref<ZVMMYTableCell> ZVMMYTableCell::fromNib(double width) {
    auto cell = os::make<ZVMMYTableCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(os::Color::clear());
    cell->contentView()->setBackgroundColor(os::Color::clear());
    auto content = cell->contentView();
    cell->nameLabel_ = os::make<os::Label>(os::Rect(os::Point{6, 0}, os::Size{width - 12, kHeight}));
    cell->nameLabel_->setFont(os::Font::boldSystemFont(14));
    cell->nameLabel_->setTextAlignment(os::TextAlignment::Center);
    cell->nameLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->nameLabel_->setMinimumScaleFactor(0.6);
    cell->nameLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    cell->subtitleLabel_ = os::make<os::Label>(os::Rect(os::Point{6, 33}, os::Size{width - 12, 16}));
    cell->subtitleLabel_->setFont(os::Font::systemFont(11));
    cell->subtitleLabel_->setTextAlignment(os::TextAlignment::Center);
    cell->subtitleLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(cell->nameLabel_);
    content->addSubview(cell->subtitleLabel_);
    cell->highlightedBackground_ = os::make<os::View>(cell->bounds());
    cell->highlightedBackground_->setBackgroundColor(os::Color::clear());
    cell->setFromNib(true);
    // Both this call and show() use the labels, so they have to come after the labels are created.
    cell->awakeFromNib();
    cell->show();
    return cell;
}

ZVMMYTableCell::ZVMMYTableCell() = default;

void ZVMMYTableCell::awakeFromNib() {
    nameLabel_->setAccessibilityLabel("Cell Name");
    subtitleLabel_->setAccessibilityLabel("Cell Subtitle");
}

// Allows one line for each word, counted by spaces, up to three: "One Two" gets 2 lines, a
// four-word name gets 3 and an empty name 1. It also resets the spoken text to the name alone,
// which clears the subtitle of an earlier item from a reused cell.
void ZVMMYTableCell::setName(const std::string& name) {
    long parts = 1;
    for (char c : name)
        if (c == ' ') ++parts;
    nameLabel_->setNumberOfLines(parts > 3 ? 3 : parts);
    nameLabel_->setText(name);
    accessibility_ = name;
}

// Call it after setName, because the spoken text is joined from the name already in the label. The
// name label is 50 high, so moving it to y -10 puts its centre at 15 instead of 25 and leaves room
// for the subtitle at y 25.
void ZVMMYTableCell::setSubtitle(const std::string& subtitle) {
    subtitleLabel_->setText(subtitle);
    auto nameFrame = nameLabel_->frame();
    auto subFrame = subtitleLabel_->frame();
    if (!subtitle.empty()) {
        nameFrame.origin.y = -10;
        subFrame.origin.y = 25;
        accessibility_ = nameLabel_->text() + " " + subtitle;
    } else {
        nameFrame.origin.y = 0;
        subFrame.origin.y = 33;
    }
    nameLabel_->setFrame(nameFrame);
    subtitleLabel_->setFrame(subFrame);
}

void ZVMMYTableCell::show() {
    updateLabelColor(named(ZCNamedColorGray55(), 0x555555));
    state_ = Shown;
}

void ZVMMYTableCell::highlight() {
    updateLabelColor(named(ZCNamedColorBlue(), 0x0072BC));
    setSelectedBackgroundView(highlightedBackground_);
    state_ = Highlighted;
}

// A highlighted cell ignores this; show() has to bring it back to Shown before it can be dimmed.
void ZVMMYTableCell::dim() {
    if (state_ == Highlighted) return;
    updateLabelColor(named(ZCNamedColorGray99(), 0x999999));
    setSelectedBackgroundView(nullptr);
    state_ = Dimmed;
}

void ZVMMYTableCell::updateLabelColor(const os::Color& color) {
    nameLabel_->setTextColor(color);
    subtitleLabel_->setTextColor(color);
}

void ZVMMYTableCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
    if (!selected) updateLabelColor(named(ZCNamedColorGray55(), 0x555555));
}

// Without this, a cell that scrolled away highlighted would come back blue for another item.
void ZVMMYTableCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    show();
}
