/*
 * Builds the three-column tablet card and restacks it for each dealer. After the base class has
 * filled the texts, setDealer works down the left column, placing each line from the frame of the
 * one above, and ends by fitting the panel to the last; that order cannot be changed.
 * intrinsicHeight adds up the same heights without moving anything, so a change of spacing in one
 * belongs in the other. The view tree owns the panel, the call button and its label, while the
 * card refers to them weakly.
 */
#include "app/dealers/tablet/ZVFindDealerCardView_iPad.h"

#include "app/reviews/views/ZVRatingView.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/labels/ZVLabel.h"
#include "os/base/Value.h"
#include "os/ui/Button.h"
#include "os/ui/Layer.h"

namespace {

// The height is read back from the badge's frame later, so changing it also moves a premier
// dealer's name and raises the row height.
constexpr double kBadgeHeight = 18;

os::Ref<os::Label> padCardLabel(const os::Rect& frame, const os::Font& font, unsigned hex, unsigned mask) {
    auto l = zclabel::make(frame, font, hex);
    l->setBackgroundColor(os::Color::clear());
    l->setAutoresizingMask(mask);
    return l;
}

}  // namespace

os::Ref<ZVFindDealerCardView_iPad> ZVFindDealerCardView_iPad::makeCard(double width) {
    // Three columns: badge, name and stars; street and city; distance, vehicles and the buttons.
    auto card = os::make<ZVFindDealerCardView_iPad>(os::TableViewCellStyle::Default, std::string(kReuseIdentifier));
    card->setFrame(os::Rect(0, 0, width, 100));
    card->setBackgroundColor(os::Color::clear());
    card->setSelectionStyle(os::TableViewCellSelectionStyle::Gray);
    auto content = card->contentView();
    content->setBackgroundColor(os::Color::clear());
    const unsigned left = os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleRightMargin;
    const unsigned centre = os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleRightMargin;
    // With only the left margin flexible, the last column keeps its width and its distance from
    // the right edge when the card is resized.
    const unsigned right = os::AutoresizingFlexibleLeftMargin;
    double third = (width - 32) / 3;
    // For a card 632 wide, third is 200, middle is 224 and end is 426.
    double middle = 16 + third + 8, end = width - 16 - 190;

    auto panel = os::make<os::View>(os::Rect(8, 4, width - 16, 92));
    panel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    panel->setBackgroundColor(os::Color::white());
    panel->layer()->setCornerRadius(4);
    panel->layer()->setBorderColor(os::Color::fromHex(0xDDDDDD));
    panel->layer()->setBorderWidth(1);
    // The card's face is a backdrop: a touch on it goes to the row.
    panel->setUserInteractionEnabled(false);
    auto background = os::make<os::ImageView>(panel->bounds());
    background->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    panel->addSubview(background);
    content->addSubview(panel);

    auto badge = os::make<os::View>(os::Rect(16, 10, 110, kBadgeHeight));
    badge->setBackgroundColor(os::Color::fromRGB255(88, 162, 0));
    badge->layer()->setCornerRadius(3);
    auto badgeText = padCardLabel(badge->bounds(), os::Font::boldSystemFont(10), 0xFFFFFF, 0);
    badgeText->setText("PREMIER DEALER");
    badgeText->setTextAlignment(os::TextAlignment::Center);
    badge->addSubview(badgeText);

    card->dealerName = padCardLabel(os::Rect(16, 10, third, 20), os::Font::boldSystemFont(16), 0x222222, left);
    // Removes the line limit, so a long name is drawn on all the lines that its measured height
    // allows for.
    card->dealerName->setNumberOfLines(0);
    card->address1 = padCardLabel(os::Rect(middle, 10, third, 18), os::Font::systemFont(13), 0x555555, centre);
    card->address2 = padCardLabel(os::Rect(middle, 30, third, 18), os::Font::systemFont(13), 0x555555, centre);
    card->rating = os::make<ZVRatingView>(os::Rect(16, 50, third, 20));
    card->rating->setAutoresizingMask(left);
    card->distance = padCardLabel(os::Rect(end, 10, 170, 18), os::Font::systemFont(13), 0x666666, right);
    card->numVehicles = padCardLabel(os::Rect(end, 30, 170, 18), os::Font::boldSystemFont(13), 0x2A6EBB, right);
    card->premierDealerImage = badge;

    // Each call of link leaves its label here. The call label has to be taken before the map link
    // is made, because that overwrites it.
    os::Ref<ZVLabel> callText;
    auto link = [&](const char* title, double x, double w, const char* label) {
        auto button = os::make<os::Button>(os::Rect(x, 52, w, 24));
        button->setAutoresizingMask(right);
        auto text = os::make<ZVLabel>(os::Rect(0, 2, w, 20));
        callText = text;
        text->setText(title);
        text->setFont(os::Font::systemFont(13));
        text->setTextColor(os::Color::fromRGB255(0, 77, 153));
        text->setTextAlignment(os::TextAlignment::Center);
        // The label covers the button, so it must let touches through for the button to receive
        // them.
        text->setUserInteractionEnabled(false);
        button->addSubview(text);
        button->setAccessibilityLabel(label);
        return button;
    };
    auto call = link("Call", end, 110, "Call Dealer");
    card->callLabel_ = callText;
    card->callButton_ = call;
    // Starts 10 after the call link and ends at end + 190, which is 16 short of the card's right
    // edge.
    auto map = link("Map It", end + 120, 70, "Map Dealer");
    // The card's views own the buttons and these own their handlers; a strong reference to the
    // card would close the cycle.
    os::Weak<ZVFindDealerCardView_iPad> weak = card;
    call->addTarget(
        call.get(), [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto c = weak.lock()) c->callDealerNow();
        },
        os::ControlEventTouchUpInside);
    map->addTarget(
        map.get(), [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto c = weak.lock()) c->mapItTapped();
        },
        os::ControlEventTouchUpInside);
    // Added after the panel, so that the texts and buttons lie above its white face.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{badge, card->dealerName, card->address1, card->address2,
                                                                   card->rating, card->distance, card->numVehicles, call, map})
        content->addSubview(v);
    card->setCardView(panel);
    card->setCardBackgroundImageView(background);
    connectPinch(card);
    return card;
}

