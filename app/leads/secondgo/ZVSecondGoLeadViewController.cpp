/*
 * Runs a three-step offer flow: a sign-up page, an offer page and a confirmation page, shown one
 * at a time in an embedded page controller beneath a strip of step captions. One footer button
 * drives it, and what a tap does depends on which page is current. Leaving sign-up takes the
 * entered name to the confirmation page, and continuing from the offer page sends the lead built
 * from the sign-up fields. The flow moves on to the confirmation page only once the lead is
 * accepted. The embed segue has to deliver the page controller before a page can be shown.
 */
#include "app/leads/secondgo/ZVSecondGoLeadViewController.h"

#include "app/core/ZCInjected.h"
#include "app/core/ZCSessionManager.h"
#include "app/leads/ZCLeadRepository.h"
#include "app/leads/forms/ZVLeadOutcome.h"
#include "app/leads/forms/ZVLeadPhoneText.h"
#include "app/leads/secondgo/ZVSecondGoPages.h"
#include "app/vehicles/dealers/ZVLead.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TextField.h"

namespace {

// Height of the caption strip. Captions span y 8 to 30 and the bars y 34 to 38, so both fit above
// the pages, which start at 40.
constexpr double kStepsHeight = 40;
constexpr double kFooterHeight = 64;

}  // namespace

// Translucent grey for captions of steps that are not current. buildView also gives it to steps
// not yet reached, so it does not by itself mean finished.
os::Color ZVSecondGoLeadViewController::doneColor() { return os::Color::withRGBA(85 / 255.0, 85 / 255.0, 85 / 255.0, 0.5); }
os::Color ZVSecondGoLeadViewController::currentColor() { return os::Color::withRGBA(0, 114 / 255.0, 188 / 255.0, 1.0); }

// The navigation scene looks its root up by identifier, so the wrapped controller comes with the
// view builder and embed segue registered for the plain scene.
void ZVSecondGoLeadViewController::registerScene() {
    os::SceneDefinition flow;
    flow.controller = [] { return os::make<ZVSecondGoLeadViewController>(); };
    flow.view = [](os::ViewController& c) { static_cast<ZVSecondGoLeadViewController&>(c).buildView(); };
    flow.segues = {{.identifier = kPagesSegue,
                    .kind = os::SegueKind::Embed,
                    .makeDestination = [] { return os::Ref<os::ViewController>(os::make<os::PageViewController>()); },
                    .container = [](os::ViewController& source) -> os::Ref<os::View> {
                        // buildView sets the container, so the root view serves as host only when
                        // there is none.
                        auto container = static_cast<ZVSecondGoLeadViewController&>(source).pagesContainer_.lock();
                        return container ? container : source.view();
                    }}};
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(flow));
    os::SceneDefinition navigation;
    navigation.controller = []() -> os::Ref<os::ViewController> {
        auto root = os::Storyboard::named(kStoryboard)->instantiateViewControllerWithIdentifier(kSceneIdentifier);
        return os::make<os::NavigationController>(root);
    };
    os::Storyboard::registerScene(kStoryboard, kNavigationScene, std::move(navigation));
    ZVSecondGoSignUpViewController::registerScene();
    ZVSecondGoDetailViewController::registerScene();
    ZVSecondGoConfirmationViewController::registerScene();
}

ZVSecondGoLeadViewController::ZVSecondGoLeadViewController() : inventory_(ZVVehicleInventory::vehicleInventory()) {}

ZVSecondGoLeadViewController::~ZVSecondGoLeadViewController() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Null is replaced by the same default listing the constructor uses. Set the listing before the
// view loads, because viewDidLoad hands it to the pages once, while sendLead reads the member at
// the time of sending.
void ZVSecondGoLeadViewController::setInventory(os::Ref<ZVVehicleInventory> v) {
    inventory_ = v ? std::move(v) : ZVVehicleInventory::vehicleInventory();
}

