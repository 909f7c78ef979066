/*
 * Runs the strip that names a listing's dealer and offers one main way to make contact. Setting a
 * listing, or appearing with one, starts a lookup of the dealer's texting number. When that
 * returns, one of three layouts is picked from the price guarantee and the unlock state, and it
 * sets the button's title and action together. Frames are computed in layoutPanel, which has to
 * run after a layout has changed what is hidden. A sent text updates the stored unlock state and
 * tooltip flags, which later layouts read.
 */
#include "app/leads/panel/ZVContactDealerViewController.h"

#include <algorithm>
#include <cctype>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCInjected.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCBalloonToolTipView.h"
#include "app/leads/forms/ZVLeadViewController.h"
#include "app/leads/secondgo/ZVSecondGoLeadViewController.h"
#include "os/gfx/Font.h"
#include "os/gfx/TextLayout.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {

const os::Color kGreen = os::Color::fromRGB255(88, 162, 0);
const os::Color kGrey = os::Color::fromRGB255(153, 153, 153);
const os::Color kGray33 = os::Color::fromHex(0x333333);

std::string text(const std::optional<std::string>& t) { return t.value_or(""); }

// Joins the parts that have content with single spaces. Missing and empty parts leave no gap:
// {"2014", none, "", "LX"} gives "2014 LX", and a list with no content gives an empty string.
std::string joined(std::initializer_list<std::optional<std::string>> parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!p || p->empty()) continue;
        if (!out.empty()) out += " ";
        out += *p;
    }
    return out;
}

// Makes one styled stretch of text. Labels that mix fonts or colours append several of these, such
// as the bold green price followed by the grey saving.
os::AttributedString run(const std::string& t, const char* font, double size, const os::Color& color) {
    os::TextAttributes a;
    a.font = os::Font::fontWithName(font, size);
    a.color = color;
    return os::AttributedString(t, a);
}

}  // namespace

// ---- Scene ----

void ZVContactDealerViewController::registerScene() {
    // The builder ignores the rectangle it is handed. buildView starts from its own 320 by 80
    // size, and layoutPanel later follows the real bounds.
    zcscene::registerCodeScene<ZVContactDealerViewController>(
        kStoryboard, kSceneIdentifier,
        [](ZVContactDealerViewController& screen, const os::Rect&) { screen.buildView(); });
}

// Creates the subviews, then installs the root view and the outlets, and wires the taps last. The
// 10 by 10 frames are placeholders that layoutPanel replaces, so it has to run after setView and
// the outlet setters: it returns early without a contact button.
void ZVContactDealerViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 80));
    root->setBackgroundColor(os::Color::white());
    // Sits on the bottom edge (79 + 1 = 80). The flexible top margin keeps it there when the
    // panel's height changes.
    auto rule = os::make<os::View>(os::Rect(0, 79, 320, 1));
    rule->setBackgroundColor(os::Color::fromRGB255(229, 229, 229));
    rule->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    root->addSubview(rule);
    auto label = [&](double size, bool bold, const os::Color& color) {
        auto l = os::make<os::Label>(os::Rect(0, 0, 10, 10));
        l->setFont(os::Font::fontWithName(bold ? "HelveticaNeue-Bold" : "HelveticaNeue", size));
        l->setTextColor(color);
        root->addSubview(l);
        return l;
    };
    auto dealAnchor = label(11, true, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    dealAnchor->setText("DEAL ANCHOR\u00AE");
    auto name = label(14, true, kGray33);
    auto stars = label(14, false, kGreen);
    auto detail = label(11, false, os::Color::black());
    detail->setNumberOfLines(2);
    auto certificate = os::make<os::Button>(os::Rect(0, 0, 10, 10));
    certificate->setTitleForState(std::string("View Certificate"), os::ControlStateNormal);
    certificate->setTitleColorForState(os::Color::fromRGB255(0, 114, 188), os::ControlStateNormal);
    certificate->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 11));
    certificate->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    certificate->titleLabel()->setMinimumScaleFactor(0.6);
    root->addSubview(certificate);
    auto button = os::make<os::Button>(os::Rect(0, 0, 10, 10));
    button->setBackgroundColor(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    button->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 12));
    root->addSubview(button);
    auto disclaimer = label(8, false, kGrey);
    disclaimer->setText("Msg & data rates may apply");
    disclaimer->setTextAlignment(os::TextAlignment::Center);
    disclaimer->setHidden(true);
    // Added after the other subviews, so it covers them until the first lookup has finished and
    // nobody sees an unfilled panel. The spinner's centre, 160 by 40, is the middle of the 320 by
    // 80 root.
    auto loading = os::make<os::View>(root->bounds());
    loading->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    loading->setBackgroundColor(os::Color::white());
    auto spinner = zcspinner::add(*loading, os::Point{160, 40},
                                  os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    root->addSubview(loading);

    // These constraints join no items, so they move nothing by themselves; each just carries a
    // number in its constant. The layouts write that number, and layoutPanel reads the certificate
    // button's height from it.
    auto constraint = [](double c) {
        return os::LayoutConstraint::constraintWithItem(nullptr, os::LayoutAttribute::NotAnAttribute,
                                                        os::LayoutRelation::Equal, nullptr,
                                                        os::LayoutAttribute::NotAnAttribute, 1, c);
    };
    auto leading = constraint(0), certificateHeight = constraint(21), anchorX = constraint(16), anchorWidth = constraint(90);
    sceneConstraints_ = {leading, certificateHeight, anchorX, anchorWidth};

    setView(root);
    setDealAnchorLabel(dealAnchor);
    setDealerNameLabel(name);
    setStarRatingLabel(stars);
    setViewCertificateButton(certificate);
    setDetailLabel(detail);
    setContactButton(button);
    setDisclaimerLabel(disclaimer);
    setDealerLabelLeadingConstraint(leading);
    setViewCertificateButtonHeightConstraint(certificateHeight);
    setDealAnchorLabelHorizontalConstraint(anchorX);
    setDealAnchorLabelWidthConstraint(anchorWidth);
    setLoadingView(loading);
    setActivityIndicator(spinner);

    // The panel owns its view, the view owns the buttons, and the buttons own these closures. A
    // strong capture would close that circle and the panel would never be freed.
    os::Weak<ZVContactDealerViewController> weak = self<ZVContactDealerViewController>();
    button->addTarget(
        this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            auto panel = weak.lock();
            if (!panel) return;
            // The action is read at the moment of the tap, so the target is registered once and
            // later layouts change the button's behaviour just by setting action_. A new Action
            // value needs a case here.
            switch (panel->action_) {
                case Action::ContactWithOptions: panel->contactDealerWithOptions(); break;
                case Action::Text: panel->textDealer(); break;
                case Action::TextViaMessenger: panel->textDealerViaInternalMessenger(); break;
                case Action::LeadForm: panel->showLeadForm(); break;
                case Action::SecondGoLeadForm: panel->showSecondGoLeadForm(); break;
            }
        },
        os::ControlEventTouchUpInside);
    certificate->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto p = weak.lock()) p->viewCertificate(); },
        os::ControlEventTouchUpInside);
    layoutPanel();
}

