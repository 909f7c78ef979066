/*
 * Builds a dealer row in code and then finishes it as if it had come from a nib. The prototype
 * method lays out the labels and the button, stores weak references to them and calls awakeFromNib
 * by hand, which styles the button. Reuse strips the gesture recognizers and leaves the texts for
 * the list to overwrite.
 */
#include "app/dealers/screens/ZVDealerTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"

os::Ref<ZVDealerTableViewCell> ZVDealerTableViewCell::prototype(double width) {
    auto cell = os::make<ZVDealerTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, kHeight));
    cell->setReuseIdentifier(kReuseIdentifier);
    auto content = cell->contentView();
    const double buttonWidth = 92;
    // Takes off 12 points of margin on each side, the button and a gap of 8. At width 320 that
    // leaves 196, so the text ends at 208 and the button starts at 216.
    const double textWidth = width - 24 - buttonWidth - 8;
    auto name = os::make<os::Label>(os::Rect(12, 8, textWidth, 22));
    name->setFont(os::Font::boldSystemFont(15));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    auto distance = os::make<os::Label>(os::Rect(12, 30, textWidth, 18));
    distance->setFont(os::Font::systemFont(13));
    distance->setTextColor(os::Color::fromHex(0x666666));
    auto stars = os::make<os::Label>(os::Rect(12, 49, 86, 20));
    stars->setFont(os::Font::systemFont(15));
    stars->setTextColor(os::Color::fromRGB255(255, 153, 0));
    // Starts 88 points right of the other labels, hence the 88 taken off; at width 320 it also
    // ends at 208.
    auto count = os::make<os::Label>(os::Rect(100, 50, textWidth - 88, 18));
    count->setFont(os::Font::systemFont(12));
    count->setTextColor(os::Color::fromHex(0x666666));
    // Centred in the 76 point row at y 23; the flexible left margin keeps it at the right edge
    // when the row widens.
    auto button = os::make<os::Button>(os::Rect(width - 12 - buttonWidth, (kHeight - 30) / 2, buttonWidth, 30));
    button->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    button->setTitleForState(std::string("Directions"), os::ControlStateNormal);
    button->setTitleColorForState(os::Color::fromRGB255(88, 162, 0), os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::boldSystemFont(13));
    button->setAccessibilityLabel("Directions");
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{name, distance, stars, count, button})
        content->addSubview(v);
    cell->dealerNameLabel_ = name;
    cell->distanceLabel_ = distance;
    cell->starRatingLabel_ = stars;
    cell->ratingCountLabel_ = count;
    cell->directionsButton_ = button;
    cell->setFromNib(true);
    // Has to follow the assignments above: awakeFromNib finds the button through directionsButton_
    // and skips the border if it is null.
    cell->awakeFromNib();
    return cell;
}

void ZVDealerTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    if (auto button = directionsButton()) {
        auto layer = button->layer();
        layer->setCornerRadius(5);
        layer->setBorderWidth(1);
        layer->setBorderColor(os::Color::withRGBA(88 / 255.0, 162 / 255.0, 0, 1));
    }
}

void ZVDealerTableViewCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    // Works on a copy of the list, because removing a recognizer changes the cell's own.
    auto recognizers = gestureRecognizers();
    for (const auto& r : recognizers) removeGestureRecognizer(r);
}
