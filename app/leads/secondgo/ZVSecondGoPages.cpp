/*
 * Builds in code the three pages of the SecondGo flow, a contact form, an offer certificate and a
 * confirmation, on a common page class that holds the vehicle, the scroll view, the link buttons
 * and the page-view event. The registered scenes run buildView, which makes the views with their
 * fixed texts; vehicle data is written later, in viewDidLoad for the form and the certificate and
 * in viewWillAppear for the confirmation. The vehicle therefore has to be set before those calls
 * to show. On the form, the keyboard notifications, the active field and the Done bar work
 * together to keep the edited field in sight, and shouldProceeed decides whether the entries will
 * do.
 */
#include "app/leads/forms/ZVContactFields.h"
#include "app/core/ZCInjected.h"
#include "app/leads/forms/ZVFormKeyboard.h"
#include "app/leads/secondgo/ZVSecondGoPages.h"

#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCTextUtil.h"
#include "app/leads/forms/ZVLeadOutcome.h"
#include "app/leads/forms/ZVLeadPhoneText.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Keyboard.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace {

// Same text as ZVSecondGoLeadViewController::kStoryboard but a separate copy, so a rename has to
// touch both.
const char* const kSecondGoStoryboard = "iPhone_Flexible";
const os::Color kSecondGoGrey = os::Color::withRGBA(204 / 255.0, 204 / 255.0, 204 / 255.0, 1.0);
const os::Color kSecondGoInk = os::Color::fromRGB255(51, 51, 51);
const os::Color kSecondGoLink = os::Color::fromRGB255(0, 114, 188);

// An absent text reads as empty, so callers can append it without a check.
std::string sgText(const std::optional<std::string>& t) { return t.value_or(""); }

// A line count of 0 lets the label wrap as far as its text needs, so such a label should take its
// height from sgFit. Only a one-line label is told to cut off its tail. The label comes back
// without a frame; the caller or a later layout pass places it.
os::Ref<os::Label> sgLabel(os::View& parent, const char* font, double size, os::Color color, long lines = 1) {
    auto l = os::make<os::Label>();
    l->setFont(os::Font::fontWithName(font, size));
    l->setTextColor(color);
    l->setNumberOfLines(lines);
    if (lines == 1) l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    parent.addSubview(l);
    return l;
}

// The 2000 is just a ceiling well above the texts used here. The height is rounded up because a
// frame a fraction too short can clip the last line: 35.2 becomes 36.
double sgFit(const os::Ref<os::Label>& l, double width) {
    return std::ceil(l->sizeThatFits(os::Size{width, 2000}).height);
}

}  // namespace

// ---- Every page ----

ZVSecondGoPage::ZVSecondGoPage() : inventory_(ZVVehicleInventory::vehicleInventory()) {}

// Null falls back to what the constructor starts with, since the pages dereference inventory_
// without a check. Only the pointer changes here: labels already filled keep the previous
// vehicle's texts until the code that fills them runs again.
void ZVSecondGoPage::setInventory(os::Ref<ZVVehicleInventory> v) {
    inventory_ = v ? std::move(v) : ZVVehicleInventory::vehicleInventory();
}

// Tracks on each appearance, not once per load, so coming back to a page counts as another view.
void ZVSecondGoPage::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

void ZVSecondGoPage::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        pageName(), kEventTypePageEnter, nullptr, ZVListingTrackedInventory::from(inventory_), os::Dictionary{}));
}

// The indicators get the same inset as the content, so the scroll bar stops where the content
// does. Without a scroll view this does nothing, which is why the pages call it once their views
// exist: two in viewDidLoad, the confirmation in viewWillAppear.
void ZVSecondGoPage::applyBottomInset() {
    if (auto s = scrollView()) {
        s->setContentInset(os::EdgeInsets{0, 0, scrollViewBottomInset_, 0});
        s->setScrollIndicatorInsets(os::EdgeInsets{0, 0, scrollViewBottomInset_, 0});
    }
}

// Stores the scroll view as well as returning it, because applyBottomInset and the layout code
// find it through scrollView(). The flexible masks keep it as large as the root when the root is
// resized.
os::Ref<os::ScrollView> ZVSecondGoPage::makePageScroll(os::View& root) {
    auto scroll = os::make<os::ScrollView>(root.bounds());
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // Lets a page shorter than the screen still follow the finger.
    scroll->setAlwaysBounceVertical(true);
    root.addSubview(scroll);
    setScrollView(scroll);
    return scroll;
}