// The scene's constraints are data: the frames follow them here.
void ZVContactDealerViewController::layoutPanel() {
    auto root = view();
    auto button = contactButton();
    if (!root || !button) return;
    double W = root->bounds().size.width;
    // On a 320 by 80 panel the button takes x 184 to 308 and y 16 to 56, with the disclaimer from
    // y 57 to 68. The text column is 320 - 124 - 36 = 160 wide; the 36 is three margins of 12, at
    // the left edge, between text and button, and at the right edge.
    double buttonWidth = 124;
    double H = root->bounds().size.height;
    // Has to be set before the detail label is sized, because widthForDetail compares the text's
    // position with this frame.
    button->setFrame(os::Rect(W - buttonWidth - 12, (H - 40) / 2 - 4, buttonWidth, 40));
    if (auto d = disclaimerLabel()) d->setFrame(os::Rect(W - buttonWidth - 12, (H + 40) / 2 - 3, buttonWidth, 11));
    double left = 12, textWidth = W - buttonWidth - 36;
    bool anchor = dealAnchorLabel() && !dealAnchorLabel()->isHidden();
    // Tight lines, so that the two-line offer text below fits the panel's height.
    double y = anchor ? 2 : 5;
    // Each row advances one point less than its label's height, so the rows overlap slightly. With
    // the anchor line, y runs 2, 14, 30, 44 and leaves 36 points of an 80-point panel for the
    // detail text. Without it, y runs 5, 21, 35, 45 and leaves 35.
    if (anchor) {
        dealAnchorLabel()->setFrame(os::Rect(left, y, textWidth, 13));
        y += 12;
    }
    if (auto n = dealerNameLabel()) n->setFrame(os::Rect(left, y, textWidth, 17));
    y += 16;
    if (auto s = starRatingLabel()) s->setFrame(os::Rect(left, y, textWidth, 15));
    y += 14;
    double certificateHeight =
        viewCertificateButtonHeightConstraint() ? viewCertificateButtonHeightConstraint()->constant() : 0;
    // The button counts as present only when it is visible and its height constant is above zero.
    // The locked and regular layouts set both, so neither reserves room for it.
    bool certificate = viewCertificateButton() && !viewCertificateButton()->isHidden() && certificateHeight > 0;
    // The offer text keeps both its lines (the price, then the saving) even where the panel is short.
    double detailHeight = std::max(H - y, 33.0);
    if (auto d = detailLabel()) {
        d->setFrame(os::Rect(left, y, widthForDetail(textWidth, W - 2 * left, y, detailHeight, certificate), detailHeight));
        if (certificate) {
            // The certificate button sits on the price line, right of the price.
            double priceWidth = textWidth * 0.5;
            if (d->hasAttributedText()) {
                auto text = d->attributedText().string();
                // Takes the text before the line break; with no break, find returns npos and
                // substr keeps the whole string. The 17-point bold font must match the one
                // unlockedLayout gives the price. In a 160-point column the price gets at most 96
                // points, which leaves the button at least 64. Plain text falls back to half the
                // column, 80.
                auto price = text.substr(0, text.find('\n'));
                priceWidth = std::min(textWidth * 0.6,
                                      os::sizeWithFont(price, os::Font::fontWithName("HelveticaNeue-Bold", 17)).width + 6);
            }
            viewCertificateButton()->setFrame(
                os::Rect(left + priceWidth, y, textWidth - priceWidth, std::max(certificateHeight, 21.0)));
        }
    }
}

