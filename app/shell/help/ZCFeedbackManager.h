#pragma once
// Asks once, on a fixed page view of a fixed session (by default the 10th page view of the 3rd
// session), for an opinion of the application: rate it, write a feedback mail, or never be asked
// again. Also presents the feedback mail for the settings screens.
#include <optional>
#include <string>

#include "os/base/Value.h"
#include "os/ui/AlertView.h"
#include "os/ui/MailComposeViewController.h"

class ZCTrackingName;
namespace os {
class View;
class ViewController;
struct Notification;
}  // namespace os

class ZCFeedbackManager : public os::Object,
                          public os::AlertViewDelegate,
                          public os::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kSessionsTriggerKey = "SessionsUntilNextFeedbackPrompt";
    static constexpr const char* kPagesTriggerKey = "PagesUntilNextFeedbackPrompt";
    static constexpr const char* kNeverRateKey = "UserToNeverRateApp";
    static constexpr const char* kFeedbackAddressSetting = "Feedback Email Address";
    static constexpr const char* kAppStoreURLSetting = "AppStoreURL";
    static constexpr double kActionDelay = 0.2;

    // Made once; observes "ZCSessionTrackerNotification" from then on.
    static os::Ref<ZCFeedbackManager> sharedInstance();
    ~ZCFeedbackManager() override;

    void initializeWithOwner(const os::Ref<os::ViewController>& owner);
    void initializeSessionsUntilNextPrompt();
    void storeTriggersForNextSessionAndPage(std::int64_t session, std::int64_t page);
    void pageViewDidIncrement(const os::Notification& notification);
    bool shouldDisplayFeedbackDialog() const;
    void promptForFeedback();
    void alertViewDidDismissWithButtonIndex(os::AlertView& alert, long buttonIndex) override;
    void displayEmailFeedbackDialog();
    void displayAppStore();
    void linkToAppStore();
    void showEmailFeedbackDialog();
    std::string createEmailSubject() const;
    std::string createEmailBody() const;
    // Makes the first view named "MFComposeBodyField" (depth first) first responder.
    bool findAndFocusBodyFieldDepth(const os::Ref<os::View>& view, int depth);
    void mailComposeControllerDidFinishWithResult(os::MailComposeViewController& controller,
                                                  os::MailComposeResult result,
                                                  std::optional<os::Error> error) override;

    void setRatedForCurrentVersion();
    bool hasRatedCurrentVersion() const;
    std::string keyForUserHasRatedCurrentVersion() const;
    void setNeverToRemind();
    bool hasSetNeverToRemind() const;
    // The integer of the entry when it is a number, else the default.
    static std::int64_t numberFromDictWithKeyAndDefault(const os::Dictionary* dict, const std::string& key,
                                                        std::int64_t fallback);
    std::string trackingPageName() const { return "FeedbackSolicitation"; }
    void trackViewWithParams(std::optional<os::Dictionary> params);
    void trackEventWithParams(const ZCTrackingName& eventType, std::optional<os::Dictionary> params);

    // Properties set by initializeWithOwner.
    std::int64_t sessionsUntilPrompt = 3;
    std::int64_t pageViewsUntilPrompt = 10;
    std::int64_t sessionsUntilSubsequentPrompt = 4;
    std::int64_t pageViewsUntilSubsequentPrompt = 10;
    std::int64_t sessionsUntilSubsequentPrompts = 2;
    std::optional<std::string> recipeIdentifier;
    bool enabled = true;
    std::string title;
    std::string message;
    std::optional<std::string> appStoreURL;

    os::Ref<os::ViewController> owner() const { return owner_; }
    void setOwner(const os::Ref<os::ViewController>& owner) { owner_ = owner; }
    std::int64_t sessionTrigger() const { return sessionTrigger_; }
    std::int64_t pageTrigger() const { return pageTrigger_; }
    bool isAlertShowing() const { return alertShowing_; }
    os::Ref<os::AlertView> alert() const { return alert_; }

    std::string className() const override { return "ZCFeedbackManager"; }

private:
    std::shared_ptr<ZCFeedbackManager> strongSelf() { return self<ZCFeedbackManager>(); }
    void markWithSync(const std::string& key);

    os::Ref<os::ViewController> owner_;
    std::int64_t sessionTrigger_ = 3;
    std::int64_t pageTrigger_ = 10;
    os::Ref<os::AlertView> alert_;
    bool alertShowing_ = false;
};
