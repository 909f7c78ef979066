/*
 * Runs the lead form from its empty view to the thank-you page. buildView creates the controls
 * without frames, configureForm fills them according to whether the listing's price is guaranteed,
 * and layoutForm stacks them. submit validates, stores edited entries and posts the lead; the
 * reply returns on the main queue, where the outcome is recorded before handleReply reports a
 * failure or starts the segue. prepareForSegue then passes on the listing and banner code.
 * inventory_ is kept non-null throughout, and posting_ blocks a second request while one is under
 * way.
 */
#include "app/leads/forms/ZVLeadViewController.h"

#include <cmath>

#include "app/core/ZCInjected.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCTextUtil.h"
#include "app/core/ZVKeychainWrapper.h"
#include "app/leads/ZCLeadRepository.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/forms/ZVContactFields.h"
#include "app/leads/forms/ZVFormKeyboard.h"
#include "app/leads/forms/ZVLeadOutcome.h"
#include "app/leads/forms/ZVLeadPhoneText.h"
#include "app/leads/forms/ZVLeadThankYouViewController.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVLead.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Keychain.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Keyboard.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace {

// Green marks the button and ticks of a guaranteed price, blue the button of a plain quote.
const os::Color kLeadGreen = os::Color::fromRGB255(88, 162, 0);
const os::Color kLeadBlue = os::Color::fromRGB255(0, 114, 188);

std::string leadText(const std::optional<std::string>& t) { return t.value_or(""); }

}  // namespace

void ZVLeadViewController::registerScene() {
    os::SceneDefinition form;
    form.controller = [] { return os::make<ZVLeadViewController>(); };
    // The scene calls this with a controller made by the function above, which is what makes the
    // static cast valid.
    form.view = [](os::ViewController& c) { static_cast<ZVLeadViewController&>(c).buildView(); };
    form.segues = {{.identifier = kThankYouSegue, .kind = os::SegueKind::Push,
                    .destination = ZVLeadThankYouViewController::kSceneIdentifier},
                   {.identifier = kDealAnchorThankYouSegue, .kind = os::SegueKind::Push,
                    .makeDestination = [] {
                        // This destination comes from a factory instead of a scene identifier, so
                        // it needs no scene registration of its own here.
                        return os::Ref<os::ViewController>(os::make<ZVDealAnchorThankYouViewController>());
                    }}};
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(form));
    os::SceneDefinition navigation;
    navigation.controller = []() -> os::Ref<os::ViewController> {
        // The form is instantiated through its own scene, so it gets its view builder and segues;
        // making the controller directly would leave it without both.
        auto root = os::Storyboard::named(kStoryboard)->instantiateViewControllerWithIdentifier(kSceneIdentifier);
        return os::make<os::NavigationController>(root);
    };
    os::Storyboard::registerScene(kStoryboard, kNavigationScene, std::move(navigation));
    // kThankYouSegue names its destination by identifier, so that scene is registered along with
    // the form and callers need a single call.
    ZVLeadThankYouViewController::registerScene();
}

// The listing starts out empty but non-null, since configureForm and pageName dereference it
// unchecked. The wrapper names match the account texts that saveCredentialsToKeychain writes.
ZVLeadViewController::ZVLeadViewController()
    : inventory_(ZVVehicleInventory::vehicleInventory()),
      firstNameKeychain_(os::make<ZVKeychainWrapper>("First Name")),
      lastNameKeychain_(os::make<ZVKeychainWrapper>("Last Name")),
      phoneKeychain_(os::make<ZVKeychainWrapper>("Phone Number")),
      emailKeychain_(os::make<ZVKeychainWrapper>("Email Address")) {}

// Observers are filed under this object's address, so they are withdrawn before that address stops
// being valid.
ZVLeadViewController::~ZVLeadViewController() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZVLeadViewController::setInventory(os::Ref<ZVVehicleInventory> v) {
    // Null becomes an empty listing, which keeps the pointer safe to dereference. The texts are
    // set in configureForm, so a listing set after the view has loaded does not change what is on
    // screen.
    inventory_ = v ? std::move(v) : ZVVehicleInventory::vehicleInventory();
}

os::Ref<ZCTrackingService> ZVLeadViewController::trackingService() { return zcinject::orShared(trackingService_); }

