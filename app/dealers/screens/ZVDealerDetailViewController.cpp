/*
 * Shows one dealer's page in a scroll view: map, name, rating, address, phone, one contact button
 * and opening hours. The view tree is built in code when the scene is made, and viewDidLoad then
 * starts two requests for the dealer, which has to be set by then. The texting lookup's reply
 * fills most of the page and fades out the loading cover, while the details reply fills the hours,
 * so neither waits for the other. One layout pass stacks everything from top to bottom and is run
 * again after filling, because the text and the contact button change the heights. Taps lead to a
 * call, a text composer, map directions or the reviews page, and user actions and page views are
 * reported through one tracking helper.
 */
#include "app/dealers/screens/ZVDealerDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "app/core/ZCInjected.h"
#include "app/dealers/ZVDealerText.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/dealers/screens/ZVDealerMapAnnotation.h"
#include "app/dealers/screens/ZVDealerReviewsViewController.h"
#include "app/dealers/screens/ZVDealerScreenSetup.h"
#include "app/finder/map/ZCMapUtil.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/tables/ZVLoadMorePager.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/MapView.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewAnimation.h"

namespace {

constexpr double kMapHeight = 150;
// Used both as the contact button's first frame height and as the constraint's starting constant;
// layoutPage also falls back to it when there is no constraint.
constexpr double kContactHeight = 40;

// The 10 by 10 frame is a placeholder, since layoutPage gives the labels their real frames.
os::Ref<os::Label> label(double size, bool bold, unsigned hex) {
    return zclabel::make(os::Rect(0, 0, 10, 10), size, bold, hex);
}

}  // namespace

void ZVDealerDetailViewController::registerScene() {
    // The builder ignores the rectangle it is handed, because buildView starts from its own fixed
    // size. The push segue declared here is the one the reviews button performs, and
    // prepareForSegue matches on the same identifier.
    zcscene::registerCodeScene<ZVDealerDetailViewController>(
        kStoryboard, kSceneIdentifier, [](ZVDealerDetailViewController& screen, const os::Rect&) { screen.buildView(); },
        {{.identifier = kReviewsSegue, .kind = os::SegueKind::Push,
          .destination = ZVDealerReviewsViewController::kSceneIdentifier}});
}

os::Ref<ZVTalkrowSMSRepository> ZVDealerDetailViewController::talkrowRepository() {
    return zcinject::orMake(talkrowRepository_, &ZVTalkrowSMSRepository::newInstance);
}

os::Ref<ZVDealerRepository> ZVDealerDetailViewController::dealerRepository() {
    return zcinject::orShared(dealerRepository_);
}

os::Ref<ZCTrackingService> ZVDealerDetailViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

unsigned ZVDealerDetailViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// ---- View ----

