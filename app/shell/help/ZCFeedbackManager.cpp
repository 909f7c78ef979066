/*
 * Decides when to ask for an opinion and carries out the answer. A session tracker notification
 * leads to a comparison of the session and page view counts with two triggers; on a match an alert
 * goes up, and its dismissal stores a mark in the user defaults, tracks the answer and starts the
 * store page or the mail. The marks are what keeps later notifications from asking again.
 * initializeWithOwner() has to run first, as it supplies the alert's texts, the triggers and the
 * controller that presents the mail.
 */
#include "app/shell/help/ZCFeedbackManager.h"

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCUtil.h"
#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"

namespace {

constexpr const char* kTitle = "We Value Your Opinion";
constexpr const char* kMessage =
    "Is our app helping you find and research cars? Is there something missing or not working as expected?\n\n"
    "Provide us with your feedback so we can address your issues or, we'd love a rating in the app store if "
    "you've had a good experience.";

std::optional<std::string> configuredStoreURL() { return zvshell::textSetting(ZCFeedbackManager::kAppStoreURLSetting); }

}  // namespace

os::Ref<ZCFeedbackManager> ZCFeedbackManager::sharedInstance() {
    return os::sharedSingleton<ZCFeedbackManager>([] {
        auto manager = os::make<ZCFeedbackManager>();
        // The observer holds the manager weakly, so the notification center does not keep it
        // alive. The raw pointer given as the observer is the key by which the destructor removes
        // the registration.
        os::Weak<ZCFeedbackManager> weak = manager;
        os::NotificationCenter::defaultCenter()->addObserver(
            manager.get(),
            [weak](const os::Notification& n) {
                if (auto self = weak.lock()) self->pageViewDidIncrement(n);
            },
            ZCSessionManager::ZCSessionTrackerNotification());
        return manager;
    });
}

ZCFeedbackManager::~ZCFeedbackManager() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

// Sets the properties back to their defaults, so values changed by a caller, enabled included, are
// lost when it is called again. The owner is held by a strong reference.
void ZCFeedbackManager::initializeWithOwner(const os::Ref<os::ViewController>& owner) {
    sessionsUntilPrompt = 3;
    pageViewsUntilPrompt = 10;
    sessionsUntilSubsequentPrompt = 4;
    pageViewsUntilSubsequentPrompt = 10;
    sessionsUntilSubsequentPrompts = 2;
    recipeIdentifier = std::nullopt;
    enabled = true;
    title = kTitle;
    message = kMessage;
    appStoreURL = configuredStoreURL();
    owner_ = owner;
    // Comes after the assignments above, since sessionsUntilPrompt and pageViewsUntilPrompt are
    // the fallbacks for triggers that are not stored.
    initializeSessionsUntilNextPrompt();
}

// Loads the triggers from the user defaults. With a stored session trigger of 7 and no page
// trigger, the alert is due on page view 10 of session 7.
void ZCFeedbackManager::initializeSessionsUntilNextPrompt() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    // A stored trigger that is not a number is ignored.
    auto read = [&](const char* key, std::int64_t fallback) {
        auto value = defaults->objectForKey(key);
        return ZCJSONUtility::integerFromNumber(value ? &*value : nullptr).value_or(fallback);
    };
    sessionTrigger_ = read(kSessionsTriggerKey, sessionsUntilPrompt);
    pageTrigger_ = read(kPagesTriggerKey, pageViewsUntilPrompt);
}

// Writes to the user defaults and leaves sessionTrigger_ and pageTrigger_ as they are; the new
// values take effect once initializeSessionsUntilNextPrompt() reads them.
void ZCFeedbackManager::storeTriggersForNextSessionAndPage(std::int64_t session, std::int64_t page) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setIntegerForKey(session, kSessionsTriggerKey);
    defaults->setIntegerForKey(page, kPagesTriggerKey);
    defaults->synchronize();
}

void ZCFeedbackManager::pageViewDidIncrement(const os::Notification&) {
    if (shouldDisplayFeedbackDialog()) promptForFeedback();
}