os::Ref<ZCLeadRepository> ZVLeadViewController::leadRepository() {
    return zcinject::orMake(leadRepository_, [] { return os::make<ZCLeadRepository>(); });
}

std::string ZVLeadViewController::pageName() const {
    // Worked out anew for each event, so the name follows the listing held at that moment.
    return inventory_->isPriceGuaranteed() ? "new_model_car_inventory_form_deal_anchor" : "new_model_car_inventory_form";
}

// ---- View ----

void ZVLeadViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    setView(root);
    root->setBackgroundColor(os::Color::white());
    auto scroll = os::make<os::ScrollView>(root->bounds());
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroll->setAlwaysBounceVertical(true);
    root->addSubview(scroll);
    setScrollView(scroll);

    // From here on the controls get no frames: their heights depend on texts that configureForm
    // sets later, and layoutForm places them.
    auto caption = os::make<os::Label>();
    caption->setText("Deal Anchor\u00AE Special Offer");
    caption->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 15));
    caption->setTextColor(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    scroll->addSubview(caption);
    setDealAnchorLabel(caption);

    auto header = os::make<os::Label>();
    header->setFont(os::Font::fontWithName("HelveticaNeue", 14));
    header->setTextColor(os::Color::fromRGB255(51, 51, 51));
    header->setNumberOfLines(0);
    scroll->addSubview(header);
    setHeaderLabel(header);

    auto prefill = os::make<os::Button>();
    prefill->setTitleForState("Fill In From My Contacts", os::ControlStateNormal);
    prefill->setTitleColorForState(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0), os::ControlStateNormal);
    prefill->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue", 14));
    scroll->addSubview(prefill);
    setPrepopulateButton(prefill);

    auto me = self<ZVLeadViewController>();
    auto delegate = std::static_pointer_cast<os::TextFieldDelegate>(me);
    // The order of this list matters three times: the indexes below pick fields by position,
    // layoutForm stacks them in this order, and Return moves through them in it.
    auto fields = zvleads::makeContactFields(
        *scroll,
        {{"First Name", os::KeyboardType::Default, os::ReturnKeyType::Next, os::TextAutocapitalizationType::Words},
         {"Last Name", os::KeyboardType::Default, os::ReturnKeyType::Next, os::TextAutocapitalizationType::Words},
         {"E-mail Address", os::KeyboardType::EmailAddress, os::ReturnKeyType::Next, os::TextAutocapitalizationType::None},
         {"Phone Number", os::KeyboardType::PhonePad, os::ReturnKeyType::Done, std::nullopt}},
        delegate);
    for (const auto& f : fields) {
        f->layer()->setBorderWidth(1);
        f->layer()->setBorderColor(os::Color::fromRGB255(204, 204, 204));
    }
    const auto& first = fields[0];
    const auto& last = fields[1];
    const auto& email = fields[2];
    const auto& phone = fields[3];
    setFirstNameTextField(first);
    setLastNameTextField(last);
    setEmailTextField(email);
    setPhoneNumberTextField(phone);
    // The outlets name single fields; this list is what layout, the Done bar and Return walk
    // through, so a new field has to be added here as well.
    setTextFields({first, last, email, phone});

    auto submit = os::make<os::Button>();
    submit->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    submit->setTitleColorForState(os::Color::withRGBA(1, 1, 1, 0.6), os::ControlStateDisabled);
    submit->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 17));
    scroll->addSubview(submit);
    setSubmitButton(submit);

    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    scroll->addSubview(spinner);
    setActivityIndicator(spinner);

    auto disclaimer = os::make<os::Label>();
    disclaimer->setNumberOfLines(0);
    disclaimer->setFont(os::Font::fontWithName("HelveticaNeue", 10));
    disclaimer->setTextColor(os::Color::fromRGB255(85, 85, 85));
    // A label ignores touches by default; without this the tap that configureForm adds for the
    // visitor agreement would not arrive.
    disclaimer->setUserInteractionEnabled(true);
    scroll->addSubview(disclaimer);
    setDisclaimerLabel(disclaimer);

    // The buttons belong to a view this controller owns, so their handlers hold the controller
    // weakly to avoid a cycle.
    os::Weak<ZVLeadViewController> weak = me;
    prefill->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->prefillFromContacts(); },
        os::ControlEventTouchUpInside);
    submit->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->submit(); },
        os::ControlEventTouchUpInside);
}

