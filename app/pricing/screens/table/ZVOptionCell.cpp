/*
 * Draws one row of an option or colour table: tick, optional colour chip, name, price, info button
 * and, while the option is expanded, a block with its description. Frames are built by hand for a
 * base width. A cell used for measuring gets stretching labels, then the table's width, and only
 * then turns an option into a size record. A cell on display receives the option together with
 * such a record, sets texts and colours at once, and leaves the frames to the next layout pass,
 * which reads them from the record. The expanded block joins the content view only in that pass.
 */
#include "app/pricing/screens/table/ZVOptionCell.h"

#include <cmath>
#include <mutex>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCUtil.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/pricing/screens/summary/ZVColorChip.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Nib.h"

namespace {

// Room right of the name for the price and the info button.
constexpr double kRightColumn = 116;
// Part of the 116 points above, not added to them: the price ends where these 40 points begin.
constexpr double kInfoColumn = 40;

// The label's current width is the wrapping width, so the label must have its final width before
// this is called. Empty text gives a zero size, which callers use to leave out the spacing that
// goes with it.
os::Size measure(const std::string& text, const os::Ref<os::Label>& label) {
    if (text.empty() || !label) return {0, 0};
    auto r = os::boundingRectWithSize(os::AttributedString(text), os::Size{label->frame().size.width, 0},
                                      os::UsesLineFragmentOrigin, label->font());
    // Rounded up so that a label given this size does not cut off a fraction: a height of 17.2
    // becomes 18.
    return {std::ceil(r.size.width), std::ceil(r.size.height)};
}

void setY(const os::Ref<os::View>& view, double y) {
    if (!view) return;
    auto f = view->frame();
    view->setFrame(os::Rect(f.origin.x, y, f.size.width, f.size.height));
}

}  // namespace

os::Color ZVOptionCell::textColor() {
    static const os::Color black = os::Color::black();
    return black;
}

// The tablet grey is the darker one, 0.333 against 0.6 on the phone.
os::Color ZVOptionCell::greyColor() {
    static const os::Color phone = os::Color::withRGBA(0.6, 0.6, 0.6, 1);
    static const os::Color tablet = os::Color::withRGBA(0.333, 0.333, 0.333, 1);
    return ZCUtil::isiPad() ? tablet : phone;
}

os::Color ZVOptionCell::greenColor() {
    static const os::Color green = os::Color::withRGBA(0.2, 0.6, 0.0, 1);
    return green;
}

// Serves both as the height a cell is built with and as the lower limit for every measured row.
double ZVOptionCell::minimumHeight() { return ZCUtil::isiPad() ? 36 : 33; }