// The offer text's second line (the countdown) lies below the button: when nothing else is
// there and the first line stays clear of the button, it may run under it to the panel's edge.
double ZVContactDealerViewController::widthForDetail(double beside, double full, double top, double height,
                                                     bool certificate) const {
    auto d = detailLabel();
    auto button = contactButton();
    auto disclaimer = disclaimerLabel();
    // Keeps the narrow width when the certificate button shares the row, or when the label holds
    // plain text, whose line breaks depend on the width chosen here.
    if (!d || !button || certificate || !d->hasAttributedText()) return beside;
    // A visible disclaimer fills the strip just below the button, where the wider second line
    // would run.
    if (disclaimer && !disclaimer->isHidden() && !disclaimer->text().empty()) return beside;
    auto text = d->attributedText().string();
    auto breakAt = text.find('\n');
    // Demands exactly one line break. With none there is no second line to widen, and with more
    // the centring sum below would not hold.
    if (breakAt == std::string::npos || text.find('\n', breakAt + 1) != std::string::npos) return beside;
    auto firstSize = os::sizeWithFont(text.substr(0, breakAt), os::Font::fontWithName("HelveticaNeue", 11));
    // The label centres its two lines vertically, so the second starts half the spare height plus
    // one line down. With top 44, height 36 and a line height of 13 that is 44 + 5 + 13 = 62,
    // below the button's bottom edge at 56, so the full width is allowed.
    double secondTop = top + (height - 2 * firstSize.height) / 2 + firstSize.height;
    if (firstSize.width > beside || secondTop < button->frame().origin.y + button->frame().size.height) return beside;
    return full;
}

// Only the listing id is encoded; the rest of the query is fixed text. With no base address
// configured, the result begins at "/inventory".
std::string ZVContactDealerViewController::certificateURLForInventory(const ZVVehicleInventory& inventory) {
    return ZCNetworkConfiguration::baseUrlString().value_or("") + "/inventory/certificate.html?inventoryId=" +
           ZCNetworkUtil::encodeQueryValue(text(inventory.inventoryId)) +
           "&inventoryTier=T6&gpcertsrc=email&deal_anchor=true";
}

// Keeps the digits and puts a plus in front if the first character after leading spaces or tabs is
// one. "+1 (555) 0100" becomes "tel:+15550100", while "(555) 0100" becomes "tel:5550100". Text
// without digits gives nullopt, and the alert handler then places no call.
std::optional<std::string> ZVContactDealerViewController::dialStringForPhone(const std::string& phone) {
    std::string digits;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII text.
    for (char c : phone)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty()) return std::nullopt;
    std::size_t first = phone.find_first_not_of(" \t");
    bool plus = first != std::string::npos && phone[first] == '+';
    return "tel:" + std::string(plus ? "+" : "") + digits;
}

os::Ref<ZVTalkrowSMSRepository> ZVContactDealerViewController::talkrowRepository() {
    return zcinject::orMake(talkrowRepository_, &ZVTalkrowSMSRepository::newInstance);
}

// An empty number counts as no number, the same as a missing dealer, so the layouts can treat this
// as a plain yes or no.
bool ZVContactDealerViewController::inventorySupportsTalkrow() const {
    auto dealer = inventory_ ? inventory_->dealer() : nullptr;
    return dealer && dealer->talkRowPhoneNumber() && !dealer->talkRowPhoneNumber()->empty();
}

// ---- Lookup and layouts ----

void ZVContactDealerViewController::setInventory(const os::Ref<ZVVehicleInventory>& inventory) {
    inventory_ = inventory;
    view();  // loads it when not yet loaded
    if (inventory_) lookup();
}

void ZVContactDealerViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // Looks up again on every appearance, because the unlock state may have changed since the last
    // one and chooseLayout has to read it afresh.
    if (inventory_) lookup();
}

void ZVContactDealerViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    layoutPanel();
    // Half of the button's fixed height of 40, which gives fully rounded ends. Change the radius
    // along with that height.
    if (auto button = contactButton()) button->layer()->setCornerRadius(20);
}

void ZVContactDealerViewController::lookup() {
    if (auto loading = loadingView()) view()->bringSubviewToFront(loading);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    os::Weak<ZVContactDealerViewController> weak = self<ZVContactDealerViewController>();
    talkrowRepository()->getTalkrowSMSNumberForInventoryCallback(inventory_, [weak] {
        // The reply may arrive on another thread, and views may only be changed on the main one.
        // The weak reference is locked there, so a panel closed in the meantime is simply skipped.
        os::DispatchQueue::main()->async([weak] {
            auto panel = weak.lock();
            if (!panel) return;
            panel->chooseLayout();
            if (auto spinner = panel->activityIndicator()) spinner->stopAnimating();
            auto loading = panel->loadingView();
            // The cover fades out after the first reply and stays hidden. Later lookups stop here,
            // having already refreshed the layout without a new animation.
            if (!loading || loading->isHidden()) return;
            os::ViewAnimation::animateWithDuration(
                0.3, [loading] { loading->setAlpha(0); }, [loading](bool) { loading->setHidden(true); });
        });
    });
}

