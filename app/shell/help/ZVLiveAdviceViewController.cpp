/*
 * Offers help by phone, text message or mail, and shows whether advisors are on duty.
 * registerScene() builds the views in code and hands them to the screen as outlets. When the
 * screen is about to appear, liveAdviceOnline() checks the Pacific hour and one of two configure
 * methods sets the picture, the texts, the buttons and the constant of the status label's
 * constraint. The layout pass then turns that constant into the label's position. Taps reach the
 * action methods, which open a composer or a telephone address.
 */
#include "app/shell/help/ZVLiveAdviceViewController.h"

#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/Storyboard.h"

namespace {

const os::Color kBlue = os::Color::withRGBA(0, 114 / 255.0, 188 / 255.0, 1);
// Top of the status label when its constraint's constant is 0; viewDidLayoutSubviews() adds the
// constant to it.
constexpr double kStatusTop = 240;

// Accepts a null button, as disable() does, so the configure methods can pass outlets that have
// not been set.
void setBorder(const os::Ref<os::Button>& button) {
    if (!button) return;
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(kBlue);
}

// A call is offered only where the device can make one.
bool deviceCanCall() {
    return os::Application::sharedApplication()->canOpenURL(
        "tel:" + zvshell::textSetting(ZVLiveAdviceViewController::kPhoneSetting).value_or(""));
}

// The grey title belongs to the disabled state, so the blue one returns by itself once the button
// is enabled. The background has no such state and has to be reset by hand, which
// configureOnlineView() does.
void disable(const os::Ref<os::Button>& button) {
    if (!button) return;
    button->setEnabled(false);
    button->setTitleColorForState(os::Color::withWhite(85 / 255.0), os::ControlStateDisabled);
    button->setBackgroundColor(os::Color::withWhite(204 / 255.0));
}

void trackAction(const char* action) {
    zvshell::track(ZVLiveAdviceViewController::kPageName, kEventTypeContactLiveHelp, os::Dictionary{{"action", action}});
}

}  // namespace

void ZVLiveAdviceViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto zone = os::TimeZone::named("US/Pacific");
    if (!zone) zvshell::logError("Live advice: no time zone US/Pacific");
    // Without the named zone a fixed offset of -28800 seconds is used. That is Pacific standard
    // time, so in summer the opening hours would be judged an hour off.
    calendar_ = os::Calendar(zone.value_or(os::TimeZone::forSecondsFromGMT(-8 * 3600)));
}

void ZVLiveAdviceViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    for (const auto& button : {callButton(), textButton(), emailButton()})
        if (button) button->layer()->setCornerRadius(6);
    // Places the label by frame from the constraint's constant: 20 when online gives a top of 260,
    // 0 when offline gives 240. Width, height and left edge are kept.
    if (auto status = statusLabel()) {
        auto constraint = statusLabelConstraint();
        auto f = status->frame();
        status->setFrame(os::Rect(f.origin.x, kStatusTop + (constraint ? constraint->constant() : 0), f.size.width,
                                  f.size.height));
    }
}

// The hour is checked here and not again while the screen stays up, so a screen opened at 4:59 PM
// keeps its online look past 5 PM. The status bar hidden here comes back in viewWillDisappear().
void ZVLiveAdviceViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(true, os::StatusBarAnimation::Slide);
    if (liveAdviceOnline()) configureOnlineView();
    else configureOfflineView();
}

void ZVLiveAdviceViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    zvshell::track(kPageName, kEventTypePageEnter);
}

void ZVLiveAdviceViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(false, os::StatusBarAnimation::Slide);
}

// Works on the hour counted from one, so 9 to 17 means the clock hours 8 to 16. At 7:59 the
// ordinal is 8 and help is offline; at 8:00 it is 9 and online; at 16:59 it is 17 and still
// online; at 17:00 it is 18 and offline. The day of the week plays no part. A missing hour counts
// as midnight, which is offline.
bool ZVLiveAdviceViewController::liveAdviceOnline() const {
    // Covers a call made before viewDidLoad() has set the calendar.
    os::Calendar calendar = calendar_.value_or(os::Calendar(os::TimeZone::named("US/Pacific").value_or(os::TimeZone::utc())));
    int ordinal = calendar.components(os::Clock::date()).hour.value_or(0) + 1;
    return ordinal >= 9 && ordinal < 18;
}