// Stacks the controls from the top with y as a running cursor, skipping those that are absent. The
// label heights come from their texts, so configureForm must have run; viewDidLayoutSubviews calls
// this again after a change of size.
void ZVLeadViewController::layoutForm() {
    auto root = view();
    auto scroll = scrollView();
    if (!root || !scroll) return;
    double W = root->bounds().size.width;
    double x = 16, w = W - 32, y = 12;
    // A hidden caption takes no room: the header then starts at 12 instead of 12 + 26 = 38.
    if (auto c = dealAnchorLabel(); c && !c->isHidden()) {
        c->setFrame(os::Rect(x, y, w, 20));
        y += 26;
    }
    if (auto h = headerLabel()) {
        // The fitted height may be fractional; rounding up keeps the last line from being clipped.
        double hh = std::ceil(h->sizeThatFits(os::Size{w, 1000}).height);
        h->setFrame(os::Rect(x, y, w, hh));
        y += hh + 12;
    }
    if (auto p = prepopulateButton()) {
        p->setFrame(os::Rect(x, y, w, 34));
        y += 46;
    }
    // Each field is 40 high with a gap of 8, so four of them move y down by 192.
    for (const auto& f : textFields_) {
        f->setFrame(os::Rect(x, y, w, 40));
        y += 48;
    }
    y += 6;
    if (auto s = submitButton()) {
        s->setFrame(os::Rect(x, y, w, 44));
        // The spinner sits inside the button near its right end, at half its height of 44. At a
        // width of 320 its centre is at x = 16 + 288 - 24 = 280.
        if (auto spinner = activityIndicator())
            spinner->setCenter(os::Point{x + w - 24, y + 22});
        y += 56;
    }
    if (auto d = disclaimerLabel()) {
        double dh = std::ceil(d->sizeThatFits(os::Size{w, 2000}).height);
        d->setFrame(os::Rect(x, y, w, dh));
        y += dh + 16;
    }
    // y now lies 16 below the disclaimer when there is one, and this height decides how far the
    // form can scroll.
    scroll->setContentSize(os::Size{W, y});
}

void ZVLeadViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto me = self<ZVLeadViewController>();
    os::Weak<ZVLeadViewController> weak = me;
    navigationItem()->setLeftBarButtonItem(os::make<os::BarButtonItem>(
        std::string("Close"), os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->close();
        }));
    // The listing must have been set by now, because the texts are taken from it here.
    configureForm();
    observePageViews();
}

