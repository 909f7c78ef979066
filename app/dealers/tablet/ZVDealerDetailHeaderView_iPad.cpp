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
constexpr double kUnlimited = 1e9;

double measuredHeight(const os::Label& label, const std::string& text) {
    return os::sizeWithFont(text, label.font(), os::Size{label.frame().size.width, kUnlimited},
                            os::LineBreakMode::WordWrap)
        .height;
}

}  // namespace

void ZVDealerDetailHeaderView_iPad::registerNib() {
    if (os::Nib::hasNib(kNibName)) return;
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto header = ZVDealerDetailHeaderView_iPad::headerView();
        if (auto o = std::dynamic_pointer_cast<ZVDealerDetailHeaderOwner>(owner)) o->setDealerHeaderView(header);
        return {header};
    });
}

ZVDealerDetailHeaderView_iPad::ZVDealerDetailHeaderView_iPad(const os::Rect& frame) : os::View(frame) {}

os::Ref<ZVDealerDetailHeaderView_iPad> ZVDealerDetailHeaderView_iPad::headerView() {
    auto header = os::make<ZVDealerDetailHeaderView_iPad>(os::Rect(0, 0, kWidth, 150));
    header->build();
    header->connectActions();
    return header;
}

void ZVDealerDetailHeaderView_iPad::build() {
    setAutoresizingMask(os::AutoresizingFlexibleWidth);
    setBackgroundColor(os::Color::white());
    double W = bounds().size.width;
    auto content = os::make<os::View>(os::Rect(0, 15, W, 120));
    content->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(content);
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
    premierDealerImage_ = badge;
    dealerName_ = label(os::Rect(20, 20, W - 260, 26), os::Font::boldSystemFont(20), 0x222222, 0);
    dealerName_->setAccessibilityLabel("Dealer Name");
    dealerStreet_ = label(os::Rect(20, 50, W - 260, 18), os::Font::systemFont(14), 0x555555, 0);
    dealerCityState_ = label(os::Rect(20, 68, W - 260, 18), os::Font::systemFont(14), 0x555555, 0);
    dealerPhoneLabel_ = label(os::Rect(20, 90, W - 260, 18), os::Font::systemFont(14), 0x2A6EBB, 1);
    dealerPhoneLabel_->setAccessibilityLabel("Dealer Phone");
    ratingView_ = os::make<ZVRatingView>(os::Rect(20, 116, 200, 20));
    content->addSubview(ratingView_);
    dealerDistance_ = label(os::Rect(W - 220, 32, 200, 18), os::Font::systemFont(14), 0x777777, 1);
    dealerDistance_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    dealerDistance_->setTextAlignment(os::TextAlignment::Right);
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
    os::Weak<ZVDealerDetailHeaderView_iPad> weak = self<ZVDealerDetailHeaderView_iPad>();
    getDirectionsButton_->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->getDirections();
        },
        os::ControlEventTouchUpInside);
}

void ZVDealerDetailHeaderView_iPad::placeViewBelowWithSpacing(os::View& view, const os::View& other, double spacing) {
    auto f = view.frame();
    f.origin.y = other.frame().origin.y + other.frame().size.height + spacing;
    view.setFrame(f);
}

void ZVDealerDetailHeaderView_iPad::initWithDealer(const os::Ref<ZVDealer>& dealer) {
    currentDealer_ = dealer;
    // Stars, rating and the distance line.
    ratingView_->setUsesBigStars(true);
    auto rating = dealer ? zvdealers::decimalNumber(dealer->salesRating()) : std::nullopt;
    ratingView_->setRating(static_cast<float>(rating.value_or(0)));
    auto distance = dealer ? dealer->distance() : std::nullopt;
    if (distance) dealerDistance_->setText(dealer->formattedDistance() + " miles away");
    dealerDistance_->setHidden(!distance || hidesDistance_);
    // Badge, name and address, phone.
    premierDealerImage_->setHidden(!(dealer && dealer->premierDealer()));
    dealerName_->setText(dealer ? dealer->name().value_or("") : "");
    dealerStreet_->setText(dealer ? dealer->street().value_or("") : "");
    dealerCityState_->setText(dealer ? dealer->cityStateZipcode().value_or("") : "");
    auto phone = dealer ? dealer->phoneNumber() : std::nullopt;
    bool hasPhone = phone && !phone->empty() && *phone != "N/A";
    dealerPhoneLabel_->setText(hasPhone ? *phone : "");
    dealerPhoneLabel_->setHidden(!hasPhone);
    auto count = dealer ? dealer->salesReviewsCount() : std::nullopt;
    if (rating && *rating == 0 && count && *count > 0)
        ratingView_->showAsterisk();
    else
        ratingView_->setReviewCountSpellItOut(static_cast<float>(count.value_or(0)), false);
}

void ZVDealerDetailHeaderView_iPad::updateView() {
    if (currentDealer_ && currentDealer_->premierDealer()) {
        placeViewBelowWithSpacing(*dealerName_, *premierDealerImage_, 0);
    } else {
        auto f = dealerName_->frame();
        f.origin.y = premierDealerImage_->frame().origin.y;
        dealerName_->setFrame(f);
    }
    auto nf = dealerName_->frame();
    nf.size.height = measuredHeight(*dealerName_, dealerName_->text());
    dealerName_->setFrame(nf);
    auto fitLine = [&](os::Label& line, const os::View& above, double spacing) {
        auto f = line.frame();
        auto size = os::sizeWithFont(line.text(), line.font(), os::Size{f.size.width, kUnlimited}, os::LineBreakMode::WordWrap);
        f.size.width = size.width;
        f.size.height = size.height;
        line.setFrame(f);
        placeViewBelowWithSpacing(line, above, spacing);
    };
    // Keep the measuring width of the lines at the column width.
    for (auto* line : {dealerStreet_.get(), dealerCityState_.get()}) {
        auto f = line->frame();
        f.size.width = dealerName_->frame().size.width;
        line->setFrame(f);
    }
    fitLine(*dealerStreet_, *dealerName_, 3);
    fitLine(*dealerCityState_, *dealerStreet_, -2);
    placeViewBelowWithSpacing(*dealerPhoneLabel_, *dealerCityState_, 5);
    placeViewBelowWithSpacing(*ratingView_, *dealerPhoneLabel_, 8);
    double bottom = ratingView_->frame().origin.y + ratingView_->frame().size.height;
    auto f = frame();
    f.size.height = bottom + 30;
    setFrame(f);
    auto cf = contentView_->frame();
    cf.origin.y = 15;
    cf.size.height = bottom;
    contentView_->setFrame(cf);
}

void ZVDealerDetailHeaderView_iPad::getDirections() {
    ZCMapUtil::mapDirectionsToDealer(currentDealer_);
    os::Dictionary params{{"name", os::Value("get_directions")}, {"link_type", os::Value("new_window")}};
    if (currentDealer_ && currentDealer_->dealerId()) params.set("f_id", os::Value(currentDealer_->dealerId()->text()));
    if (currentDealer_ && currentDealer_->locationId()) params.set("loc_id", os::Value(currentDealer_->locationId()->text()));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(kTrackingPage), kEventTypeLinkClick, nullptr, nullptr, std::move(params)));
}
