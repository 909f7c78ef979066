/*
 * Takes ZVAppDelegate through start-up and its application callbacks on a simulated clock, then
 * reads the results from windows, pixel requests, stored defaults and the kits' recorded calls.
 * The start-up tests run the app against a local server: launch() runs until the A/B notification
 * is posted, and passGate() moves the clock past the delay after which the main controller
 * replaces the splash screen. The later tests skip the launch and call the application or the
 * delegate directly, with fake back-ends where needed. Nearly all state sits in process-wide
 * shared objects, so environment, observers and process arguments must be in place before the
 * delegate runs and be cleared afterwards.
 */
#include "ShellFakes.h"
#include "app/shell/ZVAppDelegate.h"

#include <gtest/gtest.h>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/shell/roots/ZVSplashscreenController_iPhone.h"
#include "kits/crashreport/CrashReporter.h"
#include "kits/logging/Logging.h"
#include "kits/logging/RecordingLogger.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/social/SocialKit.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/device/LocalNotification.h"
#include "os/device/LocationDriver.h"
#include "os/device/PushRegistration.h"
#include "os/device/UserNotifications.h"
#include "os/host/HeadlessHost.h"
#include "os/net/Reachability.h"
#include "os/net/URLCache.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"
#include "tests/app/shell/TrackingTestSupport.h"

namespace {

// Shortens each pixel request to "page:event", for example "mobile_app_splashscreen:page_enter",
// in the order the server lists them, which the tests rely on when they look at the first hit. A
// missing parameter becomes an empty text, so a request with neither one gives ":".
std::vector<std::string> pixelHits(const os::testing::FixtureServer& server) {
    std::vector<std::string> hits;
    for (const auto& r : server.requestsTo("/zvw/zvw1x1.gif"))
        hits.push_back(r.param("zvwpg").value_or("") + ":" + r.param("eventtype").value_or(""));
    return hits;
}

class ZVAppDelegateStartupTest : public ::testing::Test {
protected:
    // Everything here has to be in place before launch(): the delegate finds its server through
    // the environment, and the loop in launch() ends only early if the observer has seen the A/B
    // notification.
    void SetUp() override {
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""},
                                              {"Image Base URL", ""},
                                              {"Analytics Collector URL", "/collector"}});
        // Stores the simulated time of the post, not just the fact, so a test can measure the gate
        // delay from that moment. A second post would overwrite the first time.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { gateNotifiedAt = os::Clock::now(); },
            ZCRemoteConfiguration::ZCABTestLoadedNotification());
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++savedInventoryPosts; },
            ZVAppDelegate::kSavedInventoryURLNotification);
    }
    // The observers capture this test object and must go before it is destroyed. The process
    // arguments are static, so they are cleared to keep one test's URL from being opened in the
    // next test's launch.
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZVLogSetup::detachLoggers();
        ZVAppDelegate::setProcessArguments(0, nullptr);
    }

    // Launches headless and runs until the A/B routing requests have ended.
    std::unique_ptr<os::HeadlessHost> launch(os::HeadlessHost::Options options = {}) {
        // A new delegate is made on each call, so counters such as mainControllerRuns() start
        // again when a test launches twice.
        delegate = os::make<ZVAppDelegate>();
        auto host = std::make_unique<os::HeadlessHost>(delegate, options);
        host->launch();
        // Pumps background work and the host in turn until the notification arrives. The limit of
        // 200 rounds makes a notification that never comes end in an empty gateNotifiedAt instead
        // of a hang. If gateNotifiedAt is already set, the loop does not run at all.
        for (int i = 0; i < 200 && !gateNotifiedAt; ++i) {
            os::testing::waitForIdle();
            host->runUntilIdle();
        }
        return host;
    }
    // Moves the clock a hundredth of a second beyond the gate delay, so the timer is due whatever
    // rounding does. The host runs twice because the main controller starts further work: the
    // first run fires the timer, waitForIdle() lets that work end, and the second run handles what
    // it posted back.
    void passGate(os::HeadlessHost& host) {
        os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
        host.runUntilIdle();
        os::testing::waitForIdle();
        host.runUntilIdle();
    }

    // Declared before the delegate, so it is destroyed after it and is still there while the
    // delegate is torn down.
    os::testing::FixtureServer server;
    os::Ref<ZVAppDelegate> delegate;
    // Empty until the A/B notification has been posted, and then a time on the simulated clock.
    std::optional<double> gateNotifiedAt;
    int savedInventoryPosts = 0;
};

