/*
 * Checks that the manager counts calls in progress and shows the activity indicator only while the
 * count is above zero.
 */
#include "app/core/ZCNetworkIndicatorManager.h"

#include <gtest/gtest.h>

#include "os/net/NetworkActivityIndicator.h"

TEST(ZCNetworkIndicatorManager, CountIsNotClampedAndDrivesTheIndicator) {
    os::NetworkActivityIndicator::reset();
    auto manager = ZCNetworkIndicatorManager::sharedInstance();
    EXPECT_EQ(manager, ZCNetworkIndicatorManager::sharedInstance());
    EXPECT_EQ(manager->callsInProgress(), 0);

    testing::internal::CaptureStdout();
    // Hiding first takes the count to -1 and prints a line. Nothing clamps it at 0, so the first
    // show only brings it back to 0, and the second makes the indicator visible.
    manager->setVisible(false);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "You hide more than you show :-|\n");
    EXPECT_EQ(manager->callsInProgress(), -1);
    EXPECT_FALSE(os::NetworkActivityIndicator::isVisible());

    testing::internal::CaptureStdout();
    manager->setVisible(true);
    EXPECT_EQ(manager->callsInProgress(), 0);
    EXPECT_FALSE(os::NetworkActivityIndicator::isVisible());
    manager->setVisible(true);
    EXPECT_EQ(manager->callsInProgress(), 1);
    EXPECT_TRUE(os::NetworkActivityIndicator::isVisible());
    manager->setVisible(false);
    EXPECT_FALSE(os::NetworkActivityIndicator::isVisible());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