ZVOptionCell::ZVOptionCell(std::string reuseIdentifier)
    : os::TableViewCell(os::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// Set-up runs after the cell has been made and not in the constructor, because it asks the cell
// for a reference to itself for the button's handler.
os::Ref<ZVOptionCell> ZVOptionCell::optionCell() {
    auto cell = os::make<ZVOptionCell>(kOptionReuseIdentifier);
    cell->setUp(false);
    return cell;
}

os::Ref<ZVOptionCell> ZVOptionCell::colorCell() {
    auto cell = os::make<ZVOptionCell>(kColorReuseIdentifier);
    cell->setUp(true);
    return cell;
}

// Builds all subviews for a width of 320 on the phone or 540 on the tablet; the column positions
// below follow from that width. Passing true adds the colour chip and moves the name to the right
// to make room for it.
void ZVOptionCell::setUp(bool color) {
    const bool pad = ZCUtil::isiPad();
    const double w = pad ? 540 : 320, h = minimumHeight();
    setFrame(os::Rect(0, 0, w, h));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    // The huge left inset pushes the table's own separator out of the row; the cell draws its own
    // line instead.
    setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
    auto content = contentView();

    // Added first so that it lies behind the other subviews, and stretched both ways so that it
    // also covers an expanded row.
    highlightBackground_ = os::make<os::View>(os::Rect(0, 0, w, h));
    highlightBackground_->setBackgroundColor(os::Color::withRGBA(0.2, 0.6, 0.0, 0.08));
    highlightBackground_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    highlightBackground_->setHidden(true);
    content->addSubview(highlightBackground_);

    const double left = pad ? 14 : 8;
    auto check = os::make<os::Label>(os::Rect(left, kSpacing, 16, 18));
    check->setText("\u2713");
    check->setFont(os::Font::boldSystemFont(15));
    check->setTextColor(greenColor());
    check->setHidden(true);
    checkmark_ = check;
    content->addSubview(checkmark_);

    // Left edge of the name, the separator and the expanded block. On the phone it is 8 + 20 = 28,
    // or 62 with a chip, which leaves the name 320 - 28 - 116 = 176 or 142 points.
    double x = left + 20;
    if (color) {
        colorChip_ = ZVColorChip::colorChip(os::Rect(x, kSpacing, 26, 17));
        content->addSubview(colorChip_);
        x += 34;
    }
    const double nameFont = pad ? 15 : 14;
    nameLabel_ = os::make<os::Label>(os::Rect(x, kSpacing, w - x - kRightColumn, 17));
    nameLabel_->setFont(os::Font::systemFont(nameFont));
    nameLabel_->setTextColor(textColor());
    // Zero lifts the line limit, so a long name wraps and makes the row taller.
    nameLabel_->setNumberOfLines(0);
    content->addSubview(nameLabel_);

    // On the phone this runs from 210 to 280, ending at the info column. The flexible left margin
    // keeps it at the right edge when the cell gets wider.
    priceLabel_ = os::make<os::Label>(os::Rect(w - kRightColumn + 6, kSpacing, kRightColumn - 6 - kInfoColumn, 17));
    priceLabel_->setFont(os::Font::boldSystemFont(pad ? 14 : 13));
    priceLabel_->setTextAlignment(os::TextAlignment::Right);
    priceLabel_->setTextColor(greyColor());
    priceLabel_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    content->addSubview(priceLabel_);

    infoButton_ = os::Button::buttonWithType(os::ButtonType::InfoDark);
    infoButton_->setAccessibilityLabel("Option Info");
    infoButton_->setFrame(os::Rect(w - kInfoColumn + 9, kSpacing - 3, 22, 22));
    infoButton_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The cell owns the button and the button keeps the handler, so a strong reference here would
    // form a cycle and the cell would never be freed.
    os::Weak<ZVOptionCell> weak = self<ZVOptionCell>();
    infoButton_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto cell = weak.lock()) cell->infoTapped();
    }, os::ControlEventTouchUpInside);
    content->addSubview(infoButton_);

    separator_ = os::make<os::View>(os::Rect(x, 0, w - x, 1));
    separator_->setBackgroundColor(os::Color::withWhite(0.85));
    separator_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(separator_);

    // Holds the description and the reason; laid out below the name while the row is expanded.
    expandedContainer_ = os::make<os::View>(os::Rect(x, kSpacing * 2 + 17, w - x - kInfoColumn, 40));
    // The block is not added to the content view here; layoutSubviews attaches it when the option
    // is expanded.
    expandedContainer_->setClipsToBounds(false);
    descriptionLabel_ = os::make<os::Label>(os::Rect(0, 0, w - x - kInfoColumn, 16));
    descriptionLabel_->setFont(os::Font::systemFont(pad ? 13 : 12));
    descriptionLabel_->setNumberOfLines(0);
    expandedContainer_->addSubview(descriptionLabel_);
    asterix_ = os::make<os::Label>(os::Rect(0, 20, 8, 14));
    asterix_->setText("*");
    asterix_->setFont(os::Font::systemFont(11));
    asterix_->setTextColor(greyColor());
    asterix_->setHidden(true);
    expandedContainer_->addSubview(asterix_);
    disabledReason_ = os::make<os::Label>(os::Rect(10, 20, w - x - kInfoColumn - 10, 14));
    disabledReason_->setFont(os::Font::systemFont(11));
    disabledReason_->setNumberOfLines(0);
    disabledReason_->setTextColor(greyColor());
    disabledReason_->setHidden(true);
    expandedContainer_->addSubview(disabledReason_);
    greyOutIncludedOptions_ = true;
}

