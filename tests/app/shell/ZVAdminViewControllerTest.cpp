// The admin screen and the screens it leads to: environments with the switch persisting, session
// counts, the location simulation, the crash, the log mail, the geofence listing, the remote
// configuration viewer and the A/B campaigns.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/shell/admin/ZVAdminViewController.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/admin/ZVCampaignsViewController.h"
#include "app/shell/admin/ZVGeofencesDebugViewController.h"
#include "app/shell/logging/ZVLogFileManager.h"
#include "app/shell/admin/ZVRemoteConfigurationTableViewController.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/device/LocationDriver.h"
#include "os/device/Region.h"
#include "os/net/URLCache.h"
#include "os/net/URLResponse.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/ComposerDriver.h"
#include "os/testing/TestEnvironment.h"
#include "os/ui/Label.h"
#include "os/ui/Switch.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextView.h"
#include "tests/app/shell/KitLogRecorder.h"
#include "tests/app/shell/ScreenTestSupport.h"

namespace {

// Drives the admin screen by selecting rows by section and row, then checks what each one changes:
// the environment, the shared caches and settings, the log, or the screen pushed on top. The first
// fixture puts fakes behind the session and location services and installs its own
// three-environment configuration before the screen is built, since the screen is given that
// object on creation. A second fixture repeats the environment switch and the location paths over
// the real providers and a fixture server. In both, a recorder attached to the logging kit
// captures the lines that tests use to learn how a user creation ended.
class ZVAdminViewControllerTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(
            os::Dictionary{{"Local", "http://127.0.0.1:1"}, {"Staging", "https://staging.example.test"},
                           {"Production", "https://www.example.test"}},
            "Local"));
        // Loggers are registered process-wide, so TearDown has to remove this one or it would go
        // on collecting lines from later tests.
        os::kit::Logging::addLogger(log);
        makeWindow();
        admin = showInNavigation<ZVAdminViewController>("adminViewController");
        ASSERT_TRUE(admin);
    }
    void TearDown() override {
        os::kit::Logging::removeLogger(log);
        ShellScreenTest::TearDown();
    }
    std::string rowText(long section, long row) {
        return os::testing::UIDriver::textOf(ui.cellAt(admin->tableView(), {section, row}));
    }
    // Looks only at section 0, the environment list, where the check mark shows the selected one.
    bool checked(long row) {
        return ui.cellAt(admin->tableView(), {0, row})->accessoryType() == os::TableViewCellAccessoryType::Checkmark;
    }

    os::Ref<KitLogRecorder> log = os::make<KitLogRecorder>();
    os::Ref<ZVAdminViewController> admin;
};

}  // namespace