os::Ref<ZCLeadRepository> ZVSecondGoLeadViewController::leadRepository() {
    return zcinject::orMake(leadRepository_, [] { return os::make<ZCLeadRepository>(); });
}

// Builds the hierarchy in the state of step one: first caption and bar highlighted, button reading
// "Reveal My Offer". Most frames are left to layoutFlow, which is called last and again on each
// layout pass.
void ZVSecondGoLeadViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    setView(root);
    root->setBackgroundColor(os::Color::white());
    const char* captions[] = {"1. Sign Up", "2. Your Offer", "3. Done"};
    for (int i = 0; i < 3; ++i) {
        auto label = os::make<os::Label>();
        label->setText(captions[i]);
        label->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 13));
        label->setTextAlignment(os::TextAlignment::Center);
        label->setTextColor(i == 0 ? currentColor() : doneColor());
        root->addSubview(label);
        auto bar = os::make<os::View>();
        bar->setBackgroundColor(i == 0 ? currentColor() : os::Color::fromRGB255(221, 221, 221));
        root->addSubview(bar);
        if (i == 0) setFirstLabel(label), setFirstBarView(bar);
        if (i == 1) setSecondLabel(label), setSecondBarView(bar);
        if (i == 2) setThirdLabel(label), setThirdBarView(bar);
    }
    auto pages = os::make<os::View>();
    pages->setClipsToBounds(true);
    root->addSubview(pages);
    pagesContainer_ = pages;
    // Added after the pages container, so the footer is drawn over the bottom of the pages.
    auto footer = os::make<os::View>(os::Rect(0, 0, 320, kFooterHeight));
    footer->setBackgroundColor(os::Color::fromRGB255(247, 247, 247));
    root->addSubview(footer);
    setFooterView(footer);
    auto button = os::make<os::Button>();
    button->setTitleForState("Reveal My Offer", os::ControlStateNormal);
    button->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    button->setTitleColorForState(os::Color::withRGBA(1, 1, 1, 0.6), os::ControlStateDisabled);
    button->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 17));
    button->setBackgroundColor(os::Color::fromRGB255(88, 162, 0));
    footer->addSubview(button);
    setContinueButton(button);
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::White);
    spinner->setHidesWhenStopped(true);
    footer->addSubview(spinner);
    setActivityIndicator(spinner);
    // The handler ends up held by a button inside this controller's own view, so a strong
    // reference here would form a cycle and keep the controller alive.
    os::Weak<ZVSecondGoLeadViewController> weak = self<ZVSecondGoLeadViewController>();
    button->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->continueButtonTapped(); },
        os::ControlEventTouchUpInside);
    layoutFlow();
}

// Divides the width into three equal columns, each bar inset 4 points per side. At a width of 320
// a column is about 106.7, so the second bar starts near 110.7 and is about 98.7 wide.
void ZVSecondGoLeadViewController::layoutFlow() {
    auto root = view();
    if (!root) return;
    double W = root->bounds().size.width, H = root->bounds().size.height;
    os::Ref<os::Label> labels[] = {firstLabel(), secondLabel(), thirdLabel()};
    os::Ref<os::View> bars[] = {firstBarView(), secondBarView(), thirdBarView()};
    double third = W / 3;
    for (int i = 0; i < 3; ++i) {
        if (labels[i]) labels[i]->setFrame(os::Rect(i * third, 8, third, 22));
        if (bars[i]) bars[i]->setFrame(os::Rect(i * third + 4, kStepsHeight - 6, third - 8, 4));
    }
    // The pages reach the bottom edge and run beneath the footer. With a height of 504 they cover
    // 40 to 504 while the footer starts at 440, which is why the pages get a bottom inset.
    if (auto pages = pagesContainer_.lock()) pages->setFrame(os::Rect(0, kStepsHeight, W, H - kStepsHeight));
    if (auto footer = footerView()) footer->setFrame(os::Rect(0, H - kFooterHeight, W, kFooterHeight));
    if (auto button = continueButton()) button->setFrame(os::Rect(16, 10, W - 32, 44));
    if (auto spinner = activityIndicator()) spinner->setCenter(os::Point{W - 40, kFooterHeight / 2});
}

void ZVSecondGoLeadViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    os::Weak<ZVSecondGoLeadViewController> weak = self<ZVSecondGoLeadViewController>();
    setTitle(std::string("SecondGo Offer"));
    navigationItem()->setLeftBarButtonItem(os::make<os::BarButtonItem>(
        std::string("Cancel"), os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->cancel();
        }));
    auto storyboard = os::Storyboard::named(kStoryboard);
    // Taken from the real footer so that page content can scroll clear of it; the constant stands
    // in when there is no footer view.
    double inset = footerView() ? footerView()->frame().size.height : kFooterHeight;
    // Gives null if the scene is not a ZVSecondGoPage. showPage ignores a null page.
    auto page = [&](const char* identifier) {
        auto p = std::dynamic_pointer_cast<ZVSecondGoPage>(storyboard->instantiateViewControllerWithIdentifier(identifier));
        if (p) {
            p->setInventory(inventory_);
            p->setScrollViewBottomInset(inset);
        }
        return p;
    };
    signUp_ = std::dynamic_pointer_cast<ZVSecondGoSignUpViewController>(page(ZVSecondGoSignUpViewController::kSceneIdentifier));
    detail_ = std::dynamic_pointer_cast<ZVSecondGoDetailViewController>(page(ZVSecondGoDetailViewController::kSceneIdentifier));
    confirmation_ = std::dynamic_pointer_cast<ZVSecondGoConfirmationViewController>(
        page(ZVSecondGoConfirmationViewController::kSceneIdentifier));
    // Takes effect only if prepareForSegue has already stored the page controller; otherwise
    // showPage returns without doing anything.
    showPage(signUp_, false);
    // Registered with this as the observer, which is the key the destructor uses to remove it.
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->capturePageView(n); },
        ZCSessionManager::kNotificationName);
}

void ZVSecondGoLeadViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    layoutFlow();
    if (auto button = continueButton()) {
        button->layer()->setCornerRadius(4.0);
        button->setClipsToBounds(true);
    }
}

void ZVSecondGoLeadViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // The cast picks out the embed segue by its destination type, so other segues pass through
    // untouched.
    if (auto pages = std::dynamic_pointer_cast<os::PageViewController>(segue.destinationViewController())) {
        pageViewController_ = pages;
        pages->setDelegate(std::static_pointer_cast<os::PageViewControllerDelegate>(self<ZVSecondGoLeadViewController>()));
    }
}

// Records the page in current_ only when it is really handed to the page controller, because
// continueButtonTapped chooses its action from that member.
void ZVSecondGoLeadViewController::showPage(const os::Ref<os::ViewController>& page, bool animated) {
    if (!page || !pageViewController_) return;
    current_ = page;
    pageViewController_->setViewControllers({page}, os::PageViewControllerNavigationDirection::Forward, animated);
}

void ZVSecondGoLeadViewController::capturePageView(const os::Notification& notification) {
    // Keeps the latest text value of "ts" for the lead. A notification without one leaves the
    // earlier code in place.
    if (const os::Value* ts = notification.userInfo.find("ts"); ts && ts->text()) bannerCode_ = *ts->text();
}

void ZVSecondGoLeadViewController::cancel() { dismissViewControllerAnimated(true); }

