// Every scene the launched application can be asked for is a real screen, on both devices: each
// component of the device's assembly, each registered scene and each segue's destination. The
// only placeholders are the phone assembly's components no screen requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LaunchTestSupport.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/assembly/ZVAssembly_iPad.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "os/base/Exception.h"
#include "os/device/LocationDriver.h"
#include "os/testing/LogCapture.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

namespace {

bool isListedPlaceholder(const std::string& storyboard, const std::string& identifier) {
    const auto& table = ZVSceneRegistry::placeholderScenes();
    return std::any_of(table.begin(), table.end(),
                       [&](const auto& s) { return s.storyboard == storyboard && s.identifier == identifier; });
}

class ScenesLaunchTest : public LaunchTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScenesLaunchTest, EverySceneAskedForIsAScreen) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = GetParam()});
    ASSERT_TRUE(gateOpened);
    const bool phone = std::string(GetParam()) == "phone";

    // The device's components: each builds, and a screen among them is no placeholder.
    os::Ref<ZVAssembly> assembly = phone ? os::Ref<ZVAssembly>(os::make<ZVAssembly_iPhone>())
                                         : os::Ref<ZVAssembly>(os::make<ZVAssembly_iPad>());
    auto factory = ZCComponentFactory::createWithAssembly(assembly);
    for (const auto& key : factory->keys()) {
        os::Ref<os::Object> component;
        try {
            component = factory->componentForKey(key);
        } catch (const os::Exception& e) {
            ADD_FAILURE() << key << ": " << e.reason();
            continue;
        }
        if (auto placeholder = os::cast<ZVPlaceholderViewController>(component)) {
            auto board = placeholder->storyboard();
            EXPECT_TRUE(phone && board && isListedPlaceholder(board->name(), placeholder->sceneIdentifier()))
                << key << " is a placeholder";
        }
    }

    // Every registered scene is made, and every segue leads to a registered scene.
    auto scenes = os::Storyboard::allScenes();
    EXPECT_GT(scenes.size(), 40u);
    for (const auto& [name, identifier] : scenes) {
        auto board = os::Storyboard::named(name);
        ASSERT_TRUE(board) << name;
        auto controller = board->instantiateViewControllerWithIdentifier(identifier);
        EXPECT_TRUE(controller) << name << " / " << identifier;
        if (os::cast<ZVPlaceholderViewController>(controller)) {
            EXPECT_TRUE(isListedPlaceholder(name, identifier)) << name << " / " << identifier << " is a placeholder";
        }
        if (const auto* definition = board->scene(identifier))
            for (const auto& segue : definition->segues)
                if (!segue.destination.empty()) {
                    EXPECT_TRUE(os::Storyboard::hasScene(name, segue.destination))
                        << name << " / " << identifier << " segue " << segue.identifier << " leads to the missing scene "
                        << segue.destination;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScenesLaunchTest, ::testing::Values("phone", "tablet"),
                         [](const auto& info) { return std::string(info.param); });

// A scene nobody registered is no grey screen: asking for it gives nothing and logs an error.
TEST_F(LaunchTest, AMissingSceneIsAnErrorLogged) {
    auto host = launch();
    ASSERT_TRUE(gateOpened);
    ZVLogSetup::detachLoggers();
    os::testing::LogCapture log;
    EXPECT_FALSE(os::make<os::Storyboard>("iPhone_Flexible")->instantiateViewControllerWithIdentifier("NoSuchScreen"));
    auto errors = log.linesAt(os::LogLevel::Error);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("has no scene 'NoSuchScreen'") != std::string::npos; }));
}

}  // namespace
