// The phone settings screen: the radius mapping, the controls filled from the location provider,
// the ZIP field's filter and "Done" flows with their alerts, events and tids, the location switch,
// the radius slider, the admin pinch and the legal pages.
#include <gtest/gtest.h>

#include "app/shell/admin/ZVAdminViewController.h"
#include "app/shell/settings/ZVLogSliderService.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/settings/ZVSettingsViewController.h"
#include "app/widgets/screens/ZVWebViewController.h"
#include "backend/testing/FixtureServer.h"
#include "os/device/LocationDriver.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Slider.h"
#include "os/ui/Switch.h"
#include "os/ui/TextField.h"
#include "os/ui/WebView.h"
#include "tests/app/shell/ScreenTestSupport.h"
#include "os/testing/SnapshotCheck.h"

TEST(ZVLogSliderServiceTest, MapsPositionsToMultiplesOfFiveBetweenTheBounds) {
    // Positions run from 0 to 1 and the bounds are met exactly at the ends. The curve is steep
    // towards the right: the middle gives 255, far below half of 3500. Position 0.1855 gives the
    // 50 miles that the screen tests start with.
    ZVLogSliderService service(10, 3500);
    const std::pair<float, long> table[] = {{0, 10},      {0.05f, 20},  {0.1f, 30},   {0.1855f, 50}, {0.25f, 70},
                                            {0.5f, 255},  {0.75f, 940}, {0.9f, 2065}, {1, 3500}};
    for (auto [x, v] : table) EXPECT_EQ(service.sliderValue(x), v) << x;
    long last = 0;
    // Walks 1001 positions in steps of 0.001. Neighbours may round to the same multiple of five,
    // so the values must not fall but need not rise.
    for (int i = 0; i <= 1000; ++i) {
        long v = service.sliderValue(static_cast<float>(i) / 1000);
        EXPECT_EQ(v % 5, 0) << i;
        EXPECT_GE(v, last) << i;
        last = v;
    }
    // Halves go away from zero: min 12.5 with max 12.5 lies halfway between 10 and 15.
    EXPECT_EQ(ZVLogSliderService(12.5, 12.5).sliderValue(0.3f), 15);
}

TEST(ZVSettingsZipFilterTest, AcceptsDeletionsAndWholeNumbersBeforeTheSixthCharacter) {
    // at is where the edit starts. At position 5 everything is refused, even an empty text, so the
    // position is judged ahead of the text. Below that the text must be empty or parse whole as a
    // non-negative number within 32-bit signed range: "+5" and 2147483647 pass, "-5", "1a" and
    // 2147483648 do not. The length is not judged, so "902101" at 0 is accepted.
    struct Case {
        std::size_t at;
        std::string text;
        bool accepted;
    } cases[] = {{0, "9", true},       {4, "0", true},          {5, "1", false},  {5, "", false}, {0, "", true},
                 {0, "-", false},      {0, "a", false},         {0, "+", false},  {0, "-5", false},
                 {0, "902101", true},  {0, "2147483647", true}, {0, "2147483648", false}, {0, "+5", true},
                 {0, "1a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZVSettingsViewController::acceptsZipEdit({c.at, 0}, c.text), c.accepted) << c.at << " " << c.text;
}

class ZVSettingsViewControllerTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The fake's known ZIP codes. An empty region stands for a ZIP that validates but whose
        // region lookup fails; a code missing from this map, such as 00000, is refused.
        location->regions = {{"90210", "Beverly Hills, CA"}, {"10001", ""}};
        // The provider's values are set before the screen is shown, because its controls are
        // filled on appearance.
        location->location.zipCode = "94105";
        location->location.cityStateCode = "San Francisco, CA";
        location->settings.allowsCoreLocation = true;
        makeWindow();
        screen = showInNavigation<ZVSettingsViewController>("settingsViewController");
        ASSERT_TRUE(screen);
    }
    // Dismissing the keyboard starts the ZIP check, as the tests' tids and alerts show, and the
    // settle lets the answer arrive before anything is read.
    void done() {
        screen->dismissKeyboard();
        settle();
    }
    // The field is emptied first. With five digits in it, a further digit would start at position
    // 5 and be refused by the filter, so typing would change nothing.
    void typeZip(const std::string& text) {
        auto field = screen->zipCodeTextField();
        field->setText("");
        field->becomeFirstResponder();
        ui.type(field, text);
    }
    os::Ref<ZVSettingsViewController> screen;
};

