/*
 * Runs the screen on which a shopper edits a text for a dealer; the text is handed to the
 * delegate, and nothing is sent from here. The nib block builds the views and connects them,
 * viewDidLoad fills them from the view model, and typing flows back into the model. Two constraint
 * constants hold the message's height and its distance from the bottom: text and keyboard events
 * change them, and layoutMessage turns them into frames. Send leads through an alert to dismissal
 * and then to the delegate.
 */
#include "app/dealers/messenger/ZVMessengerViewController.h"

#include <cmath>

#include "os/gfx/Font.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Keyboard.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Nib.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewAnimation.h"

namespace {

// Shared by the nib and layoutMessage, so the header and the area computed below it stay in
// agreement.
constexpr double kHeaderHeight = 64;
constexpr double kSendWidth = 64;

}  // namespace

// The registered block runs for each instantiation, with the screen as owner. For an owner of
// another type it still returns the views, but connects no outlets or actions.
void ZVMessengerViewController::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto screen = std::dynamic_pointer_cast<ZVMessengerViewController>(owner);
        auto root = os::make<os::View>(os::Rect(0, 0, 320, 504));
        root->setBackgroundColor(os::Color::fromRGB255(244, 244, 244));
        auto header = os::make<os::View>(os::Rect(0, 0, 320, kHeaderHeight));
        header->setBackgroundColor(os::Color::white());
        header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        auto image = os::make<os::ImageView>(os::Rect(12, 15, 34, 34));
        image->setBackgroundColor(os::Color::fromRGB255(230, 230, 230));
        auto title = os::make<os::Label>(os::Rect(56, 12, 200, 20));
        title->setFont(os::Font::boldSystemFont(14));
        title->setTextColor(os::Color::fromRGB255(51, 51, 51));
        auto vin = os::make<os::Label>(os::Rect(56, 33, 200, 16));
        vin->setFont(os::Font::systemFont(11));
        vin->setTextColor(os::Color::fromRGB255(119, 119, 119));
        auto exterior = os::make<os::View>(os::Rect(272, 24, 16, 16));
        auto interior = os::make<os::View>(os::Rect(292, 24, 16, 16));
        exterior->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
        interior->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
        for (const auto& v : std::vector<os::Ref<os::View>>{image, title, vin, exterior, interior}) header->addSubview(v);
        root->addSubview(header);
        auto logo = os::make<os::Label>(os::Rect(0, 180, 320, 40));
        logo->setText("Text the dealer");
        logo->setFont(os::Font::boldSystemFont(20));
        logo->setTextColor(os::Color::fromRGB255(200, 200, 200));
        logo->setTextAlignment(os::TextAlignment::Center);
        logo->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        root->addSubview(logo);
        auto message = os::make<os::TextView>(os::Rect(8, 400, 240, 60));
        message->setFont(os::Font::systemFont(14));
        message->setBackgroundColor(os::Color::white());
        message->layer()->setCornerRadius(6);
        message->setAccessibilityLabel("Message");
        root->addSubview(message);
        auto send = os::make<os::Button>(os::Rect(252, 400, kSendWidth, 36));
        send->setTitleForState(std::string("Send"), os::ControlStateNormal);
        send->setTitleColorForState(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0), os::ControlStateNormal);
        send->titleLabel()->setFont(os::Font::boldSystemFont(15));
        root->addSubview(send);
        auto cancelInput = os::make<os::Button>(os::Rect(0, kHeaderHeight, 320, 300));
        cancelInput->setAccessibilityLabel("Close Keyboard");
        cancelInput->setHidden(true);
        // Placed below the message so that the text stays touchable while this button catches taps
        // on the area above it. It stays hidden until the keyboard shows.
        root->insertSubviewBelow(cancelInput, message);
        // This block does not activate either constraint. They act as holders of the two constants
        // from which layoutMessage computes frames by hand, starting at a height of 36 and a
        // bottom distance of 0.
        auto height = os::LayoutConstraint::constraintWithItem(message, os::LayoutAttribute::Height,
                                                               os::LayoutRelation::Equal, nullptr,
                                                               os::LayoutAttribute::NotAnAttribute, 1, 36);
        auto bottom = os::LayoutConstraint::constraintWithItem(message, os::LayoutAttribute::Bottom,
                                                               os::LayoutRelation::Equal, root,
                                                               os::LayoutAttribute::Bottom, 1, 0);
        if (screen) {
            // The controller keeps both constraints itself, as this block adds them to no view.
            screen->nibConstraints_ = {height, bottom};
            screen->setExteriorColorView(exterior);
            screen->setInteriorColorView(interior);
            screen->setVehicleTitleLabel(title);
            screen->setVinLabel(vin);
            screen->setVehicleImageView(image);
            screen->setMessageView(message);
            screen->setMessageViewHeightConstraint(height);
            screen->setMessageViewBottomConstraint(bottom);
            screen->setChatLogoView(logo);
            screen->setCancelInputButton(cancelInput);
            screen->setSendButton(send);
            message->setDelegate(std::static_pointer_cast<os::TextViewDelegate>(screen));
            // The screen owns the views and the views own these handlers, so a strong capture
            // would keep the screen alive in a cycle.
            os::Weak<ZVMessengerViewController> weak = screen;
            send->addTarget(
                screen.get(),
                [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->didPressSendMessageButton();
                },
                os::ControlEventTouchUpInside);
            cancelInput->addTarget(
                screen.get(),
                [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->didPressCancelInputButton();
                },
                os::ControlEventTouchUpInside);
        }
        return {root};
    });
}

