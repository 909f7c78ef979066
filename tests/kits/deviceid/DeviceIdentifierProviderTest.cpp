/*
 * Checks that the device identifier is an upper-case UUID kept in the sandbox: it outlives a reset
 * of the singletons but changes with the sandbox root.
 */
#include "kits/deviceid/DeviceIdentifierProvider.h"

#include <gtest/gtest.h>

#include <regex>

#include "os/base/Singleton.h"
#include "os/storage/Sandbox.h"

namespace {

using os::kit::DeviceIdentifierProvider;

TEST(DeviceIdentifierProvider, AUuidThatSurvivesARelaunchButNotANewInstallation) {
    std::string id = DeviceIdentifierProvider::identifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
    EXPECT_EQ(DeviceIdentifierProvider::identifier(), id);
    os::resetAllSingletons();  // a relaunch reads it back from the sandbox
    EXPECT_EQ(DeviceIdentifierProvider::identifier(), id);

    os::Sandbox::setRoot(os::Sandbox::root() + "/other-installation");
    // Comes after the change of root, so the next call starts afresh and looks in the new folder.
    os::resetAllSingletons();
    EXPECT_NE(DeviceIdentifierProvider::identifier(), id);
}

}  // namespace