// Guarded so that repeated calls, also from several threads, register the two nibs once. The
// connecting step gives the cell its controller, which the info button needs, and fills the
// controller's weak outlet, which does not keep the cell alive.
void ZVOptionCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVNewAndUsedTableController>(
            kOptionNibName, [] { return optionCell(); }, [](const auto& controller, const os::Ref<ZVOptionCell>& cell) {
                cell->setController(controller);
                controller->setOptionCell(cell);
            });
        zvRegisterCellNibs<ZVNewAndUsedTableController>(
            kColorNibName, [] { return colorCell(); }, [](const auto& controller, const os::Ref<ZVOptionCell>& cell) {
                cell->setController(controller);
                controller->setColorCell(cell);
            });
    });
}

// The order of the checks decides the text. Publication state 1 hides everything, even "Included";
// an included option never shows its amount; a missing price stays blank and is not taken for
// free. A price of 0 or -500 reads "Free".
std::string ZVOptionCell::priceText(const os::Ref<ZVStyleOption>& option, const os::Ref<ZVStyle>& style) {
    auto vehicle = style ? style->vehicle() : nullptr;
    if (!option || (vehicle && vehicle->publicationState() == 1)) return "";
    if (option->included()) return "Included";
    auto price = option->optionPrice();
    if (!price) return "";
    if (*price < 1) return "Free";  // 0 or less as a whole number
    return formatPrice(price).value_or("");
}

// Every visible state is set in both directions, because a reused cell still carries the previous
// row's. A null option leaves a blank, enabled row without tick or highlight. The size record must
// belong to this option in its current expanded state, since layout takes the frames from it.
void ZVOptionCell::setOptionWithSizeForStyle(const os::Ref<ZVStyleOption>& option, const os::Ref<ZVPricingCellSize>& size,
                                            const os::Ref<ZVStyle>& style) {
    option_ = option;
    cellPricingSize_ = size;
    nameLabel_->setText(option ? option->name().value_or("") : std::string());
    const bool excluded = option && option->excluded();
    // An excluded option takes no touches, and the table's controller refuses to select such a
    // row.
    setUserInteractionEnabled(!excluded);
    infoButton_->setEnabled(!excluded);
    nameLabel_->setTextColor(excluded ? greyColor() : textColor());
    // A collapsed row may keep an old description, since layout takes the whole block out of the
    // view.
    if (option && option->expanded()) {
        descriptionLabel_->setText(option->optionDescription().value_or(""));
        descriptionLabel_->setTextColor(option->included() ? greyColor() : textColor());
        disabledReason_->setHidden(asterix_->isHidden());
        disabledReason_->setTextColor(greyColor());
    }
    const bool selected = option && option->selected(), included = option && option->included();
    priceLabel_->setText(priceText(option, style));
    priceLabel_->setTextColor(selected || included ? greenColor() : greyColor());
    if (colorChip_ && option) {
        colorChip_->setPrimaryColor(option->primaryColor());
        colorChip_->setSecondaryColor(option->secondaryColor());
    }
    checkmark_->setHidden(!selected);
    // Included options share the green price and background with selected ones, but only selected
    // ones get the tick.
    highlightBackground_->setHidden(!(selected || included));
    setNeedsLayout();
}

void ZVOptionCell::setShowsSeparator(bool shows) { separator_->setHidden(!shows); }

