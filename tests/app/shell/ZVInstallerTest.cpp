// The install point: providers, scenes before placeholders, and the report of what start-up asks
// for that nobody provides.
#include "app/shell/ZVInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ShellFakes.h"
#include "ShellStandIns.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A second install under the same interface wins over the first, and a lookup that finds nothing
// gives an empty result.
TEST(ZVInstallerTest, ALaterProviderReplacesAnEarlierOneAndAMissOnlyCountsUntilProvided) {
    auto& installer = ZVInstaller::shared();
    EXPECT_FALSE(installer.service<ZVShellToolTips>());
    // The failed lookup just above put this name on the list. Installing a provider takes it off
    // again, which is why the list is empty further down.
    EXPECT_EQ(installer.missingServices(), std::vector<std::string>{"ZVShellToolTips"});
    auto first = installFake<FakeToolTips, ZVShellToolTips>();
    auto second = installFake<FakeToolTips, ZVShellToolTips>();
    EXPECT_EQ(installer.service<ZVShellToolTips>(), second);
    EXPECT_TRUE(installer.missingServices().empty());
    ZVInstaller::reset();
    EXPECT_FALSE(installer.hasService<ZVShellToolTips>());
}

TEST(ZVInstallerTest, InstalledScenesRunOnceBeforeThePlaceholdersFillTheGaps) {
    int runs = 0;
    // The function is only stored here. It runs inside the first registerPlaceholderScenes() call,
    // and the second call does not run it again, so the count stays at 1.
    ZVInstaller::shared().addScenes([&runs] {
        ++runs;
        // This claims a storyboard and identifier pair before the placeholders are registered. The
        // title is what tells this screen from a placeholder when "Settings" is instantiated
        // below.
        os::Storyboard::registerScene("iPhone_Flexible", "Settings", {.controller = []() -> os::Ref<os::ViewController> {
                                          auto screen = os::make<os::ViewController>();
                                          screen->setTitle("Real Settings");
                                          return screen;
                                      },
                                      .view = {},
                                      .segues = {},
                                      .objects = {}});
    });
    ZVSceneRegistry::registerPlaceholderScenes();
    ZVSceneRegistry::registerPlaceholderScenes();
    EXPECT_EQ(runs, 1);
    auto storyboard = os::make<os::Storyboard>("iPhone_Flexible");
    auto settings = storyboard->instantiateViewControllerWithIdentifier("Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title(), "Real Settings");
    // The phone assembly's unasked components are placeholders.
    EXPECT_TRUE(os::cast<ZVPlaceholderViewController>(
        os::make<os::Storyboard>("iPhone_AutoLayout")->instantiateViewControllerWithIdentifier("VehicleDealer")));
    // Scenes are registered through static functions and outlive the test body, so they are
    // removed here to keep them out of later tests.
    os::Storyboard::removeAllScenes();
}

TEST(ZVInstallerTest, StartUpReportsTheInterfacesItsIdiomAsksForThatNobodyProvides) {
    ZCNetworkConfiguration::setSharedConfiguration(
        os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", "http://127.0.0.1:1"}}, "Local"));
    struct Case {
        const char* device;
        // Names that must be on the missing list after start-up, and names that must not be. Other
        // missing names do not fail the case.
        std::vector<std::string> asked, notAsked;
    };
    const Case cases[] = {
        {"phone", {"ZVShellLocation", "ZVShellUserSession", "ZVShellToolTips", "ZVShellNearestDealerLink"}, {"ZVShellFinder"}},
        {"tablet", {"ZVShellLocation", "ZVShellFinder"}, {"ZVShellToolTips", "ZVShellAds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The missing list belongs to the shared installer. Without a fresh one, the phone's
        // misses would still be listed when the tablet is checked.
        ZVInstaller::reset();
        shelltest::addStandInScenes();
        // Ads have a provider in both rounds, so the tablet row can expect ZVShellAds to stay off
        // the list.
        installFake<FakeAds, ZVShellAds>();
        // The device is chosen before the delegate exists, because the idiom decides which
        // interfaces start-up asks for.
        os::Device::configureFromArgument(c.device);
        auto delegate = os::make<ZVAppDelegate>();
        delegate->showMainController();
        auto missing = ZVInstaller::shared().missingServices();
        for (const auto& name : c.asked) EXPECT_TRUE(contains(missing, name)) << name;
        for (const auto& name : c.notAsked) EXPECT_FALSE(contains(missing, name)) << name;
        // Work begun by the main controller is finished here, before the next round resets the
        // installer.
        os::testing::waitForIdle();
    }
    // The device and the network configuration are shared by the whole process, so both are put
    // back for the tests that follow.
    os::Device::configureFromArgument("phone");
    ZCNetworkConfiguration::setSharedConfiguration(nullptr);
}

}  // namespace