// The button has no frame yet; the caller places it. The action receives the page as an argument
// instead of capturing it, and the handler holds the page weakly: the button lives in the page's
// own view tree, so a strong reference would close a cycle and keep both alive.
os::Ref<os::Button> ZVSecondGoPage::makeLink(os::View& parent, const std::string& title,
                                             std::function<void(ZVSecondGoPage&)> action) {
    auto b = os::make<os::Button>();
    b->setTitleForState(title, os::ControlStateNormal);
    b->setTitleColorForState(kSecondGoLink, os::ControlStateNormal);
    b->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue", 13));
    b->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    parent.addSubview(b);
    os::Weak<ZVSecondGoPage> weak = self<ZVSecondGoPage>();
    b->addTarget(
        this, [weak, action](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) action(*s); },
        os::ControlEventTouchUpInside);
    return b;
}

// The vehicle is read when the link is tapped, so one set after the page was built is the one
// whose disclosures open.
void ZVSecondGoPage::showVehicleAndPriceDisclosures() {
    ZVLeadOutcome::openOutside(ZVLeadOutcome::disclosuresURL(*inventory_));
}

void ZVSecondGoPage::showExclusiveOfferTermsAndConditions() {
    ZVLeadOutcome::openOutside(ZVLeadOutcome::webSiteURL("/inventory/used/discl-pages/general-offer-disc.html"));
}

void ZVSecondGoPage::showVisitorAgreement() {
    ZVLeadOutcome::openOutside(ZVLeadOutcome::webSiteURL("/about/visitor-agreement.html"));
}

// ---- Sign-up form ----

void ZVSecondGoSignUpViewController::registerScene() {
    // The rect passed in is ignored: buildView starts from a fixed 320 by 400 root, and layoutPage
    // later works from the width the root really has.
    zcscene::registerCodeScene<ZVSecondGoSignUpViewController>(
        kSecondGoStoryboard, kSceneIdentifier,
        [](ZVSecondGoSignUpViewController& screen, const os::Rect&) { screen.buildView(); });
}

// Covers a page destroyed without a viewWillDisappear. The observers are registered under this
// address, so they have to go before the memory can belong to another object.
ZVSecondGoSignUpViewController::~ZVSecondGoSignUpViewController() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVSecondGoSignUpViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 400));
    setView(root);
    root->setBackgroundColor(os::Color::white());
    auto scroll = makePageScroll(*root);
    auto heading = sgLabel(*scroll, "HelveticaNeue", 15, kSecondGoInk, 0);
    heading->setText("Sign up to reveal your exclusive SecondGo offer on this vehicle.");
    heading_ = heading;
    auto caption = sgLabel(*scroll, "HelveticaNeue-Bold", 13, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    caption->setText("Deal Anchor\u00AE price available");
    setDealAnchorLabel(caption);
    setPriceLabel(sgLabel(*scroll, "HelveticaNeue-Bold", 13, kSecondGoInk));
    // The page is the fields' delegate, which is how phone edits, the return key and the start and
    // end of editing reach the methods below.
    auto delegate = std::static_pointer_cast<os::TextFieldDelegate>(self<ZVSecondGoSignUpViewController>());
    // The order of this list matters twice: the lines below pick the fields by position, and
    // textFields_ keeps the same order for the stacking on screen and for the Next key.
    auto fields = zvleads::makeContactFields(
        *scroll,
        {{"First and Last Name", os::KeyboardType::Default, os::ReturnKeyType::Next, os::TextAutocapitalizationType::Words},
         {"E-mail Address", os::KeyboardType::EmailAddress, os::ReturnKeyType::Next, os::TextAutocapitalizationType::None},
         {"Phone Number", os::KeyboardType::PhonePad, os::ReturnKeyType::Done, std::nullopt}},
        delegate);
    const auto& name = fields[0];
    const auto& email = fields[1];
    const auto& phone = fields[2];
    setNameTextField(name);
    setEmailTextField(email);
    setPhoneTextField(phone);
    setTextFields({name, email, phone});
}