TEST_F(ZVSettingsViewControllerTest, AppearanceFillsTheControlsAndSendsThePageView) {
    EXPECT_EQ(screen->zipCodeTextField()->text(), "94105");
    EXPECT_EQ(screen->zipCodeTextField()->accessibilityLabel(), "Change Zipcode");
    EXPECT_EQ(screen->cityStateLabel()->text(), "San Francisco, CA");
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "50 Miles");
    EXPECT_FLOAT_EQ(screen->searchRadiusSlider()->value(), 0.1855f);
    EXPECT_FALSE(screen->currentLocationSwitch()->isOn());
    EXPECT_EQ(screen->versionLabel()->text(), "5.2.0.520");
    EXPECT_EQ(eventLines(), std::vector<std::string>{"other_settings:page_enter"});
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 2u);
    EXPECT_FALSE(screen->shouldAutorotate());

    // No ZIP code or region: empty texts.
    location->location = {};
    os::NotificationCenter::defaultCenter()->post(ZVSettingsViewController::kZipUpdatedNotification);
    settle();
    EXPECT_EQ(screen->zipCodeTextField()->text(), "");
    EXPECT_EQ(screen->cityStateLabel()->text(), "");
    EXPECT_TRUE(os::testing::matchesReference(ui.snapshot(), "tests/app/shell/reference/settings.png"));
}

TEST_F(ZVSettingsViewControllerTest, DoneWithTheStoredZipTurnsLocationOffWithoutARequest) {
    location->settings.useCurrentLocation = true;
    screen->currentLocationSwitch()->setOn(true);
    done();
    EXPECT_FALSE(screen->currentLocationSwitch()->isOn());
    EXPECT_FALSE(location->settings.useCurrentLocation);
    EXPECT_EQ(tid(), "done");
    // The single call is the choice being stored: a field that still holds the stored ZIP is not
    // sent for validation.
    EXPECT_EQ(location->calls, std::vector<std::string>{"useCurrentLocation=NO"});
    EXPECT_EQ(eventLines().size(), 1u);  // the page view only
}

TEST_F(ZVSettingsViewControllerTest, ZipFlowsShowAlertsAndReportValidity) {
    // A valid ZIP: accepted, the region's city shown, "wasValid" "yes", tid "done".
    typeZip("90210");
    done();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(screen->zipCodeTextField()->text(), "90210");
    EXPECT_EQ(screen->cityStateLabel()->text(), "Beverly Hills, CA");
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection wasValid=yes,name=zipcode");
    EXPECT_EQ(tid(), "done");

    // A validated ZIP whose region lookup fails is accepted too.
    typeZip("10001");
    done();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection wasValid=yes,name=zipcode");

    // A refused ZIP: the alert says it was not found, and "wasValid" "no"; "Cancel" restores the
    // stored ZIP, tid "cancel".
    typeZip("00000");
    done();
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "ZIP Code Not Found");
    EXPECT_EQ(shown[0].message, "This ZIP code was not found.");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "Try Again"}));
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection wasValid=no,name=zipcode");
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    // The stored ZIP is now 10001 from the step before, not the 94105 the fixture began with,
    // because an accepted ZIP is stored even without a region.
    EXPECT_EQ(screen->zipCodeTextField()->text(), "10001");
    EXPECT_EQ(tid(), "cancel");

    // Too short: the alert at once, no request; "Try Again" reopens the keyboard.
    auto requests = location->calls.size();
    typeZip("1234");
    done();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(location->calls.size(), requests);
    ASSERT_TRUE(ui.pressAlertButton("Try Again"));
    EXPECT_TRUE(screen->zipCodeTextField()->isFirstResponder());
    EXPECT_EQ(screen->zipCodeTextField()->text(), "1234");

    // An empty field while a ZIP is stored: the alert, no request.
    screen->zipCodeTextField()->setText("");
    done();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(location->calls.size(), requests);
}

