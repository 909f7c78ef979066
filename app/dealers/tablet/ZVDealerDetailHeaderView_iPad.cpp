/*
 * Builds the tablet's dealer header in code, fills it from a dealer and stacks its lines by their
 * measured text. The nib's factory calls headerView, which builds the subviews and connects the
 * button, and then gives the header to the owner. After that the order matters: initWithDealer
 * sets the texts and the hidden flags, and updateView reads them to place the lines and set the
 * height. idealSizeForDealer runs updateView itself and reports the resulting frames.
 */
#include "app/dealers/tablet/ZVDealerDetailHeaderView_iPad.h"

#include "app/dealers/ZVDealerText.h"
#include "app/finder/map/ZCMapUtil.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

namespace {

constexpr double kWidth = 728;
// A height no text will reach, so that only the label's width limits the measurement and the text
// wraps as far down as it needs.
constexpr double kUnlimited = 1e9;

// Measures at the width the label has at this moment, so the frame's width has to be set before
// the call. The result can be narrower than the label when the text is short.
os::Size measuredSize(const os::Label& label) {
    return os::sizeWithFont(label.text(), label.font(), os::Size{label.frame().size.width, kUnlimited},
                            os::LineBreakMode::WordWrap);
}

}  // namespace

void ZVDealerDetailHeaderView_iPad::registerNib() {
    const std::string name = std::string(kNibName) + "_iPad";
    // Later calls return here and keep the first factory, so callers may register before each
    // load.
    if (os::Nib::hasNib(name)) return;
    os::Nib::registerNib(name, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto header = ZVDealerDetailHeaderView_iPad::headerView();
        if (auto o = std::dynamic_pointer_cast<ZVDealerDetailHeaderOwner>(owner)) o->setDealerHeaderView(header);
        return {header};
    });
}

// Creates an empty header. The lines and the button come from headerView, and without them
// updateView returns without laying anything out.
ZVDealerDetailHeaderView_iPad::ZVDealerDetailHeaderView_iPad(const os::Rect& frame) : ZVDealerDetailHeaderView(frame) {}

os::Ref<ZVDealerDetailHeaderView_iPad> ZVDealerDetailHeaderView_iPad::headerView() {
    auto header = os::make<ZVDealerDetailHeaderView_iPad>(os::Rect(0, 0, kWidth, 150));
    // build has to come before connectActions, which looks up the button that build creates and
    // does nothing if there is none.
    header->build();
    header->connectActions();
    return header;
}