// Stacks the rows by hand from y = 16. On a 320-wide root with a heading 36 high, the price sits
// at 62, the note at 84, the fields at 114, 164 and 214, and the content ends at 264. With the
// note collapsed, the fields start at 92 and the content ends at 242. It can run at any time after
// buildView, as nothing here depends on an earlier pass.
void ZVSecondGoSignUpViewController::layoutPage() {
    auto root = view();
    auto scroll = scrollView();
    if (!root || !scroll) return;
    double W = root->bounds().size.width, x = 16, w = W - 32, y = 16;
    if (auto h = heading_.lock()) {
        double hh = sgFit(h, w);
        h->setFrame(os::Rect(x, y, w, hh));
        y += hh + 10;
    }
    if (auto p = priceLabel()) {
        p->setFrame(os::Rect(x, y, w, 18));
        y += 22;
    }
    // A listing with a price but no guaranteed price gives the note no room.
    if (auto c = dealAnchorLabel()) {
        double h = collapseDealAnchor_ ? 0 : 18;
        c->setFrame(os::Rect(x, y, w, h));
        y += h + (collapseDealAnchor_ ? 0 : 4);
    }
    y += 8;
    for (const auto& f : textFields_) {
        f->setFrame(os::Rect(x, y, w, 40));
        y += 50;
    }
    scroll->setContentSize(os::Size{W, y});
}

// Price and guarantee combine into these cases: a guaranteed price shows the note, a price without
// guarantee hides the note and closes its row, and no price at all reads "Not Listed", where a
// note hidden for lack of a guarantee still keeps its 22 points of height.
void ZVSecondGoSignUpViewController::viewDidLoad() {
    ZVSecondGoPage::viewDidLoad();
    applyBottomInset();
    const auto& l = *inventory_;
    auto price = ZVLeadOutcome::priceText(l);
    if (auto p = priceLabel()) {
        if (!price)
            p->setText("Not Listed");
        else
            p->setAttributedText(*price);
    }
    if (price && !l.isPriceGuaranteed()) {
        if (auto c = dealAnchorLabel()) {
            c->setText("");
            c->addConstraint(os::make<os::LayoutConstraint>(c, os::LayoutAttribute::Height, os::LayoutRelation::Equal,
                                                            nullptr, os::LayoutAttribute::NotAnAttribute, 1, 0));
        }
        // layoutPage sets frames itself and goes by this flag, not by the constraint or the hidden
        // state. Hiding the label alone would leave a gap above the fields.
        collapseDealAnchor_ = true;
    }
    if (auto c = dealAnchorLabel()) c->setHidden(!l.isPriceGuaranteed());
    // Has to come before the loop, which hands toolBar_ to the fields.
    setupToolbar();
    for (const auto& f : textFields_) {
        f->layer()->setBorderWidth(1);
        f->layer()->setBorderColor(kSecondGoGrey);
        f->setClipsToBounds(true);
        zvleads::prepareFormField(*f, toolBar_);
    }
}

void ZVSecondGoSignUpViewController::viewDidLayoutSubviews() {
    ZVSecondGoPage::viewDidLayoutSubviews();
    layoutPage();
}

// The width falls back to 320 when there is no view. The handler holds the page weakly because the
// page owns the bar, and the bar keeps the handler.
void ZVSecondGoSignUpViewController::setupToolbar() {
    os::Weak<ZVSecondGoSignUpViewController> weak = self<ZVSecondGoSignUpViewController>();
    toolBar_ = zvleads::keyboardDoneBar(view() ? view()->bounds().size.width : 320, [weak] {
        if (auto s = weak.lock()) s->doneButtonTapped();
    });
}

// Keyboard events are observed only between appearing and disappearing, so typing elsewhere does
// not shift this form.
void ZVSecondGoSignUpViewController::viewWillAppear(bool animated) {
    ZVSecondGoPage::viewWillAppear(animated);
    registerForKeyboardNotifications();
}

void ZVSecondGoSignUpViewController::viewWillDisappear(bool animated) {
    ZVSecondGoPage::viewWillDisappear(animated);
    // Removes whatever is registered under this page, not just the keyboard pair, so an observer
    // added under the same key would end here too.
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVSecondGoSignUpViewController::registerForKeyboardNotifications() {
    os::Weak<ZVSecondGoSignUpViewController> weak = self<ZVSecondGoSignUpViewController>();
    // Clears any earlier registration first. Two appearances without a disappearance between them
    // would otherwise leave two pairs of handlers, and one keyboard event would be handled twice.
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    zvleads::observeKeyboard(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWasShown(n); },
        [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWillBeHidden(n); });
}