// Checks the gate from both sides. The first advance is worked out from the notification's own
// time because launch() may have moved the clock since: if the post came at 10.0 and the clock
// shows 10.1, it advances 0.39 to reach 10.49. The splash screen must still be up there, and
// passGate() then goes well past the delay.
TEST_F(ZVAppDelegateStartupTest, PhoneStartsOnSplashAndShowsRootHalfASecondAfterTheGate) {
    auto host = launch();
    ASSERT_TRUE(gateNotifiedAt);
    auto window = host->keyWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSplashscreenController_iPhone>(window->rootViewController()));
    // No component factory exists while the splash screen is showing. It appears once the main
    // controller has run, so code that runs before the gate can't rely on it.
    EXPECT_FALSE(ZCComponentFactory::defaultFactory());

    // Not yet at 0.49 s after the notification.
    os::testing::advance(*gateNotifiedAt + 0.49 - os::Clock::now());
    host->runUntilIdle();
    EXPECT_EQ(delegate->mainControllerRuns(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSplashscreenController_iPhone>(window->rootViewController()));

    passGate(*host);
    EXPECT_EQ(delegate->mainControllerRuns(), 1);
    ASSERT_TRUE(ZCComponentFactory::defaultFactory());
    auto root = window->rootViewController();
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVNavigationRootViewController>(root));
    EXPECT_TRUE(root->isViewLoaded());

    // The splash screen's page view is the first hit; the conversion report follows the gate.
    auto hits = pixelHits(server);
    // Stops the test when there are fewer than two hits, since front() and begin() + 1 below need
    // a list that isn't empty.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits.front(), "mobile_app_splashscreen:page_enter");
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "mobile_app_splashscreen:page_enter"), 1);
    // Starts at the second hit, as the first is already known to be the splash page view. Only the
    // event's ending is compared, so the page named in the conversion report may be any.
    EXPECT_NE(std::find_if(hits.begin() + 1, hits.end(),
                           [](const std::string& h) { return h.ends_with(":tapstream_conv"); }),
              hits.end());

    // Kit calls of the start-up sequence.
    EXPECT_TRUE(os::kit::CrashReporter::sharedInstance()->isUncaughtExceptionHandlerInstalled());
    EXPECT_TRUE(os::kit::CrashReporter::sharedInstance()->isStarted());
    auto events = os::kit::MarketingAnalytics::sharedInstance()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "App Launch");
    EXPECT_EQ(events.front().attributes.get("Mechanism"), os::Value("Direct"));
    EXPECT_EQ(os::kit::SocialKit::sharedInstance()->launches().size(), 1u);
    auto app = host->application();
    EXPECT_EQ(app->registeredUserNotificationTypes(),
              os::UserNotificationTypeBadge | os::UserNotificationTypeSound | os::UserNotificationTypeAlert);
    EXPECT_EQ(app->remoteNotificationRegistrations(), 1);
    EXPECT_EQ(app->statusBarStyle(), os::StatusBarStyle::Default);
    // The capacities are in bytes: 4 * 1024 * 1024 = 4194304 for memory and 50 * 1024 * 1024 =
    // 52428800 for disk.
    EXPECT_EQ(os::URLCache::sharedURLCache()->memoryCapacity(), 4194304u);
    EXPECT_EQ(os::URLCache::sharedURLCache()->diskCapacity(), 52428800u);
    EXPECT_EQ(delegate->networkConfig(), ZCNetworkConfiguration::sharedConfiguration());
    // A starts-with test: rfind with position 0 can match only at the beginning, giving 0 on a
    // match and npos otherwise. The configured base URL may therefore carry a path after the
    // server's address.
    EXPECT_EQ(delegate->networkConfig()->baseUrl()->absoluteString().rfind(server.baseUrl(), 0), 0u);

    // The marketing profile: "Profile_Index" drawn once, within 0 to 98, and no account token.
    auto profile = os::kit::MarketingAnalytics::sharedInstance()->profileAttributes();
    auto index = os::UserDefaults::standardUserDefaults()->objectForKey("Profile_Index");
    // Tests the stored object first and its integer second, so that the reads of *index below
    // never touch an absent or non-numeric value.
    ASSERT_TRUE(index && index->integer());
    EXPECT_GE(*index->integer(), 0);
    EXPECT_LE(*index->integer(), 98);
    EXPECT_EQ(profile.get("Profile_Index"), *index);
    EXPECT_FALSE(profile.contains("Profile_Zemvale_Token"));
}

