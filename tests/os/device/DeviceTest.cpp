/*
 * Checks the device that the program reports itself to be running on. currentDevice returns a
 * shared object and configureFromArgument changes it in place, so a reference taken earlier sees
 * the new preset. An unknown preset name returns false and changes nothing. Resetting the
 * singletons discards the changes, and the next device is a phone again.
 */
#include "os/device/Device.h"

#include <gtest/gtest.h>

#include "os/base/Singleton.h"

namespace {

TEST(Device, PresetsByLaunchArgument) {
    auto device = os::Device::currentDevice();
    EXPECT_EQ(device->userInterfaceIdiom(), os::UserInterfaceIdiom::Phone);  // the default

    ASSERT_TRUE(os::Device::configureFromArgument("tablet"));
    EXPECT_TRUE(device->isTablet());
    EXPECT_EQ(device->model(), "iPad");
    EXPECT_EQ(device->screenBounds(), (os::Rect{os::Point{0, 0}, os::Size{768, 1024}}));

    EXPECT_FALSE(os::Device::configureFromArgument("watch"));
    EXPECT_TRUE(device->isTablet());  // unchanged

    ASSERT_TRUE(os::Device::configureFromArgument("phone"));
    EXPECT_FALSE(device->isTablet());
    EXPECT_EQ(device->screenSize(), (os::Size{320, 568}));
    EXPECT_EQ(device->screenScale(), 2);
    EXPECT_EQ(device->model(), "iPhone");
    EXPECT_EQ(device->machine(), "iPhone7,2");
}

TEST(Device, SingletonResetGoesBackToThePhone) {
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
    os::resetAllSingletons();
    EXPECT_FALSE(os::Device::currentDevice()->isTablet());
}

TEST(Device, SystemVersionAsNumber) {
    auto device = os::Device::currentDevice();
    struct Case {
        const char* text;
        // The number is read from the start of the text and ends at a second point, so "10.3.1"
        // gives 10.3. Text without a leading number gives 0, while systemVersion still returns it
        // unchanged.
        double number;
    } cases[] = {{"8.4", 8.4}, {"10.3.1", 10.3}, {"9", 9}, {"", 0}, {"beta", 0}};
    for (const auto& c : cases) {
        device->setSystemVersion(c.text);
        EXPECT_DOUBLE_EQ(device->systemVersionFloat(), c.number) << c.text;
        EXPECT_EQ(device->systemVersion(), c.text);
    }
}

}  // namespace