// The order of the tests decides. Without a guaranteed price the layout is regular, whatever has
// been unlocked. With one, either an unlocked dealer or an unlocked listing is enough for the
// unlocked layout, and the rest are locked. A dealer without an id can't match the first unlock
// test but can still pass through the second.
void ZVContactDealerViewController::chooseLayout() {
    if (!inventory_) return;
    auto dealer = inventory_->dealer();
    if (auto name = dealerNameLabel()) name->setText(dealer ? text(dealer->name()) : std::string());
    auto id = dealer ? dealer->dealerId() : std::nullopt;
    if (!inventory_->isPriceGuaranteed())
        regularLayout();
    else if (id && ZVUnlockedDealersCollection_C::sharedInstance()->isDealerUnlocked(id->text()))
        unlockedLayout();
    else if (inventory_->isDealAnchorUnlocked())
        unlockedLayout();
    else
        lockedLayout();
    // Comes last because the layouts change hidden flags, texts and the height constant without
    // touching frames. Without this call, the new content would sit in the old positions.
    layoutPanel();
}

// Title and action change in one call, so a tap can't run the action of an earlier layout under a
// new title.
void ZVContactDealerViewController::setMainButton(const std::string& title, Action action) {
    if (auto button = contactButton()) button->setTitleForState(title, os::ControlStateNormal);
    action_ = action;
}

void ZVContactDealerViewController::textingButton() {
    // The test recipe chooses between the in-app messenger and the phone's own text composer. The
    // notice about message rates goes with the composer, and the impression is counted on that
    // path alone, once for each time the layout is chosen.
    if (ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignInAppMessaging,
                                                           ABTestConstants::InAppMessagingRecipe)) {
        setMainButton("Message Dealer", Action::TextViaMessenger);
        if (auto d = disclaimerLabel()) d->setHidden(true);
        return;
    }
    if (auto detail = inventoryDetailViewController()) detail->trackTalkrowImpression();
    setMainButton("Text this Dealer", Action::Text);
    if (auto d = disclaimerLabel()) d->setHidden(false);
}

void ZVContactDealerViewController::unlockedLayout() {
    if (auto a = dealAnchorLabel()) a->setHidden(false);
    if (auto b = viewCertificateButton()) b->setHidden(false);
    if (auto c = viewCertificateButtonHeightConstraint()) c->setConstant(21);
    bool secondGo = inventory_->isSecondGoInventory;
    auto guaranteed = inventory_->guaranteed();
    // A second-go listing measures its saving from the actual price, others from the list price.
    // With a base of 25000 and a guaranteed price of 23500, the amount formatted is 1500.
    auto base = secondGo ? inventory_->actualPrice() : inventory_->msrp();
    auto offer = run(formatPrice(guaranteed).value_or(""), "HelveticaNeue-Bold", 17, kGreen);
    std::string saving = guaranteed && base ? formatPrice(*base - *guaranteed).value_or("") : std::string();
    // The line break is there even when no saving can be worked out, because layoutPanel finds the
    // price by cutting the text at it.
    std::string rest = "\n";
    if (!saving.empty()) rest += "You save " + saving + (secondGo ? " off Sale Price" : " off MSRP");
    offer.append(run(rest, "HelveticaNeue", 11, kGrey));
    if (auto d = detailLabel()) {
        d->setNumberOfLines(2);
        d->setAttributedText(offer);
    }
    if (secondGo)
        if (auto b = viewCertificateButton()) b->setHidden(true);
    if (inventorySupportsTalkrow()) {
        textingButton();
    } else {
        setMainButton("Contact Dealer", Action::ContactWithOptions);
        if (auto d = disclaimerLabel()) d->setHidden(true);
    }
    // The flag is kept per VIN. Sending a text arms it, and showing the tip clears it.
    std::string key = kUnlockPriceToolTipKeyPrefix + text(inventory_->vin);
    if (os::UserDefaults::standardUserDefaults()->boolForKey(key)) showUnlockedTooltip();
}