TEST_F(ZVAppDelegateStartupTest, TabletShowsItsOwnRootWithLightStatusBar) {
    os::HeadlessHost::Options options;
    options.device = "tablet";
    auto host = launch(options);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSplashscreenController>(host->keyWindow()->rootViewController()));
    // A cast also succeeds for subclasses, so the check above alone would not tell the plain
    // splash controller from a phone variant derived from it. This one rules the phone class out.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZVSplashscreenController_iPhone>(host->keyWindow()->rootViewController()));
    passGate(*host);
    EXPECT_EQ(host->application()->statusBarStyle(), os::StatusBarStyle::LightContent);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZHHomeController>(host->keyWindow()->rootViewController()));
    auto factory = ZCComponentFactory::defaultFactory();
    ASSERT_TRUE(factory);
    // The two keys tell the device's component sets apart: the tablet factory knows the finder
    // navigation and has no navigation drawer.
    EXPECT_TRUE(factory->hasComponentForKey("finderNavigationController"));
    EXPECT_FALSE(factory->hasComponentForKey("navigationDrawerViewController"));
}

// Simulates two processes in one test. The first run is ended, its stored values are read, all
// shared objects are dropped, and a second launch must find the same values in storage. The order
// matters: values read after the second launch alone could not show whether they had been kept or
// made anew.
TEST_F(ZVAppDelegateStartupTest, RelaunchOverTheSameSandboxKeepsTheProfileIndex) {
    {
        auto host = launch();
        passGate(*host);
        // A lot visited in the first run: the relaunch must not reset the counter.
        os::kit::MarketingAnalytics::sharedInstance()->incrementProfileAttribute("YardMate_LotsVisited");
        // The increment has to be in the database before the run is terminated, because the second
        // run can see it only from there.
        os::kit::MarketingAnalytics::sharedInstance()->waitForDatabase();
        host->terminate();
    }
    auto first = os::UserDefaults::standardUserDefaults()->objectForKey("Profile_Index");
    ASSERT_TRUE(first);
    auto sessions = os::UserDefaults::standardUserDefaults()->objectForKey("sessionCount");
    ASSERT_TRUE(sessions) << "the first run stores its session count";
    EXPECT_EQ(sessions->integerValue(), 1);

    // A new process over the same sandbox: every shared object is made again from storage.
    os::testing::waitForIdle();
    // Drops the environment and the notification centre's observers along with the other shared
    // objects, which is why both are set up again below before launch() is called. Pending work is
    // left to finish first so that it does not run into objects made for the second run.
    os::resetAllSingletons();
    ZVAppDelegate::setProcessArguments(0, nullptr);
    server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
    // Without this the time from the first run would still be set and launch() would return
    // without waiting for the second run's notification.
    gateNotifiedAt.reset();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [this](const os::Notification&) { gateNotifiedAt = os::Clock::now(); },
        ZCRemoteConfiguration::ZCABTestLoadedNotification());
    // Forgets the first run's requests, so the first pixel hit checked at the end is the
    // relaunch's own splash page view.
    server.clearRequests();
    auto host = launch();
    passGate(*host);
    EXPECT_EQ(delegate->mainControllerRuns(), 1);
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->objectForKey("Profile_Index"), first);
    EXPECT_EQ(os::kit::MarketingAnalytics::sharedInstance()->profileAttributes().get("Profile_Index"), *first);
    EXPECT_EQ(os::kit::MarketingAnalytics::sharedInstance()->profileAttributes().get("YardMate_LotsVisited"), os::Value(1));
    auto relaunched = os::UserDefaults::standardUserDefaults()->objectForKey("sessionCount");
    ASSERT_TRUE(relaunched);
    // The first run's session has not expired: the relaunch goes on with it, the count kept, not reset.
    EXPECT_EQ(*relaunched, *sessions);
    EXPECT_EQ(pixelHits(server).front(), "mobile_app_splashscreen:page_enter");
}

