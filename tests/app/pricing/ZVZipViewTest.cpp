/*
 * Runs the ZIP code strip against a local fixture server: a code is typed into the view, the
 * controller checks it, and the delegate, the shared location and the alerts show the outcome. The
 * location, network configuration, alerts and user defaults are shared by the whole process, so
 * SetUp puts a known ZIP code in force before the view is made. Requests are answered later, which
 * is why the tests wait for idle before they read a result.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "backend/testing/FixtureServer.h"
#include "os/gfx/Image.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/AlertView.h"
#include "os/ui/Window.h"

namespace {

// Counts the calls, so a test can tell an accepted code from a cancelled edit and see that a
// refusal adds no update.
class Host : public ZVZipViewDelegate {
public:
    int updated = 0, cancelled = 0;
    void didUpdateZipCode() override { ++updated; }
    void didCancelZipCode() override { ++cancelled; }
};

class ZVZipViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the location service starts, so that its requests go to the fixture server.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        server.backend().script("GET", "/api/inventory/dealer/getlistdealer", {.body = std::string("{}")});
        ZVLocationService::sharedInstance()->lazyInitialize();
        auto location = ZVLocation::sharedInstance();
        // This is the ZIP code in force when a test begins; the strip shows it together with the
        // city and state below.
        location->setZipCode(std::string("62704"));
        auto region = ZVRegion::region();
        region->setCity(std::string("Springfield"));
        region->setStateCode(std::string("IL"));
        location->setRegion(region);
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 120}));
        window->makeKeyAndVisible();
        view = ZVZipView::zipView();
        view->setFrame(os::Rect(0, 20, 320, 44));
        window->addSubview(view);
        controller = os::make<ZVZipViewController>(view);
        controller->setDelegate(host);
        controller->viewDidLoad();
        driver.layout();
    }
    void TearDown() override {
        // Alerts and the configuration outlive the fixture and would otherwise reach the next
        // test.
        os::AlertView::resetAll();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // The field is emptied first because a full one takes no sixth digit. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void typeZip(const std::string& zip) {
        view->zipTextField()->setText("");
        ASSERT_TRUE(driver.type(view->zipTextField(), zip));
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<ZVZipView> view;
    os::Ref<ZVZipViewController> controller;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    // Made without a window, since the window does not exist before SetUp.
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVZipViewTest, TypingRule) {
    // One digit is accepted at positions 0 to 4, and so is empty text, which is a deletion. A
    // letter, two characters at once and a digit at position 5, which would be the sixth, are
    // refused.
    struct Case { std::size_t at; const char* text; bool accepted; } cases[] = {
        {0, "6", true}, {4, "0", true}, {4, "9", true}, {2, "", true}, {0, "a", false}, {0, "00", false}, {5, "1", false}, {0, "-1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZVZipViewController::acceptsEdit(os::TextRange{c.at, 0}, c.text), c.accepted) << c.at << " " << c.text;
    EXPECT_EQ(view->zipLabel()->text(), "Springfield, IL");
    EXPECT_EQ(view->zipCode(), "62704");
    controller->setZipFieldEnabled(false);
    EXPECT_FALSE(view->zipTextField()->becomeFirstResponder());
}

TEST_F(ZVZipViewTest, UnchangedNewAndInvalidZipCodes) {
    controller->didUpdateZipCode();  // unchanged: nothing sent
    ASSERT_TRUE(os::testing::waitForIdle());
    // An unchanged code is reported as a cancel, not as an update.
    EXPECT_EQ(host->cancelled, 1);
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());

    typeZip("62701");
    controller->didUpdateZipCode();
    // Read before waiting, while the check is still under way.
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(host->updated, 1);
    EXPECT_FALSE(ZVLocationSettings::sharedInstance()->useCurrentLocation());
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    auto alerts = driver.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "ZIP Code Updated");
    // The stored flag is what keeps this alert from coming back with the next new code.
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->boolForKey("didShowTurningOffNearMeWarning"));
    // Pressed away so that the picture shows the strip alone and the next step starts without
    // alerts.
    ASSERT_TRUE(driver.pressAlertButton("OK"));
    driver.layout();
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/vehicles/reference/zip_strip.png"));

    typeZip("62704");
    controller->didUpdateZipCode();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(host->updated, 2);
    EXPECT_TRUE(driver.alerts().empty());  // shown once per installation

    // Five digits pass the length check, so this refusal comes from the lookup of the code.
    typeZip("00000");
    controller->didUpdateZipCode();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(host->updated, 2);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].title, "ZIP Code Not Found");
    EXPECT_EQ(driver.alerts()[0].message, "This ZIP code was not found.");
    EXPECT_EQ(view->zipCode(), "62704");  // the ZIP code in force again
    EXPECT_FALSE(view->activityIndicator()->isAnimating());

    // Each kind of refusal in its own words: too short, and a service that could not be reached.
    struct Case {
        const char* zip;
        const char* title;
        const char* message;
    };
    // 627 fails by its length. 62701 was accepted above, so only the scripted server error can
    // make it fail now.
    for (const Case& c : {Case{"627", "Invalid ZIP Code", "Please enter a valid 5-digit ZIP code."},
                          Case{"62701", "ZIP Code Not Checked", "The ZIP code could not be checked. Please try again later."}}) {
        SCOPED_TRACE(c.zip);
        // Closes the alert of the step before: first the one for 00000, then the one for 627.
        ASSERT_TRUE(driver.pressAlertButton("OK"));
        // Set for a single request, so the failure does not outlast this case.
        if (std::string(c.zip) == "62701") server.backend().script("GET", "/api/region/zip/*", {.status = 500, .times = 1});
        typeZip(c.zip);
        controller->didUpdateZipCode();
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_EQ(driver.alerts().size(), 1u);
        EXPECT_EQ(driver.alerts()[0].title, c.title);
        EXPECT_EQ(driver.alerts()[0].message, c.message);
        EXPECT_EQ(view->zipCode(), "62704");
    }
    // Only 62701 and 62704 were accepted; the three refusals added nothing.
    EXPECT_EQ(host->updated, 2);
}

}  // namespace
