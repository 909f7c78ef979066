// The feedback prompt: its trigger on one page view of one session (stored overrides included),
// the three choices with their marks, events and delayed actions, and the feedback mail; the
// marks hold across relaunches of one sandbox.
#include <gtest/gtest.h>

#include "app/core/ZCSessionManager.h"
#include "app/shell/help/ZCFeedbackManager.h"
#include "os/base/Singleton.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/Application.h"
#include "os/ui/TextView.h"
#include "tests/app/shell/KitLogRecorder.h"
#include "tests/app/shell/ScreenTestSupport.h"

namespace {

class ZCFeedbackManagerTest : public ShellScreenTest {
protected:
    // The manager needs a visible controller as its owner, since the mail is presented on it.
    void SetUp() override {
        ShellScreenTest::SetUp();
        makeWindow();
        owner = os::make<os::ViewController>();
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        settle();
        os::kit::Logging::addLogger(log);
    }
    void TearDown() override {
        os::kit::Logging::removeLogger(log);
        ShellScreenTest::TearDown();
    }
    // A new process on the same sandbox: defaults read back from disk, a new manager.
    void relaunch() {
        // The order matters: values are written to disk first, then the defaults object is dropped
        // so that the next one reads them back, and then the singletons go, the manager among
        // them.
        os::UserDefaults::standardUserDefaults()->synchronize();
        os::UserDefaults::resetStandardUserDefaults();
        os::resetAllSingletons();
        // The tracking service was reset along with the others, so the recording pixel has to be
        // put back or later events would go unrecorded.
        ZCTrackingService::sharedInstance()->setZvwTrackingService(pixel);
    }
    // Can also be called again without a relaunch; the same manager then reads its stored triggers
    // once more.
    os::Ref<ZCFeedbackManager> start() {
        auto manager = ZCFeedbackManager::sharedInstance();
        manager->initializeWithOwner(owner);
        return manager;
    }
    // The page view `page` of session `session` is announced.
    bool promptedAt(std::int64_t session, std::int64_t page) {
        // Both counts are set before the notification, because the manager compares them when it
        // hears it.
        auto sessions = ZCSessionManager::sharedInstance();
        sessions->setSessionCount(session);
        sessions->setPageViewCount(page);
        os::NotificationCenter::defaultCenter()->post(ZCSessionManager::ZCSessionTrackerNotification());
        // Tells whether an alert is up, not whether this call raised it: one that is still open
        // also gives true.
        bool shown = !ui.alerts().empty();
        return shown;
    }

    os::Ref<os::ViewController> owner;
    os::Ref<KitLogRecorder> log = os::make<KitLogRecorder>();
};

}  // namespace

TEST_F(ZCFeedbackManagerTest, TheDefaultTriggerIsThe10thPageViewOfThe3rdSession) {
    auto manager = start();
    EXPECT_EQ(manager->title, "We Value Your Opinion");
    EXPECT_EQ(manager->appStoreURL, "https://apps.example.com/zemvale");
    // Near misses on both counts: page 9 of session 3, then page 10 of sessions 2 and 4. The
    // trigger is an exact match, not a minimum.
    EXPECT_FALSE(promptedAt(3, 9));
    EXPECT_FALSE(promptedAt(2, 10));
    EXPECT_FALSE(promptedAt(4, 10));
    ASSERT_TRUE(promptedAt(3, 10));
    auto shown = ui.alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "We Value Your Opinion");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"No, Thanks", "This app is great", "Tell us what's wrong"}));
    EXPECT_EQ(eventLines().back(), "FeedbackSolicitation:page_enter");
    // No second alert while it is up.
    promptedAt(3, 10);
    EXPECT_EQ(ui.alerts().size(), 1u);
    EXPECT_TRUE(manager->isAlertShowing());
}

TEST_F(ZCFeedbackManagerTest, StoredTriggersOverrideAtTheNextStart) {
    start()->storeTriggersForNextSessionAndPage(5, 2);
    EXPECT_FALSE(promptedAt(5, 2));  // the triggers in memory change at the next initialisation
    relaunch();
    start();
    // The stored pair replaces the default one, so the old trigger no longer fires.
    EXPECT_FALSE(promptedAt(3, 10));
    EXPECT_TRUE(promptedAt(5, 2));

    // Stored values of another kind are ignored.
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value("five"), ZCFeedbackManager::kSessionsTriggerKey);
    // The two values are read independently: the text "five" sends the session trigger back to 3,
    // while the stored page 2 still holds.
    auto manager = start();
    EXPECT_EQ(manager->sessionTrigger(), 3);
    EXPECT_EQ(manager->pageTrigger(), 2);
}

