// The tablet settings section: the ZIP filter and flows with their alerts and tids, the near-me
// switch, the radius steps, the version, the legal pages in the document screen, and the pinch
// to the admin section and its "Close" back.
#include <gtest/gtest.h>

#include <map>

#include "app/shell/settings/ZHDocumentController.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/settings/ZHSettingsController.h"
#include "app/shell/settings/ZHSettingsTableViewController.h"
#include "app/shell/admin/ZVAdminNavigationViewController.h"
#include "app/shell/admin/ZVAdminViewController.h"
#include "app/widgets/activity/ZCActivityGear.h"
#include "backend/testing/FixtureServer.h"
#include "os/device/LocationDriver.h"
#include "os/net/URL.h"
#include "os/ui/Application.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Slider.h"
#include "os/ui/Switch.h"
#include "os/ui/TextField.h"
#include "os/ui/WebView.h"
#include "tests/app/shell/ScreenTestSupport.h"

// Checks the tablet settings section from its pure input rules up to values that survive a
// relaunch. The ZIP filter and the radius rounding are static functions and need no window. The
// remaining tests run inside the home controller, which is shown, left to settle and then forced
// to the settings index. One fixture puts a fake location provider behind the section to check
// alerts, calls and tracking lines; the other uses the real providers with a fixture server to
// check storage and requests. Most tests set a control's value and call its handler themselves,
// while the Return tests go through taps and typing.
TEST(ZHSettingsZipFilterTest, AcceptsZeroDeletionsAndAllDigitNumbersBeforeTheSixthCharacter) {
    // Each case inserts text at a position and replaces nothing. A deletion passes at 4 but not at
    // 5, where every edit is refused. Zero passes as a single "0" but "00" does not, while "90210"
    // may arrive whole. "+1" fails although a number parser would read it as 1.
    struct Case {
        std::size_t at;
        std::string text;
        bool accepted;
    } cases[] = {{0, "a", false}, {0, "-", false}, {0, "0", true},  {3, "7", true},  {4, "", true},
                 {5, "", false},  {5, "1", false}, {0, "1a", false}, {0, "00", false}, {0, "90210", true},
                 {0, "+1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZHSettingsTableViewController::acceptsZipEdit({c.at, 0}, c.text), c.accepted) << c.at << " " << c.text;
}

TEST(ZHSettingsRadiusTest, SliderValuesStepByTenBelowFiftyThenByTwentyFive) {
    // Below fifty the nearest ten wins, with halves going up, so 14 gives 10 and 15 gives 20.
    // Above it the step is 25: 62 / 25 = 2.48 rounds to 2 and gives 50, while 63 / 25 = 2.52
    // rounds to 3 and gives 75.
    const std::pair<float, long> table[] = {{14, 10}, {15, 20}, {47, 50}, {50, 50}, {62, 50}, {63, 75}, {500, 500}};
    for (auto [value, radius] : table) EXPECT_EQ(ZHSettingsTableViewController::radiusForSliderValue(value), radius) << value;
}

namespace {

class ZHSettingsControllerTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The only ZIP the fake can resolve. Others, such as 00000, count as not found.
        location->regions = {{"90210", "Beverly Hills, CA"}};
        location->location.zipCode = "94105";
        location->location.cityStateCode = "San Francisco, CA";
        location->settings.searchRadius = 75;
        makeWindow(true);
        home = os::cast<ZHHomeController>(ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("homeViewController"));
        ASSERT_TRUE(home);
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        // The home first brings in its opening section by itself. Letting that finish before
        // forcing the index, and settling again afterwards, leaves the settings section as the
        // first child read below.
        settle();
        home->setNavIndexForce(ZHSettingsController::kSettingsIndex, true);
        settle();
        settings = os::cast<ZHSettingsController>(home->childViewControllers().front());
        ASSERT_TRUE(settings);
        table = settings->tableViewController();
        ASSERT_TRUE(table);
    }
    void TearDown() override {
        ShellScreenTest::TearDown();
        // The device configuration is process-wide, so the phone is put back for the suites that
        // follow.
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    // Sets the text directly, past the edit filter, and then confirms it as the keyboard's Done
    // button would. That is how a short entry such as 1234 reaches the check made on confirming.
    void enterZip(const std::string& text) {
        table->zipTextField()->setText(text);
        table->keyboardDonePressed();
        settle();
    }
    os::Ref<ZHHomeController> home;
    os::Ref<ZHSettingsController> settings;
    os::Ref<ZHSettingsTableViewController> table;
};

}  // namespace

TEST_F(ZHSettingsControllerTest, TheSectionShowsTheSettingsFromTheLocationProvider) {
    EXPECT_EQ(table->zipTextField()->text(), "94105");
    EXPECT_EQ(table->cityStateLabel()->text(), "San Francisco, CA");
    EXPECT_EQ(table->distanceLabel()->text(), "75");
    EXPECT_EQ(table->distanceSlider()->value(), 75);
    EXPECT_EQ(table->versionLabel()->text(), "5.2.0.520");
    EXPECT_FALSE(table->viewDissapeared());
    // The table and the section share one gear: the table's flows start and stop it, and tests
    // read it through the section.
    EXPECT_EQ(table->activity(), settings->activityGear());
    EXPECT_EQ(table->view()->superview(), settings->contentView());
    // Called by hand so that the page event is the latest line when it is read.
    settings->viewDidAppear(false);
    EXPECT_EQ(eventLines().back(), "other_settings:page_enter");
    EXPECT_TRUE(ui.writeSnapshot(os::testing::TestEnvironment::sandboxFolder() + "/tablet_settings.png"));
}

TEST_F(ZHSettingsControllerTest, ZipFlowsWithTheirAlertsAndTids) {
    // Confirming the ZIP already stored still turns the use of the current location off, and that
    // is the only call the fake records.
    enterZip("94105");
    EXPECT_EQ(tid(), "done");
    EXPECT_EQ(location->calls, std::vector<std::string>{"useCurrentLocation=NO"});

    enterZip("90210");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(table->cityStateLabel()->text(), "Beverly Hills, CA");
    // State 0 is the gear at rest and 1 is the gear running, so the lookup has ended by now.
    EXPECT_EQ(settings->activityGear()->state(), 0);

    // Four digits are turned down as incomplete, under a different title from the one for a full
    // ZIP that is unknown.
    enterZip("1234");
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "ZIP Code Required");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "Try Again"}));
    ui.pressAlertButton("Cancel");
    // Cancel goes back to the last ZIP accepted, 90210, not to the 94105 the test started with.
    EXPECT_EQ(table->zipTextField()->text(), "90210");
    EXPECT_EQ(tid(), "cancel");

    enterZip("00000");  // five digits the service does not know: said so, with the same buttons
    shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "ZIP Code Not Found");
    EXPECT_EQ(shown[0].message, "This ZIP code was not found.");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "Try Again"}));
    ui.pressAlertButton("Try Again");
    // Try Again leaves the alert and puts the cursor back in the field, ready for another entry.
    EXPECT_TRUE(table->zipTextField()->isFirstResponder());
}