TEST_F(ZVAdminViewControllerTest, TheAssemblyInjectsAndTheFactoryKeepsOneAdminScreen) {
    EXPECT_EQ(admin->networkConfig(), ZCNetworkConfiguration::sharedConfiguration());
    EXPECT_EQ(admin->userDefaults(), os::UserDefaults::standardUserDefaults());
    // Asking again returns the same object, so the screen keeps its state between visits.
    EXPECT_EQ(ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("adminViewController"), admin);
    EXPECT_EQ(admin->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
}

TEST_F(ZVAdminViewControllerTest, SwitchingTheEnvironmentPersistsItAndStartsANewUser) {
    // The rows are in alphabetical order and not in the order of the configuration above, so
    // Staging is row 2.
    ASSERT_EQ(admin->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(rowText(0, 0), "Local");
    EXPECT_EQ(rowText(0, 1), "Production");
    EXPECT_EQ(rowText(0, 2), "Staging");
    EXPECT_TRUE(checked(0));
    EXPECT_FALSE(checked(2));

    auto cache = os::make<os::URLCache>(1 << 20, 0, "");
    os::URLCache::setSharedURLCache(cache);
    auto url = os::URL::URLWithString("https://www.example.test/x");
    cache->storeCachedResponseForRequest(
        os::make<os::CachedURLResponse>(os::make<os::HTTPURLResponse>(url, 200, os::HTTPURLResponse::HeaderList{}), os::Data{'x'}, os::Clock::now()),
        os::URLRequest(url));
    // Confirms that the entry is there before the switch; otherwise its absence afterwards would
    // prove nothing.
    ASSERT_TRUE(cache->cachedResponseForRequest(os::URLRequest(url)));

    ui.selectRow(admin->tableView(), {0, 2});
    settle();
    EXPECT_EQ(ZCNetworkConfiguration::sharedConfiguration()->selectedEnvironment(), "Staging");
    EXPECT_TRUE(checked(2));
    EXPECT_FALSE(checked(0));
    // Responses cached under the old environment must not be served in the new one, so the switch
    // empties the shared cache.
    EXPECT_FALSE(cache->cachedResponseForRequest(os::URLRequest(url)));
    // One switch forgets the old user once and asks for a new one once.
    EXPECT_EQ(session->forgotten, 1);
    EXPECT_EQ(session->created, 1);
    EXPECT_TRUE(log->contains("Attempting to create new user for environment, success? YES"));

    // The next launch starts in it.
    os::UserDefaults::resetStandardUserDefaults();
    // Read through a new defaults object, so the value comes from storage. The next check builds
    // the configuration from those same settings.
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->stringForKey("EnvironmentsDefault"), "Staging");
    EXPECT_EQ(ZCNetworkConfiguration::createFromSettings()->selectedEnvironment(), "Staging");

    // The log line repeats the result reported by the session, so a refused creation has to read
    // NO.
    session->createSucceeds = false;
    ui.selectRow(admin->tableView(), {0, 0});
    settle();
    EXPECT_TRUE(log->contains("Attempting to create new user for environment, success? NO"));
}

TEST_F(ZVAdminViewControllerTest, SessionRowsShowTheCounts) {
    auto sessions = ZCSessionManager::sharedInstance();
    sessions->setSessionCount(3);
    sessions->setPageViewCount(12);
    // The rows take the counts when their cells are made, so the new numbers appear only after a
    // reload.
    admin->tableView()->reloadData();
    EXPECT_EQ(rowText(2, 0), "Session Count: 3");
    EXPECT_EQ(rowText(2, 1), "Page Views in Current Session: 12");
}

TEST_F(ZVAdminViewControllerTest, TheSimulationRowEndsTestModeOnYes) {
    EXPECT_EQ(rowText(3, 0), "None");
    // While nothing is being simulated, the row only explains how to start, and so it offers a
    // single button.
    ui.selectRow(admin->tableView(), {3, 0});
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Use Dealer Listings to simulate location at a dealership");
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    ui.pressAlertButton("OK");

    location->location.testMode = true;
    location->location.nearestDealerName = "Harbor Motors";
    // The fake's fields changed without any notice to the screen, so the appearance is run by hand
    // to make it read them again.
    admin->viewWillAppear(false);
    EXPECT_EQ(rowText(3, 0), "Set at Harbor Motors");
    EXPECT_EQ(admin->locationDebugOutputLabel()->text(), "Nearest Dealer: Harbor Motors");
    ui.selectRow(admin->tableView(), {3, 0});
    shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Location Simulation");
    EXPECT_EQ(shown[0].message, "Stop simulating my location at this dealership?");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"No", "Yes"}));
    ui.pressAlertButton("Yes");
    settle();
    // Yes passes the request to the location provider, and the row then returns to None from the
    // provider's new state.
    EXPECT_EQ(location->calls.back(), "exitTestMode");
    EXPECT_EQ(rowText(3, 0), "None");
}