void ZVLiveAdviceViewController::configureOnlineView() {
    if (auto image = liveHelpImage()) image->setImage(os::ImageRegistry::imageNamed("LiveHelpOnline"));
    if (auto status = statusLabel()) status->setText("Live Help is (Online)");
    for (const auto& button : {callButton(), textButton()}) {
        if (!button) continue;
        button->setEnabled(true);
        // An earlier offline look leaves its grey behind: back to the nib's clear background.
        button->setBackgroundColor(std::nullopt);
        setBorder(button);
    }
    // Has to follow the loop, which enables the call button regardless of the device. The text
    // button stays enabled here; textLiveAdvice() makes its own check when tapped.
    if (!deviceCanCall()) disable(callButton());
    setBorder(emailButton());
    if (auto notice = availabilityLabel()) notice->setHidden(true);
    // Moves the status label down by 20 points into the room left by the hidden notice. The new
    // constant shows after the layout pass requested below.
    if (auto constraint = statusLabelConstraint()) constraint->setConstant(20);
    view()->setNeedsLayout();
}

// Disables calling and texting but leaves mail available, since a mail can wait for an answer. The
// notice with the opening hours is shown, and the label moves up to leave space for it.
void ZVLiveAdviceViewController::configureOfflineView() {
    if (auto image = liveHelpImage()) image->setImage(os::ImageRegistry::imageNamed("LiveHelpOffline"));
    if (auto status = statusLabel()) status->setText("Live Help is (Offline)");
    for (const auto& button : {callButton(), textButton()}) disable(button);
    setBorder(emailButton());
    if (auto notice = availabilityLabel()) notice->setHidden(false);
    if (auto constraint = statusLabelConstraint()) constraint->setConstant(0);
    view()->setNeedsLayout();
}

// Repeats the device check, so a call from elsewhere than the button is covered too. The tap is
// tracked before the number is looked up and therefore counts even when no number is set.
void ZVLiveAdviceViewController::callLiveAdvice() {
    if (!deviceCanCall()) return;
    trackAction("call");
    auto number = zvshell::textSetting(kPhoneSetting);
    if (!number) {
        zvshell::logWarning("Live advice: no phone number setting");
        return;
    }
    os::Application::sharedApplication()->openURL("tel:" + *number);
}

// Returns without tracking when the device cannot send texts. A missing number setting does not
// stop it: the composer opens with no recipient.
void ZVLiveAdviceViewController::textLiveAdvice() {
    if (!os::MessageComposeViewController::canSendText()) return;
    trackAction("text");
    auto composer = os::make<os::MessageComposeViewController>();
    std::vector<std::string> to;
    if (auto number = zvshell::textSetting(kSMSSetting)) to.push_back(*number);
    composer->setRecipients(to);
    // The delegate pointer shares ownership with the screen and points at its delegate base; a
    // separate shared pointer made from this would delete the screen a second time.
    composer->setMessageComposeDelegate(std::shared_ptr<os::MessageComposeViewControllerDelegate>(
        self<ZVLiveAdviceViewController>(), static_cast<os::MessageComposeViewControllerDelegate*>(this)));
    presentViewController(composer, true);
}

// Follows the same steps as textLiveAdvice(): check the device, track, fill in the recipient if
// one is set, present.
void ZVLiveAdviceViewController::emailLiveAdvice() {
    if (!os::MailComposeViewController::canSendMail()) return;
    trackAction("email");
    auto composer = os::make<os::MailComposeViewController>();
    std::vector<std::string> to;
    if (auto address = zvshell::textSetting(kEmailSetting)) to.push_back(*address);
    composer->setToRecipients(to);
    composer->setSubject("Live Help from iPhone");
    composer->setMailComposeDelegate(std::shared_ptr<os::MailComposeViewControllerDelegate>(
        self<ZVLiveAdviceViewController>(), static_cast<os::MailComposeViewControllerDelegate*>(this)));
    presentViewController(composer, true);
}

void ZVLiveAdviceViewController::close() { dismissViewControllerAnimated(true); }

// The outcome is not looked at: whether the message was sent, cancelled or failed, the composer is
// dismissed. The mail callback below does the same.
void ZVLiveAdviceViewController::messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController&,
                                                                                 os::MessageComposeResult) {
    dismissViewControllerAnimated(true);
}

void ZVLiveAdviceViewController::mailComposeControllerDidFinishWithResult(os::MailComposeViewController&,
                                                                          os::MailComposeResult, std::optional<os::Error>) {
    dismissViewControllerAnimated(true);
}