os::Ref<ZVMessengerViewController> ZVMessengerViewController::createWithViewModel(os::Ref<ZVMessengerViewModel> viewModel) {
    return os::make<ZVMessengerViewController>(std::move(viewModel));
}

ZVMessengerViewController::ZVMessengerViewController(os::Ref<ZVMessengerViewModel> viewModel)
    : viewModel_(std::move(viewModel)) {}

ZVMessengerViewController::~ZVMessengerViewController() {
    // The observers are registered under this raw pointer, so none may remain once the object is
    // gone. The flag skips the call when viewWillDisappear has already removed them.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVMessengerViewController::loadView() {
    // Registers the nib on demand, so the screen also works when no start-up code has done so.
    if (!os::Nib::hasNib(kNibName)) registerNib();
    auto root = os::Nib::nibWithName(kNibName)->instantiateFirst<os::View>(self<os::Object>());
    // The fallback is a bare view with no outlets set, which is one reason the other methods check
    // each outlet before use.
    setView(root ? root : os::make<os::View>(os::Rect(0, 0, 320, 504)));
}

void ZVMessengerViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // Without a model the screen keeps the nib's plain contents; the later handlers make the same
    // check.
    if (!viewModel_) return;
    // The delegate has to be in place before the load starts, or the thumbnail's arrival could go
    // unheard.
    viewModel_->setDelegate(std::static_pointer_cast<ZVMessengerViewModelDelegate>(self<ZVMessengerViewController>()));
    viewModel_->loadVehicleImage();
    setTitle(viewModel_->dealerName());
    // The bar belongs to the navigation controller, so these colours also apply to other screens
    // on the same stack.
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->setTintColor(os::Color::withRGBA(155 / 255.0, 155 / 255.0, 155 / 255.0, 1));
        bar->setBarTintColor(os::Color::white());
        bar->setTranslucent(false);
    }
    os::Weak<ZVMessengerViewController> weak = self<ZVMessengerViewController>();
    navigationItem()->setLeftBarButtonItem(os::make<os::BarButtonItem>(
        std::string("Cancel"), os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->didPressCancelButton();
        }));
    if (auto l = vehicleTitleLabel()) l->setText(viewModel_->vehicleTitle());
    if (auto l = vinLabel()) l->setText(viewModel_->vinText());
    // Shows an image the model already holds; one still loading arrives through
    // viewModelDidLoadVehicleImage.
    if (auto v = vehicleImageView()) v->setImage(viewModel_->vehicleImage());
    if (auto m = messageView()) m->setText(viewModel_->defaultMessage());
    // The message handed over is the prefilled one until the shopper edits it.
    if (!viewModel_->message()) viewModel_->setMessage(viewModel_->defaultMessage());
    for (const auto& [swatch, color] : {std::pair{exteriorColorView(), viewModel_->exteriorColor()},
                                        std::pair{interiorColorView(), viewModel_->interiorColor()}}) {
        if (!swatch) continue;
        // An unknown colour leaves the swatch clear, and the faint border below still marks its
        // place.
        swatch->setBackgroundColor(color.value_or(os::Color::clear()));
        swatch->layer()->setBorderWidth(1);
        swatch->layer()->setBorderColor(os::Color::withRGBA(0, 0, 0, 0.1));
    }
}