void ZVDealerDetailViewController::buildView() {
    // The root starts at 320 by 504, and the flexible masks below let the scroll view and the
    // loading cover follow it when it is resized. Views inside the scroll view have no masks;
    // layoutPage recomputes their frames from the current width.
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::white());
    double width = root->bounds().size.width, height = root->bounds().size.height;
    auto self = this->self<ZVDealerDetailViewController>();
    // Button handlers capture this weak reference. The page owns its views and the views keep
    // their handlers, so a strong capture would form a cycle and the page would never be freed.
    os::Weak<ZVDealerDetailViewController> weak = self;

    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, width, height));
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroll->setDelegate(std::static_pointer_cast<os::ScrollViewDelegate>(self));
    root->addSubview(scroll);

    auto map = os::make<os::MapView>(os::Rect(0, 0, width, kMapHeight));
    map->setDelegate(std::static_pointer_cast<os::MapViewDelegate>(self));
    map->setAccessibilityLabel("Dealer Map");
    auto name = label(17, true, 0x333333);
    name->setNumberOfLines(2);
    auto distance = label(13, false, 0x666666);
    auto stars = label(17, false, 0xFF9900);
    auto count = label(13, false, 0x666666);
    auto reviews = os::make<os::Button>(os::Rect(0, 0, 10, 10));
    reviews->setTitleForState(std::string("Sales Reviews"), os::ControlStateNormal);
    reviews->setTitleColorForState(os::Color::fromRGB255(29, 170, 252), os::ControlStateNormal);
    reviews->titleLabel()->setFont(os::Font::boldSystemFont(14));
    reviews->addTarget(
        this, [weak](const os::Ref<os::Control>& sender, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier(kReviewsSegue, os::SegueSender(std::static_pointer_cast<os::Object>(sender)));
        },
        os::ControlEventTouchUpInside);
    auto disclosure = os::make<os::ImageView>(os::ImageRegistry::imageNamed("Chevron_Blue"));
    auto addressCaption = label(12, true, 0x999999);
    // No member keeps this caption. layoutPage finds it by comparing label text with this exact
    // word, so a change of wording here must be made there too, or the caption loses its place.
    addressCaption->setText("ADDRESS");
    auto address = label(14, false, 0x333333);
    address->setNumberOfLines(2);
    auto phoneCaption = label(12, true, 0x999999);
    phoneCaption->setText("PHONE");
    auto phone = label(14, false, 0x333333);
    auto contact = os::make<os::Button>(os::Rect(0, 0, 10, kContactHeight));
    contact->setBackgroundColor(os::Color::fromRGB255(88, 162, 0));
    contact->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    contact->titleLabel()->setFont(os::Font::boldSystemFont(16));
    // Carries the contact button's height as a value that can change later: fillPage sets the
    // constant to 0 when the dealer can be neither texted nor called, and layoutPage reads it back
    // for the button's frame.
    auto heightConstraint = os::LayoutConstraint::constraintWithItem(
        contact, os::LayoutAttribute::Height, os::LayoutRelation::Equal, nullptr, os::LayoutAttribute::NotAnAttribute, 1,
        kContactHeight);
    contact->addConstraint(heightConstraint);
    auto hoursCaption = label(12, true, 0x999999);
    hoursCaption->setText("HOURS");
    auto hours = os::make<os::TextView>(os::Rect(0, 0, 10, 10));
    hours->setEditable(false);
    hours->setFont(os::Font::systemFont(14));
    hours->setTextColor(os::Color::fromHex(0x333333));
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{map, name, distance, stars, count, reviews, disclosure,
                                                                   addressCaption, address, phoneCaption, phone, contact,
                                                                   hoursCaption, hours})
        scroll->addSubview(v);

    // Opaque and added after the scroll view, so it hides the still empty labels until the texting
    // lookup has replied.
    auto loading = os::make<os::View>(os::Rect(0, 0, width, height));
    loading->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    loading->setBackgroundColor(os::Color::white());
    auto spinner = zcspinner::add(*loading, os::Point{width / 2, height / 3});
    root->addSubview(loading);

    auto ad = zvdealers::addAdStrip(*root, self);

    setView(root);
    scrollView_ = scroll;
    mapView_ = map;
    loadingView_ = loading;
    activityIndicator_ = spinner;
    dealerNameLabel_ = name;
    distanceLabel_ = distance;
    starRatingLabel_ = stars;
    reviewCountLabel_ = count;
    addressLabel_ = address;
    phoneNumberLabel_ = phone;
    contactDealerButton_ = contact;
    hoursTextLabel_ = hoursCaption;
    hoursTextView_ = hours;
    reviewsButton_ = reviews;
    reviewDisclosureImage_ = disclosure;
    contactButtonHeightConstraint_ = heightConstraint;
    adView_ = ad;
    // Held weakly: the scroll view, as the parent, keeps the caption alive, and layoutPage locks
    // this reference to place it.
    phoneCaption_ = phoneCaption;
}

