/*
 * Follows the update prompt from the running version, read from the main bundle's Info.plist, to
 * the alert and the address its Update button opens. The fixture points the main bundle at a
 * folder made for the wanted version, and a helper asks for one prompt, runs the main queue and
 * returns the alert on screen. The version last offered is read back from user defaults, to show
 * which prompts count as made.
 */
#include "app/core/ZCVersionChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/device/Device.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/Application.h"

namespace {

// Each test starts as version 4.2. Alerts and the main bundle path are process-wide, so both are
// reset after a test to keep it from affecting the next.
class ZCVersionCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { setRunningVersion("4.2"); }
    void TearDown() override {
        os::AlertView::resetAll();
        os::Bundle::setMainBundlePath("");
    }

    void setRunningVersion(const std::string& version) {
        // Each version gets a folder of its own, such as "App4.2", so switching versions changes
        // the bundle path as well as the settings.
        auto folder = std::filesystem::path(os::testing::TestEnvironment::sandboxFolder()) / ("App" + version);
        std::filesystem::create_directories(folder);
        os::Dictionary info{{"CFBundleShortVersionString", os::Value(version)}};
        std::ofstream(folder / "Info.plist") << *os::PropertyList::write(os::Value(info));
        os::Bundle::setMainBundlePath(folder.string());
    }

    // Runs one prompt; the alert on screen afterwards, if any.
    os::Ref<os::AlertView> prompt(const char* latest, const char* minOs = "7.0") {
        checker->promptForUpdateToVersionIfMinOsVersionWithMessageAndUpdateUrl(
            latest ? std::optional<std::string>(latest) : std::nullopt, std::string(minOs), std::string("New!"),
            std::string("https://store.example.com/app"));
        EXPECT_TRUE(os::AlertView::visibleAlerts().empty());  // nothing before the main queue runs
        os::testing::runUntilIdle();
        auto alerts = os::AlertView::visibleAlerts();
        // The last alert in the list is returned, so one left open by an earlier prompt would come
        // back here too. A test that expects no alert has to press a button on the previous one
        // first.
        return alerts.empty() ? nullptr : alerts.back();
    }
    std::optional<std::string> stored() {
        return os::UserDefaults::standardUserDefaults()->stringForKey("lastUpdatePromptVersion");
    }

    os::Ref<ZCVersionChecker> checker = os::make<ZCVersionChecker>();
};

}  // namespace

TEST_F(ZCVersionCheckerTest, OffersEachLatestVersionOnce) {
    // The helper's default minimum of 7.0 relies on the device reporting 8.4, so that is asserted
    // before anything else.
    ASSERT_EQ(os::Device::currentDevice()->systemVersion(), "8.4");
    auto alert = prompt("4.3");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Update Available");
    EXPECT_EQ(alert->message(), "New!");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"Later", "Update"}));
    EXPECT_EQ(stored(), "4.3");
    alert->pressButtonWithTitle("Later");
    EXPECT_TRUE(os::Application::sharedApplication()->openedURLs().empty());

    EXPECT_FALSE(prompt("4.3"));
    // "4.3.0" is a different text from the stored "4.3" and also orders after it, so it is offered
    // as a new version.
    alert = prompt("4.3.0");
    ASSERT_TRUE(alert);
    EXPECT_EQ(stored(), "4.3.0");
    alert->pressButtonWithTitle("Update");
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(),
              (std::vector<std::string>{"https://store.example.com/app"}));
}

TEST_F(ZCVersionCheckerTest, NoPromptWhenNotDue) {
    EXPECT_FALSE(prompt("4.3", "9.0"));  // device 8.4 below the minimum
    // A version held back by the system minimum is not recorded, which leaves it free to be
    // offered later.
    EXPECT_FALSE(stored());
    EXPECT_FALSE(prompt(nullptr));
    EXPECT_FALSE(prompt("4.2"));
    // Nothing has been stored so far, so the refusal that follows comes from the running version
    // being equal to the latest.
    setRunningVersion("4.3");
    EXPECT_FALSE(prompt("4.3"));
    EXPECT_FALSE(stored());
}

TEST_F(ZCVersionCheckerTest, UnparsableAddressOpensNothing) {
    // Called directly because the helper always passes a minimum and a message; without either,
    // the alert still appears.
    checker->promptForUpdateToVersionIfMinOsVersionWithMessageAndUpdateUrl(std::string("5.0"), std::nullopt,
                                                                           std::nullopt, std::string("::: not a url"));
    os::testing::runUntilIdle();
    auto alerts = os::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->pressButtonWithTitle("Update");
    EXPECT_TRUE(os::Application::sharedApplication()->openedURLs().empty());
}
