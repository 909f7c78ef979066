/*
 * Fills one dealer card, measures its texts and passes its actions on. setDealer stores the dealer
 * and writes to whichever outlets exist, so a card lacking some of them still works. The sizing
 * methods measure against the label widths that layoutSubviews last recorded, and subclasses build
 * their row height on them. Actions go to a weakly held delegate and do nothing once it is gone. A
 * pinch takes a longer path: it raises a question, and only the answer reaches the delegate and
 * allows the next question.
 */
#include "app/dealers/tablet/ZVFindDealerCardView.h"

#include <cmath>

#include "app/core/ZCTextUtil.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/base/Value.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"

namespace {

os::Ref<os::Label> cardLabel(const os::Rect& frame, const os::Font& font, unsigned hex) {
    auto l = zclabel::make(frame, font, hex);
    l->setBackgroundColor(os::Color::clear());
    return l;
}

}  // namespace

ZVFindDealerCardView::ZVFindDealerCardView(os::TableViewCellStyle style, std::string reuseIdentifier)
    : os::TableViewCell(style, std::move(reuseIdentifier)) {}

os::Ref<ZVFindDealerCardView> ZVFindDealerCardView::makeCard() {
    auto card = os::make<ZVFindDealerCardView>(os::TableViewCellStyle::Default, std::string(kReuseIdentifier));
    card->setFrame(os::Rect(0, 0, 320, 96));
    auto content = card->contentView();
    card->dealerName = cardLabel(os::Rect(12, 8, 220, 20), os::Font::boldSystemFont(15), 0x222222);
    card->address1 = cardLabel(os::Rect(12, 28, 220, 16), os::Font::systemFont(12), 0x555555);
    card->address2 = cardLabel(os::Rect(12, 44, 220, 16), os::Font::systemFont(12), 0x555555);
    card->rating = os::make<ZVRatingView>(os::Rect(12, 64, 150, 20));
    card->distance = cardLabel(os::Rect(236, 8, 76, 16), os::Font::systemFont(12), 0x666666);
    card->numVehicles = cardLabel(os::Rect(236, 28, 76, 16), os::Font::systemFont(12), 0x666666);
    card->premierDealerImage = os::make<os::View>(os::Rect(236, 48, 12, 12));
    card->premierDealerImage->setBackgroundColor(os::Color::fromRGB255(88, 162, 0));
    // The element type is spelled out because labels, the rating view and a plain view are
    // different reference types; each is converted to a view reference here.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{card->dealerName, card->address1, card->address2, card->rating,
                                                                   card->distance, card->numVehicles, card->premierDealerImage})
        content->addSubview(v);
    connectPinch(card);
    return card;
}

void ZVFindDealerCardView::connectPinch(const os::Ref<ZVFindDealerCardView>& card) {
    // The card keeps the recogniser and the recogniser keeps this handler, so a strong reference
    // here would form a cycle and the card would never be freed.
    os::Weak<ZVFindDealerCardView> weak = card;
    card->addGestureRecognizer(os::make<os::PinchGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>&) {
            if (auto c = weak.lock()) c->handlePinch();
        },
        card.get()));
}

void ZVFindDealerCardView::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    // At most one decimal, and none when it is zero: 1.44 becomes "1.4" and 2.0 becomes "2".
    formatter_ = os::make<os::NumberFormatter>();
    formatter_->setMaximumFractionDigits(1);
    formatter_->setPositiveFormat("##0.#");
    pinchOpen_ = false;
}

void ZVFindDealerCardView::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // Only the width limits the text; the large height lets it wrap onto as many lines as it
    // needs.
    if (dealerName) nameBounds_ = os::Size{dealerName->frame().size.width, 9999};
    if (address1) streetBounds_ = os::Size{address1->frame().size.width, 9999};
}

// A missing, infinite or NaN distance gives an empty text. The formatter exists only after
// awakeFromNib, so a card that has not been awoken falls back on the dealer's own formatted
// distance.
std::string ZVFindDealerCardView::distanceText() const {
    auto miles = dealer_ ? dealer_->distance() : std::nullopt;
    if (!miles || !std::isfinite(*miles)) return {};
    std::string number = formatter_ ? formatter_->stringFromNumber(*miles) : dealer_->formattedDistance();
    return ZCTextUtil::countText(number, "mile", "miles") + " away";
}

// A missing or non-finite count adds nothing: 7 new and no used count give 7. The sum is checked
// before the cast, so a negative one or one of 1e12 and above comes out as 0.
long ZVFindDealerCardView::vehicleCount(const ZVDealer& dealer) {
    if (!dealer.premierDealer()) return 0;
    double sum = 0;
    for (auto n : {dealer.countMatchedNewVehicles(), dealer.countMatchedUsedVehicles()})
        if (n && std::isfinite(*n)) sum += *n;
    return sum > 0 && sum < 1e12 ? static_cast<long>(sum) : 0;
}

