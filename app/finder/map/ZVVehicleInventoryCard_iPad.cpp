/*
 * Builds the tablet card's view tree in code, fills it from a listing and places its parts for the
 * current orientation. build makes the views and hands them to the outlets, and awakeFromNib then
 * styles the dealer box. setVehicleInventory writes the texts and hides what the listing lacks;
 * layoutSubviews calls updateFrame, which stacks the parts according to those texts and hidden
 * flags. updateFrame also lays out the feature rows and then adds their dividers, in that order
 * because a divider copies its row's width. The label and image outlets are weak, so the code
 * tests them before use.
 */
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"

#include <algorithm>
#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"

namespace {

// The title bar ends at 36, the photo runs from y 42 to 132 and from x 10 to 130, and the text
// column starts 12 points further right, at 142.
constexpr double kTopHeight = 36;
constexpr double kThumbX = 10, kThumbY = 42, kThumbW = 120, kThumbH = 90;
constexpr double kInfoX = 142;

struct CardImages {
    os::Ref<os::Image> markerNew, markerUsed, markerCpo, divider;
};

// Loaded on the first card's wake-up and kept for the process.
const CardImages& cardImages() {
    // The initialiser runs once, even with several threads calling, so an image that was missing
    // then is not looked up again.
    static const CardImages images = [] {
        CardImages i;
        i.markerNew = os::ImageRegistry::imageNamed("marker_new");
        i.markerUsed = os::ImageRegistry::imageNamed("marker_used");
        i.markerCpo = os::ImageRegistry::imageNamed("marker_cpo");
        i.divider = os::ImageRegistry::imageNamed("inventory_divider");
        return i;
    }();
    return images;
}

// A badge colour where the badge image is missing.
os::Color badgeColor(std::int32_t type) {
    if (type == 0) return os::Color::fromHex(0x90BE3F);
    if (type == 1) return os::Color::fromHex(0x3F7FBE);
    return os::Color::fromHex(0xBE8A3F);
}

os::Ref<os::Label> cardLabel(const os::Rect& frame, const os::Font& font, os::Color color) {
    auto label = zclabel::make(frame, font, color);
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return label;
}

// An absent value writes an empty string instead of skipping the label, so a reused card does not
// show the previous vehicle's text.
void setText(const os::Ref<os::Label>& label, const std::optional<std::string>& text) {
    if (label) label->setText(text.value_or(""));
}

}  // namespace

void ZVVehicleInventoryCard_iPad::registerNib() {
    if (os::Nib::hasNib(kNibName)) return;
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto card = os::make<ZVVehicleInventoryCard_iPad>(os::TableViewCellStyle::Default, std::string("VehicleInventoryCell"));
        // The flexible masks set in build adapt the wide parts when the card is resized from 728.
        // awakeFromNib is not called here, unlike in loadFromNib.
        card->build(728);
        return {card};
    });
}

os::Ref<ZVVehicleInventoryCard_iPad> ZVVehicleInventoryCard_iPad::loadFromNib(double width) {
    auto card = os::make<ZVVehicleInventoryCard_iPad>(os::TableViewCellStyle::Default, std::string("VehicleInventoryCell"));
    card->build(width);
    card->awakeFromNib();
    return card;
}