TEST_F(ZVAdminViewControllerTest, SwitchesFollowTheSettingsAndTheConfiguration) {
    location->settings.debugMode = true;
    ZCNetworkConfiguration::sharedConfiguration()->setIsServiceCachingEnabled(false);
    // First direction: values changed behind the screen's back reach its switches when it appears.
    admin->viewWillAppear(false);
    EXPECT_TRUE(admin->locationDebugSwitch()->isOn());
    EXPECT_FALSE(admin->servicesCachingSwitch()->isOn());
    // Stands in for the dealer's name when the provider has none.
    EXPECT_EQ(admin->locationDebugOutputLabel()->text(), "Nearest Dealer: <none>");
    admin->servicesCachingSwitch()->setOn(true);
    // Second direction: the switch is set first, because the handler reads its new state and
    // writes that to the configuration.
    admin->toggleServicesCachingSwitch();
    EXPECT_TRUE(ZCNetworkConfiguration::sharedConfiguration()->isServiceCachingEnabled());
    admin->locationDebugSwitch()->setOn(false);
    admin->toggleLocationDebugMode();
    EXPECT_FALSE(location->settings.debugMode);
}

TEST_F(ZVAdminViewControllerTest, CancelOnTheCrashAlertKeepsRunning) {
    ui.selectRow(admin->tableView(), {4, 0});
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Are you sure?");
    EXPECT_EQ(shown[0].message, "Tap on 'Crash' to crash the app");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "Crash"}));
    ui.pressAlertButton("Cancel");
    // Cancel closes the question and opens nothing else, and the process is still running to check
    // it.
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ZVAdminViewControllerTest, CrashEndsTheProcessThroughTheUncaughtExceptionPathAfterItsLogLine) {
    // In this style the test program is started afresh for the child and runs this test again up
    // to the death statement. That avoids forking a process which may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so its logger and handler do not touch this process. The
    // pattern allows for line breaks between its two parts and fixes their order: the log line has
    // to be written before the exception is reported.
    EXPECT_DEATH(
        {
            struct Stderr : os::kit::Logger {
                // Writes to stderr because that is the stream the death test matches. A message
                // without text is printed as empty.
                void logMessage(const os::kit::LogMessage& m) override {
                    std::fprintf(stderr, "log: %s\n", m.text.value_or("").c_str());
                }
            };
            os::kit::Logging::addLogger(os::make<Stderr>());
            os::kit::CrashReporter::sharedInstance()->installUncaughtExceptionHandler(
                [](const os::kit::UncaughtException& e) { std::fprintf(stderr, "uncaught %s: %s\n", e.name.c_str(), e.reason.c_str()); });
            admin->simulateCrash();
            ui.pressAlertButton("Crash");
        },
        "log: Force crashing the app!!(.|\n)*uncaught NSRangeException: .*index 3");
}

TEST_F(ZVAdminViewControllerTest, TheLogMailCarriesTheLogFile) {
    os::testing::ComposerDriver composers(ui);
    // This is a static setting, so the test sets it explicitly before each half. Without mail the
    // screen has to explain itself and open no composer.
    os::testing::ComposerDriver::setCanSendMail(false);
    admin->emailLog();
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[0].message,
              "Sorry, your issue can't be reported right now. This is most likely because no mail accounts are set up on your "
              "mobile device.");
    ui.pressAlertButton("OK");
    EXPECT_FALSE(composers.mailComposer());

    os::testing::ComposerDriver::setCanSendMail(true);
    // The mail is made from this logger's file, so the logger has to be attached before the line
    // is written.
    auto file = ZVLogFileManager::fileLogger();
    os::kit::Logging::addLogger(file);
    os::kit::Logging::error(31, "admin mail line");
    // The kit is flushed before the file logger, so that a line still queued can reach the file
    // before emailLog reads it.
    os::kit::Logging::flush();
    file->flush();
    admin->emailLog();
    settle();
    auto mail = composers.mailComposer();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "iPhone app log data");
    EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{"support@zemvale.example"});
    ASSERT_EQ(mail->attachments().size(), 1u);
    EXPECT_EQ(mail->attachments()[0].fileName, "errorLog.txt");
    EXPECT_EQ(mail->attachments()[0].mimeType, "text/plain");
    // The attachment is raw bytes and is turned into a string so that it can be searched and
    // compared with the message body.
    std::string body(mail->attachments()[0].data.begin(), mail->attachments()[0].data.end());
    EXPECT_NE(body.find("admin mail line"), std::string::npos);
    // The body repeats the whole attachment as plain text.
    EXPECT_EQ(mail->messageBody(), body);
    EXPECT_FALSE(mail->isBodyHTML());
    // Detached before the end so that later tests do not write into this file.
    os::kit::Logging::removeLogger(file);
    ASSERT_TRUE(composers.finishMail(os::MailComposeResult::Cancelled));
    settle();
    // Finishing the mail, even by cancelling, has to take the composer off the admin screen.
    EXPECT_FALSE(admin->presentedViewController());
}