void ZVDealerDetailHeaderView_iPad::build() {
    setAutoresizingMask(os::AutoresizingFlexibleWidth);
    setBackgroundColor(os::Color::white());
    // The horizontal positions derive from this width. At 728 the text column is 728 - 260 = 468
    // wide, the distance label starts at 508 and the button at 548; both end at 708, which leaves
    // the same 20 points on the right as on the left.
    double W = bounds().size.width;
    auto content = os::make<os::View>(os::Rect(0, 15, W, 120));
    content->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(content);
    // Adds the label to the content view before returning it, so the view tree owns it and a weak
    // member such as dealerPhoneLabel_ stays valid. A line count of 0 means no limit and goes with
    // word wrap; a single line is cut off at its end instead.
    auto label = [&](const os::Rect& r, const os::Font& f, std::uint32_t color, int lines) {
        auto l = os::make<os::Label>(r);
        l->setFont(f);
        l->setTextColor(os::Color::fromHex(color));
        l->setNumberOfLines(lines);
        l->setLineBreakMode(lines == 1 ? os::LineBreakMode::TruncateTail : os::LineBreakMode::WordWrap);
        content->addSubview(l);
        return l;
    };
    auto badge = os::make<os::Label>(os::Rect(20, 0, 120, 18));
    badge->setText("PREMIER DEALER");
    badge->setFont(os::Font::boldSystemFont(11));
    badge->setTextColor(os::Color::white());
    badge->setTextAlignment(os::TextAlignment::Center);
    badge->setBackgroundColor(os::Color::fromRGB255(255, 102, 51));
    badge->setAccessibilityLabel("Premier Dealer");
    content->addSubview(badge);
    setPremierDealerImage(badge);
    auto name = label(os::Rect(20, 20, W - 260, 26), os::Font::boldSystemFont(20), 0x222222, 0);
    name->setAccessibilityLabel("Dealer Name");
    setDealerName(name);
    setDealerStreet(label(os::Rect(20, 50, W - 260, 18), os::Font::systemFont(14), 0x555555, 0));
    setDealerCityState(label(os::Rect(20, 68, W - 260, 18), os::Font::systemFont(14), 0x555555, 0));
    auto phone = label(os::Rect(20, 90, W - 260, 18), os::Font::systemFont(14), 0x2A6EBB, 1);
    phone->setAccessibilityLabel("Dealer Phone");
    dealerPhoneLabel_ = phone;
    auto rating = os::make<ZVRatingView>(os::Rect(20, 116, 200, 20));
    content->addSubview(rating);
    setRatingView(rating);
    auto distance = label(os::Rect(W - 220, 32, 200, 18), os::Font::systemFont(14), 0x777777, 1);
    distance->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    distance->setTextAlignment(os::TextAlignment::Right);
    setDealerDistance(distance);
    auto directions = os::make<os::Button>(os::Rect(W - 180, 56, 160, 32));
    directions->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    directions->setTitleForState(std::string("Get Directions"), os::ControlStateNormal);
    directions->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    directions->titleLabel()->setFont(os::Font::boldSystemFont(15));
    directions->setAccessibilityLabel("Get Directions");
    content->addSubview(directions);
    getDirectionsButton_ = directions;
    contentView_ = content;
}

void ZVDealerDetailHeaderView_iPad::connectActions() {
    auto directions = getDirectionsButton();
    if (!directions) return;
    // The header owns the button through its subviews and the button owns this handler. Capturing
    // the header strongly would close that circle and neither would ever be freed.
    os::Weak<ZVDealerDetailHeaderView_iPad> weak = self<ZVDealerDetailHeaderView_iPad>();
    directions->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->getDirections();
        },
        os::ControlEventTouchUpInside);
}

// Sets texts and visibility only; the frames stay as they were until updateView runs. A null
// dealer empties the lines and hides the badge and the phone, so nothing of an earlier dealer
// remains in them.
void ZVDealerDetailHeaderView_iPad::initWithDealer(const os::Ref<ZVDealer>& dealer) {
    ZVDealerDetailHeaderView::initWithDealer(dealer);
    if (auto badge = premierDealerImage()) badge->setHidden(!(dealer && dealer->premierDealer()));
    if (auto name = dealerName()) name->setText(dealer ? dealer->name().value_or("") : "");
    if (auto street = dealerStreet()) street->setText(dealer ? dealer->street().value_or("") : "");
    if (auto city = dealerCityState()) city->setText(dealer ? dealer->cityStateZipcode().value_or("") : "");
    if (auto phoneLabel = dealerPhoneLabel()) {
        auto phone = dealer ? dealer->phoneNumber() : std::nullopt;
        // A missing, empty or "N/A" number hides the line. updateView reads this hidden flag to
        // decide what the stars are placed under.
        bool hasPhone = phone && !phone->empty() && *phone != "N/A";
        phoneLabel->setText(hasPhone ? *phone : "");
        phoneLabel->setHidden(!hasPhone);
    }
    if (auto rating = ratingView()) {
        auto stars = dealer ? zvdealers::decimalNumber(dealer->salesRating()) : std::nullopt;
        auto count = dealer ? dealer->salesReviewsCount() : std::nullopt;
        // The asterisk needs a rating of exactly 0 together with at least one review. A rating of
        // 0 with 12 reviews shows it; 4.5 with 12 reviews shows the count 12, and so does a
        // missing rating with 12. A missing count is shown as 0.
        if (stars && *stars == 0 && count && *count > 0)
            rating->showAsterisk();
        else
            rating->setReviewCountSpellItOut(static_cast<float>(count.value_or(0)), false);
    }
}