void ZVContactDealerViewController::lockedLayout() {
    if (auto a = dealAnchorLabel()) a->setHidden(false);
    if (auto b = viewCertificateButton()) b->setHidden(true);
    if (auto c = viewCertificateButtonHeightConstraint()) c->setConstant(0);
    auto d = detailLabel();
    // A second-go listing skips the texting offer even when the dealer has a number, since it goes
    // through a lead form of its own.
    if (inventorySupportsTalkrow() && !inventory_->isSecondGoInventory) {
        if (d) {
            // Cleared before the plain text is set, because layoutPanel and widthForDetail choose
            // their measurements by whether the label has attributed text.
            d->setAttributedText(std::nullopt);
            d->setFont(os::Font::fontWithName("HelveticaNeue", 10));
            d->setTextColor(os::Color::black());
            d->setText("Text the dealer for the offer price. " + inventory_->guaranteedPriceOfferExpriationMessage());
        }
        // An unset flag reads as false, so the tip appears the first time this layout is used.
        // showTextingTooltip then sets the flag for the whole app, not per listing.
        if (!os::UserDefaults::standardUserDefaults()->boolForKey(kZVIsTextToDealerToolTipShownKey)) showTextingTooltip();
        textingButton();
        return;
    }
    if (d) {
        // The first line stays at 11-point HelveticaNeue because widthForDetail measures it in
        // that font to decide whether the countdown may run under the button.
        auto t = run("Instant, no-haggle price\n", "HelveticaNeue", 11, kGray33);
        t.append(run(inventory_->guaranteedPriceExpirationDaysFromNow(), "HelveticaNeue-Bold", 11, kGray33));
        d->setAttributedText(t);
    }
    if (inventory_->isSecondGoInventory)
        setMainButton("Get a Price Quote", Action::SecondGoLeadForm);
    else
        setMainButton("Get the Price Now", Action::LeadForm);
    if (auto l = disclaimerLabel()) l->setHidden(true);
}

void ZVContactDealerViewController::regularLayout() {
    if (auto n = dealerNameLabel()) {
        n->setNumberOfLines(1);
        n->setTextAlignment(os::TextAlignment::Left);
    }
    // A hidden anchor line makes layoutPanel start the dealer's name at 5 points instead of 14.
    if (auto a = dealAnchorLabel()) a->setHidden(true);
    if (auto c = dealAnchorLabelHorizontalConstraint()) c->setConstant(0);
    if (auto c = dealAnchorLabelWidthConstraint()) c->setConstant(0);
    if (auto b = viewCertificateButton()) b->setHidden(true);
    if (auto c = viewCertificateButtonHeightConstraint()) c->setConstant(0);
    if (auto c = dealerLabelLeadingConstraint()) c->setConstant(16 - view()->bounds().size.width / 2);
    if (auto d = detailLabel()) {
        d->setAttributedText(std::nullopt);
        d->setFont(os::Font::fontWithName("HelveticaNeue", 12));
        d->setTextColor(os::Color::black());
        d->setText(inventorySupportsTalkrow() ? "Text the dealer for a custom quote"
                                              : "Check availability and get custom quote.");
    }
    // Tested before texting support, so a second-go listing gets its own form even from a dealer
    // who can be texted.
    if (inventory_->isSecondGoInventory) {
        setMainButton("Get a Price Quote", Action::SecondGoLeadForm);
        if (auto l = disclaimerLabel()) l->setHidden(true);
    } else if (inventorySupportsTalkrow()) {
        textingButton();
    } else {
        setMainButton("Get a Price Quote", Action::LeadForm);
        if (auto l = disclaimerLabel()) l->setHidden(true);
    }
}

// Two runs keep the stars green and the count grey: "★★★★" with 12 reviews reads "★★★★ (12)".
// Nothing happens before the label exists.
void ZVContactDealerViewController::setupDealerReviewsWithRatingCount(const std::string& stars, long count) {
    auto label = starRatingLabel();
    if (!label) return;
    auto t = run(stars, "HelveticaNeue", 14, kGreen);
    t.append(run(" (" + std::to_string(count) + ")", "HelveticaNeue", 14, kGrey));
    label->setAttributedText(t);
}

// ---- Tooltips ----

namespace {

// Sees the first touch of each sequence in its view and never recognizes, so the touch goes on
// to the control or row it landed on.
class TouchWatch : public os::GestureRecognizer {
public:
    explicit TouchWatch(std::function<void()> touched) : touched_(std::move(touched)) { setCancelsTouchesInView(false); }
    void touchesBegan(const os::TouchSet& touches, const os::Event& event) override {
        os::GestureRecognizer::touchesBegan(touches, event);
        // Failing at once leaves the touch sequence to the other recognizers and controls.
        transitionTo(os::GestureRecognizerState::Failed);
        // Calls a local copy, so the closure survives the call even if it leads to this recognizer
        // being removed and destroyed.
        if (auto touched = touched_) touched();
    }

private:
    std::function<void()> touched_;
};

}  // namespace