// The counts must equal the triggers, not merely reach them. With 3 and 10, page view 10 of
// session 3 matches, while page view 11 of that session and page view 10 of session 4 do not. A
// session that ends before its tenth page view therefore lets the occasion pass until other
// triggers are loaded.
bool ZCFeedbackManager::shouldDisplayFeedbackDialog() const {
    if (alertShowing_ || !enabled || hasRatedCurrentVersion() || hasSetNeverToRemind()) return false;
    auto session = ZCSessionManager::sharedInstance();
    return session->sessionCount() == sessionTrigger_ && session->pageViewCount() == pageTrigger_;
}

void ZCFeedbackManager::promptForFeedback() {
    // Shares ownership with the manager while pointing at its AlertViewDelegate base, so no second
    // owner is created for the same object.
    std::shared_ptr<os::AlertViewDelegate> delegate(strongSelf(), static_cast<os::AlertViewDelegate*>(this));
    alert_ = os::make<os::AlertView>(title, message, delegate, std::string("No, Thanks"),
                                     std::vector<std::string>{"This app is great", "Tell us what's wrong"});
    trackViewWithParams(std::nullopt);
    // Set before the alert is shown, so that a page view counted while it is up cannot open a
    // second one.
    alertShowing_ = true;
    alert_->show();
}

// Index 0 is "No, Thanks", 1 is "This app is great" and 2 is "Tell us what's wrong". Choosing
// feedback marks the version as rated too, so either positive answer silences the question for
// this version, whereas index 0 silences it for later versions as well. Another index stores
// nothing and just clears the flag.
void ZCFeedbackManager::alertViewDidDismissWithButtonIndex(os::AlertView&, long buttonIndex) {
    os::Weak<ZCFeedbackManager> weak = strongSelf();
    switch (buttonIndex) {
        case 0:
            setNeverToRemind();
            trackEventWithParams(kEventTypeUserFeedbackSolicitation, os::Dictionary{{"action", "remind_never"}});
            break;
        case 1:
            setRatedForCurrentVersion();
            trackEventWithParams(kEventTypeUserFeedbackSolicitation, os::Dictionary{{"action", "rate_app"}});
            // The store page opens 0.2 seconds later rather than inside the dismissal callback.
            // The weak reference turns the delayed step into nothing if the manager is gone by
            // then.
            os::DispatchQueue::main()->after(kActionDelay, [weak] {
                if (auto self = weak.lock()) self->linkToAppStore();
            });
            break;
        case 2:
            setRatedForCurrentVersion();
            trackEventWithParams(kEventTypeUserFeedbackSolicitation, os::Dictionary{{"action", "send_feedback"}});
            os::DispatchQueue::main()->after(kActionDelay, [weak] {
                if (auto self = weak.lock()) self->showEmailFeedbackDialog();
            });
            break;
        default: break;
    }
    alertShowing_ = false;
}

// Answers the open alert as if its third button had been tapped, so the choice takes the same path
// through the delegate method. Does nothing before an alert has been made.
void ZCFeedbackManager::displayEmailFeedbackDialog() {
    if (alert_) alert_->dismissWithClickedButtonIndex(2, true);
}

void ZCFeedbackManager::displayAppStore() {
    if (alert_) alert_->dismissWithClickedButtonIndex(1, true);
}

void ZCFeedbackManager::linkToAppStore() {
    // Reads the setting again in case it had no value when initializeWithOwner() ran.
    if (!appStoreURL) appStoreURL = configuredStoreURL();
    if (!appStoreURL) {
        zvshell::logWarning("Feedback manager: no store page address");
        return;
    }
    os::Application::sharedApplication()->openURL(*appStoreURL);
}

// Needs an owner to present on and a device that can send mail; lacking either, it logs a warning
// and returns. It does not depend on the alert, so it can be called directly.
void ZCFeedbackManager::showEmailFeedbackDialog() {
    if (!owner_ || !os::MailComposeViewController::canSendMail()) {
        zvshell::logWarning("Warning: Feedback manager's owner is nil");
        return;
    }
    auto composer = os::make<os::MailComposeViewController>();
    composer->setMailComposeDelegate(
        std::shared_ptr<os::MailComposeViewControllerDelegate>(strongSelf(), static_cast<os::MailComposeViewControllerDelegate*>(this)));
    composer->setSubject(createEmailSubject());
    composer->setMessageBodyIsHTML(createEmailBody(), false);
    // Without an address setting the list stays empty and the mail opens with no recipient.
    std::vector<std::string> to;
    if (auto address = zvshell::textSetting(kFeedbackAddressSetting)) to.push_back(*address);
    composer->setToRecipients(to);
    owner_->presentViewController(composer, true);
    // Searched after presenting, because a view has to be on screen to take the keyboard focus.
    findAndFocusBodyFieldDepth(composer->view(), 0);
}