void ZVSecondGoSignUpViewController::keyboardWasShown(const os::Notification& notification) {
    // activeTextField_ may be null here, when no field is being edited. The check on the scroll
    // view also covers view(), because buildView sets the view before it makes the scroll view.
    if (auto scroll = scrollView()) zvleads::insetForKeyboard(notification, toolBar_, *scroll, *view(), activeTextField_);
}

void ZVSecondGoSignUpViewController::keyboardWillBeHidden(const os::Notification&) {
    // Back to the footer's inset, so the end of the form stays clear of it, and no further down
    // than the form goes.
    applyBottomInset();
    if (auto s = scrollView()) s->setContentOffset(s->clampedOffset(s->contentOffset()));
}

void ZVSecondGoSignUpViewController::doneButtonTapped() {
    if (activeTextField_) activeTextField_->endEditing(true);
    activeTextField_ = nullptr;
}

void ZVSecondGoSignUpViewController::textFieldDidBeginEditing(os::TextField& field) {
    // Kept for keyboardWasShown, which needs to know the field to keep in sight, and for the Done
    // button, which ends its editing.
    activeTextField_ = field.self<os::TextField>();
    if (auto scroll = scrollView()) zvleads::revealWhileTyping(*scroll, field);
}

// Relies on the old field's end arriving before the new field's begin when focus moves. In the
// opposite order this would clear the field just entered.
void ZVSecondGoSignUpViewController::textFieldDidEndEditing(os::TextField&) { activeTextField_ = nullptr; }

// For the phone field the edit is worked out and set here, on the text as it was before the
// change, and false stops the field from applying it too; returning true would insert the typed
// characters a second time. The other fields edit themselves.
bool ZVSecondGoSignUpViewController::textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                                           const std::string& replacement) {
    if (&field != phoneTextField().get()) return true;
    field.setText(ZVLeadPhoneText::edit(field.text(), range.location, range.length, replacement));
    return false;
}

bool ZVSecondGoSignUpViewController::textFieldShouldReturn(os::TextField& field) {
    zvleads::returnToNextField(textFields_, field);
    return true;
}

// Returns the first complaint, or nothing when the form may be sent, so the user sees one message
// at a time. Blank entries come first, then the name, then e-mail and phone. With all fields
// filled, "Ann" stops at kFullNameMessage, while "Ann Lee" goes on to emailOrPhoneComplaint. A
// field that no longer exists counts as blank.
std::optional<std::string> ZVSecondGoSignUpViewController::validateForm() const {
    auto textOf = [](const os::Ref<os::TextField>& f) { return f ? f->text() : std::string(); };
    std::string name = textOf(nameTextField()), phone = textOf(phoneTextField()), email = textOf(emailTextField());
    if (name.empty() || phone.empty() || email.empty()) return std::string(kMissingEntriesMessage);
    if (ZVLeadPhoneText::words(name).size() < 2) return std::string(kFullNameMessage);
    return zvleads::emailOrPhoneComplaint(email, phone);
}

// More than a query: a call on an incomplete form puts up an alert. Code that only wants to know
// the state should use validateForm, which is silent.
bool ZVSecondGoSignUpViewController::shouldProceeed() {
    auto message = validateForm();
    if (!message) return true;
    os::make<os::AlertView>(std::nullopt, *message, nullptr, std::string("OK"))->show();
    return false;
}

// ---- Certificate ----

void ZVSecondGoDetailViewController::registerScene() {
    zcscene::registerCodeScene<ZVSecondGoDetailViewController>(
        kSecondGoStoryboard, kSceneIdentifier,
        [](ZVSecondGoDetailViewController& screen, const os::Rect&) { screen.buildView(); });
}

os::Ref<ZCImageRepository> ZVSecondGoDetailViewController::imageRepository() {
    return zcinject::orShared(imageRepository_);
}

void ZVSecondGoDetailViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 400));
    setView(root);
    root->setBackgroundColor(os::Color::fromRGB255(242, 242, 242));
    auto scroll = makePageScroll(*root);
    auto card = os::make<os::View>();
    card->setBackgroundColor(os::Color::white());
    card->layer()->setBorderWidth(1);
    card->layer()->setBorderColor(kSecondGoGrey);
    card->layer()->setCornerRadius(4);
    scroll->addSubview(card);
    certificate_ = card;
    auto image = os::make<os::ImageView>(os::Rect(0, 0, 288, 192));
    image->setContentMode(os::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    card->addSubview(image);
    setVehicleImage(image);
    setYearMakeModelLabel(sgLabel(*card, "HelveticaNeue-Bold", 16, kSecondGoInk, 2));
    setVinLabel(sgLabel(*card, "HelveticaNeue", 12, os::Color::fromRGB255(102, 102, 102)));
    setPriceLabel(sgLabel(*card, "HelveticaNeue-Bold", 13, kSecondGoInk));
    auto caption = sgLabel(*card, "HelveticaNeue-Bold", 13, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    caption->setText("Deal Anchor\u00AE Price");
    setDealAnchorLabel(caption);
    setDealAnchorPriceLabel(sgLabel(*card, "HelveticaNeue-Bold", 20, os::Color::fromRGB255(88, 162, 0)));
    // Added to the scroll view, not the card, so it wraps freely below the certificate's border.
    setBottomDetailLabel(sgLabel(*scroll, "HelveticaNeue", 11, kSecondGoInk, 0));
    // layoutPage stacks the subviews of this container in the order they were added, so the order
    // of the makeLink calls is the order on screen.
    auto links = os::make<os::View>();
    scroll->addSubview(links);
    links_ = links;
    // makeLink passes its action the base type. The cast holds because the page handed over is the
    // one makeLink was called on, which here is this class.
    makeLink(*links, "Protection plan bonus offer",
             [](ZVSecondGoPage& p) { static_cast<ZVSecondGoDetailViewController&>(p).showProtectionPlanInfo(); });
    makeLink(*links, "Vehicle and price disclosures", [](ZVSecondGoPage& p) { p.showVehicleAndPriceDisclosures(); });
    makeLink(*links, "Exclusive offer terms and conditions",
             [](ZVSecondGoPage& p) { p.showExclusiveOfferTermsAndConditions(); });
    makeLink(*links, "Visitor Agreement", [](ZVSecondGoPage& p) { p.showVisitorAgreement(); });
}

// Lays out the card's rows first, as their sum gives the card's height, then the text and links
// below it. On a 320-wide root the rows are 264 wide and the image 176 high. With a title 20 high
// and both guarantee rows visible, y reaches 314, the card is 320 high and the text starts at 348.
// With both rows hidden, y stops at 264 and the card is 270 high.
void ZVSecondGoDetailViewController::layoutPage() {
    auto root = view();
    auto scroll = scrollView();
    auto card = certificate_.lock();
    if (!root || !scroll || !card) return;
    double W = root->bounds().size.width, x = 16, w = W - 32;
    double cw = w - 24, y = 12;
    if (auto image = vehicleImage()) {
        image->setFrame(os::Rect(12, y, cw, std::round(cw * 2 / 3)));
        y += image->frame().size.height + 10;
    }
    if (auto l = yearMakeModelLabel()) {
        double h = sgFit(l, cw);
        l->setFrame(os::Rect(12, y, cw, h));
        y += h + 2;
    }
    if (auto l = vinLabel()) {
        l->setFrame(os::Rect(12, y, cw, 16));
        y += 22;
    }
    if (auto l = priceLabel()) {
        l->setFrame(os::Rect(12, y, cw, 18));
        y += 22;
    }
    auto caption = dealAnchorLabel();
    // A hidden row takes no space, so the hidden state set in viewDidLoad is what closes the gap
    // here.
    if (caption && !caption->isHidden()) {
        caption->setFrame(os::Rect(12, y, cw, 18));
        y += 20;
    }
    if (auto l = dealAnchorPriceLabel(); l && !l->isHidden()) {
        l->setFrame(os::Rect(12, y, cw, 26));
        y += 30;
    }
    card->setFrame(os::Rect(x, 16, w, y + 6));
    y = 16 + y + 6 + 12;
    if (auto l = bottomDetailLabel()) {
        double h = sgFit(l, w);
        l->setFrame(os::Rect(x, y, w, h));
        y += h + 8;
    }
    if (auto links = links_.lock()) {
        double ly = 0;
        for (const auto& b : links->subviews()) {
            b->setFrame(os::Rect(0, ly, w, 30));
            ly += 30;
        }
        links->setFrame(os::Rect(x, y, w, ly));
        y += ly + 12;
    }
    scroll->setContentSize(os::Size{W, y});
}

void ZVSecondGoDetailViewController::viewDidLoad() {
    ZVSecondGoPage::viewDidLoad();
    applyBottomInset();
    // Run before the image is requested, so that its frame already fits the current root width.
    // Otherwise the placeholder and the download would be asked for at the 288 by 192 that
    // buildView gave it.
    layoutPage();
    const auto& l = *inventory_;
    if (auto image = vehicleImage()) {
        os::Size size = image->frame().size;
        image->setImage(imageRepository()->placeholderForSize(size));
        if (l.enlargedUrl && !l.enlargedUrl->empty()) {
            // The download can finish after the page is gone, so the callback holds it weakly and
            // checks before touching the image view.
            os::Weak<ZVSecondGoDetailViewController> weak = self<ZVSecondGoDetailViewController>();
            imageRepository()->downloadImageByPathKeySizeCallbackRetina(
                *l.enlargedUrl, self<ZVSecondGoDetailViewController>(), size,
                [weak](os::Ref<os::Image> delivered, std::optional<os::Error>) {
                    auto page = weak.lock();
                    // With no image delivered the placeholder stays; the error itself is not
                    // looked at.
                    if (!page || !delivered) return;
                    if (auto v = page->vehicleImage()) v->setImage(delivered);
                },
                false);
        }
    }
    std::string title;
    // Absent and empty parts are skipped, and a space goes in only once there is text before it. A
    // year "2012", no make and a model "Coupe" give "2012 Coupe", with no doubled space.
    for (const auto& part : {l.year, l.make, l.model, l.displayTrim})
        if (part && !part->empty()) title += (title.empty() ? "" : " ") + *part;
    if (auto t = yearMakeModelLabel()) t->setText(title);
    if (auto v = vinLabel()) v->setText("VIN# " + sgText(l.vin));
    auto price = ZVLeadOutcome::priceText(l);
    if (auto p = priceLabel()) {
        if (!price) {
            p->setText("Not Listed");
        } else {
            p->setAttributedText(*price);
            // The caption and the green price go together: a guaranteed price fills the second,
            // and a price without guarantee hides both, so that layoutPage can close up their
            // rows.
            if (l.isPriceGuaranteed()) {
                if (auto g = dealAnchorPriceLabel()) g->setText(formatPrice(l.guaranteed()).value_or(""));
            } else {
                if (auto c = dealAnchorLabel()) {
                    c->setHidden(true);
                    c->setText("");
                    c->addConstraint(os::make<os::LayoutConstraint>(c, os::LayoutAttribute::Height,
                                                                    os::LayoutRelation::Equal, nullptr,
                                                                    os::LayoutAttribute::NotAnAttribute, 1, 0));
                }
                if (auto g = dealAnchorPriceLabel()) g->setHidden(true);
            }
        }
    }
    if (auto b = bottomDetailLabel()) {
        os::AttributedString text(
            "Zemvale sweetens the deal by providing exclusive bonuses on this vehicle and any used car purchased from ");
        // Only the appended dealer name gets this font. Its size matches the 11 points given to
        // the label in buildView, so the sentence keeps one text size.
        os::TextAttributes bold;
        bold.font = os::Font::fontWithName("HelveticaNeue-Bold", 11);
        auto dealer = l.dealer();
        text.append(dealer ? sgText(dealer->name()) : "", bold);
        b->setAttributedText(text);
    }
}

// The pass that counts for the final look: viewDidLoad calls layoutPage before the texts are set,
// so label heights measured there are not yet right. It also follows later changes of width.
void ZVSecondGoDetailViewController::viewDidLayoutSubviews() {
    ZVSecondGoPage::viewDidLayoutSubviews();
    layoutPage();
}

void ZVSecondGoDetailViewController::showProtectionPlanInfo() {
    ZVLeadOutcome::openOutside(ZVLeadOutcome::protectionPlanURL());
}

// ---- Confirmation ----

void ZVSecondGoConfirmationViewController::registerScene() {
    zcscene::registerCodeScene<ZVSecondGoConfirmationViewController>(
        kSecondGoStoryboard, kSceneIdentifier,
        [](ZVSecondGoConfirmationViewController& screen, const os::Rect&) { screen.buildView(); });
}

// This page has no layoutPage. Frames are set once against the 320-wide root, and the
// flexible-width masks stretch the labels and links with it: 288 wide here becomes 343 on a
// 375-wide root. Heights and vertical positions stay put, so a longer text has to fit the room
// given here.
void ZVSecondGoConfirmationViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 400));
    setView(root);
    root->setBackgroundColor(os::Color::white());
    auto scroll = makePageScroll(*root);
    double W = root->bounds().size.width, x = 16, w = W - 32;
    auto greeting = sgLabel(*scroll, "HelveticaNeue-Bold", 20, kSecondGoInk);
    greeting->setFrame(os::Rect(x, 20, w, 26));
    greeting->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    setSmartShoppingLabel(greeting);
    auto dealer = sgLabel(*scroll, "HelveticaNeue", 15, kSecondGoInk, 2);
    dealer->setFrame(os::Rect(x, 52, w, 40));
    dealer->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    setDealerNameLabel(dealer);
    auto check = os::make<os::ImageView>(os::Rect(x, 104, 24, 24));
    check->setImage(os::ImageRegistry::imageNamed("SecondGoCheckMark"));
    scroll->addSubview(check);
    setDealAnchorCheckMark(check);
    auto caption = sgLabel(*scroll, "HelveticaNeue-Bold", 13, os::Color::fromRGB255(88, 162, 0), 2);
    caption->setFrame(os::Rect(x + 32, 104, w - 32, 34));
    caption->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    caption->setText("Your Deal Anchor\u00AE guaranteed price is locked in with the dealer.");
    setDealAnchorLabel(caption);
    auto links = os::make<os::View>(os::Rect(x, 152, w, 90));
    links->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    scroll->addSubview(links);
    using Link = void (ZVSecondGoPage::*)();
    const std::pair<const char*, Link> entries[] = {
        {"Vehicle and price disclosures", &ZVSecondGoPage::showVehicleAndPriceDisclosures},
        {"Exclusive offer terms and conditions", &ZVSecondGoPage::showExclusiveOfferTermsAndConditions},
        {"Visitor Agreement", &ZVSecondGoPage::showVisitorAgreement}};
    double ly = 0;
    for (const auto& [title, link] : entries) {
        // A lambda cannot portably capture a structured binding before C++20, so the member
        // pointer is copied into an ordinary variable first.
        Link action = link;
        auto b = makeLink(*links, title, [action](ZVSecondGoPage& p) { (p.*action)(); });
        b->setFrame(os::Rect(0, ly, w, 30));
        b->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        ly += 30;
    }
    // The links start at 152 and take three rows of 30, ending at 242; the remaining 18 are space
    // below them.
    scroll->setContentSize(os::Size{W, 260});
}

// Filled on appearance rather than on load, so a name or vehicle set after the view was loaded
// still shows, and a second visit refreshes the texts.
void ZVSecondGoConfirmationViewController::viewWillAppear(bool animated) {
    ZVSecondGoPage::viewWillAppear(animated);
    applyBottomInset();
    if (auto l = smartShoppingLabel()) l->setText("Smart Shopping, " + name_.value_or("") + "!");
    auto dealer = inventory_->dealer();
    // No dealer and a dealer without a name both end up as an empty string, which selects the
    // sentence that names nobody.
    std::string dealerName = dealer ? sgText(dealer->name()) : "";
    if (auto l = dealerNameLabel())
        l->setText(dealerName.empty() ? "We have connected you with the dealer"
                                      : "We have connected you with " + dealerName);
    // The check mark and its caption show or hide together. Their frames are fixed, so hiding them
    // leaves the space between the dealer line and the links empty.
    bool guaranteed = inventory_->isPriceGuaranteed();
    if (auto c = dealAnchorCheckMark()) c->setHidden(!guaranteed);
    if (auto c = dealAnchorLabel()) c->setHidden(!guaranteed);
}