TEST_F(ZHSettingsControllerTest, AnAlertAfterLeavingHasOnlyOkAndTryAgainBringsTheSectionBack) {
    home->setNavIndexForce(0, true);
    settle();
    // This flag decides the buttons: once the section has gone, its alert offers a plain OK in
    // place of Cancel and Try Again.
    EXPECT_TRUE(table->viewDissapeared());
    table->showInvalidZipAlert();
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    ui.pressAlertButton("OK");
    // OK is tracked under the same tid as Cancel.
    EXPECT_EQ(tid(), "cancel");

    // "Try Again" from an alert raised before leaving: the section comes back.
    home->setNavIndexForce(ZHSettingsController::kSettingsIndex, true);
    settle();
    // The buttons are chosen when the alert is raised, so it has to appear while the section is on
    // show and stay open while the section is left.
    table->showInvalidZipAlert();
    settle();
    home->setNavIndexForce(0, true);
    settle();
    ui.pressAlertButton("Try Again");
    settle();
    EXPECT_EQ(home->navIndex(), ZHSettingsController::kSettingsIndex);
}

TEST_F(ZHSettingsControllerTest, NearMeNeedsAlwaysAuthorisation) {
    // Permission while in use is not enough for near-me; the switch needs the Always status.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    table->nearMeSwitch()->setOn(true);
    // The test calls the handler itself after setting the switch, as a user's touch would.
    table->nearMeSwitchChanged();
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Location Service Access");
    EXPECT_FALSE(table->nearMeSwitch()->isOn());
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection location=off,name=near_me");
    // The refusal comes before the provider is told anything, so nothing has to be undone there;
    // only the switch goes back to off.
    EXPECT_TRUE(location->calls.empty());
    ui.pressAlertButton("OK");

    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    table->nearMeSwitch()->setOn(true);
    table->nearMeSwitchChanged();
    // The order matters to this check: the choice of the current location is recorded first, then
    // the position update.
    EXPECT_EQ(location->calls, (std::vector<std::string>{"useCurrentLocation=YES", "latLonDidUpdate"}));
    // The gear keeps running after the handler returns, because the new ZIP arrives later by
    // notification.
    EXPECT_EQ(settings->activityGear()->state(), 1);
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection location=on,name=near_me");
    // The ZIP notification refreshes the screen and stops the gear.
    os::NotificationCenter::defaultCenter()->post("ZVLocationNotificationTypeZipUdated");
    settle();
    // Moves the clock on so that the gear has time to finish before its state is read.
    os::testing::advance(0.6);
    settle();
    EXPECT_EQ(settings->activityGear()->state(), 0);
}

