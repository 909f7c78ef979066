#include "app/selection/ZVStyleCell.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/PublicationState.h"

ZVStyleCell::ZVStyleCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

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
    auto detail = os::make<os::View>(os::Rect(116, 6, 196, 80));
    detail->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto title = os::make<os::Label>(os::Rect(0, 0, 196, 36));
    title->setFont(os::Font::boldSystemFont(14));
    title->setNumberOfLines(2);
    title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto state = os::make<os::Label>(os::Rect(0, 38, 196, 16));
    state->setFont(os::Font::systemFont(12));
    state->setTextColor(os::Color::darkGray());
    auto price = os::make<os::Label>(os::Rect(0, 58, 100, 18));
    price->setFont(os::Font::boldSystemFont(14));
    price->setTextColor(os::Color::fromHex(0x0072BC));
    auto mpg = os::make<os::Label>(os::Rect(100, 58, 96, 18));
    mpg->setFont(os::Font::systemFont(12));
    mpg->setTextAlignment(os::TextAlignment::Right);
    mpg->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    auto years = os::make<os::Label>(os::Rect(0, 0, 0, 0));
    years->setHidden(true);
    for (auto& v : {title, state, price, mpg, years}) detail->addSubview(v);
    content->addSubview(image);
    content->addSubview(detail);
    titleLabel_ = title;
    publicationStateLabel_ = state;
    priceLabel_ = price;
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

std::optional<std::string> ZVStyleCell::priceForStylePublicationState(const ZHStyle& style, std::int32_t state) {
    if (state == 2) return formatPrice(style.cpoPrice());
    return style.displayPrice();
}

std::string ZVStyleCell::mpgForStyle() const {
    auto s = style();
    if (s && s->displayMpg()) return *s->displayMpg() + " mpg";
    return "N/A mpg";
}

void ZVStyleCell::reload() {
    auto s = style();
    if (!s) return;
    // The body style as the shopper reads it: the submodel's name, the identifier only when there is no name.
    if (auto l = titleLabel()) {
        const auto& name = s->subModelName();
        l->setText(s->makeModelName() + " " + (name && !name->empty() ? *name : s->subModelIdentifier().value_or("")));
    }
    if (auto l = publicationStateLabel())
        l->setText((s->year() ? std::to_string(*s->year()) : std::string()) + " " +
                   publicationStateDisplayName(s->publicationState()).value_or(""));
    if (auto l = priceLabel()) l->setText(priceForStylePublicationState(*s, s->publicationState()).value_or(""));
    if (auto l = mpgLabel()) l->setText(mpgForStyle());
}