// Fills the form for one of two cases, a guaranteed price or a plain quote; the flag picks the
// title, header, caption, button and disclaimer together. It adds a tap recogniser in the quote
// case, so it is meant to run once per view.
void ZVLeadViewController::configureForm() {
    const auto& l = *inventory_;
    bool guaranteed = l.isPriceGuaranteed();
    setTitle(std::string(guaranteed ? "Special Offer" : "Price Quote"));

    os::AttributedString header(guaranteed ? "Get your Special Offer on this:" : "Get a Price Quote on this:");
    os::TextAttributes bold;
    bold.font = os::Font::fontWithName("HelveticaNeue-Bold", 14);
    std::string vehicle;
    // Missing or empty parts are skipped and the blank goes in front of later parts, so a listing
    // without a year begins with its make and has no stray space.
    for (const auto& part : {l.year, l.make, l.model})
        if (part && !part->empty()) vehicle += (vehicle.empty() ? "" : " ") + *part;
    header.append("\n" + vehicle, bold);
    auto dealer = l.dealer();
    std::string dealerName = dealer ? leadText(dealer->name()) : "";
    header.append("\nVIN: " + leadText(l.vin) + "\n" + dealerName);
    if (auto h = headerLabel()) h->setAttributedText(header);
    if (auto c = dealAnchorLabel()) c->setHidden(!guaranteed);

    auto submit = submitButton();
    auto disclaimer = disclaimerLabel();
    if (guaranteed) {
        os::AttributedString text;
        // Appends one styled piece to the text. With no colour given, the piece carries none of
        // its own, as for the opening sentence.
        auto run = [&](const std::string& s, const char* font, double size, std::optional<os::Color> color) {
            os::TextAttributes a;
            a.font = os::Font::fontWithName(font, size);
            a.color = color;
            text.append(s, a);
        };
        run("Your name, phone and e-mail address will only be shared with the dealer.\n\n", "HelveticaNeue", 10, std::nullopt);
        // U+FE0E asks for the text form of the check mark, so it is drawn in the green given here
        // and not as a coloured emoji.
        run("\u2714\uFE0E", "HelveticaNeue-Bold", 18, kLeadGreen);
        run("Your Special Offer is on the next page\n", "HelveticaNeue", 14, os::Color::black());
        run("\u2714\uFE0E", "HelveticaNeue-Bold", 18, kLeadGreen);
        run("There is no obligation to buy", "HelveticaNeue-Bold", 14, os::Color::black());
        if (disclaimer) disclaimer->setAttributedText(text);
        if (submit) {
            submit->setTitleForState("Get Your Special Offer", os::ControlStateNormal);
            submit->setBackgroundColor(kLeadGreen);
        }
    } else {
        if (submit) {
            submit->setTitleForState("Get Your Price Quote", os::ControlStateNormal);
            submit->setBackgroundColor(kLeadBlue);
        }
        os::TextAttributes small;
        small.font = os::Font::fontWithName("HelveticaNeue", 10);
        if (disclaimer) {
            disclaimer->setAttributedText(os::AttributedString(
                "Note: Information about each vehicle listed for sale is supplied to Zemvale by the dealer indicated. "
                "Zemvale does not verify that information or guarantee that it is accurate, or that each vehicle "
                "continues to be offered for sale on the terms displayed. Zemvale provides these vehicle listings "
                "subject to the terms of our Visitor Agreement.",
                small));
            os::Weak<ZVLeadViewController> weak = self<ZVLeadViewController>();
            // The whole label reacts to the tap, not just the words "Visitor Agreement", and the
            // recogniser is added in the quote case alone.
            disclaimer->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
                [weak](const os::Ref<os::GestureRecognizer>&) { if (auto s = weak.lock()) s->showVisitorAgreement(); }));
        }
    }

    // Remembered entries, as stored: no formatting, not an edit.
    std::pair<os::Ref<os::TextField>, os::Ref<ZVKeychainWrapper>> remembered[] = {
        {firstNameTextField(), firstNameKeychain_},
        {lastNameTextField(), lastNameKeychain_},
        {phoneNumberTextField(), phoneKeychain_},
        {emailTextField(), emailKeychain_}};
    // Setting the text from code does not go through the delegate's change method, so
    // shouldUpdateKeychain_ stays as it is and an untouched form is not written back. A wrapper
    // without stored text leaves its field alone.
    for (const auto& [field, wrapper] : remembered) {
        os::Value stored = wrapper->objectForKey(os::kSecValueData);
        if (field && stored.text()) field->setText(*stored.text());
    }

    // The bar must exist before the loop, which hands the same one to each field.
    setupToolbar();
    for (const auto& f : textFields_) zvleads::prepareFormField(*f, toolBar_);
}

void ZVLeadViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    // The frames come first, as this is where the controls get their size; the rounding below
    // applies to whatever size they have.
    layoutForm();
    if (auto p = prepopulateButton()) {
        p->layer()->setCornerRadius(3);
        p->layer()->setBorderWidth(1);
        p->layer()->setBorderColor(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
        p->setClipsToBounds(true);
    }
    if (auto s = submitButton()) {
        s->layer()->setCornerRadius(5);
        s->setClipsToBounds(true);
    }
}

void ZVLeadViewController::setupToolbar() {
    os::Weak<ZVLeadViewController> weak = self<ZVLeadViewController>();
    // The bar takes the width of the view, or 320 when there is no view yet. Its callback is weak
    // because this controller keeps the bar.
    toolBar_ = zvleads::keyboardDoneBar(view() ? view()->bounds().size.width : 320, [weak] {
        if (auto s = weak.lock()) s->doneButtonTapped();
    });
}

void ZVLeadViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // Done at each appearance and not once at load, because viewWillDisappear drops the keyboard
    // observers.
    registerForKeyboardNotifications();
}

void ZVLeadViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVLeadViewController::registerForKeyboardNotifications() {
    os::Weak<ZVLeadViewController> weak = self<ZVLeadViewController>();
    zvleads::observeKeyboard(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWasShown(n); },
        [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWillBeHidden(n); });
}

void ZVLeadViewController::observePageViews() {
    os::Weak<ZVLeadViewController> weak = self<ZVLeadViewController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->capturePageView(n); },
        ZCSessionManager::kNotificationName);
}

void ZVLeadViewController::keyboardWasShown(const os::Notification& notification) {
    // activeTextField_ may be null here, when the keyboard is announced before a field has
    // reported that editing began; the inset is applied either way.
    if (auto scroll = scrollView()) zvleads::insetForKeyboard(notification, toolBar_, *scroll, *view(), activeTextField_);
}

void ZVLeadViewController::keyboardWillBeHidden(const os::Notification&) {
    if (auto scroll = scrollView()) {
        scroll->setContentInset(os::EdgeInsets{});
        scroll->setScrollIndicatorInsets(os::EdgeInsets{});
        // Comes after the insets are cleared: the extra room at the bottom allowed offsets past
        // the end of the content, and the clamp brings such an offset back into range.
        scroll->setContentOffset(scroll->clampedOffset(scroll->contentOffset()));
    }
}

// Keeps the field for the keyboard handler and the Done button. When focus moves while the
// keyboard is already up, the scrolling is done from here.
void ZVLeadViewController::textFieldDidBeginEditing(os::TextField& field) {
    activeTextField_ = field.self<os::TextField>();
    if (auto scroll = scrollView()) zvleads::revealWhileTyping(*scroll, field);
}

// Relies on the old field's end arriving before the new field's beginning; the other way round,
// the field just entered would be forgotten.
void ZVLeadViewController::textFieldDidEndEditing(os::TextField&) { activeTextField_ = nullptr; }

bool ZVLeadViewController::textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                                 const std::string& replacement) {
    // Set for an edit in whichever field, before the phone field is singled out, so submit knows
    // there is something to store.
    shouldUpdateKeychain_ = true;
    if (&field != phoneNumberTextField().get()) return true;
    // The phone text is replaced as a whole and false is returned, so the field does not apply the
    // same edit again. Typing 4 after "(555) 123" sets "(555) 123-4".
    field.setText(ZVLeadPhoneText::edit(field.text(), range.location, range.length, replacement));
    return false;
}

bool ZVLeadViewController::textFieldShouldReturn(os::TextField& field) {
    zvleads::returnToNextField(textFields_, field);
    return true;
}

void ZVLeadViewController::doneButtonTapped() {
    if (activeTextField_) activeTextField_->endEditing(true);
    // Ending the edit normally clears this through textFieldDidEndEditing; clearing it here too
    // covers a field that sends no such call.
    activeTextField_ = nullptr;
}

// Returns the message to show, or none when the form may be sent. Presence is tested first, so a
// form with a blank entry gets the general message before the form of the e-mail address or phone
// number is looked at. Blanks alone count as missing, and so does an absent field.
std::optional<std::string> ZVLeadViewController::validateForm() const {
    auto textOf = [](const os::Ref<os::TextField>& f) { return f ? f->text() : std::string(); };
    for (const auto& f : {firstNameTextField(), lastNameTextField(), phoneNumberTextField(), emailTextField()})
        if (!ZVLeadPhoneText::isPresent(textOf(f))) return std::string(kMissingEntriesMessage);
    return zvleads::emailOrPhoneComplaint(textOf(emailTextField()), textOf(phoneNumberTextField()));
}

void ZVLeadViewController::close() {
    // Sent before the dismissal, while the form and its listing are still there to describe the
    // event.
    trackUserAction("cancelLeadForm");
    dismissViewControllerAnimated(true);
}

void ZVLeadViewController::showVisitorAgreement() {
    // Without a base address in the settings the path yields nothing, and the tap has no effect.
    ZVLeadOutcome::openOutside(ZVLeadOutcome::webSiteURL("/about/visitor-agreement.html"));
}

void ZVLeadViewController::trackScreen() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        pageName(), kEventTypePageEnter, nullptr, ZVListingTrackedInventory::from(inventory_), os::Dictionary{}));
}