TEST_F(ZHSettingsControllerTest, TheSliderStoresWholeStepsWithScaleZero) {
    table->distanceSlider()->setValue(63);
    table->distanceSliderChanged();
    // The slider itself is moved to the step, so its knob agrees with the label and the stored
    // value.
    EXPECT_EQ(table->distanceSlider()->value(), 75);
    EXPECT_EQ(table->distanceLabel()->text(), "75");
    EXPECT_EQ(location->settings.searchRadius, 75);
    EXPECT_EQ(location->settings.searchRadiusScale, 0);
}

// "Rate This App" hands the configured store page to the system and nothing else.
TEST_F(ZHSettingsControllerTest, RateThisAppOpensTheStorePage) {
    // The application object is shared by all tests, so addresses opened earlier would otherwise
    // appear in the list.
    os::Application::sharedApplication()->clearOpenedURLs();
    std::string why;
    ASSERT_TRUE(ui.tapLabel("Rate This App", &why)) << why;
    settle();
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), std::vector<std::string>{"https://apps.example.com/zemvale"});
    // Nothing is presented, because the store page goes to the system and not to the document
    // screen used for the legal pages.
    EXPECT_FALSE(table->presentedViewController());
}

TEST_F(ZHSettingsControllerTest, LegalPagesOpenInTheDocumentScreenAndLinksLeaveTheApplication) {
    os::testing::FixtureServer server;
    // The page addresses are built from this setting: the server's base, then /about/, then the
    // page's file name.
    server.installAsEnvironment("Local", {{"About Base URL", "/about/"}});
    ui.selectRow(table->tableView(), {2, 0});
    settle();
    auto document = os::cast<ZHDocumentController>(table->presentedViewController());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), "About Us");
    EXPECT_EQ(document->url()->absoluteString(), server.baseUrl() + "/about/index.app");
    EXPECT_EQ(document->navigationItemOutlet()->title(), "About Us");
    // The page comes from the server, so its text can be read only after the background work has
    // ended and its result has been delivered.
    ASSERT_TRUE(os::testing::waitForIdle());
    settle();
    EXPECT_NE(document->webView()->pageText().find("About"), std::string::npos);
    // A form sheet centred on the screen, which is dimmed behind it.
    EXPECT_EQ(document->view()->frame(), os::Rect(114, 202, 540, 620));
    // The sheet's origin checked above is (768 - 540) / 2 = 114 across and (1024 - 620) / 2 = 202
    // down. The dimming view, by contrast, fills the whole window.
    ASSERT_TRUE(document->sheetDimmingView());
    EXPECT_EQ(document->sheetDimmingView()->frame(), window->bounds());
    EXPECT_TRUE(ui.writeSnapshot(os::testing::TestEnvironment::sandboxFolder() + "/tablet_document.png"));

    os::Application::sharedApplication()->clearOpenedURLs();
    ASSERT_TRUE(document->webView()->clickLinkWithText("The editors' web site"));
    settle();
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), std::vector<std::string>{"http://www.example.test/outside.html"});
    // The outside link went to the system, so the sheet still shows the page it was on.
    EXPECT_NE(document->webView()->pageText().find("About"), std::string::npos);
    // Held separately so that its removal from the window can still be checked once the document
    // has been dismissed.
    auto dim = document->sheetDimmingView();
    document->donePressed();
    settle();
    EXPECT_FALSE(table->presentedViewController());
    EXPECT_FALSE(dim->superview());

    // The other four pages.
    const std::pair<long, std::string> pages[] = {
        {1, "visitor-agreement.app"}, {2, "privacy.app"}, {3, "trademark.app"}, {4, "copyright.app"}};
    // Each page is closed before the next row is selected, so that presentedViewController()
    // cannot return the previous sheet.
    for (const auto& [row, page] : pages) {
        ui.selectRow(table->tableView(), {2, row});
        settle();
        document = os::cast<ZHDocumentController>(table->presentedViewController());
        ASSERT_TRUE(document) << page;
        EXPECT_EQ(document->url()->absoluteString(), server.baseUrl() + "/about/" + page);
        document->donePressed();
        settle();
    }
}