// Places the message, the Send button and the keyboard-closing button from the two constants,
// measuring up from the bottom edge. In a 320 by 504 view with height 36 and bottom 0, the message
// is at x 8, y 460, 236 wide, and Send is at x 248, y 460. Callers must update the constants
// first.
void ZVMessengerViewController::layoutMessage() {
    auto root = view();
    auto message = messageView();
    if (!root || !message) return;
    double W = root->bounds().size.width, H = root->bounds().size.height;
    double height = messageViewHeightConstraint() ? messageViewHeightConstraint()->constant() : 36;
    double bottom = messageViewBottomConstraint() ? messageViewBottomConstraint()->constant() : 0;
    // The message grows with its text but stops 8 points below the header. With H 504 and a
    // keyboard of 216 the limit is 504 - 64 - 216 - 16 = 208, so a wanted height of 300 becomes
    // 208 and the top lands at 72. The inner maximum keeps the limit from falling below 36 when
    // space is short.
    height = std::min(std::max(height, 36.0), std::max(36.0, H - kHeaderHeight - bottom - 16));
    message->setFrame(os::Rect(8, H - bottom - 8 - height, W - kSendWidth - 20, height));
    // Send keeps its height of 36 and shares the message's bottom edge, so it stays beside the
    // last line as the text grows.
    if (auto send = sendButton()) send->setFrame(os::Rect(W - kSendWidth - 8, H - bottom - 8 - 36, kSendWidth, 36));
    // Covers the space from the header to 8 points above the message, and shrinks to nothing
    // instead of going negative.
    if (auto cancel = cancelInputButton()) cancel->setFrame(os::Rect(0, kHeaderHeight, W, std::max(0.0, H - kHeaderHeight - bottom - height - 16)));
}

void ZVMessengerViewController::viewWillLayoutSubviews() {
    os::ViewController::viewWillLayoutSubviews();
    // The generous height lets the text report all the room it wants; layoutMessage applies the
    // real limit. Rounding up keeps a fraction of a point from clipping the last line.
    if (auto message = messageView(); message && messageViewHeightConstraint())
        messageViewHeightConstraint()->setConstant(
            std::ceil(message->sizeThatFits(os::Size{message->bounds().size.width, 10000}).height));
    layoutMessage();
}

void ZVMessengerViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    os::Weak<ZVMessengerViewController> weak = self<ZVMessengerViewController>();
    auto center = os::NotificationCenter::defaultCenter();
    // Observing only between appearing and disappearing keeps the screen from reacting to a
    // keyboard raised for another one. The weak capture stops the notification centre from keeping
    // the screen alive.
    center->addObserver(this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWillShow(n); },
                        os::kKeyboardWillShowNotification);
    center->addObserver(this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->keyboardWillHide(n); },
                        os::kKeyboardWillHideNotification);
    observing_ = true;
}

void ZVMessengerViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    observing_ = false;
}

void ZVMessengerViewController::keyboardWillShow(const os::Notification& notification) {
    // If the notification carries no frame the height stays 0, and the message remains at the
    // bottom edge.
    double height = 0;
    if (const os::Value* begin = notification.userInfo.find(os::kKeyboardFrameBeginUserInfoKey))
        height = os::rectFromValue(*begin).size.height;
    if (auto b = cancelInputButton()) b->setHidden(false);
    os::Weak<ZVMessengerViewController> weak = self<ZVMessengerViewController>();
    // The frames are set inside the block so that the move is animated together with the logo's
    // fade. The constant must change before layoutMessage, which reads it.
    os::ViewAnimation::animateWithDuration(0.3, [weak, height] {
        auto s = weak.lock();
        if (!s) return;
        if (auto c = s->messageViewBottomConstraint()) c->setConstant(height);
        if (auto logo = s->chatLogoView()) logo->setAlpha(0);
        s->layoutMessage();
    });
}