// Registers a builder that creates the view tree for given bounds. Horizontal sizes follow the
// width while vertical positions are fixed: at a width of 320 the picture starts at x = 85 and the
// buttons are 240 wide. The picture and the status text stay empty here until a configure method
// fills them.
void ZVLiveAdviceViewController::registerScene() {
    zcscene::registerCodeScene<ZVLiveAdviceViewController>(
        "iPhone_Flexible", "LiveAdviceViewController",
        [](ZVLiveAdviceViewController& screen, const os::Rect& bounds) {
            double width = bounds.size.width;
            auto root = zcscene::installRootView(screen, bounds, os::Color::white());
            os::Weak<ZVLiveAdviceViewController> weak = screen.self<ZVLiveAdviceViewController>();
            // Turns a method of the screen into a button handler. The weak reference avoids a
            // cycle, because the screen owns its views, they own the buttons, and the buttons own
            // their handlers.
            auto action = [weak](void (ZVLiveAdviceViewController::*method)()) {
                return [weak, method](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto self = weak.lock()) ((*self).*method)();
                };
            };

            auto close = os::make<os::Button>(os::Rect(8, 12, 70, 32));
            close->setTitleForState(std::string("Close"), os::ControlStateNormal);
            close->setTitleColorForState(kBlue, os::ControlStateNormal);
            close->addTarget(&screen, action(&ZVLiveAdviceViewController::close), os::ControlEventTouchUpInside);
            root->addSubview(close);

            auto title = os::make<os::Label>(os::Rect(0, 44, width, 30));
            title->setText("Live Help");
            title->setFont(os::Font::boldSystemFont(22));
            title->setTextAlignment(os::TextAlignment::Center);
            root->addSubview(title);

            auto image = os::make<os::ImageView>(os::Rect((width - 150) / 2, 82, 150, 150));
            image->setContentMode(os::ContentMode::ScaleAspectFit);
            root->addSubview(image);
            screen.setLiveHelpImage(image);

            auto status = os::make<os::Label>(os::Rect(20, kStatusTop, width - 40, 26));
            status->setFont(os::Font::boldSystemFont(18));
            status->setTextAlignment(os::TextAlignment::Center);
            root->addSubview(status);
            screen.setStatusLabel(status);
            // Kept as an outlet because its constant carries the online or offline offset. It
            // starts at 20, the value that configureOnlineView() sets as well.
            auto constraint = os::LayoutConstraint::constraintWithItem(status, os::LayoutAttribute::Top,
                                                                       os::LayoutRelation::Equal, image,
                                                                       os::LayoutAttribute::Bottom, 1, 20);
            root->addConstraint(constraint);
            screen.setStatusLabelConstraint(constraint);

            auto notice = os::make<os::Label>(os::Rect(20, 290, width - 40, 40));
            notice->setText("Our advisors are available every day from 8 AM to 5 PM Pacific Time.");
            notice->setNumberOfLines(2);
            notice->setFont(os::Font::systemFont(13));
            notice->setTextColor(os::Color::darkGray());
            notice->setTextAlignment(os::TextAlignment::Center);
            root->addSubview(notice);
            screen.setAvailabilityLabel(notice);

            // Ties a button's title to the method it calls and to the setter that stores it as an
            // outlet, so the loop can treat the rows alike.
            struct Row {
                const char* title;
                void (ZVLiveAdviceViewController::*method)();
                void (ZVLiveAdviceViewController::*outlet)(const os::Ref<os::Button>&);
            };
            const Row rows[] = {{"Call an Advisor", &ZVLiveAdviceViewController::callLiveAdvice,
                                 &ZVLiveAdviceViewController::setCallButton},
                                {"Text an Advisor", &ZVLiveAdviceViewController::textLiveAdvice,
                                 &ZVLiveAdviceViewController::setTextButton},
                                {"Email an Advisor", &ZVLiveAdviceViewController::emailLiveAdvice,
                                 &ZVLiveAdviceViewController::setEmailButton}};
            // The buttons start at 346, 406 and 466, which leaves 16 points between them; the last
            // one ends at 510. The first starts 16 points below the notice, which ends at 330.
            double y = 346;
            for (const auto& row : rows) {
                auto button = os::make<os::Button>(os::Rect(40, y, width - 80, 44));
                button->setTitleForState(std::string(row.title), os::ControlStateNormal);
                button->setTitleColorForState(kBlue, os::ControlStateNormal);
                button->addTarget(&screen, action(row.method), os::ControlEventTouchUpInside);
                root->addSubview(button);
                (screen.*row.outlet)(button);
                y += 60;
            }
        });
}