// Positions are those of the collapsed landscape form; updateFrame later moves the parts that
// depend on text, dealer box and orientation. At width 728 the inner card is 718 wide (W), with 5
// points left on each side.
void ZVVehicleInventoryCard_iPad::build(double width) {
    setFrame(os::Rect(0, 0, width, 160));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    auto content = contentView();
    content->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    double W = width - 10;
    auto self = this->self<ZVVehicleInventoryCard_iPad>();
    // The closures hold the card weakly because the buttons live inside it: a strong reference
    // would form a cycle that keeps the card alive. A tap that finds the card gone does nothing.
    os::Weak<ZVVehicleInventoryCard_iPad> weak = self;
    auto tap = [weak](void (ZVInventoryCard::*action)()) {
        return [weak, action](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };

    auto card = os::make<os::View>(os::Rect(5, 5, W, 150));
    card->setBackgroundColor(os::Color::white());
    card->layer()->setBorderWidth(1);
    card->layer()->setBorderColor(os::Color::fromHex(0xD6D6D6));
    // Clipping is what conceals the expanded part: it stays in the view tree, and the card's
    // height decides how much of it shows.
    card->setClipsToBounds(true);
    card->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto background = os::make<os::ImageView>(card->bounds());
    background->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    card->addSubview(background);

    auto center = os::make<os::View>(os::Rect(0, 0, W, kThumbY + kThumbH));
    center->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto top = os::make<os::View>(os::Rect(0, 0, W, kTopHeight));
    top->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto gradient = os::make<os::ImageView>(top->bounds());
    gradient->setBackgroundColor(os::Color::fromHex(0xF5F5F5));
    gradient->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    top->addSubview(gradient);
    auto name = cardLabel(os::Rect(10, 7, W - 100, 22), os::Font::boldSystemFont(17), os::Color::fromHex(0x222222));
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    top->addSubview(name);
    auto save = os::make<os::Button>(os::Rect(W - 82, 4, 74, 28));
    save->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    save->setTitleForState(std::string("Save"), os::ControlStateNormal);
    // The selected state stands for a saved listing, so setSelected alone switches the title.
    save->setTitleForState(std::string("Saved"), os::ControlStateSelected);
    save->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    save->titleLabel()->setFont(os::Font::boldSystemFont(15));
    save->setAccessibilityLabel("Save");
    save->addTarget(this, tap(&ZVInventoryCard::handleSaveTap), os::ControlEventTouchUpInside);
    top->addSubview(save);

    auto thumbnail = os::make<os::ImageView>(os::Rect(kThumbX, kThumbY, kThumbW, kThumbH));
    thumbnail->setContentMode(os::ContentMode::ScaleAspectFill);
    thumbnail->setClipsToBounds(true);
    thumbnail->setBackgroundColor(os::Color::fromHex(0xDDDDDD));
    // A button without title or image takes the taps. It is added after the photo so that it lies
    // on top, and updateFrame measures the photo's bottom edge from it.
    auto thumbButton = os::make<os::Button>(thumbnail->frame());
    thumbButton->setAccessibilityLabel("Photos");
    thumbButton->addTarget(this, tap(&ZVInventoryCard::handlePhotoTap), os::ControlEventTouchUpInside);

    auto yearState = os::make<os::View>(os::Rect(kInfoX, kThumbY, 300, 20));
    auto year = cardLabel(os::Rect(0, 0, 40, 20), os::Font::boldSystemFont(14), os::Color::fromHex(0x333333));
    auto badge = os::make<os::ImageView>(os::Rect(44, 1, 60, 18));
    auto pubState = cardLabel(os::Rect(52, 1, 60, 18), os::Font::boldSystemFont(11), os::Color::white());
    yearState->addSubview(year);
    yearState->addSubview(badge);
    yearState->addSubview(pubState);
    auto style = cardLabel(os::Rect(kInfoX, kThumbY + 20, W - kInfoX - 10, 29), os::Font::systemFont(14),
                           os::Color::fromHex(0x555555));
    auto miles = cardLabel(os::Rect(kInfoX, kThumbY + 47, 300, 18), os::Font::systemFont(13), os::Color::fromHex(0x777777));
    auto price = cardLabel(os::Rect(kInfoX, kThumbY + 66, 200, 24), os::Font::boldSystemFont(20), os::Color::black());

    auto dealer = os::make<os::View>(os::Rect(W - 152, kThumbY + kThumbH - 60, 142, 60));
    dealer->setClipsToBounds(true);
    auto separator = os::make<os::ImageView>(os::Rect(0, 0, 142, 1));
    separator->setBackgroundColor(os::Color::fromHex(0xD6D6D6));
    auto logo = os::make<os::ImageView>(os::Rect(46, 2, 50, 12));
    auto info = cardLabel(os::Rect(6, 4, 130, 52), os::Font::systemFont(12), os::Color::fromHex(0x2A6EBB));
    info->setNumberOfLines(3);
    info->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // Added last, so it lies over the logo and the text and the whole box answers a tap.
    auto infoButton = os::make<os::Button>(dealer->bounds());
    infoButton->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    infoButton->setAccessibilityLabel("Dealer");
    infoButton->addTarget(this, tap(&ZVInventoryCard::handleDealerInfoTap), os::ControlEventTouchUpInside);
    for (const os::Ref<os::View>& v : std::initializer_list<os::Ref<os::View>>{separator, logo, info, infoButton})
        dealer->addSubview(v);

    for (const os::Ref<os::View>& v :
         std::initializer_list<os::Ref<os::View>>{top, thumbnail, thumbButton, yearState, style, miles, price, dealer})
        center->addSubview(v);
    card->addSubview(center);

    // The expanded part: the vehicle's feature rows in columns, then the additional details.
    auto expanded = os::make<os::View>(os::Rect(0, 140, W, 250));
    expanded->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto highlights = cardLabel(os::Rect(10, 0, 300, 22), os::Font::boldSystemFont(14), os::Color::fromHex(0x333333));
    highlights->setText("Vehicle Highlights");
    expanded->addSubview(highlights);
    auto spec = os::make<os::View>(os::Rect(10, 24, W - 20, 108));
    spec->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // Three columns with two gaps of 10, inside a view 20 narrower than the card: (718 - 40) / 3 =
    // 226. layoutSpecViewWithColumns arrives at the same width, so at this size it leaves the rows
    // as they are.
    double rowWidth = std::floor((W - 40) / 3);
    // Pairs each title with the outlet setter for its value label, so one loop can build all rows.
    // The order here is also the order down the columns: Body, MPG and Exterior fill the first
    // one.
    const std::pair<const char*, void (ZVVehicleInventoryCard_iPad::*)(const os::Ref<os::Label>&)> rows[] = {
        {"Body", &ZVVehicleInventoryCard_iPad::setBody},
        {"MPG", &ZVVehicleInventoryCard_iPad::setMpg},
        {"Exterior", &ZVVehicleInventoryCard_iPad::setColor},
        {"Interior", &ZVVehicleInventoryCard_iPad::setInterior},
        {"Engine", &ZVVehicleInventoryCard_iPad::setEngine},
        {"Transmission", &ZVVehicleInventoryCard_iPad::setTransmission},
        {"Drive", &ZVVehicleInventoryCard_iPad::setDrive},
        {"Stock #", &ZVVehicleInventoryCard_iPad::setStockNumber},
        {"VIN", &ZVVehicleInventoryCard_iPad::setVin},
    };
    for (const auto& [title, setter] : rows) {
        auto row = os::make<os::View>(os::Rect(0, 0, rowWidth, 36));
        // The title over its value, so that each value has the row's whole width.
        auto t = cardLabel(os::Rect(0, 2, rowWidth, 14), os::Font::systemFont(11), os::Color::fromHex(0x888888));
        t->setText(std::string(title));
        auto value = cardLabel(os::Rect(0, 16, rowWidth, 19), os::Font::systemFont(13), os::Color::fromHex(0x222222));
        // A long unbroken value (the VIN) shrinks rather than being cut.
        value->setAdjustsFontSizeToFitWidth(true);
        value->setMinimumScaleFactor(0.7);
        row->addSubview(t);
        row->addSubview(value);
        spec->addSubview(row);
        (this->*setter)(value);
    }
    expanded->addSubview(spec);
    auto detailsTitle = cardLabel(os::Rect(10, 140, 300, 20), os::Font::boldSystemFont(14), os::Color::fromHex(0x333333));
    detailsTitle->setText("Additional Details");
    auto details = cardLabel(os::Rect(10, 162, W - 20, 72), os::Font::systemFont(13), os::Color::fromHex(0x555555));
    details->setNumberOfLines(4);
    details->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    expanded->addSubview(detailsTitle);
    expanded->addSubview(details);
    card->addSubview(expanded);

    // Added to the card after the centre view so that it covers that area when shown;
    // setInventoryDataNotAvailable toggles it.
    auto gone = os::make<os::View>(os::Rect(0, 0, W, kThumbY + kThumbH));
    gone->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto goneBackground = os::make<os::ImageView>(gone->bounds());
    goneBackground->setBackgroundColor(os::Color::fromHex(0xF5F5F5));
    goneBackground->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto goneLabel = cardLabel(os::Rect(10, 40, W - 20, 24), os::Font::boldSystemFont(15), os::Color::fromHex(0x777777));
    goneLabel->setText("Vehicle details are not available.");
    goneLabel->setTextAlignment(os::TextAlignment::Center);
    goneLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    gone->addSubview(goneBackground);
    gone->addSubview(goneLabel);
    gone->setHidden(true);
    card->addSubview(gone);
    content->addSubview(card);

    // The outlets are weak, so they rely on the superviews, which already hold the views at this
    // point. The expanded container is the exception: the base class keeps it strongly.
    setCardView(card);
    setCardBackgroundImageView(background);
    setCenterView(center);
    setTopView(top);
    setNameGradientImageView(gradient);
    setName(name);
    setSaveButton(save);
    setThumbnail(thumbnail);
    setThumbnailButton(thumbButton);
    setYearPubStateView(yearState);
    setYearLabel(year);
    setPubStateImageView(badge);
    setPubStateLabel(pubState);
    setStyle(style);
    setMiles(miles);
    setPrice(price);
    setDealerView(dealer);
    setDealerLogoSeparator(separator);
    setPremierDealerLogoImageView(logo);
    setDealerInfo(info);
    setDealerInfoButton(infoButton);
    setExpandedContainer(expanded);
    setHighlightsLabel(highlights);
    setSpecView(spec);
    setAdditionalDetailsLabel(detailsTitle);
    setAdditionalDetails(details);
    setNoLongerAvailableView(gone);
    setNoLongerAvailableBackgroundImageView(goneBackground);
}

// Goes by the status bar and not by the card's width, so a narrow card in landscape still gets the
// landscape layout.
bool ZVVehicleInventoryCard_iPad::isPortrait() {
    auto o = os::Application::sharedApplication()->statusBarOrientation();
    return o == os::StatusBarOrientation::Portrait || o == os::StatusBarOrientation::PortraitUpsideDown;
}

// Drops the old photo so that it does not appear with the next vehicle; setVehicleInventory
// overwrites the texts but sets no photo.
void ZVVehicleInventoryCard_iPad::prepareForReuse() {
    ZVInventoryCard::prepareForReuse();
    if (auto t = thumbnail()) t->setImage(nullptr);
}

void ZVVehicleInventoryCard_iPad::awakeFromNib() {
    ZVInventoryCard::awakeFromNib();
    cardImages();
    if (auto v = noLongerAvailableBackgroundImageView()) v->setImage(nullptr);
    added_ = false;
    if (auto d = dealerView()) {
        d->layer()->setBorderColor(os::Color::fromHex(0xCCCCCC));
        d->layer()->setBorderWidth(1.0);
        d->layer()->setCornerRadius(5.0);
    }
    setSeparatorInset(os::EdgeInsets{0, 0, 0, 0});
}

void ZVVehicleInventoryCard_iPad::layoutSubviews() {
    ZVInventoryCard::layoutSubviews();
    updateFrame();
}

os::Size ZVVehicleInventoryCard_iPad::intrinsicContentSize() const {
    // The frames are those left by the last updateFrame. In landscape this gives 132 + 17 = 149
    // collapsed and 140 + 250 + 17 = 407 expanded. The flag read here is the card's own, while
    // updateFrame reads the listing's, so both have to be set alike for the two heights to go
    // together.
    auto c = expanded() ? expandedContainer() : os::Ref<os::View>(centerView());
    if (!c) return os::Size{100, 0};
    auto f = c->frame();
    return os::Size{100, f.origin.y + f.size.height + 17};
}

std::string ZVVehicleInventoryCard_iPad::modelName() const {
    const auto& l = vehicleInventory();
    if (!l) return {};
    auto part = [](const std::optional<std::string>& t) { return t.value_or(""); };
    // The saved screen puts the inventory type between year and make. A missing part is left
    // empty, but its space stays.
    if (onSavedScreen())
        return part(l->year) + " " + part(l->inventoryType()) + " " + part(l->make) + " " + part(l->submodel);
    return part(l->year) + " " + part(l->make) + " " + part(l->submodel);
}

void ZVVehicleInventoryCard_iPad::setVehicleInventory(const os::Ref<ZVVehicleInventory>& listing) {
    // The base stores the listing first because modelName and updateFrame read it from there. A
    // null listing is stored too, but the views then keep their present contents.
    ZVInventoryCard::setVehicleInventory(listing);
    if (!listing) return;
    const auto& l = *listing;
    if (auto b = saveButton()) b->setSelected(l.saved);
    if (auto b = thumbnailButton()) b->setEnabled(l.hasPhotos());
    setText(vin(), l.vin);
    setText(yearLabel(), l.year);
    if (auto p = pubStateLabel()) p->setText(l.humanReadableType());
    if (auto badge = pubStateImageView()) {
        const auto& images = cardImages();
        auto image = l.type() == 0 ? images.markerNew : l.type() == 1 ? images.markerUsed : images.markerCpo;
        badge->setImage(image);
        // The colour stands in for a missing image and is cleared otherwise, since a reused badge
        // may still carry it.
        badge->setBackgroundColor(image ? std::nullopt : std::optional<os::Color>(badgeColor(l.type())));
    }
    if (auto n = name()) n->setText(modelName());
    if (auto s = style()) {
        // "N/A" counts as no style. The hidden label still keeps its 29-point slot in updateFrame.
        bool none = !l.styleName() || *l.styleName() == "N/A";
        s->setHidden(none);
        if (!none) s->setText(*l.styleName());
    }
    if (auto m = miles()) {
        // A new vehicle shows no mileage. The test for a present mileage also makes the
        // dereference below valid, which value_or evaluates even when the formatted number exists.
        bool hide = l.isNew() || !l.mileage();
        m->setHidden(hide);
        if (!hide) m->setText("Mileage: " + l.mileageNumber().value_or(*l.mileage()));
    }
    if (auto p = price()) {
        auto amount = l.actualPrice();
        auto text = amount ? formatPrice(amount) : std::nullopt;
        os::TextAttributes attributes;
        // A listing that is gone keeps its price, struck through and followed by "Sold".
        if (l.notAvailable) attributes.strikethrough = true;
        os::AttributedString line(text.value_or("Not Listed"), attributes);
        if (l.notAvailable) line.append(" Sold");
        p->setAttributedText(line);
        p->setTextColor(text ? os::Color::fromHex(kPriceColor) : os::Color::black());
    }
    bool showDealer = showDealerInfo();
    auto dealerRecord = l.dealer();
    bool premier = showDealer && dealerRecord && dealerRecord->premierDealer();
    if (auto d = dealerView()) d->setHidden(!showDealer);
    if (auto s = dealerLogoSeparator()) s->setHidden(!premier);
    if (auto logo = premierDealerLogoImageView()) logo->setHidden(!premier);
    if (auto info = dealerInfo()) {
        std::string nameText = dealerRecord && dealerRecord->name() ? *dealerRecord->name() : "";
        std::string phone = dealerRecord && dealerRecord->phoneNumber() ? *dealerRecord->phoneNumber() : "";
        // The line break stays when either part is missing, so the phone number is on the second
        // line even without a name.
        info->setText(nameText + "\n" + phone);
    }
    setText(body(), l.bodyType);
    setText(mpg(), l.mpgInfo);
    setText(color(), l.exteriorColorName());
    setText(interior(), l.interiorColorName());
    setText(engine(), l.engineSize);
    setText(transmission(), l.transmission);
    setText(drive(), l.driveTrain);
    setText(stockNumber(), l.stockNumber);
    setText(additionalDetails(), l.formattedFeatures());
    setNeedsLayout();
}

// Refreshes the button alone from the listing's saved flag, without refilling the card.
void ZVVehicleInventoryCard_iPad::updateSaveButton() {
    if (auto b = saveButton(); b && vehicleInventory()) b->setSelected(vehicleInventory()->saved);
}

void ZVVehicleInventoryCard_iPad::setInventoryDataNotAvailable(bool v) {
    // The base shows the notice, and the lines below hide the normal content. Passing false
    // reverses both, which a reused card needs because setVehicleInventory does not reset this
    // state.
    ZVInventoryCard::setInventoryDataNotAvailable(v);
    if (auto g = nameGradientImageView()) g->setHidden(v);
    if (auto n = name()) n->setHidden(v);
    if (auto c = centerView()) c->setHidden(v);
}

// Changes y only. Both views need the same superview, since a frame is given in its superview's
// coordinates.
void ZVVehicleInventoryCard_iPad::placeViewBelowWithSpacing(os::View& view, const os::View& below, double spacing) {
    auto f = view.frame();
    f.origin.y = below.frame().origin.y + below.frame().size.height + spacing;
    view.setFrame(f);
}

void ZVVehicleInventoryCard_iPad::updateFrame() {
    auto card = cardView();
    auto center = centerView();
    auto styleLabel = style();
    if (!card || !center || !styleLabel) return;
    double cardWidth = card->frame().size.width;
    if (auto label = pubStateLabel()) {
        label->sizeToFit();
        auto lf = label->frame();
        // sizeToFit changes the height as well, so it is put back to 18 to match the badge.
        lf.size.height = 18;
        label->setFrame(lf);
        if (auto badge = pubStateImageView()) {
            auto bf = badge->frame();
            // The label starts 8 points inside the badge (52 against 44), so 15 extra points leave
            // 7 on the right: a text 30 wide gives a badge 45 wide.
            bf.size.width = lf.size.width + 15;
            badge->setFrame(bf);
        }
    }
    if (auto yp = yearPubStateView()) placeViewBelowWithSpacing(*styleLabel, *yp, 0);
    auto sf = styleLabel->frame();
    sf.size.width = center->frame().size.width - sf.origin.x - 10;
    auto thumbButton = thumbnailButton();
    // b tracks the bottom of the centre content: 42 + 90 = 132 at first, and more once the dealer
    // box goes underneath.
    double b = thumbButton ? thumbButton->frame().origin.y + thumbButton->frame().size.height : 0;
    bool portrait = isPortrait();
    auto dealer = dealerView();
    // setVehicleInventory decides whether the box is hidden; a hidden box takes no room.
    if (dealer && !dealer->isHidden()) {
        auto df = dealer->frame();
        if (!portrait) {
            // In landscape the box sits at the right with its bottom level with the photo's. On a
            // card 718 wide its x is 566, which leaves the style 566 - 10 - 142 = 414; max keeps a
            // narrow card from producing a negative width.
            df.size.width = 142;
            df.origin.x = cardWidth - 10 - 142;
            df.origin.y = b - df.size.height;
            sf.size.width = std::max(0.0, df.origin.x - 10 - sf.origin.x);
        } else {
            // In portrait the box goes under the photo at full width: it starts at y 142, and its
            // height of 60 moves b to 202.
            df.origin.x = 10;
            df.size.width = cardWidth - 20;
            df.origin.y = b + 10;
            b = df.origin.y + df.size.height;
        }
        dealer->setFrame(df);
        if (auto logo = premierDealerLogoImageView()) {
            auto lf = logo->frame();
            lf.origin.x = (df.size.width - lf.size.width) * 0.5;
            logo->setFrame(lf);
        }
    }
    sf.size.height = 29;
    styleLabel->setFrame(sf);
    const auto& listing = vehicleInventory();
    // The -2 lets the mileage overlap the style's slot slightly: the year row ends at 62, the
    // style at 91, and the mileage starts at 89.
    if (auto m = miles(); m && listing && !listing->isNew()) placeViewBelowWithSpacing(*m, *styleLabel, -2);
    if (auto p = price()) {
        auto pf = p->frame();
        // The price is as wide as its text but never wider than the style line, which in landscape
        // ends short of the dealer box.
        auto fit = p->sizeThatFits(os::Size{sf.size.width, pf.size.height});
        pf.size.width = std::min(fit.width, std::max(0.0, sf.size.width));
        // With the mileage hidden the price moves up into its place, to y 91 instead of 107.
        if (auto m = miles(); m && !m->isHidden())
            pf.origin.y = m->frame().origin.y + m->frame().size.height;
        else
            pf.origin.y = sf.origin.y + sf.size.height;
        p->setFrame(pf);
    }
    auto cf = center->frame();
    cf.size.height = b;
    center->setFrame(cf);
    if (auto e = expandedContainer()) {
        auto ef = e->frame();
        // Needs the final b: 132 + 8 = 140 in landscape, or 202 + 8 = 210 in portrait with the
        // dealer box.
        ef.origin.y = b + 8;
        ef.size.width = cardWidth;
        e->setFrame(ef);
        layoutSpecViewWithColumns(3);
        addDividerToSpecViewItems();
    }
    bool isExpanded = listing && listing->expanded;
    auto f = card->frame();
    // The expanded heights are tied to the container's 250 points: 210 + 250 = 460 in portrait,
    // and 140 + 250 = 390 within the 410 of landscape. Changing the container's height means
    // changing these too.
    f.size.height = isExpanded ? (portrait ? 460 : 410) : (portrait ? 210 : 150);
    card->setFrame(f);
}

os::Size ZVVehicleInventoryCard_iPad::layoutSpecViewWithColumns(int columns) {
    auto spec = specView();
    if (!spec || columns <= 0) return {};
    const auto& items = spec->subviews();
    if (items.empty()) return {};
    // Rounds up so that leftover rows still get a place: 9 rows give (9 + 2) / 3 = 3 per column,
    // and 10 would give 4.
    std::size_t perColumn = (items.size() + columns - 1) / columns;
    double rowHeight = items.front()->frame().size.height;
    // On a card narrower than it was built for (a narrow list) the columns shrink to fit.
    double fit = std::floor((spec->bounds().size.width - 10 * (columns - 1)) / columns);
    // The first row's width stands for all of them. A spec view 598 wide gives floor(578 / 3) =
    // 192, less than 226, so the rows narrow; at 698 the result is 226 and nothing changes.
    if (fit > 0 && fit < items.front()->frame().size.width) {
        for (const auto& item : items) {
            auto f = item->frame();
            f.size.width = fit;
            item->setFrame(f);
            // The title, its value and the divider span the narrower row.
            for (const auto& part : item->subviews()) {
                auto pf = part->frame();
                pf.size.width = fit;
                part->setFrame(pf);
            }
        }
    }
    double x = 0, right = 0, bottom = 0;
    for (std::size_t start = 0; start < items.size(); start += perColumn) {
        double widest = 0, y = 0;
        for (std::size_t i = start; i < std::min(items.size(), start + perColumn); ++i) {
            auto f = items[i]->frame();
            f.origin = os::Point{x, y};
            items[i]->setFrame(f);
            widest = std::max(widest, f.size.width);
            y += rowHeight;
        }
        bottom = std::max(bottom, y);
        x += widest + 10;
        right = x;
    }
    // The width includes the gap after the last column: three columns of 226 give 708, and three
    // rows of 36 give a height of 108.
    return os::Size{right, bottom};
}

void ZVVehicleInventoryCard_iPad::addDividerToSpecViewItems() {
    auto spec = specView();
    // Layout runs many times, but the lines are added once. They follow a later narrowing because
    // layoutSpecViewWithColumns resizes every subview of a row.
    if (added_ || !spec) return;
    added_ = true;
    auto image = cardImages().divider;
    for (const auto& item : spec->subviews()) {
        auto divider = os::make<os::ImageView>(os::Rect(0, 35, item->frame().size.width, 1));
        divider->setImage(image);
        if (!image) divider->setBackgroundColor(os::Color::fromHex(0xE2E2E2));
        item->addSubview(divider);
    }
}

os::Size ZVVehicleInventoryCard_iPad::labelSizeWithText(const os::Label& label, const std::string& text) {
    os::TextAttributes attributes;
    attributes.font = label.font();
    // The height of 1e6 is in effect unlimited, so only the label's width makes the text wrap.
    auto r = os::boundingRectWithSize(os::AttributedString(text, attributes),
                                      os::Size{label.frame().size.width, 1e6}, os::UsesLineFragmentOrigin, label.font());
    return r.size;
}

os::Size ZVVehicleInventoryCard_iPad::labelSizeConstrainedToWidth(const os::Label& label, double width) {
    os::TextAttributes attributes;
    attributes.font = label.font();
    auto r = os::boundingRectWithSize(os::AttributedString(label.text(), attributes), os::Size{width, 1e6},
                                      os::UsesLineFragmentOrigin, label.font());
    return r.size;
}

os::Size ZVVehicleInventoryCard_iPad::sizeStyleNameLabel() const {
    const auto& l = vehicleInventory();
    auto s = style();
    if (!s || (l && l->styleName() && *l->styleName() == "N/A")) return {};
    auto size = labelSizeConstrainedToWidth(*s, s->frame().size.width);
    // A long style is capped at 30 high, and the width never falls below the label's present one.
    return os::Size{std::max(size.width, s->frame().size.width), std::min(size.height, 30.0)};
}

os::Size ZVVehicleInventoryCard_iPad::sizeAdditionalDetailsLabel() const {
    auto d = additionalDetails();
    if (!d) return {};
    auto size = labelSizeConstrainedToWidth(*d, d->frame().size.width);
    return os::Size{std::max(size.width, d->frame().size.width), size.height};
}