TEST_F(ZHSettingsControllerTest, APinchOnTheTitleOpensTheAdminSectionAndCloseComesBack) {
    // This pinch grows in two steps and the later one goes straight to 2.0; both open the section.
    ASSERT_TRUE(ui.pinch(settings->titleView(), {1.5, 2.0}));
    settle();
    EXPECT_EQ(home->navIndex(), ZHSettingsController::kAdminIndex);
    // The admin section is a navigation controller with the admin screen on top, so the test
    // unwraps two levels to reach the button.
    auto adminNav = os::cast<ZVAdminNavigationViewController>(home->childViewControllers().front());
    ASSERT_TRUE(adminNav);
    auto admin = os::cast<ZVAdminViewController>(adminNav->topViewController());
    ASSERT_TRUE(admin);
    auto close = admin->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title(), "Close");
    adminNav->dismissAdminViewController();
    settle();
    EXPECT_EQ(home->navIndex(), ZHSettingsController::kSettingsIndex);
    // Again: the admin screen as it was left.
    ASSERT_TRUE(ui.pinch(settings->titleView(), {2.0}));
    settle();
    // Compares identity, not type: the navigation controller and its screen were kept when the
    // section was closed.
    EXPECT_EQ(os::cast<ZVAdminNavigationViewController>(home->childViewControllers().front())->topViewController(), admin);
}

namespace {

// The section over the vehicle data's own location, settings and ZIP controller and the fixture
// back end, as the application runs it.
TEST_F(ZHSettingsControllerTest, ReturnConfirmsTheZipAsDoneDoes) {
    auto field = table->zipTextField();
    ui.tap(field);
    ASSERT_TRUE(field->isFirstResponder());
    // The field starts with 94105 and the filter refuses edits from position 5 on, so it has to be
    // emptied before anything can be typed.
    field->setText("");
    ASSERT_TRUE(ui.type(field, "90210"));
    ASSERT_TRUE(ui.pressReturn(field));
    settle();
    EXPECT_TRUE(alerts().empty());
    // The ZIP reached the provider and is not merely shown in the field.
    EXPECT_EQ(location->location.zipCode, std::optional<std::string>("90210"));
    EXPECT_EQ(table->cityStateLabel()->text(), "Beverly Hills, CA");
    EXPECT_FALSE(field->isFirstResponder());
}

// Runs the same section over the real providers. Opening the screen is separate from SetUp because
// a test has to repeat it after a relaunch.
class ZHSettingsRealProvidersTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        open();
    }
    void TearDown() override {
        ShellScreenTest::TearDown();
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    void open() {
        // The providers are put in place before the screen is built, so the section reads its
        // first values from them.
        useRealProviders(server);
        makeWindow(true);
        auto home = os::cast<ZHHomeController>(
            ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("homeViewController"));
        ASSERT_TRUE(home);
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        settle();
        home->setNavIndexForce(ZHSettingsController::kSettingsIndex, true);
        settle();
        auto settings = os::cast<ZHSettingsController>(home->childViewControllers().front());
        ASSERT_TRUE(settings);
        table = settings->tableViewController();
        ASSERT_TRUE(table);
    }
    void enterZip(const std::string& text) {
        table->zipTextField()->setText(text);
        table->keyboardDonePressed();
        settle();
    }
    // Belongs to the fixture and not to open(), so the same back end goes on answering after a
    // relaunch.
    os::testing::FixtureServer server;
    os::Ref<ZHSettingsTableViewController> table;
};

}  // namespace