std::string ZCFeedbackManager::createEmailSubject() const { return "Zemvale " + ZCUtil::platformName() + " App Feedback"; }

// Leaves three line breaks for the user's text above a dashed line, then adds the device and
// version. The parentheses stay when there is no recipe identifier: a version text of "5.1" gives
// "Version: 5.1()".
std::string ZCFeedbackManager::createEmailBody() const {
    std::string body = "\n\n\n";
    body += std::string(32, '-') + " ";
    body += "\n";
    body += "Device: " + os::Device::currentDevice()->model() + "\n";
    body += "Version: " + zvshell::bundleVersionText();
    body += "(" + (recipeIdentifier && !recipeIdentifier->empty() ? *recipeIdentifier : std::string()) + ")";
    body += "\n\n";
    return body;
}

// Checks the subviews, not the view passed in, and stops at the first match on every level of the
// recursion. The depth serves to indent the logged class names.
bool ZCFeedbackManager::findAndFocusBodyFieldDepth(const os::Ref<os::View>& view, int depth) {
    if (!view) return false;
    for (const auto& sub : view->subviews()) {
        zvshell::logInfo(std::string(static_cast<std::size_t>(depth), ' ') + sub->className());
        if (sub->className() == os::MailComposeViewController::kBodyFieldClassName) {
            sub->becomeFirstResponder();
            return true;
        }
        if (!sub->subviews().empty() && findAndFocusBodyFieldDepth(sub, depth + 1)) return true;
    }
    return false;
}

void ZCFeedbackManager::mailComposeControllerDidFinishWithResult(os::MailComposeViewController&,
                                                                 os::MailComposeResult result,
                                                                 std::optional<os::Error> error) {
    // A failure is logged and nothing more; the composer is dismissed whatever the result.
    if (result == os::MailComposeResult::Failed)
        zvshell::logError("Mail sent failure: " + (error ? error->description() : std::string("(null)")));
    if (owner_) owner_->dismissViewControllerAnimated(true);
}

// Stores the text "YES", but the readers test for the key's presence alone. Storing "NO" would
// count as set too, so a mark is undone by removing its key.
void ZCFeedbackManager::markWithSync(const std::string& key) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(os::Value(std::string("YES")), key);
    defaults->synchronize();
}

void ZCFeedbackManager::setRatedForCurrentVersion() { markWithSync(keyForUserHasRatedCurrentVersion()); }

bool ZCFeedbackManager::hasRatedCurrentVersion() const {
    return os::UserDefaults::standardUserDefaults()->objectForKey(keyForUserHasRatedCurrentVersion()).has_value();
}

// The version is part of the key, so a mark made for one version does not cover the next and the
// question can come back after an update.
std::string ZCFeedbackManager::keyForUserHasRatedCurrentVersion() const {
    return "UserHasRatedApp_v" + ZCUtil::currentVersionAsString();
}

void ZCFeedbackManager::setNeverToRemind() { markWithSync(kNeverRateKey); }

bool ZCFeedbackManager::hasSetNeverToRemind() const {
    return os::UserDefaults::standardUserDefaults()->objectForKey(kNeverRateKey).has_value();
}

// A null dictionary, a missing entry and an entry that is not a number give the fallback alike.
std::int64_t ZCFeedbackManager::numberFromDictWithKeyAndDefault(const os::Dictionary* dict, const std::string& key,
                                                                std::int64_t fallback) {
    if (!dict) return fallback;
    const os::Value* value = dict->find(key);
    return ZCJSONUtility::integerFromNumber(value).value_or(fallback);
}

void ZCFeedbackManager::trackViewWithParams(std::optional<os::Dictionary> params) {
    zvshell::track(trackingPageName(), kEventTypePageEnter, std::move(params));
}

void ZCFeedbackManager::trackEventWithParams(const ZCTrackingName& eventType, std::optional<os::Dictionary> params) {
    zvshell::track(trackingPageName(), eventType, std::move(params));
}
