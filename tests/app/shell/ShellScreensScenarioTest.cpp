// The shell's screens walked in the running application on the fixture back end, phone and
// tablet, with their snapshots checked against reference images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/core/ZCSessionManager.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/admin/ZVCampaignsViewController.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "backend/testing/FixtureServer.h"
#include "os/host/HeadlessHost.h"
#include "os/host/ScenarioRunner.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/Window.h"

void zvInstallShell(ZVInstaller& installer);

namespace {

// Both tests call walk first, then examine the server's requests and the window it leaves behind.
class ShellScreensScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The about pages are served under /about/ on the fixture, which lets the tests count the
        // requests for them.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}, {"About Base URL", "/about/"}});
        zvInstallShell(ZVInstaller::shared());
    }
    void TearDown() override { ZVLogSetup::detachLoggers(); }

    // Launches the application on the device, runs the scenario, checks its snapshots against
    // tests/app/shell/reference/<scenario>/ and returns them.
    std::vector<std::string> walk(const std::string& device, const std::string& file) {
        // Scenarios are read from the source tree, wherever the tests run. EXPECT followed by a
        // plain return is used because ASSERT can't leave a function that returns a value.
        const char* source = std::getenv("ZV_SOURCE_DIR");
        EXPECT_TRUE(source) << "ZV_SOURCE_DIR names the source tree";
        if (!source) return {};
        std::string error;
        auto scenario = os::Scenario::load((std::filesystem::path(source) / "tests/app/shell/scenarios" / file).string(), &error);
        EXPECT_TRUE(scenario) << error;
        if (!scenario) return {};
        // The scenario's own time, from before the launch.
        EXPECT_TRUE(os::ScenarioRunner::applyLaunchClock(*scenario));
        os::HeadlessHost::Options options;
        options.device = device;
        auto host = std::make_unique<os::HeadlessHost>(os::make<ZVAppDelegate>(), options);
        EXPECT_TRUE(host->launch());
        // Past the A/B gate to the first screen.
        for (int i = 0; i < 20; ++i) {
            os::testing::waitForIdle();
            host->runUntilIdle();
            os::testing::advance(0.6);
        }
        // Runs what the last advance made due.
        host->runUntilIdle();
        // The host is destroyed when walk returns; this reference keeps the window for the checks
        // that follow.
        window = host->keyWindow();
        os::ScenarioRunner runner;
        runner.setSnapshotDirectory(os::testing::TestEnvironment::sandboxFolder() + "/snapshots");
        auto result = runner.run(*scenario);
        EXPECT_TRUE(result.ok) << result.error;
        // The scenario's name without its extension picks the folder: ShellScreensTour.scenario is
        // compared with tests/app/shell/reference/ShellScreensTour/, image by image under the same
        // file name.
        const std::string references = "tests/app/shell/reference/" + std::filesystem::path(file).stem().string() + "/";
        for (const auto& s : result.snapshots)
            EXPECT_TRUE(os::testing::matchesReference(os::Image::fromFile(s),
                                                      references + std::filesystem::path(s).filename().string()));
        return result.snapshots;
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
};

}  // namespace

TEST_F(ShellScreensScenarioTest, PhoneWalksSlidesSettingsALegalPageAdminAndLiveHelp) {
    auto snapshots = walk("phone", "ShellScreensTour.scenario");
    // The comparison covers just the snapshots that were taken, so the count is what reveals a
    // missing one.
    EXPECT_EQ(snapshots.size(), 10u);
    EXPECT_EQ(server.requestsTo("/about/privacy.app").size(), 1u);

    // The campaigns screen's restart builds the interface again.
    auto delegate = ZVAppDelegate::sharedInstance();
    ASSERT_TRUE(delegate);
    int runs = delegate->mainControllerRuns();
    // Holding the old root keeps it alive, so the new one can't reuse its address and the
    // inequality below proves a new object.
    auto oldRoot = window->rootViewController();
    // The screen is made only for this call and never shown.
    os::make<ZVCampaignsViewController>()->restartApplication();
    os::testing::waitForIdle();
    os::testing::runUntilIdle();
    EXPECT_EQ(delegate->mainControllerRuns(), runs + 1);
    EXPECT_NE(window->rootViewController(), oldRoot);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVNavigationRootViewController>(window->rootViewController()));
}

TEST_F(ShellScreensScenarioTest, TabletWalksSettingsAboutAndTheAdminSection) {
    auto snapshots = walk("tablet", "TabletSettingsTour.scenario");
    EXPECT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(server.requestsTo("/about/index.app").size(), 1u);
    // The root's banner is the real one, gated by the application delegate; it loads at the next
    // page view.
    os::testing::UIDriver ui(window);
    // Found by type in the window's views, then checked to be the same object the delegate holds.
    auto banner = ui.find<ZCAdView>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->viewController(), window->rootViewController());
    EXPECT_EQ(std::dynamic_pointer_cast<ZVAppDelegate>(banner->delegate()), ZVAppDelegate::sharedInstance());
    EXPECT_EQ(ZVAppDelegate::sharedInstance()->adView(), banner);
    // Posts the page view by hand, with finder as its page, instead of walking to another screen.
    os::NotificationCenter::defaultCenter()->post(ZCSessionManager::ZCSessionTrackerNotification(), nullptr,
                                                  os::Dictionary{{"zvwpg", "finder"}});
    os::testing::waitForIdle();
    os::testing::runUntilIdle();
    // Exactly one load, asserted because the next line reads the first entry.
    ASSERT_EQ(banner->internalAdView()->loads().size(), 1u);
    EXPECT_EQ(banner->internalAdView()->loads()[0].adUnitID, "/1000001/app.landing");
    EXPECT_EQ(banner->lastRequest()->extras().get("adname").stringValue(), "vbanner");
}
