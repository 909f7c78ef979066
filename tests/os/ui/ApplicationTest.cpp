/*
 * Takes an application through launch, background, reactivation and termination, and checks what
 * its delegate and the notification observers are told, in order. Some tests start it through a
 * headless host, which creates the launch path and can write a snapshot of the key window. Others
 * use the shared application directly with a recording delegate. URLs, window choice, background
 * tasks and notification settings are checked on the same objects. Notification settings are
 * answered only after the run loop has turned, so that test has to drain it first.
 */
#include "os/ui/Application.h"

#include <gtest/gtest.h>

#include "os/base/NotificationCenter.h"
#include "os/host/HeadlessHost.h"
#include "os/host/HostOptions.h"
#include "os/gfx/Image.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/Window.h"

namespace {

// Logs each callback as a short word, so a whole life cycle can be compared as one list. It also
// keeps the opened URLs and the launch options for later checks.
class RecordingAppDelegate : public os::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    std::vector<std::string> urls;
    os::Dictionary launchOptions;
    os::Ref<os::Window> window_;
    os::Ref<os::Window> window() const override { return window_; }
    bool applicationWillFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) override {
        calls.push_back("willFinish");
        return true;
    }
    bool applicationDidFinishLaunchingWithOptions(os::Application& app, const os::Dictionary& options) override {
        calls.push_back("didFinish");
        launchOptions = options;
        // Active comes after this callback, so the state has to be Inactive while launching is
        // still being finished.
        EXPECT_EQ(app.applicationState(), os::ApplicationState::Inactive);
        // The window is made here and not earlier, so before launch the host has none to show or
        // to snapshot.
        window_ = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window_->makeKeyAndVisible();
        return true;
    }
    void applicationWillResignActive(os::Application&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(os::Application&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(os::Application&) override { calls.push_back("foreground"); }
    void applicationDidBecomeActive(os::Application&) override { calls.push_back("active"); }
    void applicationWillTerminate(os::Application&) override { calls.push_back("terminate"); }
    void applicationDidReceiveMemoryWarning(os::Application&) override { calls.push_back("memory"); }
    void applicationDidRegisterUserNotificationSettings(os::Application&, unsigned) override { calls.push_back("settings"); }
    std::optional<bool> applicationOpenURL(os::Application&, const std::string& url, const std::string& source,
                                           const os::Value&) override {
        // With an empty source the entry ends in "from " and a trailing space, which the URL test
        // below expects.
        urls.push_back(url + " from " + source);
        return true;
    }
};

TEST(Application, LifecycleOrderForDelegateAndObservers) {
    auto delegate = std::make_shared<RecordingAppDelegate>();
    std::vector<std::string> posted;
    for (const char* n : {os::kApplicationDidBecomeActiveNotification, os::kApplicationDidEnterBackgroundNotification,
                          os::kApplicationDidReceiveMemoryWarningNotification}) {
        // The address of posted serves as the observer's identity, and the same address removes
        // all three registrations at the end of the test.
        os::NotificationCenter::defaultCenter()->addObserver(&posted, [&](const os::Notification& note) {
            posted.push_back(note.name);
        }, n);
    }
    os::HeadlessHost host(delegate);
    ASSERT_TRUE(host.launch());
    auto app = os::Application::sharedApplication();
    EXPECT_EQ(app->applicationState(), os::ApplicationState::Active);
    EXPECT_EQ(host.keyWindow(), delegate->window_);
    app->enterBackground();
    EXPECT_EQ(app->applicationState(), os::ApplicationState::Background);
    // From the background this one call yields two delegate entries, foreground and then active.
    app->becomeActive();  // comes through the foreground
    app->receiveMemoryWarning();
    app->terminate();
    // The resign entry comes from enterBackground, which first gives up the active state and then
    // reports background.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willFinish", "didFinish", "active", "resign", "background",
                                                         "foreground", "active", "memory", "terminate"}));
    // The active notification appears twice, once for the launch and once for the return from the
    // background. The steps that were not observed leave no entry.
    EXPECT_EQ(posted, (std::vector<std::string>{os::kApplicationDidBecomeActiveNotification,
                                                os::kApplicationDidEnterBackgroundNotification,
                                                os::kApplicationDidBecomeActiveNotification,
                                                os::kApplicationDidReceiveMemoryWarningNotification}));
    // The observers hold a reference to the local vector, so they must be gone before it goes out
    // of scope.
    os::NotificationCenter::defaultCenter()->removeObserver(&posted);
}