TEST_F(ZVSettingsViewControllerTest, TypingGoesThroughTheFilter) {
    auto field = screen->zipCodeTextField();
    field->setText("");
    field->becomeFirstResponder();
    // Character by character: 9, 0, 2, 1 go in, a is refused, 0 makes it 90210. The rest would
    // start at position 5, so -, 1 and + are all refused.
    ui.type(field, "9021a0-1+");
    EXPECT_EQ(field->text(), "90210");
    ui.type(field, "9");
    EXPECT_EQ(field->text(), "90210");
    field->setText("");
    // A paste is one edit starting at 0, so all six digits pass the filter that stops a sixth
    // typed digit. Done then catches the length and raises the alert.
    ui.paste(field, "123456");
    EXPECT_EQ(field->text(), "123456");
    done();
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(ZVSettingsViewControllerTest, LocationSwitchAsksForAccessOrResolvesThePosition) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    screen->currentLocationSwitch()->setOn(true);
    // Setting the switch in code runs no handler, so the test calls it itself, as a user's tap
    // would.
    screen->currentLocationSwitchToggled();
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Location Service Access");
    EXPECT_EQ(shown[0].message,
              "Please turn on Location Services to allow \"Zemvale\" to determine your location. Open the Settings App > "
              "Location Services and set \"Zemvale\" to On.");
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    // A denial puts the switch back off, yet the event still reports the choice the user made,
    // location=on.
    EXPECT_FALSE(screen->currentLocationSwitch()->isOn());
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection location=on,name=geolocation");
    ui.pressAlertButton("OK");
    EXPECT_TRUE(alerts().empty());

    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    location->calls.clear();
    screen->currentLocationSwitch()->setOn(true);
    screen->currentLocationSwitchToggled();
    settle();
    // The order counts: the choice is stored, updating is started, and then the position update
    // follows.
    EXPECT_EQ(location->calls, (std::vector<std::string>{"useCurrentLocation=YES", "startUpdating", "latLonDidUpdate"}));
    EXPECT_TRUE(alerts().empty());

    // Without core location allowed, the choice is not stored.
    location->settings.allowsCoreLocation = false;
    location->calls.clear();
    screen->currentLocationSwitch()->setOn(false);
    screen->currentLocationSwitchToggled();
    EXPECT_TRUE(location->calls.empty());
    EXPECT_EQ(eventLines().back(), "other_settings:user_selection location=off,name=geolocation");
}

TEST_F(ZVSettingsViewControllerTest, RadiusSliderStoresMilesWithThePosition) {
    auto slider = screen->searchRadiusSlider();
    for (auto [position, miles] : {std::pair<float, long>{0, 10}, {1, 3500}, {0.5f, 255}}) {
        slider->setValue(position);
        screen->distanceSliderChanged();
        EXPECT_EQ(screen->searchRadiusLabel()->text(), std::to_string(miles) + " Miles");
        EXPECT_EQ(location->settings.searchRadius, miles);
        // The position is stored beside the miles, because rounding to fives loses it: several
        // positions share one mile value.
        EXPECT_DOUBLE_EQ(location->settings.searchRadiusScale, static_cast<double>(position));
        EXPECT_EQ(eventLines().back(), "other_settings:user_selection name=dealerSlider,dealerRadius=" + std::to_string(miles));
    }
    // The slider shows the stored position, never one made from the radius.
    location->settings.searchRadius = 10;
    location->settings.searchRadiusScale = 0;
    os::NotificationCenter::defaultCenter()->post(ZVSettingsViewController::kRegionUpdatedNotification);
    settle();
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "10 Miles");
}