// The balloon stands on the detail screen's view, above everything there (the panel clips to its
// bounds). Balloon and glass take no touches: the first touch on the screen dismisses them and
// still reaches what it landed on.
os::Ref<os::View> ZVContactDealerViewController::addTooltip(const os::Rect& frame, const std::string& tip, bool unlocked) {
    auto detail = inventoryDetailViewController();
    os::Ref<os::View> host = detail && detail->isViewLoaded() ? detail->view() : view();
    // Whole on the screen: moved sideways as far as needed, its tail still over what it points at.
    os::Rect placed = view()->convertRectToView(frame, host);
    // The largest x that leaves 4 points free on the right. On a 320-point host a 210-point
    // balloon may start at 106 at most, so one asked for at 141 moves left to 106 and ends at 316.
    // The outer max lets the left margin of 4 win when the host is too narrow for both.
    double room = host->bounds().size.width - placed.size.width - 4;
    placed.origin.x = std::max(4.0, std::min(placed.origin.x, room));
    auto tooltip = os::make<ZCBalloonToolTipView>(placed);
    tooltip->toolTipLabel()->setText(tip);
    tooltip->setAccessibilityLabel(unlocked ? "Unlocked Price Tip" : "Texting Tip");
    tooltip->setUserInteractionEnabled(false);
    // Starts almost invisibly small and, after a delay of one second, grows to full size in 0.2
    // seconds.
    tooltip->setTransform(os::AffineTransform::makeScale(0.001, 0.001));
    os::ViewAnimation::animateWithDuration(
        0.2, 1.0, os::ViewAnimationOptionCurveEaseIn,
        [tooltip] { tooltip->setTransform(os::AffineTransform::identity()); });
    os::Weak<ZVContactDealerViewController> weak = self<ZVContactDealerViewController>();
    // The weak capture keeps the recognizer, which hangs on the detail screen's view, from holding
    // this panel alive. The flag picks the matching dismissal, as the two tips have separate
    // members and can be up at the same time.
    auto dismiss = [weak, unlocked] {
        // After the touch has been handed on.
        os::DispatchQueue::main()->async([weak, unlocked] {
            auto panel = weak.lock();
            if (!panel) return;
            if (unlocked)
                panel->dismissUnlockedTooltipView();
            else
                panel->dismissTooltipView();
        });
    };
    if (detail) {
        auto glass = os::make<os::View>(detail->view()->frame());
        glass->setUserInteractionEnabled(false);
        detail->view()->addSubview(glass);
        detail->view()->bringSubviewToFront(glass);
        auto watch = os::make<TouchWatch>(dismiss);
        detail->view()->addGestureRecognizer(watch);
        (unlocked ? unlockedTooltipGlassView_ : toolTipGlassView_) = glass;
        (unlocked ? unlockedTooltipTouchWatch_ : toolTipTouchWatch_) = watch;
    }
    // Added after the glass, so that the balloon lies on top of it.
    host->addSubview(tooltip);
    host->bringSubviewToFront(tooltip);
    return tooltip;
}

void ZVContactDealerViewController::showTextingTooltip() {
    auto button = contactButton();
    // A tip that is still showing blocks a second one. The guard matters because each lookup can
    // come through here again.
    if (!button || toolTipView_) return;
    auto frame = button->frame();
    std::string tip = inventory_->isPriceGuaranteed() ? "Tap below to get the price and ask questions about this offer."
                                                      : "Tap below to get the price and ask questions about this car.";
    // The balloon is centred on the button (midX minus half of 210), and its bottom edge meets the
    // button's top. For a button at y 16 its y is -194, above the panel's own area.
    toolTipView_ = addTooltip(os::Rect(frame.midX() - 105, frame.origin.y - 210, 210, 210), tip, false);
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, kZVIsTextToDealerToolTipShownKey);
}

void ZVContactDealerViewController::showUnlockedTooltip() {
    auto button = viewCertificateButton();
    if (!button || unlockedTooltip_) return;
    if (auto detail = inventoryDetailViewController())
        if (auto scroll = detail->scrollView()) scroll->setContentOffsetAnimated({0, scroll->contentInset().top}, true);
    auto frame = button->frame();
    std::string tip = "Congrats! You've unlocked the Deal Anchor offer for this " + text(inventory_->make) + " " +
                      text(inventory_->model) + " Tap to view certificate.";
    // Its tail over the middle of the certificate button.
    unlockedTooltip_ = addTooltip(os::Rect(frame.midX() - 105, frame.origin.y - 210, 210, 210), tip, true);
    // Writes false instead of removing the key. The send handler arms the tip only when no value
    // is stored, so a listing whose tip has been shown does not get it again.
    os::UserDefaults::standardUserDefaults()->setBoolForKey(false, kUnlockPriceToolTipKeyPrefix + text(inventory_->vin));
}

// Does nothing when no tip is up. Clearing the members is what lets showTextingTooltip create a
// new one, and the recognizer has to come off as well, or it would go on reacting to touches on
// the detail screen.
void ZVContactDealerViewController::dismissTooltipView() {
    if (toolTipView_) toolTipView_->removeFromSuperview();
    if (toolTipGlassView_) toolTipGlassView_->removeFromSuperview();
    if (toolTipTouchWatch_)
        if (auto owner = toolTipTouchWatch_->view()) owner->removeGestureRecognizer(toolTipTouchWatch_);
    toolTipView_ = nullptr;
    toolTipGlassView_ = nullptr;
    toolTipTouchWatch_ = nullptr;
}

void ZVContactDealerViewController::dismissUnlockedTooltipView() {
    if (unlockedTooltip_) unlockedTooltip_->removeFromSuperview();
    if (unlockedTooltipGlassView_) unlockedTooltipGlassView_->removeFromSuperview();
    if (unlockedTooltipTouchWatch_)
        if (auto owner = unlockedTooltipTouchWatch_->view()) owner->removeGestureRecognizer(unlockedTooltipTouchWatch_);
    unlockedTooltip_ = nullptr;
    unlockedTooltipGlassView_ = nullptr;
    unlockedTooltipTouchWatch_ = nullptr;
}

// ---- Actions ----