void ZVFindDealerCardView_iPad::setDealer(const os::Ref<ZVDealer>& dealer) {
    // Comes first because sizeDealerNameLabel measures the stored dealer, and because the badge's
    // visibility and the review count set there are adjusted below.
    ZVFindDealerCardView::setDealer(dealer);
    bool premier = dealer && dealer->premierDealer();
    if (premierDealerImage) {
        os::Rect b = premierDealerImage->frame();
        premierDealerImage->setFrame(os::Rect(b.origin.x, 10, b.size.width, b.size.height));
        premierDealerImage->setHidden(!premier);
    }
    if (dealerName) {
        double badgeY = premierDealerImage ? premierDealerImage->frame().origin.y : 10;
        // With the badge at y 10 and 18 high, a premier dealer's name starts at 28, any other
        // dealer's at 10, in the hidden badge's place.
        double y = premier && premierDealerImage ? badgeY + premierDealerImage->frame().size.height : badgeY;
        os::Rect f = dealerName->frame();
        // A missing name measures 0 high, so the line below closes up to the same y.
        dealerName->setFrame(os::Rect(f.origin.x, y, f.size.width, sizeDealerNameLabel().height));
        // The street line heads the middle column, level with the name.
        if (address1) {
            os::Rect a = address1->frame();
            address1->setFrame(os::Rect(a.origin.x, y, a.size.width, a.size.height));
        }
    }
    if (auto call = callButton_.lock()) call->setHidden(!dealer || !dealer->phoneNumberURL());
    // The number takes the place of the "Call" title, and a null dealer clears it.
    if (auto text = callLabel_.lock()) text->setText(dealer ? dealer->phoneNumber().value_or("") : std::string());
    // Follows the name's measured height: a name at y 28 and 20 high puts this line at 48.
    placeViewBelowWithSpacing(address2, dealerName, 0);
    double salesRating = dealer && dealer->salesRating() ? os::Value(*dealer->salesRating()).doubleValue() : 0;
    auto reviews = dealer ? dealer->salesReviewsCount() : std::nullopt;
    // A dealer with reviews but a sales rating of 0 or none shows no review count.
    if (rating && salesRating == 0 && reviews && *reviews > 0) rating->hideReviewCount();
    placeViewBelowWithSpacing(rating, address2, 0);
    if (auto panel = cardView(); panel && rating) {
        os::Rect p = panel->frame();
        // The panel ends its height 10 past the rating's lower edge, so a rating that ends at 86
        // gives a panel 96 high.
        panel->setFrame(os::Rect(p.origin.x, p.origin.y, p.size.width, rating->frame().maxY() + 10));
    }
}

// Measures the street in the font and current width of address2, not with the recorded width that
// the base class uses for address1.
os::Size ZVFindDealerCardView_iPad::sizeAddressStreetLabel() {
    if (!address2) return {0, 0};
    return measure(dealer_ ? dealer_->street() : std::nullopt, address2->font(), os::Size{address2->frame().size.width, 9999});
}

// Needs the dealer set first, and wraps the name to the width of the last layout. The 14 is the
// column's start at 10 plus the panel's offset of 4; the closing 10 and 4 are the room inside and
// below the panel. A premier dealer with a one-line name 20 high gives 14 + 18 + 20 + 18 + 20 + 14
// = 104.
float ZVFindDealerCardView_iPad::intrinsicHeight() {
    auto size = ZVDealerCardSize::dealerCardSize();
    size->dealerNameSize = sizeDealerNameLabel();
    // Recorded for the size object only; the total takes the frame height of address2, just as
    // setDealer stacks by that frame.
    size->addressStreetSize = sizeAddressStreetLabel();
    double top = 14;
    if (dealer_ && dealer_->premierDealer() && premierDealerImage) top += premierDealerImage->frame().size.height;
    double total = top + size->dealerNameSize.height + (address2 ? address2->frame().size.height : 0) +
                   (rating ? rating->frame().size.height : 0) + 10 + 4;
    size->totalHeight = static_cast<float>(total);
    return size->totalHeight;
}