TEST_F(ZHSettingsRealProvidersTest, TheZipRadiusAndSwitchAreStoredAndShownAgainAfterARelaunch) {
    EXPECT_EQ(table->zipTextField()->text(), "");
    // 50 is the radius shown when nothing has been stored yet.
    EXPECT_EQ(table->distanceLabel()->text(), "50");
    // The expected value is worked out from the system's present state, so the check does not
    // depend on what other tests left there. Both conditions have to hold for the switch to be on.
    EXPECT_EQ(table->nearMeSwitch()->isOn(), os::LocationManager::locationServicesEnabled() &&
                                                  os::LocationManager::authorizationStatus() ==
                                                      os::kAuthorizationStatusAuthorizedAlways);

    enterZip("62701");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(table->zipTextField()->text(), "62701");
    EXPECT_EQ(table->cityStateLabel()->text(), "Springfield, IL");
    // Confirming a ZIP by hand also switches near-me off.
    EXPECT_FALSE(table->nearMeSwitch()->isOn());
    enterZip("00000");
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "ZIP Code Not Found");
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    EXPECT_EQ(table->zipTextField()->text(), "62701");

    // 63 snaps to 75, which differs from the initial 50, so finding 75 after the relaunch proves
    // that it was stored.
    table->distanceSlider()->setValue(63);
    table->distanceSliderChanged();
    EXPECT_EQ(table->distanceLabel()->text(), "75");

    relaunch();
    // Builds the providers, window and section again and replaces table, which until now pointed
    // into the old screen.
    open();
    EXPECT_EQ(table->zipTextField()->text(), "62701");
    EXPECT_EQ(table->cityStateLabel()->text(), "Springfield, IL");
    EXPECT_EQ(table->distanceLabel()->text(), "75");
    EXPECT_EQ(table->distanceSlider()->value(), 75);
    EXPECT_FALSE(table->nearMeSwitch()->isOn());
}

namespace {

// Return on the ZIP field confirms it once: a good ZIP asks each address of its lookups once, an
// unknown one raises a single alert.
TEST_F(ZHSettingsRealProvidersTest, ReturnLooksTheZipUpOnceAndAnUnknownZipRaisesOneAlert) {
    struct Case {
        const char* zip;
        std::size_t alerts;
    };
    // The order counts: the first pass stores 62701, and Cancel in the second pass falls back to
    // it, so both passes end with the same text.
    for (const Case& c : {Case{"62701", 0}, Case{"00000", 1}}) {
        SCOPED_TRACE(c.zip);
        auto field = table->zipTextField();
        ui.tap(field);
        field->setText("");
        // Cleared just before typing, so that only the requests made for this entry are counted.
        server.clearRequests();
        ASSERT_TRUE(ui.type(field, c.zip));
        ASSERT_TRUE(ui.pressReturn(field));
        auto shown = alerts();
        EXPECT_EQ(shown.size(), c.alerts);
        std::map<std::string, int> asked;
        for (const auto& r : server.requests()) ++asked[r.path];
        // Without this check the loop below would pass on an empty map and prove nothing.
        EXPECT_FALSE(asked.empty());
        for (const auto& [path, n] : asked) EXPECT_EQ(n, 1) << path;
        // Closes the alert so that the field is back to its stored ZIP and the screen is free
        // again.
        if (!shown.empty()) { ASSERT_TRUE(ui.pressAlertButton("Cancel")); }
        EXPECT_EQ(field->text(), "62701");
    }
}

TEST_F(ZHSettingsRealProvidersTest, NearMeShowsOffWithoutLocationServicesWhateverIsStored) {
    struct Case {
        bool servicesOn;
        os::AuthorizationStatus status;
        bool shown;
    };
    // On needs both the services and the Always status. Each of the other two cases takes away one
    // of them and must show off.
    for (const Case& c : {Case{true, os::kAuthorizationStatusAuthorizedAlways, true},
                          Case{false, os::kAuthorizationStatusAuthorizedAlways, false},
                          Case{true, os::kAuthorizationStatusDenied, false}}) {
        os::LocationDriver::setLocationServicesEnabled(c.servicesOn);
        os::LocationDriver::setAuthorizationStatus(c.status);
        // Has the open screen read the state again, with no need to leave the section and return.
        table->updateFromLocationService();
        settle();
        EXPECT_EQ(table->nearMeSwitch()->isOn(), c.shown) << c.servicesOn << " " << static_cast<int>(c.status);
    }
    // The driver's setting outlives the test, and other tests read it, so the services are turned
    // on again.
    os::LocationDriver::setLocationServicesEnabled(true);
}

}  // namespace