TEST_F(ZVAdminViewControllerTest, TheGeofenceRowPushesTheListing) {
    auto fences = os::make<GeofencesStub>();
    ZVInstaller::shared().provide<ZVShellGeofences>(fences);
    // The four entries exercise the listing's rules. Identifiers sort as text, so "100" comes
    // before "20" and "20" before "3". The entry with no latitude is left out, although another
    // with the same identifier stays. Coordinates are shown to three decimals, so -118.4707
    // becomes -118.471.
    fences->fences = {{"20", 34.0294, -118.4707, "Harbor Motors"},
                      {"100", 33.5, -117.25, "Bay Autos"},
                      {"3", std::nullopt, -117.0, "No Coordinates"},
                      {"3", 40.0, -75.0, "Keystone Cars"}};
    // Feeds the second part of the listing, which shows what the location service monitors and
    // adds the radius, here 75.000.
    location->regionsMonitored = {{"20", 34.0294, -118.4707, 75}};
    ui.selectRow(admin->tableView(), {5, 2});
    settle();
    auto listing = os::cast<ZVGeofencesDebugViewController>(nav->topViewController());
    ASSERT_TRUE(listing);
    EXPECT_TRUE(log->contains("Showing all geofences"));
    EXPECT_EQ(listing->outputTextArea()->text(),
              "Dealers who should be Geofenced\n----------------------------------\n"
              "100 \t33.500 \t-117.250: \tBay Autos\n"
              "20 \t34.029 \t-118.471: \tHarbor Motors\n"
              "3 \t40.000 \t-75.000: \tKeystone Cars\n"
              "\nDealers who are Geofenced\n---------------------------------\n"
              "20 \t34.029 \t-118.471 \t75.000\n");
    // Empty: the two headings.
    fences->fences.clear();
    location->regionsMonitored.clear();
    // The text is put together anew on each call, so the emptied lists show without opening the
    // screen again. The headings stay even with nothing under them.
    EXPECT_EQ(listing->allGeofenceDebugOutput(),
              "Dealers who should be Geofenced\n----------------------------------\n"
              "\nDealers who are Geofenced\n---------------------------------\n");
    // Without a provider there are none.
    ZVInstaller::reset();
    EXPECT_EQ(listing->allGeofenceDebugOutput(), "Dealers who should be Geofenced\n----------------------------------\n"
                                                 "\nDealers who are Geofenced\n---------------------------------\n");
}

TEST_F(ZVAdminViewControllerTest, TheConfigurationViewerShowsOneSectionPerKey) {
    ui.selectRow(admin->tableView(), {5, 0});
    settle();
    auto viewer = os::cast<ZVRemoteConfigurationTableViewController>(nav->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title(), "Remote Configuration");
    // No application delegate here: no configuration, no sections.
    EXPECT_EQ(viewer->tableView()->numberOfSections(), 0);

    // One plain value and one nested dictionary, to show that both take up a single section.
    viewer->setConfiguration(os::Dictionary{{"a", os::Value(std::int64_t{1})}, {"b", os::Dictionary{{"c", "d"}}}});
    viewer->tableView()->reloadData();
    auto table = viewer->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(viewer->tableViewTitleForHeaderInSection(*table, 0), "a");
    EXPECT_EQ(viewer->tableViewTitleForHeaderInSection(*table, 1), "b");
    // The nested dictionary is not unfolded into rows; its one cell shows the description of the
    // whole value.
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(os::testing::UIDriver::textOf(ui.cellAt(table, {0, 0})), "1");
    EXPECT_EQ(os::testing::UIDriver::textOf(ui.cellAt(table, {1, 0})), os::Value(os::Dictionary{{"c", "d"}}).description());
    settle();
    EXPECT_TRUE(ui.findByText("b"));
    viewer->setConfiguration(std::nullopt);
    // The table has not been reloaded and may still ask about a section that has gone, so the
    // title has to come back empty instead of failing.
    EXPECT_EQ(viewer->tableViewTitleForHeaderInSection(*table, 0), "");
}