TEST_F(ZVAppDelegateStartupTest, LaunchURLIsOpenedAfterTheGate) {
    os::HeadlessHost::Options options;
    options.launchURL = "zemvale://SavedInventory";
    options.sourceApplication = "com.example.mail";
    auto host = launch(options);
    // Compared as a difference, so the test counts just the post that the gate lets through: the
    // URL given at launch is held until the main controller has run and then opened once.
    int beforeGate = savedInventoryPosts;
    passGate(*host);
    EXPECT_EQ(savedInventoryPosts, beforeGate + 1);
    auto opened = host->application()->openedURLs();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "zemvale://SavedInventory"), opened.end());
    auto mechanism = os::kit::MarketingAnalytics::sharedInstance()->events().front().attributes.get("Mechanism");
    // The options carry both a URL and a source application, and the mechanism is taken from
    // whichever key comes first, so either name is accepted.
    EXPECT_TRUE(mechanism == os::Value("Protocol Handler") || mechanism == os::Value("Another App"));
}

// Entry 0 of the arguments is the program name and entry 1 is the URL. Nothing is posted during
// launch() and one post follows the gate, the same timing as for a URL in the launch options.
TEST_F(ZVAppDelegateStartupTest, FirstProcessArgumentIsOpenedLikeALaunchURL) {
    const char* argv[] = {"zemvale", "zemvale://SavedInventory"};
    ZVAppDelegate::setProcessArguments(2, argv);
    auto host = launch();
    EXPECT_EQ(savedInventoryPosts, 0);
    passGate(*host);
    EXPECT_EQ(savedInventoryPosts, 1);
}

TEST_F(ZVAppDelegateStartupTest, BackgroundFlushesAndForegroundReopensTheMarketingSession) {
    // Gives the shared kit its key before start-up, so that a session is open and there is
    // something to close and upload when the app goes to the background.
    os::kit::MarketingAnalytics::sharedInstance()->startWithAppKey("test-application-key");
    auto host = launch();
    passGate(*host);
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    ASSERT_TRUE(marketing->isSessionOpen());
    auto store = ZCDocumentStore::defaultDocumentStore();
    // Leaves a document write for the background callback to finish. The checks on pending() and
    // processing() below need both to be empty, since a write moves out of the first before it has
    // ended.
    store->persistDictionaryWithId(os::Dictionary{{"a", 1}}, "flushTest");
    // Start-up may already have uploaded something, so the count is kept here and the background
    // flush must raise it.
    std::size_t uploads = marketing->uploads().size();

    host->enterBackground();
    EXPECT_FALSE(marketing->isSessionOpen());
    marketing->waitForUploads();
    EXPECT_GT(marketing->uploads().size(), uploads);
    // The batches reached the collector, and only then left the queue.
    auto batches = server.backend().collectedBatches("marketing");
    ASSERT_FALSE(batches.empty());
    EXPECT_NE(batches.front().find("\"App Launch\""), std::string::npos);
    EXPECT_TRUE(marketing->storedEvents().empty());
    EXPECT_GE(marketing->inAppDismissCalls(), 2);  // resign, then background
    // The session is written and the document write has ended before the callback returned.
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->objectForKey("zvwSession"));
    EXPECT_TRUE(store->pending().empty());
    EXPECT_TRUE(store->processing().empty());
    EXPECT_TRUE(store->documentWithId("flushTest"));

    host->enterForeground();
    EXPECT_TRUE(marketing->isSessionOpen());
    // Two activations in all: one belongs to start-up and the other to this return to the
    // foreground.
    EXPECT_EQ(os::kit::SocialKit::sharedInstance()->activations(), 2);
}