void ZVContactDealerViewController::showError(const std::string& message) {
    os::make<os::AlertView>(std::string("Error"), message, nullptr, std::string("OK"), std::vector<std::string>{})->show();
}

void ZVContactDealerViewController::contactDealerWithOptions() {
    if (!inventory_) return;
    // The order fixes the button numbers: Cancel is 0, the phone 1 and the e-mail 2, as the click
    // handler expects. A missing phone still adds an empty title, so the e-mail keeps its number.
    std::vector<std::string> buttons{text(inventory_->guaranteedPricePhone),
                                     text(inventory_->guaranteedPriceDealerContactEmail)};
    os::make<os::AlertView>(std::string("Contact Dealer"), std::string(),
                            std::static_pointer_cast<os::AlertViewDelegate>(self<ZVContactDealerViewController>()),
                            std::string("Cancel"), buttons)
        ->show();
}

void ZVContactDealerViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    // The title identifies the alert, so it has to match the one set in contactDealerWithOptions.
    // The error alert has no delegate and does not arrive here.
    if (alert.title() != std::optional<std::string>("Contact Dealer") || !inventory_) return;
    if (buttonIndex == 2) {
        emailDealer();
    } else if (buttonIndex == 1) {
        if (auto url = dialStringForPhone(text(inventory_->guaranteedPricePhone))) callDealerWithPhoneNumber(*url);
    }
}

// Expects a finished "tel:" address from dialStringForPhone, not the number as it is displayed.
void ZVContactDealerViewController::callDealerWithPhoneNumber(const std::string& url) {
    if (auto detail = inventoryDetailViewController()) detail->trackCallDealer();
    os::Application::sharedApplication()->openURL(url);
}

void ZVContactDealerViewController::emailDealer() {
    // Checked first because the mail composer can't be used on a device without a mail account.
    if (!os::MailComposeViewController::canSendMail()) {
        showError("Your device doesn't support sending mail");
        return;
    }
    auto composer = os::make<os::MailComposeViewController>();
    composer->setMailComposeDelegate(std::static_pointer_cast<os::MailComposeViewControllerDelegate>(
        self<ZVContactDealerViewController>()));
    std::vector<std::string> to;
    // Without an address the composer still opens, with the recipient left for the user to fill
    // in.
    if (inventory_->guaranteedPriceDealerContactEmail) to.push_back(*inventory_->guaranteedPriceDealerContactEmail);
    composer->setToRecipients(to);
    // Missing parts of the vehicle's name drop out. With year 2014, no trim and stock number 77,
    // the subject reads "Inquiry on 2014 Make Model , Stock # 77".
    composer->setSubject("Inquiry on " + joined({inventory_->year, inventory_->make, inventory_->model, inventory_->trim}) +
                         " , Stock # " + text(inventory_->stockNumber));
    if (auto detail = inventoryDetailViewController()) detail->trackEmailClick();
    presentViewController(composer, true);
}

void ZVContactDealerViewController::mailComposeControllerDidFinishWithResult(os::MailComposeViewController&,
                                                                             os::MailComposeResult result,
                                                                             std::optional<os::Error>) {
    auto detail = inventoryDetailViewController();
    if (detail && result == os::MailComposeResult::Sent) detail->trackEmailSent();
    if (detail && result == os::MailComposeResult::Cancelled) detail->trackEmailCancel();
    // The composer does not close itself, so it is dismissed for every result, including those
    // that are not tracked.
    dismissViewControllerAnimated(true);
}

// The shared last step of textDealer and the messenger's exit. It reads the listing without a
// check, so a caller has to make sure there is one, as both do.
void ZVContactDealerViewController::presentTextComposer(const std::string& body) {
    auto composer = os::make<os::MessageComposeViewController>();
    composer->setMessageComposeDelegate(std::static_pointer_cast<os::MessageComposeViewControllerDelegate>(
        self<ZVContactDealerViewController>()));
    auto dealer = inventory_->dealer();
    std::vector<std::string> to;
    if (dealer && dealer->talkRowPhoneNumber()) to.push_back(*dealer->talkRowPhoneNumber());
    composer->setRecipients(to);
    composer->setBody(body);
    if (auto detail = inventoryDetailViewController()) detail->trackTalkrowClick();
    presentViewController(composer, true);
}

void ZVContactDealerViewController::textDealer() {
    if (!inventory_) return;
    if (!os::MessageComposeViewController::canSendText()) {
        showError("Your device doesn't support SMS");
        return;
    }
    std::string vehicle = joined({inventory_->year, inventory_->make, inventory_->model, inventory_->trim});
    std::string stock = text(inventory_->stockNumber);
    std::string body;
    // The saved state is tested first, so a saved listing gets the neutral opening even if it has
    // a guaranteed price.
    if (inventory_->saved)
        body = "Regarding the " + vehicle + " with the stock #" + stock + ":";
    else if (inventory_->isPriceGuaranteed())
        body = "Hi. I'm interested in unlocking the Deal Anchor offer for the " + vehicle + ", stock #" + stock + ".";
    else
        body = "Hi. I'm interested in a price quote for the " + vehicle + ", stock #" + stock + ".";
    presentTextComposer(body);
}