TEST_F(ZVAdminViewControllerTest, CampaignsMoveTheCheckMarkAndAssignTheRecipe) {
    // The tests are installed before the row is selected, so the campaign screen finds them when
    // it opens.
    ZCABTestingService::sharedInstance()->setAbTests(
        {{"price_unlock", ZCABTest::create("price_unlock", {"placebo", "new_price_unlock"})},
         {"in_app_msg_campaign", ZCABTest::create("in_app_msg_campaign", {"in_app_message"})},
         {"ad_free", ZCABTest::create("ad_free", {"ad_free", "more_ads"})}});
    ui.selectRow(admin->tableView(), {5, 1});
    settle();
    auto campaigns = os::cast<ZVCampaignsViewController>(nav->topViewController());
    ASSERT_TRUE(campaigns);
    auto table = campaigns->campaignsTableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    std::map<std::string, long> rows;
    long priceSection = -1;
    for (long s = 0; s < 3; ++s) {
        // The sections are recognised by their titles, so the test does not depend on the order in
        // which the campaigns are listed.
        auto name = *campaigns->tableViewTitleForHeaderInSection(*table, s);
        rows[name] = table->numberOfRowsInSection(s);
        if (name == "price_unlock") priceSection = s;
        // With no recipe assigned yet, the first row carries the mark in every section.
        EXPECT_EQ(ui.cellAt(table, {s, 0})->accessoryType(), os::TableViewCellAccessoryType::Checkmark) << name;
    }
    // Each section has one row more than its recipes: two recipes give 3 rows and one gives 2. The
    // extra row is row 0, so recipe n of the list is at row n + 1.
    EXPECT_EQ(rows, (std::map<std::string, long>{{"ad_free", 3}, {"in_app_msg_campaign", 2}, {"price_unlock", 3}}));
    // Row 2 is the second recipe in the list, new_price_unlock, because row 0 is the extra one.
    ui.selectRow(table, {priceSection, 2});
    settle();
    EXPECT_TRUE(ZCABTestingService::sharedInstance()->abTestRecipe("price_unlock", "new_price_unlock"));
    EXPECT_EQ(ui.cellAt(table, {priceSection, 2})->accessoryType(), os::TableViewCellAccessoryType::Checkmark);
    // Marks are exclusive within a section, so choosing a recipe clears the first row.
    EXPECT_EQ(ui.cellAt(table, {priceSection, 0})->accessoryType(), os::TableViewCellAccessoryType::None);
    // A recipe the test does not list: no row is checked.
    ZCABTestingService::sharedInstance()->abTests()["price_unlock"]->setAssignedRecipe("elsewhere");
    // The recipe was changed on the test object and not through the screen, so the cells have to
    // be made again before they are read.
    table->reloadData();
    for (long r = 0; r < 3; ++r) EXPECT_EQ(ui.cellAt(table, {priceSection, r})->accessoryType(), os::TableViewCellAccessoryType::None);
}

namespace {

// The screen over the vehicle data's own account session and the fixture back end, with both
// environments served by it.
class ZVAdminRealProvidersTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // One server answers for both environments, so its request list runs on across switches.
        // In alphabetical order Local is row 0 and Staging is row 1.
        useRealProviders(server, {"Local", "Staging"});
        os::kit::Logging::addLogger(log);
        makeWindow();
        admin = showInNavigation<ZVAdminViewController>("adminViewController");
        ASSERT_TRUE(admin);
    }
    void TearDown() override {
        os::kit::Logging::removeLogger(log);
        ShellScreenTest::TearDown();
    }
    // Clears the log first, so that each check sees only the lines of this switch. The request
    // goes out while settling, waiting for idle lets the back end answer, and the second settle
    // delivers that answer to the screen.
    void switchTo(long row) {
        log->clear();
        ui.selectRow(admin->tableView(), {0, row});
        settle();
        ASSERT_TRUE(os::testing::waitForIdle());
        settle();
    }
    os::testing::FixtureServer server;
    os::Ref<KitLogRecorder> log = os::make<KitLogRecorder>();
    os::Ref<ZVAdminViewController> admin;
};

}  // namespace