void ZVFindDealerCardView::setDealer(const os::Ref<ZVDealer>& dealer) {
    // Stored before anything is filled in, because distanceText reads the member and not the
    // argument.
    dealer_ = dealer;
    // Stands in for a null dealer, so each text is cleared by the same code that fills it and a
    // reused card keeps nothing of its last dealer.
    const ZVDealer empty;
    const ZVDealer& d = dealer ? *dealer : empty;
    if (dealerName) dealerName->setText(d.name().value_or(""));
    if (address1) address1->setText(d.street().value_or(""));
    if (address2) address2->setText(d.cityStateZipcode().value_or(""));
    // The tablet card decides this again from premierDealer() after calling this method.
    if (premierDealerImage) premierDealerImage->setHidden(!d.isPDP());
    if (distance) distance->setText(distanceText());
    if (numVehicles) {
        long count = vehicleCount(d);
        // A count of 0 leaves the label blank instead of reading "0 vehicles".
        numVehicles->setText(count > 0 ? ZCTextUtil::countText(count, "vehicle", "vehicles") : std::string());
    }
    if (rating) {
        rating->setRating(d.salesRating() ? static_cast<float>(os::Value(*d.salesRating()).doubleValue()) : 0.0f);
        auto reviews = d.salesReviewsCount();
        rating->setReviewCountSpellItOut(reviews && std::isfinite(*reviews) ? static_cast<float>(*reviews) : 0.0f, false);
    }
}

// No text, or a width that is zero, negative or NaN, measures as 0 by 0 without any layout.
os::Size ZVFindDealerCardView::measure(const std::optional<std::string>& text, const os::Font& font, os::Size bounds) {
    if (!text || text->empty() || !(bounds.width > 0)) return {0, 0};
    os::AttributedString attributed(*text, os::TextAttributes{.font = font});
    return os::boundingRectWithSize(attributed, bounds, os::UsesLineFragmentOrigin, font).size;
}

// A recorded width wins even if the label has been resized since, so a changed card needs a layout
// pass before it is measured again. With nothing recorded, a label 220 wide gives bounds of 220 by
// 9999.
os::Size ZVFindDealerCardView::boundsFor(const os::Size& recorded, const os::Ref<os::Label>& label) {
    if (recorded.width > 0 || !label) return recorded;
    return os::Size{label->frame().size.width, 9999};
}

os::Size ZVFindDealerCardView::sizeDealerNameLabel() {
    if (!dealerName) return {0, 0};
    return measure(dealer_ ? dealer_->name() : std::nullopt, dealerName->font(), boundsFor(nameBounds_, dealerName));
}

os::Size ZVFindDealerCardView::sizeAddressStreetLabel() {
    if (!address1) return {0, 0};
    return measure(dealer_ ? dealer_->street() : std::nullopt, address1->font(), boundsFor(streetBounds_, address1));
}

// Changes only the top edge. The other view must already have its final frame: one at y 28 and 16
// high, with spacing 4, puts this view at y 48.
void ZVFindDealerCardView::placeViewBelowWithSpacing(const os::Ref<os::View>& view, const os::Ref<os::View>& other,
                                                     float spacing) {
    if (!view || !other) return;
    os::Rect f = view->frame();
    f.origin.y = other->frame().maxY() + spacing;
    view->setFrame(f);
}

void ZVFindDealerCardView::callDealerNow() {
    if (auto d = delegate()) d->didCallDealer(dealer_);
}

void ZVFindDealerCardView::mapItTapped() {
    if (auto d = delegate()) d->didSelectMap(dealer_);
}

void ZVFindDealerCardView::handlePinch() {
    if (pinchOpen_) return;
    // Set before the alert is shown, since one pinch sends many events and each would otherwise
    // raise its own question.
    pinchOpen_ = true;
    auto alert = os::make<os::AlertView>(std::string(kQuestionTitle), std::string(kQuestionMessage),
                                         std::shared_ptr<os::AlertViewDelegate>(self<ZVFindDealerCardView>(),
                                                                                static_cast<os::AlertViewDelegate*>(this)),
                                         std::string("No"), std::vector<std::string>{"Yes"});
    alert->show();
}

void ZVFindDealerCardView::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    // Both answers are reported, "No" as false. The flag is cleared only after the delegate
    // returns, so a pinch arriving meanwhile raises no question.
    bool yes = buttonIndex != alert.cancelButtonIndex() && alert.buttonTitleAtIndex(buttonIndex) == "Yes";
    if (auto d = delegate()) d->didSimulateDealerLocation(yes, dealer_);
    pinchOpen_ = false;
}