// On sign-up it advances, on the offer page it sends the lead, and on the confirmation page, or
// with no current page, it closes the flow.
void ZVSecondGoLeadViewController::continueButtonTapped() {
    if (current_ && current_ == signUp_) {
        // Checked before anything is recoloured, so a refused sign-up leaves the steps, the button
        // title and the page as they were.
        if (!signUp_->shouldProceeed()) return;
        if (auto b = firstBarView()) b->setBackgroundColor(doneColor());
        if (auto l = firstLabel()) l->setTextColor(doneColor());
        if (auto b = secondBarView()) b->setBackgroundColor(currentColor());
        if (auto l = secondLabel()) l->setTextColor(currentColor());
        if (auto b = continueButton()) b->setTitleForState("Activate Offer", os::ControlStateNormal);
        auto words = ZVLeadPhoneText::words(signUp_->nameTextField() ? signUp_->nameTextField()->text() : "");
        // Passes on only the first word, so "Mary Ann Lee" becomes "Mary". A blank name leaves the
        // confirmation page's name unset.
        if (confirmation_ && !words.empty()) confirmation_->setName(words.front());
        showPage(detail_, true);
    } else if (current_ && current_ == detail_) {
        sendLead();
    } else {
        dismissViewControllerAnimated(true);
    }
}

void ZVSecondGoLeadViewController::sendLead() {
    // sending_ stays true until handleReply, so repeated taps cannot send a second lead while one
    // is pending.
    if (sending_ || !signUp_) return;
    auto textOf = [](const os::Ref<os::TextField>& f) { return f ? f->text() : std::string(); };
    auto words = ZVLeadPhoneText::words(textOf(signUp_->nameTextField()));
    std::string first = words.empty() ? "" : words.front(), last;
    // Everything after the first word becomes the last name, joined by single spaces: "Mary Ann
    // Lee" gives "Mary" and "Ann Lee", while "Mary" alone gives an empty last name.
    for (std::size_t i = 1; i < words.size(); ++i) last += (i > 1 ? " " : "") + words[i];
    auto lead = ZVLead::leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(
        inventory_, first, last, textOf(signUp_->emailTextField()), textOf(signUp_->phoneTextField()), bannerCode_);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    sending_ = true;
    if (auto b = continueButton()) b->setEnabled(false);
    os::Weak<ZVSecondGoLeadViewController> weak = self<ZVSecondGoLeadViewController>();
    // Held separately from the controller, so the reply can record the lead against this listing
    // even if the flow is gone or its listing has changed.
    auto listing = inventory_;
    leadRepository()->addLeadWithCallback(lead, [weak, lead, listing](auto, std::optional<os::Error> error) {
        bool accepted = !error;
        // Moves to the main queue because handleReply touches views. Only the yes or no result is
        // carried over, not the error itself.
        os::DispatchQueue::main()->async([weak, listing, accepted] {
            // An accepted lead is kept even when the flow has been closed meanwhile.
            if (accepted) ZVLeadOutcome::recordAcceptedLead(listing, false);
            if (auto flow = weak.lock()) flow->handleReply(accepted);
        });
    });
}

// Undoes the sending state first for both outcomes. After a refusal the offer page is still
// current, so the next tap sends the lead again.
void ZVSecondGoLeadViewController::handleReply(bool accepted) {
    sending_ = false;
    if (auto spinner = activityIndicator()) spinner->stopAnimating();
    if (auto b = continueButton()) b->setEnabled(true);
    if (!accepted) {
        os::make<os::AlertView>(std::string(ZVLeadOutcome::kSorryTitle), std::string(ZVLeadOutcome::kSorryMessage),
                                nullptr, std::string("OK"))
            ->show();
        return;
    }
    if (auto b = secondBarView()) b->setBackgroundColor(doneColor());
    if (auto l = secondLabel()) l->setTextColor(doneColor());
    if (auto b = thirdBarView()) b->setBackgroundColor(currentColor());
    if (auto l = thirdLabel()) l->setTextColor(currentColor());
    if (auto b = continueButton()) b->setTitleForState("Ok, got it!", os::ControlStateNormal);
    // Makes the confirmation page current, so the next tap on the button dismisses the flow.
    showPage(confirmation_, true);
}