TEST_F(ZVAppDelegateStartupTest, NetworkErrorAlertShownOncePerRun) {
    // Added before the launch so that it also records what is logged during start-up.
    auto logger = os::make<os::kit::RecordingLogger>();
    os::kit::Logging::addLogger(logger);
    auto host = launch();
    // Down, up, down: the connection is lost twice in one run. Both losses must be logged, but the
    // second must not bring up another alert.
    os::Reachability::driveInternetStatus(os::NetworkStatus::NotReachable);
    os::Reachability::driveInternetStatus(os::NetworkStatus::ReachableViaWiFi);
    os::Reachability::driveInternetStatus(os::NetworkStatus::NotReachable);
    host->runUntilIdle();
    os::kit::Logging::flush();
    EXPECT_TRUE(delegate->networkErrorShown());
    // Alerts waiting behind a visible one are counted too, since a second network alert could be
    // queued and would be missed by looking at the visible ones alone.
    auto alerts = os::AlertView::visibleAlerts();
    auto queued = os::AlertView::queuedAlerts();
    alerts.insert(alerts.end(), queued.begin(), queued.end());
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                            [](const auto& a) { return a->title() == std::optional<std::string>("Network error"); }),
              1);
    int downs = 0;
    for (const auto& line : logger->lines()) downs += line.find("The internet is down.") != std::string::npos;
    EXPECT_GE(downs, 2);  // every change of either monitor logs the internet's state
    // Ends the driven status, which is static state and would otherwise carry over into later
    // tests.
    os::Reachability::driveInternetStatus(std::nullopt);
    os::kit::Logging::removeLogger(logger);
}

// After the real start-up, with the kit back-ends it installs: the event reaches the pixel.
TEST_F(ZVAppDelegateStartupTest, YardMateNotificationFromOutsideSwitchesSectionAndClearsNotifications) {
    auto host = launch();
    passGate(*host);
    std::vector<os::Ref<os::ViewController>> launched;
    // Put in after start-up, and for Yard Mate alone, so the launch can be observed while the
    // tracking event still takes its real way to the pixel. Returning true reports the launch as
    // done.
    installFake<FakeYardMate, ZVShellYardMate>()->launch = [&](const os::Ref<os::ViewController>& root) {
        launched.push_back(root);
        return true;
    };
    auto app = host->application();
    auto root = host->keyWindow()->rootViewController();
    os::LocalNotification notification;
    notification.alertBody = "At the dealer lot? Yard Mate\u2120 will help you get the right car, at the right price.";
    notification.userInfo = os::Dictionary{{"NotificationType", "YardMate"}, {"NotificationAction", "launch"}, {"dealerId", "D42"}};
    auto notificationHits = [&] {
        std::vector<backend::RecordedRequest> hits;
        for (const auto& r : server.requestsTo("/zvw/zvw1x1.gif"))
            if (r.param("zvwpg") == "mobile_app_notification") hits.push_back(r);
        return hits;
    };

    // Active: it fires on the clock and is only logged.
    notification.fireDate = os::Clock::now() + 60;
    app->scheduleLocalNotification(notification);
    // Stops a tenth of a second short of the fire date to show that nothing is delivered early.
    // The next advance of 0.1 reaches exactly 60 seconds.
    os::testing::advance(59.9);
    host->runUntilIdle();
    EXPECT_TRUE(os::UserNotifications::sharedInstance()->deliveries().empty());
    os::testing::advance(0.1);
    host->runUntilIdle();
    os::testing::waitForIdle();
    ASSERT_EQ(os::UserNotifications::sharedInstance()->deliveries().size(), 1u);
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(app->cancelAllLocalNotificationsCount(), 0);
    EXPECT_TRUE(notificationHits().empty());

    // Not active (the user opens it from outside): Yard Mate, the event, and the rest cancelled.
    app->resignActive();
    // The same object is scheduled twice with different dates. The one due in 30 seconds is opened
    // by the user, and the one due in an hour is there to be cancelled by that opening, which
    // leaves the schedule empty.
    notification.fireDate = os::Clock::now() + 30;
    app->scheduleLocalNotification(notification);
    notification.fireDate = os::Clock::now() + 3600;
    app->scheduleLocalNotification(notification);
    os::testing::advance(30);
    host->runUntilIdle();
    os::testing::waitForIdle();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched.front(), root);
    EXPECT_EQ(app->cancelAllLocalNotificationsCount(), 1);
    EXPECT_TRUE(os::UserNotifications::sharedInstance()->scheduledLocalNotifications().empty());
    auto deliveries = os::UserNotifications::sharedInstance()->deliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_TRUE(deliveries[1].shownToUser);
    auto hits = notificationHits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].param("eventtype"), "user_notification");
    // Looks for each name|value pair separately, so the order of the pairs in the event data
    // doesn't matter.
    std::string data = hits[0].param("eventdata").value_or("");
    for (const char* pair : {"dealerId|D42", "type|geofence", "status|activated"})
        EXPECT_NE(data.find(pair), std::string::npos) << data;

    // A push token asked for at start-up reaches the marketing kit.
    ASSERT_GE(os::PushRegistration::sharedInstance()->registrationRequestCount(), 1);
    // The token bytes are written as two lower-case hex digits each with the leading zero kept, so
    // 0xab, 0x01 becomes "ab01".
    ASSERT_TRUE(os::PushRegistration::sharedInstance()->deliverDeviceToken(os::Data{0xab, 0x01}));
    host->runUntilIdle();
    EXPECT_EQ(os::kit::MarketingAnalytics::sharedInstance()->pushToken(), std::optional<std::string>("ab01"));
}