TEST_F(ZCFeedbackManagerTest, TellUsWhatsWrongOpensTheMailAfterAFifthOfASecondOncePerBuild) {
    os::testing::ComposerDriver composers(ui);
    auto manager = start();
    // Ends up in parentheses after the version in the mail body.
    manager->recipeIdentifier = "new_price_unlock";
    ASSERT_TRUE(promptedAt(3, 10));
    ui.pressAlertButton("Tell us what's wrong");
    EXPECT_EQ(eventLines().back(), "FeedbackSolicitation:user_feedback_solicitation action=send_feedback");
    // The waits of 0.19 and 0.02 seconds add up to 0.21 and so enclose the delay of 0.2. Running
    // until idle in between gives a composer that came too early the chance to show itself.
    os::testing::advance(0.19);
    os::testing::runUntilIdle();
    EXPECT_FALSE(composers.mailComposer());
    os::testing::advance(0.02);
    settle();
    auto mail = composers.mailComposer();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "Zemvale iPhone App Feedback");
    EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{"feedback@zemvale.example"});
    // The version line joins "5.2.0" and "520" with a dot, while the key checked below joins them
    // without one.
    EXPECT_EQ(mail->messageBody(), "\n\n\n" + std::string(32, '-') + " \nDevice: iPhone\nVersion: 5.2.0.520(new_price_unlock)\n\n");
    EXPECT_FALSE(mail->isBodyHTML());
    EXPECT_TRUE(mail->bodyField()->isFirstResponder());
    ASSERT_TRUE(composers.finishMail(os::MailComposeResult::Failed));
    settle();
    EXPECT_FALSE(owner->presentedViewController());
    EXPECT_TRUE(log->contains("Mail sent failure: "));

    // The build is marked although the mail failed: the choice counts, not the delivery.
    EXPECT_TRUE(manager->hasRatedCurrentVersion());
    EXPECT_EQ(manager->keyForUserHasRatedCurrentVersion(), "UserHasRatedApp_v5.2.0520");
    relaunch();
    start();
    EXPECT_FALSE(promptedAt(3, 10));

    // A new build asks again.
    auto bundle = shelltest::makeBundle(os::Dictionary{{"CFBundleShortVersionString", "5.2.0"}, {"CFBundleVersion", "521"}});
    os::Bundle::setMainBundlePath(bundle->bundlePath());
    start();
    EXPECT_TRUE(promptedAt(3, 10));
}

TEST_F(ZCFeedbackManagerTest, NoThanksIsForeverAndGreatOpensTheStorePage) {
    auto manager = start();
    ASSERT_TRUE(promptedAt(3, 10));
    ui.pressAlertButton("This app is great");
    // Cleared between the press and the delayed action: the default store page must open all the
    // same.
    manager->appStoreURL.reset();
    // Empties the record, so the comparison below sees only what the delayed action opens.
    os::Application::sharedApplication()->clearOpenedURLs();
    os::testing::advance(0.25);
    settle();
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), std::vector<std::string>{"https://apps.example.com/zemvale"});
    EXPECT_EQ(eventLines().back(), "FeedbackSolicitation:user_feedback_solicitation action=rate_app");

    // A later build: "No, Thanks" holds for every build after it.
    auto bundle = shelltest::makeBundle(os::Dictionary{{"CFBundleShortVersionString", "5.3"}, {"CFBundleVersion", "600"}});
    // The defaults survive the relaunch, so the mark from "This app is great" is still stored. It
    // covers only the earlier build, and the prompt returns.
    relaunch();
    os::Bundle::setMainBundlePath(bundle->bundlePath());
    start();
    ASSERT_TRUE(promptedAt(3, 10));
    ui.pressAlertButton("No, Thanks");
    EXPECT_EQ(eventLines().back(), "FeedbackSolicitation:user_feedback_solicitation action=remind_never");
    // Gets a folder of its own, because writing to the default one would change the Info.plist of
    // the bundle that is still the main one.
    auto later = shelltest::makeBundle(os::Dictionary{{"CFBundleShortVersionString", "6.0"}, {"CFBundleVersion", "700"}}, {},
                                       "LaterBundle");
    relaunch();
    os::Bundle::setMainBundlePath(later->bundlePath());
    start();
    // Version and build are both new, yet nothing appears: unlike the other two choices, "No,
    // Thanks" is not tied to a build.
    EXPECT_FALSE(promptedAt(3, 10));
}

TEST_F(ZCFeedbackManagerTest, TheSettingsMailNeedsAnOwnerAndAMailAccount) {
    os::testing::ComposerDriver composers(ui);
    // Taken without start(), so the manager has no owner yet.
    auto manager = ZCFeedbackManager::sharedInstance();
    manager->showEmailFeedbackDialog();
    EXPECT_TRUE(log->contains("Warning: Feedback manager's owner is nil"));
    manager->setOwner(owner);
    os::testing::ComposerDriver::setCanSendMail(false);
    // Cleared so that the next match can come only from the attempt without a mail account, which
    // logs the same line even though an owner is set.
    log->lines.clear();
    manager->showEmailFeedbackDialog();
    settle();
    EXPECT_TRUE(log->contains("Warning: Feedback manager's owner is nil"));
    EXPECT_FALSE(composers.mailComposer());
    os::testing::ComposerDriver::setCanSendMail(true);
    // Owner and mail account are now both there, and the composer opens without an alert before
    // it.
    manager->showEmailFeedbackDialog();
    settle();
    EXPECT_TRUE(composers.mailComposer());
}