// Measures without changing the cell, so one cell can size many options. Set the stretching masks
// and the width first, as both labels are measured at their current widths.
os::Ref<ZVPricingCellSize> ZVOptionCell::sizeThatFitsOption(const os::Ref<ZVStyleOption>& option) const {
    auto size = ZVPricingCellSize::pricingCellSize();
    const std::string name = option ? option->name().value_or("") : std::string();
    const std::string description = option ? option->optionDescription().value_or("") : std::string();
    const os::Size nameSize = measure(name, nameLabel_);
    const os::Size descriptionSize = measure(description, descriptionLabel_);
    const double e = option && option->expanded() ? 1 : 0;
    const double d = e > 0 && !description.empty() ? 1 : 0;
    // With a name 17 high, a description 30 high and spacing s, a collapsed row takes 17 + 2s, an
    // expanded one 17 + 3s + s + 30 = 47 + 4s, and an expanded one without description 17 + 3s.
    // The minimum height is applied afterwards.
    double height = nameSize.height + 2 * kSpacing + kSpacing * e + d * (kSpacing + descriptionSize.height);
    height = std::max(height, minimumHeight());
    size->cellSize = os::Size{frame().size.width, height};
    size->nameSize = nameSize;
    size->reasonSize = os::Size{0, 0};
    size->descriptionSize = descriptionSize;
    size->actualHeight = static_cast<float>(height);
    return size;
}

// Must come before updateWidth; without these masks the labels would keep their base widths and
// text would be measured too narrow or too wide.
void ZVOptionCell::setupSizingResizeMask() {
    for (const auto& label : {nameLabel_, disabledReason_, descriptionLabel_}) label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
}

void ZVOptionCell::updateWidth(float width) {
    auto f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, width, f.size.height));
    // The content view follows the cell at once, so that the stretching labels have their widths
    // before anything is measured.
    contentView()->setFrame(os::Rect(0, 0, width, f.size.height));
    // The block may be outside the content view and then does not stretch with it, so its width is
    // set by hand, which in turn stretches the description. At 375 points on the phone, an option
    // row's block gets 375 - 28 - 40 = 307. Very narrow widths stop at 0.
    auto c = expandedContainer_->frame();
    expandedContainer_->setFrame(os::Rect(c.origin.x, c.origin.y, std::max(0.0, width - c.origin.x - kInfoColumn), c.size.height));
}

void ZVOptionCell::infoTapped() {
    if (auto c = controller()) c->infoTapped(self<ZVOptionCell>());
}

void ZVOptionCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // Until a record arrives, the frames from set-up stay in place.
    if (!cellPricingSize_) return;
    auto n = nameLabel_->frame();
    nameLabel_->setFrame(os::Rect(n.origin.x, n.origin.y, cellPricingSize_->nameSize.width, cellPricingSize_->nameSize.height));
    if (option_ && option_->expanded()) {
        const os::Size container = cellPricingSize_->expandedContainerSize;
        expandedContainer_->setFrame(os::Rect(n.origin.x, n.origin.y + cellPricingSize_->nameSize.height + kSpacing,
                                              container.width, container.height));
        // Attached only when it is not there yet, as layout runs many times for the same row.
        if (expandedContainer_->superview() != contentView()) contentView()->addSubview(expandedContainer_);
        const os::Size desc = cellPricingSize_->descriptionSize;
        descriptionLabel_->setFrame(os::Rect(0, 0, desc.width, desc.height));
        // The reason starts one spacing below the description, or at the top of the block when the
        // description is empty.
        const double y = desc.height > 0 ? desc.height + kSpacing : 0;
        auto r = disabledReason_->frame();
        disabledReason_->setFrame(os::Rect(r.origin.x, y, cellPricingSize_->reasonSize.width, cellPricingSize_->reasonSize.height));
        setY(asterix_, y);
    } else if (expandedContainer_->superview()) {
        expandedContainer_->removeFromSuperview();
    }
}

// Undoes what an excluded or expanded option left behind. The option and its record stay until the
// next ones are set; if that option is expanded, layout attaches the block again.
void ZVOptionCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    expandedContainer_->removeFromSuperview();
    setUserInteractionEnabled(true);
    infoButton_->setEnabled(true);
}