void ZVContactDealerViewController::textDealerViaInternalMessenger() {
    if (!inventory_) return;
    auto messenger = ZVMessengerViewController::createWithViewModel(os::make<ZVMessengerViewModel>(inventory_));
    // The message written in the messenger comes back through
    // messengerViewControllerDidExitWithMessage, which passes it on to the text composer.
    messenger->setDelegate(
        std::static_pointer_cast<ZVMessengerViewControllerDelegate>(self<ZVContactDealerViewController>()));
    presentViewController(os::make<os::NavigationController>(messenger), true);
}

void ZVContactDealerViewController::messengerViewControllerDidExitWithMessage(const std::string& message) {
    if (!inventory_) return;
    // The messenger opens without this test, so it is made here, before the composer is created.
    if (!os::MessageComposeViewController::canSendText()) {
        showError("Your device doesn't support SMS");
        return;
    }
    presentTextComposer(message + " (M1)");
}

void ZVContactDealerViewController::messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController&,
                                                                                   os::MessageComposeResult result) {
    auto detail = inventoryDetailViewController();
    if (result == os::MessageComposeResult::Failed) {
        showError("Failed to send SMS!");
    } else if (result == os::MessageComposeResult::Sent && inventory_) {
        std::string vin = text(inventory_->vin);
        // A listing without a VIN is not recorded, since the collection is keyed by it.
        if (!vin.empty()) ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin(vin);
        auto dealer = inventory_->dealer();
        // Under this recipe one sent text unlocks the dealer, not just the listing. chooseLayout
        // then gives the unlocked layout to other guaranteed listings with the same dealer id.
        if (dealer && dealer->dealerId() &&
            ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignPriceUnlock,
                                                               ABTestConstants::PriceUnlockRecipeB))
            ZVUnlockedDealersCollection_C::sharedInstance()->addUnlockedDealer(dealer->dealerId()->text());
        auto defaults = os::UserDefaults::standardUserDefaults();
        std::string key = kUnlockPriceToolTipKeyPrefix + vin;
        // Arms the unlocked tip only if no value was ever stored for this VIN. A stored false
        // means the tip has been shown, and it must not be overwritten.
        if (!defaults->objectForKey(key)) defaults->setBoolForKey(true, key);
        // A listing that is already saved is left alone, so a second text does not save it again.
        if (!inventory_->saved && detail) detail->saveToYardMate();
        if (detail) detail->trackTalkrowMessageSent();
    } else if (result == os::MessageComposeResult::Cancelled) {
        if (detail) detail->trackTalkrowMessageCancel();
    }
    dismissViewControllerAnimated(true);
}

void ZVContactDealerViewController::showLeadForm() {
    auto storyboard = os::Storyboard::named(kStoryboard);
    auto form = storyboard ? storyboard->instantiateViewControllerWithIdentifier("LeadFormNavigationController") : nullptr;
    if (!form || !inventory_) return;
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(form);
    // The scene is a navigation controller, and the form is its top screen. The listing is set
    // before presenting, so the form has it when it appears.
    if (auto lead = std::dynamic_pointer_cast<ZVLeadViewController>(nav ? nav->topViewController() : nullptr))
        lead->setInventory(inventory_);
    if (auto detail = inventoryDetailViewController()) {
        // Every tap that opens the form is counted here, and then once more as either an unlock or
        // a plain lead.
        detail->trackUnlockOrPriceQuoteTap();
        if (inventory_ && inventory_->isPriceGuaranteed())
            detail->trackUnlockPrice();
        else
            detail->trackLeadForm();
    }
    presentViewController(form, true);
}

void ZVContactDealerViewController::showSecondGoLeadForm() {
    auto storyboard = os::Storyboard::named(kStoryboard);
    auto form = storyboard ? storyboard->instantiateViewControllerWithIdentifier("SecondGoLeadNavigationController")
                           : nullptr;
    if (!form || !inventory_) return;
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(form);
    // Works like showLeadForm, with another root screen type that also needs its listing before it
    // is presented.
    if (auto flow = std::dynamic_pointer_cast<ZVSecondGoLeadViewController>(nav ? nav->topViewController() : nullptr))
        flow->setInventory(inventory_);
    presentViewController(form, true);
}

void ZVContactDealerViewController::viewCertificate() {
    auto storyboard = os::Storyboard::named(kStoryboard);
    auto certificate =
        storyboard ? storyboard->instantiateViewControllerWithIdentifier("CertificateNavigationController") : nullptr;
    if (!certificate || !inventory_) return;
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(certificate);
    if (auto screen = std::dynamic_pointer_cast<ZVDealAnchorThankYouViewController>(nav ? nav->topViewController() : nullptr)) {
        // The listing, the certificate's address and the alert setting all go in before the screen
        // is presented. The address is built from the same listing, so the two can't disagree.
        screen->setInventory(inventory_);
        screen->setDealAnchorCertificateURL(certificateURLForInventory(*inventory_));
        screen->setShouldShowSaveAlert(false);
    }
    if (auto detail = inventoryDetailViewController()) detail->trackViewCertificate();
    presentViewController(certificate, true);
}
