/*
 * Lays out and fills a table row for one vehicle style: picture on the left, then title, year and
 * state with fuel economy, and price with caption. create() builds the views once; setStyle() can
 * then be called again and again, and reload() rewrites the texts and refits the price line. Price
 * and caption are chosen by the style's publication state.
 */
#include "app/selection/ZVStyleCell.h"

#include <algorithm>
#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "os/gfx/TextLayout.h"

ZVStyleCell::ZVStyleCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

// The views are built here and not in the constructor, so a cell made without create() has no
// contents.
os::Ref<ZVStyleCell> ZVStyleCell::create() {
    auto cell = os::make<ZVStyleCell>();
    cell->buildContents();
    return cell;
}

void ZVStyleCell::buildContents() {
    setFrame(os::Rect(0, 0, 320, kHeight));
    auto content = contentView();
    auto image = os::make<os::ImageView>(os::Rect(8, 8, 100, 75));
    image->setContentMode(os::ContentMode::ScaleAspectFit);
    // Spans 116 to 312 of the 320 point design width, leaving 8 at the right. The width is
    // flexible, so wider rows give the extra room to the texts, whose frames are relative to this
    // view.
    auto detail = os::make<os::View>(os::Rect(116, 6, 196, 80));
    detail->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto title = os::make<os::Label>(os::Rect(0, 0, 196, 36));
    title->setFont(os::Font::boldSystemFont(14));
    title->setNumberOfLines(2);
    title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // Year and state with the fuel economy on one line; the price and what it is below.
    auto state = os::make<os::Label>(os::Rect(0, 38, kStateWidth, 16));
    state->setFont(os::Font::systemFont(12));
    state->setTextColor(os::Color::darkGray());
    state->setLineBreakMode(os::LineBreakMode::TruncateTail);
    auto mpg = os::make<os::Label>(os::Rect(kStateWidth, 38, 196 - kStateWidth, 16));
    mpg->setFont(os::Font::systemFont(12));
    mpg->setTextAlignment(os::TextAlignment::Right);
    // Keeps the label at the right edge when the container grows, instead of stretching it.
    mpg->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    auto price = os::make<os::Label>(os::Rect(0, 58, 100, 18));
    price->setFont(os::Font::boldSystemFont(14));
    price->setTextColor(os::Color::fromHex(0x0072BC));
    // One point lower and two less in height than the price, so both are centred on 67. reload()
    // replaces the horizontal split at 100 by one that fits the price.
    auto caption = os::make<os::Label>(os::Rect(100, 59, 96, 16));
    caption->setFont(os::Font::systemFont(11));
    caption->setTextColor(os::Color::darkGray());
    caption->setLineBreakMode(os::LineBreakMode::TruncateTail);
    caption->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto years = os::make<os::Label>(os::Rect(0, 0, 0, 0));
    years->setHidden(true);
    for (auto& v : {title, state, price, caption, mpg, years}) detail->addSubview(v);
    content->addSubview(image);
    content->addSubview(detail);
    titleLabel_ = title;
    publicationStateLabel_ = state;
    priceLabel_ = price;
    priceCaptionLabel_ = caption;
    mpgLabel_ = mpg;
    availableYearsLabel_ = years;
    detailContainer_ = detail;
    styleImageView_ = image;
    setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
}

void ZVStyleCell::setStyle(const os::Ref<ZHStyle>& style) {
    style_ = style;
    reload();
}

// State 2 takes the certified price, other states the style's own display price. The caption
// function below has to branch on the same state, or the caption would describe another price.
std::optional<std::string> ZVStyleCell::priceForStylePublicationState(const ZHStyle& style, std::int32_t state) {
    if (state == 2) return formatPrice(style.cpoPrice());
    return style.displayPrice();
}

std::string ZVStyleCell::priceCaptionForStylePublicationState(const ZHStyle& style, std::int32_t state) {
    if (state == 2) return ZHStyle::kCertifiedPriceCaption;
    return style.displayPriceCaption();
}

// A style without a figure still gets a text, "N/A mpg", so the label never keeps the value of the
// style shown before.
std::string ZVStyleCell::mpgForStyle() const {
    auto s = style();
    if (s && s->displayMpg()) return *s->displayMpg() + " mpg";
    return "N/A mpg";
}

void ZVStyleCell::reload() {
    auto s = style();
    // With no style the cell keeps its former texts.
    if (!s) return;
    // The body style as the shopper reads it: the submodel's name, the identifier only when there is no name.
    if (auto l = titleLabel()) {
        const auto& name = s->subModelName();
        l->setText(s->makeModelName() + " " + (name && !name->empty() ? *name : s->subModelIdentifier().value_or("")));
    }
    if (auto l = publicationStateLabel())
        l->setText((s->year() ? std::to_string(*s->year()) : std::string()) + " " +
                   publicationStateDisplayName(s->publicationState()).value_or(""));
    auto price = priceLabel();
    if (price) price->setText(priceForStylePublicationState(*s, s->publicationState()).value_or(""));
    // The caption follows the price, as wide as the rest of the line.
    if (auto caption = priceCaptionLabel(); caption && price) {
        // Without a price the caption is emptied too, as it would have nothing to describe.
        bool shown = !price->text().empty();
        caption->setText(shown ? priceCaptionForStylePublicationState(*s, s->publicationState()) : std::string());
        // Rounded up, because a label narrower than its text by a fraction of a point would cut it
        // off.
        double width = std::ceil(os::sizeWithFont(price->text(), price->font()).width);
        auto pf = price->frame();
        price->setFrame(os::Rect(pf.origin.x, pf.origin.y, width, pf.size.height));
        auto cf = caption->frame();
        // The right edge comes from the current frame, so it follows a container that has been
        // resized. With the price at 0, 62 wide, and the edge at 196, the caption starts at 67 and
        // is 129 wide. A price that leaves no room gives width 0, not a negative one.
        double right = cf.maxX(), x = pf.origin.x + width + 5;
        caption->setFrame(os::Rect(x, cf.origin.y, std::max(0.0, right - x), cf.size.height));
    }
    if (auto l = mpgLabel()) l->setText(mpgForStyle());
}
