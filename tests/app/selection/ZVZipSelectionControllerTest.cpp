/*
 * Drives the ZIP code dialog by calling its handlers directly, with a fixture server answering its
 * lookups. SetUp builds a phone-sized window and a loaded dialog; a test then prompts with a
 * block, types, presses Done or Cancel, and checks the error label, the stored ZIP code and
 * whether the block ran. The ZIP code, network configuration and device are shared state outside
 * the fixture, so the tests set what they depend on. Work is let finish with waitForIdle and
 * animations with advance before the view is examined.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/location/ZVZipController.h"
#include "backend/testing/FixtureServer.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Window.h"

namespace {

class ZVZipSelectionControllerTest : public ::testing::Test {
protected:
    // The configuration points at the fixture server before the location service is initialised,
    // so requests made from then on go to the fixture.
    void SetUp() override {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        server.backend().script("GET", "/api/inventory/dealer/getlistdealer", {.body = std::string("{}")});
        ZVLocationService::sharedInstance()->lazyInitialize();
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
        window->makeKeyAndVisible();
        dialog = os::make<ZVZipSelectionController>();
        dialog->setNibName(std::string("ZVZipSelectionController"));
        dialog->viewDidLoad();
    }
    // The shared configuration outlives the fixture and holds the address of a server that goes
    // away with it.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    // The change handler is called by hand after the text is set, so text read from the field
    // afterwards is what the handler kept.
    void enter(const std::string& text) {
        dialog->zipCodeTextField->setText(text);
        dialog->zipCodeTextChanged();
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<ZVZipSelectionController> dialog;
    // Given no window, so one driver serves both the phone window and the tablet test's own.
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVZipSelectionControllerTest, AKnownZipRunsTheBlockAtOnce) {
    ZVLocation::sharedInstance()->setZipCode(std::string("62701"));
    bool ran = false;
    dialog->promptForZipIfNeeded([&] { ran = true; });
    // Checked before any waiting: the block must have run inside promptForZipIfNeeded itself.
    EXPECT_TRUE(ran);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(dialog->view->superview());
}

TEST_F(ZVZipSelectionControllerTest, OnTheTabletTheDialogIsCentredAndTheWholeScreenDimmed) {
    // Switched before the window and dialog are made, because both take their layout from the
    // current device. The fixture's dialog was built for the phone and can't be reused.
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    auto tabletWindow = os::make<os::Window>();
    tabletWindow->makeKeyAndVisible();
    auto tabletDialog = os::make<ZVZipSelectionController>();
    tabletDialog->setNibName(std::string("ZVZipSelectionController"));
    tabletDialog->viewDidLoad();
    tabletDialog->promptForZipIfNeeded([] {});
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::advance(1);
    EXPECT_EQ(tabletDialog->view->superview(), tabletWindow);
    EXPECT_EQ(tabletDialog->view->convertRectToView(tabletDialog->view->bounds(), nullptr), tabletWindow->bounds());
    auto box = tabletDialog->dialogView->frame();
    // Half of the tablet's 768 by 1024 points.
    EXPECT_DOUBLE_EQ(box.midX(), 384);
    EXPECT_DOUBLE_EQ(box.midY(), 512);
    driver.layout();
    auto shot = driver.snapshot();
    // The snapshot needs the tablet configuration; the phone is put back for the tests that
    // follow.
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    EXPECT_TRUE(os::testing::matchesReference(shot, "tests/app/selection/reference/zip_dialog_tablet.png"));
}

TEST_F(ZVZipSelectionControllerTest, TypingDoneAndCancel) {
    EXPECT_TRUE(dialog->view->isHidden());
    int ran = 0;
    dialog->promptForZipIfNeeded([&] { ++ran; });
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::advance(1);
    EXPECT_EQ(dialog->view->superview(), window);
    EXPECT_FALSE(dialog->view->isHidden());

    // One character at most goes from the end: "6270a" loses its letter and "627011" its sixth
    // digit, while the letter inside "62a01" stays.
    struct Case { const char* typed; const char* kept; } cases[] = {
        {"6270a", "6270"}, {"627011", "62701"}, {"62a01", "62a01"}, {"62700", "62700"},
        // A letter of several bytes goes whole, never leaving half a character behind.
        {"627\u00e9", "627"}, {"6270\u00e9\u00e9", "6270\u00e9"}};
    for (const auto& c : cases) {
        enter(c.typed);
        EXPECT_EQ(dialog->zipCodeTextField->text(), c.kept) << c.typed;
    }
    driver.layout();
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/selection/reference/zip_dialog.png"));

    // Four digits are refused locally, so the server sees no request.
    enter("6270");
    dialog->donePressed();
    EXPECT_FALSE(dialog->errorLabel->isHidden());
    EXPECT_EQ(dialog->errorLabel->text(), "Please enter a valid 5-digit ZIP code.");
    EXPECT_TRUE(server.requests().empty());

    enter("00000");  // unknown: the error says so, the block waits
    dialog->donePressed();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(dialog->errorLabel->isHidden());
    EXPECT_EQ(dialog->errorLabel->text(), "This ZIP code was not found.");
    EXPECT_EQ(ran, 0);

    // A failed check is not an unknown ZIP code.
    server.backend().script("GET", "/api/region/zip/*", {.status = 500, .times = 1});
    // The scripted 500 answers once only, so this check fails and the same ZIP code succeeds when
    // entered again below.
    enter("62701");
    dialog->donePressed();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(dialog->errorLabel->text(), "The ZIP code could not be checked.");
    EXPECT_EQ(ran, 0);

    enter("62701");
    EXPECT_TRUE(dialog->errorLabel->isHidden());
    dialog->donePressed();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    os::testing::advance(1);
    EXPECT_FALSE(dialog->view->superview());

    // With a ZIP code still stored the prompt would run its block at once, leaving nothing to
    // cancel.
    ZVLocation::sharedInstance()->setZipCode(std::nullopt);
    dialog->promptForZipIfNeeded([&] { ++ran; });
    ASSERT_TRUE(os::testing::waitForIdle());
    dialog->cancelPressed();
    os::testing::advance(1);
    // Still 1 from the accepted ZIP code: cancelling drops the second block without running it.
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(dialog->zipSelectionCallback());
}

}  // namespace