// ---- Without launching ----

class ZVAppDelegateTest : public ::testing::Test {
protected:
    // Sets the delegate without launching, so the application's callbacks reach it with no splash
    // screen, gate or start-up calls in between.
    void SetUp() override {
        delegate = os::make<ZVAppDelegate>();
        app->setDelegate(delegate);
    }
    void TearDown() override { os::NotificationCenter::defaultCenter()->removeObserver(this); }
    os::Ref<os::Application> app = os::Application::sharedApplication();
    os::Ref<ZVAppDelegate> delegate;
};

// No options and empty options both count as a direct start. A known key is turned into a readable
// name, and an unknown one is returned as it stands.
TEST_F(ZVAppDelegateTest, LaunchMechanismIsTheFirstKeyOfTheOptions) {
    EXPECT_EQ(ZVAppDelegate::launchMechanism(nullptr), "Direct");
    os::Dictionary empty;
    EXPECT_EQ(ZVAppDelegate::launchMechanism(&empty), "Direct");
    os::Dictionary location{{os::kLaunchOptionsLocationKey, true}};
    EXPECT_EQ(ZVAppDelegate::launchMechanism(&location), "Location Event");
    os::Dictionary other{{"SomeOtherKey", 1}};
    EXPECT_EQ(ZVAppDelegate::launchMechanism(&other), "SomeOtherKey");
}

TEST_F(ZVAppDelegateTest, OwnSchemeURLRules) {
    int saved = 0;
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [&](const os::Notification&) { ++saved; }, ZVAppDelegate::kSavedInventoryURLNotification);
    struct Case {
        const char* url;
        std::optional<std::string> salesperson;  // the profile attribute afterwards
        int savedPosts;
        bool testMode;
    };
    // The handler path is tested before SavedInventory, so a URL with both posts nothing. The
    // attribute is set only if isSalesperson occurs in the URL, and is "true" when that text is
    // found anywhere in it. SavedInventory is case-sensitive, while the scheme "zemvalex" is
    // accepted like "zemvale".
    const Case cases[] = {
        {"zemvale://x/localyticsHandler?isSalesperson=1&flag=true", "true", 0, false},
        {"zemvale://x/localyticsHandler?isSalesperson=1", "false", 0, false},
        {"zemvale://x/localyticsHandler?trueish=1&isSalesperson=no", "true", 0, false},  // plain substring test
        {"zemvale://x/localyticsHandler", std::nullopt, 0, false},
        {"zemvale://x/localyticsHandler?other=true", std::nullopt, 0, false},
        {"zemvale://SavedInventory", std::nullopt, 1, false},
        {"zemvale://savedinventory", std::nullopt, 0, false},
        {"zemvalex://SavedInventory", std::nullopt, 1, false},
        {"zemvale://SavedInventory/localyticsHandler", std::nullopt, 0, false},
        {"https://example.com/test-mode", std::nullopt, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Each row needs fresh shared objects: the attribute set by the first row would otherwise
        // still be there in the fourth, which expects none. The reset also replaces the
        // application and drops the observer, so both are set up again here.
        os::resetAllSingletons();
        app = os::Application::sharedApplication();
        app->setDelegate(delegate);
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [&](const os::Notification&) { ++saved; }, ZVAppDelegate::kSavedInventoryURLNotification);
        saved = 0;
        auto result = app->openURLFromSource(c.url, "com.example.other");
        auto marketing = os::kit::MarketingAnalytics::sharedInstance();
        auto profile = marketing->profileAttributes();
        const os::Value* attribute = profile.find("isSalesperson");
        if (c.salesperson) {
            ASSERT_TRUE(attribute);
            EXPECT_EQ(*attribute, os::Value(*c.salesperson));
        } else {
            EXPECT_FALSE(attribute);
        }
        EXPECT_EQ(saved, c.savedPosts);
        EXPECT_EQ(marketing->testModeURLs().size(), c.testMode ? 1u : 0u);
        // Every URL reaches the social-network kit, whose answer is returned.
        ASSERT_EQ(os::kit::SocialKit::sharedInstance()->openedURLs().size(), 1u);
        EXPECT_EQ(result, os::kit::SocialKit::sharedInstance()->openedURLs().front().result);
    }
}