void ZVDealerDetailHeaderView_iPad::updateView() {
    auto badge = premierDealerImage();
    auto name = dealerName();
    auto street = dealerStreet();
    auto city = dealerCityState();
    auto phone = dealerPhoneLabel();
    auto rating = ratingView();
    auto content = contentView();
    // With one piece missing the whole layout is skipped and the header keeps its previous frame.
    if (!badge || !name || !street || !city || !phone || !rating || !content) return;
    auto dealer = currentDealer();
    if (dealer && dealer->premierDealer()) {
        placeViewBelowWithSpacing(name, badge, 0);
    } else {
        // Without the badge the name moves up to the badge's own top edge, so the hidden badge
        // leaves no gap.
        auto f = name->frame();
        f.origin.y = badge->frame().origin.y;
        name->setFrame(f);
    }
    auto nf = name->frame();
    // Only the height changes. The name keeps its full column width, because the address lines
    // below take their width from it.
    nf.size.height = measuredSize(*name).height;
    name->setFrame(nf);
    // The address lines take their measured size, measured at the name's column width.
    auto fitLine = [&](const os::Ref<os::Label>& line, const os::Ref<os::View>& above, float spacing) {
        // An earlier layout has shrunk this frame to its text. Widening it again before measuring
        // keeps a longer address on a later run from wrapping at the old, narrower width.
        auto f = line->frame();
        f.size.width = nf.size.width;
        line->setFrame(f);
        f.size = measuredSize(*line);
        line->setFrame(f);
        placeViewBelowWithSpacing(line, above, spacing);
    };
    fitLine(street, name, 3);
    fitLine(city, street, -2);
    placeViewBelowWithSpacing(phone, city, 5);
    // Without a phone line the stars follow the city line.
    if (phone->isHidden())
        placeViewBelowWithSpacing(rating, city, 8);
    else
        placeViewBelowWithSpacing(rating, phone, 8);
    // This is in the content view's coordinates, and the content starts 15 points down. The extra
    // 30 gives 15 above and 15 below: a bottom of 136 makes the header 166 high, with the content
    // from 15 to 151.
    double bottom = rating->frame().maxY();
    auto f = frame();
    f.size.height = bottom + 30;
    setFrame(f);
    auto cf = content->frame();
    cf.origin.y = 15;
    cf.size.height = bottom;
    content->setFrame(cf);
}

os::Ref<ZVDealerDetailSize> ZVDealerDetailHeaderView_iPad::idealSizeForDealer(const os::Ref<ZVDealer>&) {
    // The dealer argument is ignored: the sizes are those of the texts already in the labels, so
    // initWithDealer has to run first. This call also changes the header's own frame.
    updateView();
    auto size = ZVDealerDetailSize::dealerDetailSize();
    if (auto name = dealerName()) size->nameSize = name->frame().size;
    if (auto street = dealerStreet()) size->address1Size = street->frame().size;
    if (auto city = dealerCityState()) size->address2Size = city->frame().size;
    size->totalHeight = static_cast<float>(frame().size.height);
    return size;
}

void ZVDealerDetailHeaderView_iPad::getDirections() {
    auto dealer = currentDealer();
    ZCMapUtil::mapDirectionsToDealer(dealer);
    os::Dictionary params{{"name", os::Value("get_directions")}, {"link_type", os::Value("new_window")}};
    // Each id is added only when the dealer has it. The event is sent even without a dealer, then
    // with just the name and link type.
    if (dealer && dealer->dealerId()) params.set("f_id", os::Value(dealer->dealerId()->text()));
    if (dealer && dealer->locationId()) params.set("loc_id", os::Value(dealer->locationId()->text()));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(kTrackingPage), kEventTypeLinkClick, nullptr, nullptr, std::move(params)));
}