void ZVLeadViewController::trackUserAction(const std::string& action) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        pageName(), kEventTypeUserSelection, nullptr, ZVListingTrackedInventory::from(inventory_),
        os::Dictionary{{"userAction", os::Value(action)}}));
}

// ---- Submission ----

void ZVLeadViewController::setPosting(bool on) {
    // The flag and the button change together. The flag is what submit tests, so a call that does
    // not come from the button is held back too.
    posting_ = on;
    if (auto s = submitButton()) s->setEnabled(!on);
}

// Sends the form in a fixed order: refuse while a request is under way, validate, store the
// entries, build the lead, then block further sending and post. A failed validation returns before
// posting_ is set, so the shopper can correct the entries and try again at once.
void ZVLeadViewController::submit() {
    if (posting_) return;
    if (auto message = validateForm()) {
        os::make<os::AlertView>(std::nullopt, *message, nullptr, std::string("OK"))->show();
        trackUserAction("invalidLeadForm");
        return;
    }
    trackUserAction("validLeadForm");
    if (auto scroll = scrollView()) scroll->setAlpha(0.5);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    // Entries are stored after validation, so an incomplete form does not replace the remembered
    // ones, and before the reply, so they survive a failed request.
    if (shouldUpdateKeychain_) saveCredentialsToKeychain();
    auto textOf = [](const os::Ref<os::TextField>& f) { return f ? f->text() : std::string(); };
    auto lead = ZVLead::leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(
        inventory_, textOf(firstNameTextField()), textOf(lastNameTextField()), textOf(emailTextField()),
        textOf(phoneNumberTextField()), bannerCode_);
    setPosting(true);
    os::Weak<ZVLeadViewController> weak = self<ZVLeadViewController>();
    // Holding the listing separately ties the records to the one that was sent, even if
    // setInventory replaces inventory_ or the form goes away before the reply.
    auto listing = inventory_;
    leadRepository()->addLeadWithCallback(lead, [weak, lead, listing](auto, std::optional<os::Error> error) {
        bool accepted = !error;
        // The reply moves to the main queue before it touches the shared records or the views, so
        // this does not depend on the thread the repository calls back on.
        os::DispatchQueue::main()->async([weak, lead, listing, accepted] {
            // An accepted lead is kept even when the form has gone meanwhile.
            if (accepted) ZVLeadOutcome::recordAcceptedLead(listing, listing->isPriceGuaranteed());
            // Runs after the records are written, so the thank-you page opens with the lead
            // already noted. A form that is gone skips the alert and the segue.
            if (auto form = weak.lock()) form->handleReply(accepted, lead);
        });
    });
}

void ZVLeadViewController::handleReply(bool accepted, const os::Ref<ZVLead>& lead) {
    if (auto spinner = activityIndicator()) spinner->stopAnimating();
    if (!accepted) {
        // Sending is allowed again and the entries stay in place, so the shopper can retry without
        // typing.
        setPosting(false);
        os::make<os::AlertView>(std::string(ZVLeadOutcome::kSorryTitle), std::string(ZVLeadOutcome::kSorryMessage),
                                nullptr, std::string("OK"))
            ->show();
        trackUserAction("networkErrorLeadForm");
        return;
    }
    // With no navigation controller there is nothing to push onto. The lead is already recorded,
    // so just the button is released.
    if (!navigationController()) {
        setPosting(false);
        return;
    }
    // posting_ stays true on this path, so submit keeps returning early while the thank-you page
    // lies over the form. The certificate address travels as the segue's sender and is an empty
    // text when the lead has none.
    if (inventory_->isPriceGuaranteed())
        performSegueWithIdentifier(kDealAnchorThankYouSegue,
                                   os::SegueSender(lead->dealAnchorCertificateURL().value_or("")));
    else
        performSegueWithIdentifier(kThankYouSegue, os::SegueSender(os::Ref<os::Object>(self<ZVLeadViewController>())));
}