// Only the argument right after the program name is looked at, so a URL behind "--device" is not
// found. The scheme must be followed by both slashes: "zemvale:/SavedInventory" gives nothing.
TEST_F(ZVAppDelegateTest, UrlFromLaunchOptionsTakesOnlyOwnSchemeArguments) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"zemvale"}, std::nullopt},
        {{"zemvale", "zemvale://SavedInventory"}, "zemvale://SavedInventory"},
        {{"zemvale", "--device", "zemvale://SavedInventory"}, std::nullopt},
        {{"zemvale", "https://example.com"}, std::nullopt},
        {{"zemvale", "zemvale:/SavedInventory"}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The array has no closing null pointer, unlike the one passed to main, so the count is
        // the only limit on reading it.
        ZVAppDelegate::setProcessArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(delegate->urlFromLaunchOptions(), c.expected) << (c.argv.size() > 1 ? c.argv[1] : "");
    }
    ZVAppDelegate::setProcessArguments(0, nullptr);
}

TEST_F(ZVAppDelegateTest, LocalNotificationPayloadOfTheWrongKindIsSafe) {
    bool launched = false;
    // The assignment in the return statement records the call and reports success at once.
    installFake<FakeYardMate, ZVShellYardMate>()->launch = [&](const os::Ref<os::ViewController>&) { return launched = true; };
    // An active application only logs a local notification, so it is made inactive to reach the
    // code that reads the payload.
    app->resignActive();
    // Not a dictionary, numbers for texts: nothing launches, the notifications are still cleared.
    app->receiveLocalNotification(os::Dictionary{{"alertBody", 7}, {"userInfo", "YardMate"}});
    app->receiveLocalNotification(
        os::Dictionary{{"userInfo", os::Dictionary{{"NotificationType", 1}, {"NotificationAction", "launch"}}}});
    os::testing::waitForIdle();
    EXPECT_FALSE(launched);
    // One clearing for each of the two payloads: notifications are cancelled even when the payload
    // can't be used.
    EXPECT_EQ(app->cancelAllLocalNotificationsCount(), 2);
}

TEST_F(ZVAppDelegateTest, PushRegistrationAndPayloadGoToTheMarketingKit) {
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    app->registerDeviceToken(os::Data{0xab, 0x01});
    EXPECT_EQ(marketing->pushToken(), std::optional<std::string>("ab01"));
    std::optional<os::BackgroundFetchResult> answer;
    app->receiveRemoteNotification(os::Dictionary{{"ll", os::Dictionary{{"ca", 1}}}},
                                   [&](os::BackgroundFetchResult r) { answer = r; });
    // Checked without waiting, so the completion handler must have been called before
    // receiveRemoteNotification() returned.
    EXPECT_EQ(answer, os::BackgroundFetchResult::NoData);
    EXPECT_EQ(marketing->openedPushNotifications().size(), 1u);
    delegate->applicationDidRegisterUserNotificationSettings(*app, os::UserNotificationTypeAlert);
    EXPECT_EQ(marketing->customDimensions()[1], "yes");
}

TEST_F(ZVAppDelegateTest, PhoneStartsLocationOnlyWhenAuthorisedAlways) {
    int starts = 0;
    auto location = installFake<FakeLocation, ZVShellLocation>();
    // Using the current location is switched on for both runs, which leaves the authorisation
    // status as the one thing that differs between them.
    location->useCurrent = [] { return true; };
    location->startUpdating = [&] { ++starts; };
    os::Device::configureFromArgument("phone");
    os::LocationDriver::setLocationServicesEnabled(true);
    ZCNetworkConfiguration::setSharedConfiguration(
        os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", "http://127.0.0.1:1"}}, "Local"));
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    delegate->showMainController();
    EXPECT_EQ(starts, 0);
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    delegate->showMainController();
    EXPECT_EQ(starts, 1);
    // Both calls are counted: showMainController() has no guard against being run again, and it
    // reads the authorisation status anew each time.
    EXPECT_EQ(delegate->mainControllerRuns(), 2);
    os::testing::waitForIdle();
}

// The draw is random, so it is repeated until a wrong bound would almost surely show. If 99 could
// come up once in 100 draws, missing it 2000 times would have a chance of 0.99^2000, about two in
// a billion.
TEST(ZVAppDelegateProfileIndex, AlwaysWithinZeroTo98) {
    for (int i = 0; i < 2000; ++i) {
        int index = ZVAppDelegate::drawProfileIndex();
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 98);
    }
}

}  // namespace