TEST_F(ZVAdminRealProvidersTest, TheSwitchReportsOnlyAUserReallyMadeAndAFailureLeavesNoProfile) {
    // A session user of the first environment.
    std::optional<bool> first;
    // The optional tells a callback that has not run from one that reported failure.
    ZVInstaller::shared().service<ZVShellUserSession>()->createSessionUserReportingSuccess([&](bool ok) { first = ok; });
    settle();
    ASSERT_EQ(first, std::optional<bool>(true));
    // A user has to exist before the switch; otherwise finding none afterwards would not show that
    // it was dropped.
    ASSERT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());

    server.backend().script("POST", "/api/users/v2", {.status = 500});
    switchTo(1);
    // The environment changes even though no user could be made in it.
    EXPECT_EQ(ZCNetworkConfiguration::sharedConfiguration()->selectedEnvironment(), "Staging");
    EXPECT_TRUE(log->contains("Attempting to create new user for environment, success? NO"));
    // Rules out a success line written early and then followed by the failure.
    EXPECT_FALSE(log->contains("success? YES"));
    // The first environment's user is gone as well and does not remain as a fallback in the new
    // one.
    EXPECT_FALSE(ZCRemoteUserSession::isUserSessionLoaded());
    EXPECT_FALSE(ZCRemoteUserSession::profile());

    // Back with the back end answering: a new user, reported as made.
    server.backend().clearScripts();
    switchTo(0);
    EXPECT_TRUE(log->contains("Attempting to create new user for environment, success? YES"));
    EXPECT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
    // Three requests in all: the creation at the start, the one answered with 500, and this one. A
    // failed creation is therefore not repeated by itself.
    EXPECT_EQ(server.requestsTo("/api/users/v2").size(), 3u);

    // A failure again: neither the profile nor its stored form outlives it into the next launch.
    server.backend().script("POST", "/api/users/v2", {.status = 500});
    switchTo(1);
    EXPECT_TRUE(log->contains("success? NO"));
    // Starts again from stored data, so a profile left in storage by the failed switch would be
    // loaded here.
    relaunch();
    EXPECT_FALSE(ZCRemoteUserSession::isUserSessionLoaded());
}

TEST_F(ZVAdminRealProvidersTest, TheDebugSwitchAndTheGeofenceListingReachTheLocationService) {
    auto toggle = admin->locationDebugSwitch();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    toggle->setOn(true);
    admin->toggleLocationDebugMode();
    EXPECT_TRUE(ZVLocationSettings::sharedInstance()->debugMode());
    // Moves the switch without calling its handler, so the setting stays on. The appearance then
    // has to put the switch back to match it.
    toggle->setOn(false);
    admin->viewWillAppear(false);
    EXPECT_TRUE(toggle->isOn());

    // Granted before the region is added, because monitoring regions depends on this permission.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    ZVLocationService::sharedInstance()->startMonitoringRegion(
        os::make<os::Region>(os::Coordinate{39.7935, -89.671}, 75, "1000101"));
    ui.selectRow(admin->tableView(), {5, 2});
    settle();
    auto listing = os::cast<ZVGeofencesDebugViewController>(nav->topViewController());
    ASSERT_TRUE(listing);
    std::string text = listing->outputTextArea()->text();
    // The search begins at the second heading, so this checks only the monitored part. The
    // region's identifier comes first, then its coordinates and radius to three decimals: 39.7935
    // becomes 39.794 and 75 becomes 75.000.
    EXPECT_NE(text.find("Dealers who are Geofenced\n---------------------------------\n1000101 \t39.794 \t-89.671 \t75.000\n"),
              std::string::npos)
        << text;
}