TEST_F(ZVSettingsViewControllerTest, ALongDragOnTheRadiusSliderKeepsTheThumbToTheEnd) {
    auto slider = screen->searchRadiusSlider();
    auto bounds = slider->bounds();
    auto thumb = slider->thumbRectForBounds(bounds, slider->trackRectForBounds(bounds), slider->value());
    // Touches are sent to the window, so the thumb's centre is converted from the slider's
    // coordinates. A null view stands for the window.
    os::Point start = slider->convertPointToView({thumb.midX(), thumb.midY()}, nullptr);
    auto w = ui.window();
    w->touchBegan(start);
    // Sixty steps of 5 points carry the finger 300 points right, past the end of the track, where
    // the value must stop at 1 and the thumb must keep the touch.
    for (int step = 1; step <= 60; ++step) w->touchMoved({start.x + 5.0 * step, start.y});
    w->touchEnded({start.x + 300, start.y});
    settle();
    EXPECT_EQ(slider->value(), 1);  // far past the right end
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "3500 Miles");
    EXPECT_EQ(location->settings.searchRadius, 3500);
    EXPECT_EQ(screen->tableView()->contentOffset(), (os::Point{0, 0}));  // the table did not scroll
}

TEST_F(ZVSettingsViewControllerTest, APinchPushesTheAdminScreenOncePerAppearance) {
    ASSERT_TRUE(ui.pinch(nav->navigationBar(), {1.2, 1.5, 2.0}));
    // The second pinch comes before the first push has settled and must not push another screen:
    // the two controllers expected are settings and admin.
    ASSERT_TRUE(ui.pinch(nav->navigationBar(), {2.0}));
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(os::cast<ZVAdminViewController>(nav->topViewController()));
    // Going back makes the settings appear again, which allows one more push.
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(ui.pinch(nav->navigationBar(), {2.0}));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// "Rate This App" hands the configured store page to the system and nothing else.
TEST_F(ZVSettingsViewControllerTest, RateThisAppOpensTheStorePage) {
    // The application object is shared, so URLs opened by earlier tests are cleared before the
    // exact list is compared.
    os::Application::sharedApplication()->clearOpenedURLs();
    std::string why;
    ASSERT_TRUE(ui.tapLabel("Rate This App", &why)) << why;
    settle();
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), std::vector<std::string>{"https://apps.example.com/zemvale"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ZVSettingsViewControllerTest, LegalRowsOpenThePagesOfTheAboutFolder) {
    os::testing::FixtureServer server;
    server.installAsEnvironment("Local", {{"About Base URL", "/about/"}});
    // A second screen is made after the fixture's environment is installed, because the one from
    // SetUp was made earlier and its base URL need not point to the server.
    auto fresh = os::cast<ZVSettingsViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("Settings"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->baseURL(), server.baseUrl() + "/about/");

    ui.selectRow(screen->tableView(), {3, 1});
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto web = os::cast<ZVWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), screen->baseURL() + "privacy.app");
    EXPECT_EQ(web->navigationItem()->title(), "Legal");
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());

    // Against the fixture back end the page loads.
    nav->popViewControllerAnimated(false);
    settle();
    nav->setViewControllers({fresh}, false);
    settle();
    ui.selectRow(fresh->tableView(), {3, 0});
    settle();
    web = os::cast<ZVWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    // The page comes from the server in the background, so its text can be read after this wait.
    ASSERT_TRUE(os::testing::waitForIdle());
    settle();
    EXPECT_NE(web->webView()->pageText().find("Visitor Agreement"), std::string::npos) << web->webView()->pageText();
    EXPECT_EQ(server.requestsTo("/about/visitor-agreement.app").size(), 1u);
}

TEST_F(ZVSettingsViewControllerTest, DraggingTheTablePostsTheSwipe) {
    int swipes = 0;
    // Registered under this test's address, which is also the key for removing it. The lambda
    // refers to the local counter, so it must be removed before the test returns.
    os::NotificationCenter::defaultCenter()->addObserver(this, [&](const os::Notification& n) {
        ++swipes;
        EXPECT_EQ(n.object, screen);
    }, ZVSettingsViewController::kSwipeNotification);
    ui.drag(screen->tableView(), {0, -100});
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    EXPECT_EQ(swipes, 1);
}