// Stacks the page from top to bottom with y as the running offset. It works from the current
// width, texts and button height and keeps nothing between runs, so it can be repeated whenever
// one of them changes.
void ZVDealerDetailViewController::layoutPage() {
    auto scroll = scrollView();
    if (!scroll) return;
    double width = scroll->bounds().size.width, x = 16, w = width - 32;
    double y = 0;
    if (auto map = mapView()) {
        map->setFrame(os::Rect(0, 0, width, kMapHeight));
        y = kMapHeight + 12;
    }
    // Places a view at the current offset and moves past it. A null view takes no room, but a
    // hidden one still does, because visibility is not looked at.
    auto place = [&](const os::Ref<os::View>& v, double height, double gap = 4) {
        if (!v) return;
        v->setFrame(os::Rect(x, y, w, height));
        y += height + gap;
    };
    auto name = dealerNameLabel();
    double nameHeight = 22;
    // Fits the name between one line and two: a measured height of 20 becomes 22, 41 stays 41 and
    // 60 is cut to 44.
    if (name) nameHeight = std::max(22.0, std::min(44.0, name->sizeThatFits(os::Size{w, 1000}).height));
    place(name, nameHeight, 2);
    place(distanceLabel(), 18, 6);
    // The stars, count, reviews button and chevron share one row, so they are framed directly and
    // y moves once, after all four.
    if (auto stars = starRatingLabel()) stars->setFrame(os::Rect(x, y, 92, 22));
    if (auto count = reviewCountLabel()) count->setFrame(os::Rect(x + 96, y + 2, 60, 18));
    // Measured back from the right edge: 16 of margin, 14 for the chevron, a gap of 4 and the
    // button's own 116. At a width of 320 the button runs from 170 to 286 and the chevron from 294
    // to 304.
    if (auto reviews = reviewsButton()) reviews->setFrame(os::Rect(width - 16 - 14 - 4 - 116, y, 116, 22));
    if (auto disclosure = reviewDisclosureImage()) disclosure->setFrame(os::Rect(width - 16 - 10, y + 4, 10, 14));
    y += 22 + 12;
    for (const auto& sub : scroll->subviews()) {
        auto l = std::dynamic_pointer_cast<os::Label>(sub);
        if (l && l->text() == "ADDRESS") place(l, 16, 2);
    }
    place(addressLabel(), 38, 10);
    place(phoneCaption_.lock(), 16, 2);
    place(phoneNumberLabel(), 18, 10);
    auto contact = contactDealerButton();
    double contactHeight = contactButtonHeightConstraint() ? contactButtonHeightConstraint()->constant() : kContactHeight;
    if (contact) {
        contact->setFrame(os::Rect(x, y, w, contactHeight));
        // The gap of 14 goes away together with the button. At height 40 the hours start 54 lower
        // than at height 0, where they follow the phone number directly.
        y += contactHeight + (contactHeight > 0 ? 14 : 0);
    }
    place(hoursTextLabel(), 16, 2);
    if (auto hours = hoursTextView()) {
        // Room for seven lines of 20 plus 12 of padding, 152 in all, whether or not hours have
        // arrived.
        hours->setFrame(os::Rect(x, y, w, 7 * 20 + 12));
        y += 7 * 20 + 12;
    }
    // With a one-line name and the contact button shown, the hours end at 580 and the content
    // height is 592; without the button it is 538.
    scroll->setContentSize(os::Size{width, y + 12});
}

void ZVDealerDetailViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto scroll = scrollView()) zvdealers::insetForAdStrip(*scroll, adView());
    // The order matters: the cover goes above the content first and the ad strip above the cover
    // after it, so the strip stays visible during loading.
    if (auto loading = loadingView()) view()->bringSubviewToFront(loading);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto ad = adView()) view()->bringSubviewToFront(ad);
    layoutPage();
    // Without a dealer no request is sent, so nothing lifts the loading cover.
    if (!dealer_) return;
    os::Weak<ZVDealerDetailViewController> weak = self<ZVDealerDetailViewController>();
    // The main fill waits for this lookup because the texting number decides what the contact
    // button does. The callback brings no value; fillPage reads the number from the dealer.
    talkrowRepository()->getTalkrowSMSNumberForDealerCallback(dealer_, [weak] {
        // The reply moves to the main queue before it touches views. The page is held weakly and
        // checked there, since the user may have left in the meantime.
        os::DispatchQueue::main()->async([weak] {
            auto self = weak.lock();
            if (!self) return;
            self->fillPage();
            if (auto spinner = self->activityIndicator()) spinner->stopAnimating();
            auto loading = self->loadingView();
            if (!loading) return;
            // The cover is hidden once the fade of 0.3 seconds ends. Both blocks hold it strongly,
            // so it outlives the animation even if the page goes away.
            os::ViewAnimation::animateWithDuration(
                0.3, [loading] { loading->setAlpha(0); }, [loading](bool) { loading->setHidden(true); });
        });
    });
    // The success flag is ignored: fillHours goes by what the dealer holds, so after a failed load
    // any hours already known are still shown.
    dealerRepository()->loadDealerDetailsForDealerAndCallback(dealer_, [weak](bool) {
        if (auto self = weak.lock()) self->fillHours();
    });
}

void ZVDealerDetailViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    // The width may have changed since the last pass, so the frames are computed again.
    layoutPage();
    if (auto contact = contactDealerButton()) contact->layer()->setCornerRadius(15);
}

void ZVDealerDetailViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    // Sent on appearing rather than on loading, so coming back from the reviews page counts as
    // another page view.
    trackScreen();
}

// ---- Filling ----