TEST(Application, OwnSchemeUrlsComeBackToTheDelegateAndOthersAreRecorded) {
    auto delegate = std::make_shared<RecordingAppDelegate>();
    auto app = os::Application::sharedApplication();
    app->setDelegate(delegate);
    EXPECT_TRUE(app->openURL("zemvale://SavedInventory?id=3"));
    // Accepted as well, but not passed to the delegate, whose list below holds a single URL.
    EXPECT_TRUE(app->openURL("tel:5551234"));
    // Text without a scheme is refused, yet it still appears in openedURLs. That list records what
    // was asked for, not what succeeded.
    EXPECT_FALSE(app->openURL("no scheme"));
    EXPECT_EQ(delegate->urls, (std::vector<std::string>{"zemvale://SavedInventory?id=3 from "}));
    EXPECT_EQ(app->openedURLs(),
              (std::vector<std::string>{"zemvale://SavedInventory?id=3", "tel:5551234", "no scheme"}));
    // Here the caller names the source, and the delegate receives it unchanged.
    EXPECT_TRUE(app->openURLFromSource("zemvale://x", "Another App"));
    EXPECT_EQ(delegate->urls.back(), "zemvale://x from Another App");
}

TEST(Application, LaunchArgumentUrlGoesIntoTheLaunchOptions) {
    const char* argv[] = {"zemvale", "zemvale://SavedInventory", "--device", "tablet"};
    // The count includes the program name. The URL stands alone as an argument, while the device
    // option takes the word after it as its value.
    auto parsed = os::HostOptions::parse(4, argv);
    ASSERT_TRUE(parsed);
    auto options = os::HeadlessHost::optionsFrom(*parsed);
    EXPECT_EQ(options.device, "tablet");
    auto delegate = std::make_shared<RecordingAppDelegate>();
    os::HeadlessHost host(delegate, options);
    host.launch();
    // The URL reaches the delegate through the options of didFinish, so it is known while the
    // first window is being built.
    EXPECT_EQ(delegate->launchOptions.get(os::kLaunchOptionsURLKey).stringValue(), "zemvale://SavedInventory");
    const char* plain[] = {"zemvale", "--headless"};
    // An argument that is an option and not a URL gives no launch URL.
    EXPECT_FALSE(os::Application::launchURLFromArguments(2, plain));
}

TEST(Application, HeadlessHostSnapshotsTheKeyWindow) {
    auto delegate = std::make_shared<RecordingAppDelegate>();
    os::HeadlessHost::Options options;
    options.snapshotDirectory = os::testing::TestEnvironment::sandboxFolder();
    os::HeadlessHost host(delegate, options);
    EXPECT_FALSE(host.writeSnapshot("none"));  // nothing launched, no window
    host.launch();
    ASSERT_TRUE(host.writeSnapshot("home"));
    // The snapshot name gets the .png extension and lands in the configured folder.
    auto image = os::Image::fromFile(options.snapshotDirectory + "/home.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);  // 320 points at the phone's scale 2
}

TEST(Application, KeyWindowFallsBackToTheFirstWindow) {
    auto app = os::Application::sharedApplication();
    EXPECT_EQ(app->keyWindow(), nullptr);
    auto a = os::make<os::Window>(os::Rect(0, 0, 10, 10));
    auto b = os::make<os::Window>(os::Rect(0, 0, 10, 10));
    app->addWindow(a);
    app->addWindow(b);
    // Neither window has been made key yet, so the one added first stands in.
    EXPECT_EQ(app->keyWindow(), a);
    b->makeKeyAndVisible();
    EXPECT_EQ(app->keyWindow(), b);
    EXPECT_TRUE(b->isKeyWindow());
    // The count stays at two, so making b key did not add it a second time.
    EXPECT_EQ(app->windows().size(), 2u);
}

TEST(Application, BackgroundTasksExpireAndNotificationSettingsAnswerLater) {
    auto delegate = std::make_shared<RecordingAppDelegate>();
    auto app = os::Application::sharedApplication();
    app->setDelegate(delegate);
    int expired = 0;
    auto id = app->beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    auto other = app->beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    // Ended before the expiry, so its handler must not run. That is why the counter reaches 1 and
    // not 2.
    app->endBackgroundTask(other);
    app->expireBackgroundTasks();
    EXPECT_EQ(expired, 1);
    // Expiry calls the handler but does not end the task. It stays listed, since this handler did
    // not call endBackgroundTask.
    EXPECT_EQ(app->activeBackgroundTasks(), (std::vector<os::BackgroundTaskIdentifier>{id}));

    app->registerUserNotificationSettings(os::UserNotificationTypeBadge | os::UserNotificationTypeSound |
                                          os::UserNotificationTypeAlert);
    // The answer must not arrive inside the register call, so the delegate is still silent here.
    EXPECT_TRUE(delegate->calls.empty());
    os::testing::runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"settings"}));
}

}  // namespace