void ZVMessengerViewController::keyboardWillHide(const os::Notification&) {
    if (auto b = cancelInputButton()) b->setHidden(true);
    os::Weak<ZVMessengerViewController> weak = self<ZVMessengerViewController>();
    os::ViewAnimation::animateWithDuration(0.3, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // Undoes the keyboard's offset, bringing the message's lower edge back to 8 points above
        // the bottom of the view.
        if (auto c = s->messageViewBottomConstraint()) c->setConstant(0);
        if (auto logo = s->chatLogoView()) logo->setAlpha(1);
        s->layoutMessage();
    });
}

void ZVMessengerViewController::didPressCancelInputButton() {
    // Giving up focus closes the keyboard, and the resulting notification reaches
    // keyboardWillHide, which hides this button again and moves the message down.
    if (auto m = messageView()) m->resignFirstResponder();
}

void ZVMessengerViewController::textViewDidChange(os::TextView& textView) {
    // The model follows each edit, so sending reads the text from there and not from the view.
    if (viewModel_) viewModel_->setMessage(textView.text());
    if (auto c = messageViewHeightConstraint())
        c->setConstant(std::ceil(textView.sizeThatFits(os::Size{textView.bounds().size.width, 10000}).height));
    // The new height takes effect at once, without waiting for the next layout pass.
    layoutMessage();
}

// An empty message is ignored. Otherwise this only shows the hand-off alert, and the message
// leaves the screen once that alert is answered.
void ZVMessengerViewController::didPressSendMessageButton() {
    if (!viewModel_ || !viewModel_->hasMessage()) return;
    if (auto m = messageView()) m->resignFirstResponder();
    auto alert = os::make<os::AlertView>(std::string(kHandOffTitle), std::string(kHandOffMessage),
                                         std::static_pointer_cast<os::AlertViewDelegate>(self<ZVMessengerViewController>()),
                                         std::string("OK"), std::vector<std::string>{});
    // Remembered so that the alert callback can recognise this alert; the reference is weak and
    // does not prolong the alert's life.
    handOffAlert_ = alert;
    alert->show();
}

void ZVMessengerViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    auto handOff = handOffAlert_.lock();
    // Reacts only to the alert shown by Send, and only to index 0, its single OK button.
    if (!handOff || handOff.get() != &alert || buttonIndex != 0) return;
    // The text is copied before the dismissal starts, so what the delegate receives is the message
    // as it stood when OK was pressed.
    std::string message = viewModel_ ? viewModel_->message().value_or("") : std::string();
    os::Weak<ZVMessengerViewController> weak = self<ZVMessengerViewController>();
    // The delegate is told from the completion, after the screen has gone, so it can present
    // something of its own without meeting this dismissal.
    dismissViewControllerAnimated(true, [weak, message] {
        auto s = weak.lock();
        if (!s) return;
        if (auto d = s->delegate()) d->messengerViewControllerDidExitWithMessage(message);
    });
}

void ZVMessengerViewController::didPressCancelButton() {
    // Ends editing first so the keyboard does not outlast the screen. The delegate is not told
    // about a cancel.
    if (auto v = view()) v->endEditing(true);
    dismissViewControllerAnimated(true);
}

void ZVMessengerViewController::viewModelDidLoadVehicleImage(const os::Ref<ZVMessengerViewModel>&,
                                                             const os::Ref<os::Image>& image,
                                                             const std::optional<os::Error>&) {
    // A failed fetch leaves the image view as it was, with the grey background from the nib; the
    // error is not shown to the shopper.
    if (!image) return;
    if (auto v = vehicleImageView()) v->setImage(image);
}