// The screen over the vehicle data's own location, settings and ZIP controller and the fixture
// back end, as the application runs it.
class ZVSettingsRealProvidersTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        open();
    }
    // Kept apart from SetUp so that the relaunch test can build the screen a second time over what
    // was stored. The real providers must be in place before the screen appears.
    void open() {
        useRealProviders(server);
        makeWindow();
        screen = showInNavigation<ZVSettingsViewController>("settingsViewController");
        ASSERT_TRUE(screen);
    }
    void enterZip(const std::string& text) {
        auto field = screen->zipCodeTextField();
        field->setText("");
        field->becomeFirstResponder();
        ui.type(field, text);
        screen->dismissKeyboard();
        settle();
    }
    os::testing::FixtureServer server;
    os::Ref<ZVSettingsViewController> screen;
};

TEST_F(ZVSettingsRealProvidersTest, AnotherZipIsTakenWithTheBarsDoneAndWithReturn) {
    enterZip("62701");
    auto field = screen->zipCodeTextField();
    // Starts with a tap, unlike enterZip, so that the keyboard and its bar come up the way they do
    // for a user. A failed assertion leaves the lambda, not the test.
    auto enter = [&](const char* zip) {
        ui.tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        field->setText("");
        ASSERT_TRUE(ui.type(field, zip));
    };
    enter("78701");
    auto bar = ui.window()->shownInputAccessoryView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar, field->inputAccessoryView());
    ASSERT_TRUE(ui.tapLabel("Done"));
    settle();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(zvshell::currentUserLocation().zipCode, std::optional<std::string>("78701"));
    EXPECT_EQ(screen->cityStateLabel()->text(), "Austin, TX");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(bar->superview());

    enter("62701");
    // Return has to end in the same place as Done: ZIP stored, city shown, keyboard gone.
    ASSERT_TRUE(ui.pressReturn(field));
    settle();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(zvshell::currentUserLocation().zipCode, std::optional<std::string>("62701"));
    EXPECT_EQ(screen->cityStateLabel()->text(), "Springfield, IL");
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(ZVSettingsRealProvidersTest, TheZipRadiusAndSwitchAreStoredAndShownAgainAfterARelaunch) {
    // A first start: no ZIP, the default radius, the ZIP following the device.
    EXPECT_EQ(screen->zipCodeTextField()->text(), "");
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "50 Miles");
    EXPECT_TRUE(screen->currentLocationSwitch()->isOn());

    // A ZIP the back end knows is taken with its city and turns the switch off; one it does not
    // know is refused and the field goes back to the stored one.
    enterZip("62701");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(screen->zipCodeTextField()->text(), "62701");
    EXPECT_EQ(screen->cityStateLabel()->text(), "Springfield, IL");
    EXPECT_FALSE(screen->currentLocationSwitch()->isOn());
    enterZip("00000");
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "ZIP Code Not Found");
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    EXPECT_EQ(screen->zipCodeTextField()->text(), "62701");

    screen->searchRadiusSlider()->setValue(0.5f);
    screen->distanceSliderChanged();
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "255 Miles");

    // The screen is opened anew after the relaunch, so the values below can come only from what
    // was stored.
    relaunch();
    open();
    EXPECT_EQ(screen->zipCodeTextField()->text(), "62701");
    EXPECT_EQ(screen->cityStateLabel()->text(), "Springfield, IL");
    EXPECT_EQ(screen->searchRadiusLabel()->text(), "255 Miles");
    // The slider position comes back as the stored 0.5. Working it back from 255 miles could not
    // be exact, since the miles were rounded.
    EXPECT_FLOAT_EQ(screen->searchRadiusSlider()->value(), 0.5f);
    EXPECT_FALSE(screen->currentLocationSwitch()->isOn());
}