void ZVDealerDetailViewController::fillPage() {
    const auto& d = dealer_;
    if (!d) return;
    if (auto map = mapView()) {
        // A dealer without a position gets no pin and the map keeps its region.
        if (d->latitude() && d->longitude()) {
            // The test above is for presence, not value, so a coordinate of 0 still counts as a
            // position.
            os::Coordinate centre{*d->latitude(), *d->longitude()};
            map->addAnnotation(os::make<ZVDealerMapAnnotation>(centre, d->name()));
            // The region is set only for a finite centre within 90 degrees of latitude and 180 of
            // longitude. A latitude of 95 would still get its pin but leave the region alone. The
            // span of 0.009 degrees is about one kilometre from north to south.
            if (std::isfinite(centre.latitude) && std::isfinite(centre.longitude) && std::fabs(centre.latitude) <= 90 && std::fabs(centre.longitude) <= 180) map->setRegion(os::CoordinateRegion{centre, {0.009, 0.009}}, false);
        }
    }
    if (auto l = dealerNameLabel()) l->setText(d->name().value_or(""));
    if (auto l = distanceLabel()) l->setText(d->distance() ? d->formattedDistance() + " mi away" : "");
    if (auto l = starRatingLabel()) l->setText(zvdealers::starLine(d->salesRating()));
    if (auto l = reviewCountLabel()) l->setText(zvdealers::bracketedCount(d->salesReviewsCount()));
    if (auto l = addressLabel()) l->setText(d->street().value_or("") + "\n" + d->cityStateZipcode().value_or(""));
    // A phone stored as "N/A" is spelled out for the reader, while a missing one leaves the label
    // blank.
    if (auto l = phoneNumberLabel()) l->setText(d->phoneNumber() == std::optional<std::string>("N/A") ? "Not Available" : d->phoneNumber().value_or(""));
    if (auto button = contactDealerButton()) {
        // Clears earlier handlers so that filling the page again cannot make one tap act twice.
        button->removeAllTargets();
        os::Weak<ZVDealerDetailViewController> weak = self<ZVDealerDetailViewController>();
        // Texting wins over calling: a dealer with a texting number gets the text button even if
        // the phone is "N/A". Otherwise a usable phone gives the call button, and with neither the
        // button is hidden.
        if (d->talkRowPhoneNumber() && !d->talkRowPhoneNumber()->empty()) {
            button->addTarget(
                this, [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->textDealer();
                },
                os::ControlEventTouchUpInside);
            button->setTitleForState(std::string("Text Us Now"), os::ControlStateNormal);
        } else if (!d->phoneNumber() || *d->phoneNumber() == "N/A") {
            button->setHidden(true);
            // Hiding alone would leave a hole, because layoutPage goes by this constant; at 0 the
            // hours move up.
            if (auto c = contactButtonHeightConstraint()) c->setConstant(0);
        } else {
            button->addTarget(
                this, [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->callDealer();
                },
                os::ControlEventTouchUpInside);
            button->setTitleForState(std::string("Call Us Now"), os::ControlStateNormal);
        }
    }
    auto count = d->salesReviewsCount();
    // The finite test must come before the cast, since converting NaN or infinity to an integer is
    // undefined. The cast drops the fraction, so 0.4 counts as no reviews and 1.0 as one.
    bool noReviews = !count || !std::isfinite(*count) || static_cast<long long>(*count) == 0;
    if (auto b = reviewsButton()) b->setHidden(noReviews);
    if (auto i = reviewDisclosureImage()) i->setHidden(noReviews);
    // The name may now need two lines and the contact height may be 0, so everything below has to
    // move.
    layoutPage();
}

void ZVDealerDetailViewController::fillHours() {
    std::string text;
    // With no hours the caption is hidden and the text set to empty, though both keep their space
    // in the layout.
    if (!dealer_ || !dealer_->hoursOfOperation()) {
        if (auto l = hoursTextLabel()) l->setHidden(true);
    } else {
        text = zvdealers::weekHours(*dealer_->hoursOfOperation());
    }
    if (auto v = hoursTextView()) {
        v->setText(text);
        v->setTextAlignment(os::TextAlignment::Right);
    }
}

// ---- Contact ----

void ZVDealerDetailViewController::callDealer() {
    // The dial address holds only the phone's digits; a phone without digits dials nothing.
    if (auto url = dealer_ ? dealer_->phoneNumberURL() : nullptr) os::Application::sharedApplication()->openURL(url->absoluteString());
    trackCallDealer();
}

void ZVDealerDetailViewController::textDealer() {
    auto composer = zvdealers::dealerTextComposer(
        dealer_, std::static_pointer_cast<os::MessageComposeViewControllerDelegate>(self<ZVDealerDetailViewController>()));
    // No composer means nothing is presented, and leaving here also keeps the click from being
    // tracked.
    if (!composer) return;
    trackTalkrowClick();
    presentViewController(composer, true);
}