// Hands over the data before the destination shows it; the plain thank-you page reads its listing
// in viewDidLoad, so a later hand-over would leave its labels empty. A destination of an
// unexpected class is left alone.
void ZVLeadViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    if (segue.identifier() == kThankYouSegue) {
        if (auto screen = std::dynamic_pointer_cast<ZVLeadThankYouViewController>(segue.destinationViewController())) {
            screen->setInventory(inventory_);
            screen->setBannerCode(bannerCode_);
        }
    } else if (segue.identifier() == kDealAnchorThankYouSegue) {
        if (auto screen = std::dynamic_pointer_cast<ZVDealAnchorThankYouViewController>(segue.destinationViewController())) {
            // The pointer form of any_cast gives null for a sender of another type instead of
            // throwing, so the address is then simply not set.
            if (auto url = std::any_cast<std::string>(&sender)) screen->setDealAnchorCertificateURL(*url);
            screen->setInventory(inventory_);
            screen->setBannerCode(bannerCode_);
        }
    }
}

void ZVLeadViewController::capturePageView(const os::Notification& notification) {
    // A notification without a text under "ts" leaves the former code in place. The latest code
    // goes into the next lead and on to the thank-you page.
    if (const os::Value* ts = notification.userInfo.find("ts"); ts && ts->text()) bannerCode_ = *ts->text();
}

// ---- Contacts and the keychain ----

void ZVLeadViewController::saveCredentialsToKeychain() {
    // Ties each wrapper to its account text and its field. A pair mixed up here would bring an
    // entry back in the wrong field, since configureForm reads by wrapper.
    std::pair<os::Ref<ZVKeychainWrapper>, std::pair<const char*, os::Ref<os::TextField>>> items[] = {
        {firstNameKeychain_, {"First Name", firstNameTextField()}},
        {lastNameKeychain_, {"Last Name", lastNameTextField()}},
        {phoneKeychain_, {"Phone Number", phoneNumberTextField()}},
        {emailKeychain_, {"Email Address", emailTextField()}}};
    for (const auto& [wrapper, item] : items) {
        wrapper->setObjectForKey(os::Value(std::string(item.first)), os::kSecAttrAccount);
        // Written under the key that configureForm reads. The phone number is stored as formatted
        // in the field, which is why it can be shown again without formatting.
        wrapper->setObjectForKey(os::Value(item.second ? item.second->text() : std::string()), os::kSecValueData);
    }
}

void ZVLeadViewController::prefillFromContacts() {
    trackUserAction("prepopulateLeadFormFromContactsTapped");
    auto picker = os::make<os::ContactPickerViewController>();
    // The picker reports back through one of the two methods below, and each of them dismisses it
    // and records how the attempt ended.
    picker->setPickerDelegate(std::static_pointer_cast<os::ContactPickerViewControllerDelegate>(self<ZVLeadViewController>()));
    presentViewController(picker, true);
}

void ZVLeadViewController::contactPickerDidSelectPerson(os::ContactPickerViewController&, const os::Contact& person) {
    // The fields are filled before the picker goes away, so the form is complete when it comes
    // back into view.
    populateLeadFormWithPerson(person);
    dismissViewControllerAnimated(true);
    trackUserAction("prepopulateLeadFormFromContactsSucceeded");
}

void ZVLeadViewController::contactPickerDidCancel(os::ContactPickerViewController&) {
    dismissViewControllerAnimated(true);
    trackUserAction("prepopulateLeadFormFromContactsCancelled");
}

// Copies what the contact has and leaves the other fields as they are, so a contact without an
// e-mail address does not wipe one already typed.
void ZVLeadViewController::populateLeadFormWithPerson(const os::Contact& person) {
    if (auto f = firstNameTextField(); f && person.firstName) f->setText(*person.firstName);
    if (auto f = lastNameTextField(); f && person.lastName) f->setText(*person.lastName);
    if (auto f = emailTextField()) {
        if (auto email = person.firstEmail()) f->setText(*email);
    }
    if (auto f = phoneNumberTextField()) {
        // A contact's number can be punctuated in other ways, so it is reduced to digits first:
        // "+1 555-123-4567" becomes "1 (555) 123-4567".
        if (auto phone = person.firstPhone()) f->setText(ZVLeadPhoneText::fromContact(*phone));
    }
    // Texts set from code bypass the delegate's change method, so the flag is raised by hand;
    // otherwise submit would not store the picked entries.
    shouldUpdateKeychain_ = true;
}