namespace {

class ZVAppDelegateMainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any test calls showMainController(), which works with the shared
        // configuration. The delegate already exists here, as members are initialised before
        // SetUp() runs.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", "http://127.0.0.1:1"}}, "Local"));
        os::Application::sharedApplication()->setDelegate(delegate);
    }
    os::Ref<ZVAppDelegate> delegate = os::make<ZVAppDelegate>();
};

TEST_F(ZVAppDelegateMainControllerTest, TabletPromptsForZipOnlyWhenTheZipControllerFails) {
    os::Device::configureFromArgument("tablet");
    auto location = installFake<FakeLocation, ZVShellLocation>();
    std::optional<os::Error> answer;
    int prompts = 0;
    // Answers at once with whatever answer holds at the time of the call. Because it is captured
    // by reference, setting it later turns the next run from success, with no error, into failure.
    location->ensure = [&](ZVShellLocation::ZipCallback callback) { callback("90210", "LA", answer); };
    location->prompt = [&] { ++prompts; };
    delegate->showMainController();
    os::testing::waitForIdle();
    EXPECT_EQ(prompts, 0);
    answer = os::Error("zipCodeValidation", 999);
    delegate->showMainController();
    EXPECT_EQ(prompts, 0);  // on the main queue, after showMainController
    os::testing::waitForIdle();
    EXPECT_EQ(prompts, 1);
}

TEST_F(ZVAppDelegateMainControllerTest, ProfileTaggedAfterTheSessionUserIsMade) {
    os::Device::configureFromArgument("phone");
    auto session = installFake<FakeUserSession, ZVShellUserSession>();
    std::function<void()> pending;
    session->loaded = [] { return false; };
    // Keeps the completion instead of calling it, so the test decides when the session user exists
    // and can look at the profile before and after.
    session->create = [&](std::function<void()> completion) { pending = std::move(completion); };
    session->profile = [] {
        // A creation date without an update date: the first must appear in the marketing profile,
        // and the second must be left out rather than stored as an empty value.
        return std::optional<ZVShellUserSession::Profile>({.created = os::Date{1000}, .updated = std::nullopt});
    };
    installFake<FakeRecentVehicles, ZVShellRecentVehicles>()->load = [](std::function<void(std::vector<std::string>)> done) {
        done({"2015 Velora Crest", "2014 Brisk Marlin"});
    };
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    // A stored index out of range is drawn anew.
    os::UserDefaults::standardUserDefaults()->setIntegerForKey(500, "Profile_Index");
    delegate->showMainController();
    // Nothing may be tagged while the session user is still being made. The tagging hangs on the
    // completion, which is called two lines below.
    EXPECT_FALSE(marketing->profileAttributes().contains("Profile_Index"));
    ASSERT_TRUE(pending);
    pending();
    auto profile = marketing->profileAttributes();
    EXPECT_EQ(profile.get("Profile_Created"), os::Value(os::Date{1000}));
    EXPECT_FALSE(profile.contains("Profile_Updated"));
    EXPECT_FALSE(profile.contains("Profile_Zemvale_Token"));
    auto index = profile.get("Profile_Index").integer();
    ASSERT_TRUE(index);
    // The stored 500 lies outside 0 to 98, so a value within the limit shows that it was drawn
    // again and not copied.
    EXPECT_LE(*index, 98);
    // With no earlier visits the counter starts at an explicit zero, whereas a relaunch over
    // existing data keeps its count.
    EXPECT_EQ(profile.get("YardMate_LotsVisited"), os::Value(std::int64_t{0}));
    EXPECT_EQ(profile.get("Recent_Searches"), os::Value(os::Array{"2015 Velora Crest", "2014 Brisk Marlin"}));
    os::testing::waitForIdle();
}

}  // namespace