void ZVDealerDetailViewController::messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController&,
                                                                                   os::MessageComposeResult result) {
    switch (result) {
        case os::MessageComposeResult::Failed: zvdealers::showTextFailedAlert(); break;
        case os::MessageComposeResult::Sent: trackTalkrowMessageSent(); break;
        case os::MessageComposeResult::Cancelled: trackTalkrowMessageCancel(); break;
    }
    // Runs for every result, since the composer does not close itself and the page that presented
    // it has to.
    dismissViewControllerAnimated(true);
}

// ---- Map ----

os::Ref<os::AnnotationView> ZVDealerDetailViewController::mapViewViewForAnnotation(os::MapView&,
                                                                                  const os::Ref<os::Annotation>& annotation) {
    auto pin = os::make<os::PinAnnotationView>(annotation, "Pin");
    pin->setCanShowCallout(true);
    auto disclosure = os::Button::buttonWithType(os::ButtonType::DetailDisclosure);
    disclosure->setAccessibilityLabel("Details");
    // This button in the pin's callout leads to the handler below, which opens directions to the
    // dealer.
    pin->setRightCalloutAccessoryView(disclosure);
    return pin;
}

void ZVDealerDetailViewController::mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView&,
                                                                                     os::Control&) {
    ZCMapUtil::mapDirectionsToDealer(dealer_);
    trackGetDirections();
}

void ZVDealerDetailViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    ZVLoadMorePager::postSwipe(self<os::Object>());
}

void ZVDealerDetailViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // Other segues pass through untouched. This runs before the push, so the reviews page has its
    // title and dealer by the time it appears.
    if (segue.identifier() != kReviewsSegue) return;
    if (auto reviews = std::dynamic_pointer_cast<ZVDealerReviewsViewController>(segue.destinationViewController())) {
        // The scene's navigation title.
        reviews->setTitle("Sales Reviews");
        reviews->setDealer(dealer_);
    }
}

// ---- Tracking ----

void ZVDealerDetailViewController::track(const char* type, os::Dictionary added) {
    // Starts from the dealer's own parameters, or from none without a dealer, and sets the event's
    // pairs last, so they win when a key is in both.
    os::Dictionary params = dealer_ ? dealer_->toTrackingParams() : os::Dictionary{};
    for (const auto& [k, v] : added) params.set(k, v);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), ZCTrackingName(type), nullptr, nullptr, std::move(params)));
}

void ZVDealerDetailViewController::trackScreen() {
    track("page_enter", {});
    // The page view above is sent even without a dealer; the crash log entries below need one.
    if (!dealer_) return;
    auto crash = os::kit::CrashReporter::sharedInstance();
    crash->log("Dealer make " + dealer_->make().value_or(""));
    crash->log("Dealer name " + dealer_->name().value_or(""));
    crash->log("Dealer zip " + dealer_->zipCode().value_or(""));
    // Unknown values are left out of the attributes, whereas the log lines above write them as
    // empty text.
    os::Dictionary attributes;
    if (dealer_->make()) attributes.set("Make", os::Value(*dealer_->make()));
    if (dealer_->name()) attributes.set("Dealer", os::Value(*dealer_->name()));
    if (auto zip = dealer_->zipCode()) attributes.set("Zipcode", os::Value(*zip));
    if (auto state = dealer_->stateCode()) attributes.set("State", os::Value(*state));
    crash->logContentView("Dealer Detail", "Shopping", "dealerDetail_iPhone", attributes);
}

void ZVDealerDetailViewController::trackCallDealer() { track("dial", {}); }

void ZVDealerDetailViewController::trackGetDirections() {
    track("user_selection", os::Dictionary{{"name", os::Value(std::string("map_link"))}});
}

void ZVDealerDetailViewController::trackTalkrowClick() {
    track("link_click", os::Dictionary{{"name", os::Value(std::string("talkrow_btn_click"))},
                                       {"widget", os::Value(std::string("button"))}});
}

// Click, sent and cancelled events carry the same name and widget, so the event type is what tells
// them apart.
void ZVDealerDetailViewController::trackTalkrowMessageSent() {
    track("text_message_submit", os::Dictionary{{"name", os::Value(std::string("talkrow_btn_click"))},
                                                {"widget", os::Value(std::string("button"))}});
}

void ZVDealerDetailViewController::trackTalkrowMessageCancel() {
    track("text_message_cancel", os::Dictionary{{"name", os::Value(std::string("talkrow_btn_click"))},
                                                {"widget", os::Value(std::string("button"))}});
}
