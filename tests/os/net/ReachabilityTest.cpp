/*
 * Drives the network status by hand to check when monitors post their change notification, and
 * checks the counter behind the network activity flag. Both are static state that outlives a test,
 * so the tests that change it put it back: driven statuses are cleared with nullopt and the
 * counter with reset(). An observer records each posting monitor with its status, so posts can be
 * counted and told apart.
 */
#include "os/net/Reachability.h"

#include <gtest/gtest.h>

#include "os/base/NotificationCenter.h"
#include "os/net/NetworkActivityIndicator.h"

namespace os {
namespace {

TEST(ReachabilityTest, DrivenChangesPostOncePerChangeOfAStartedMonitor) {
    Reachability::driveInternetStatus(NetworkStatus::ReachableViaWiFi);
    auto internet = Reachability::reachabilityForInternetConnection();
    auto host = Reachability::reachabilityWithHostName("api.example.test");
    auto idle = Reachability::reachabilityForInternetConnection();  // never started: never posts
    std::vector<std::pair<Reachability*, NetworkStatus>> seen;
    // Only the address matters: it is the key that removeObserver() uses below.
    int token;
    NotificationCenter::defaultCenter()->addObserver(
        &token,
        [&](const Notification& n) {
            auto r = cast<Reachability>(n.object);
            seen.emplace_back(r.get(), r->currentReachabilityStatus());
        },
        kReachabilityChangedNotification);
    EXPECT_TRUE(internet->startNotifier());
    EXPECT_FALSE(internet->startNotifier());
    host->startNotifier();

    Reachability::driveInternetStatus(NetworkStatus::ReachableViaWiFi);  // no change
    EXPECT_TRUE(seen.empty());
    Reachability::driveInternetStatus(NetworkStatus::NotReachable);
    ASSERT_EQ(seen.size(), 2u);  // both follow the internet
    EXPECT_EQ(seen[0].second, NetworkStatus::NotReachable);

    // A status driven for the host name takes over from the internet status for that monitor
    // alone, so one post is added.
    Reachability::driveHostStatus("api.example.test", NetworkStatus::ReachableViaWWAN);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, host.get());
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);

    host->stopNotifier();
    Reachability::driveInternetStatus(NetworkStatus::ReachableViaWiFi);
    // Only internet is still started, so the count goes from 3 to 4.
    EXPECT_EQ(seen.size(), 4u);
    (void)idle;

    // The observer refers to the local vector, so it goes before the statuses are cleared.
    NotificationCenter::defaultCenter()->removeObserver(&token);
    internet->stopNotifier();
    Reachability::driveInternetStatus(std::nullopt);
    Reachability::driveHostStatus("api.example.test", std::nullopt);
}

TEST(ReachabilityTest, RealCheckFindsLoopback) {
    EXPECT_EQ(Reachability::reachabilityWithHostName("localhost")->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
}

TEST(NetworkActivityIndicatorTest, CounterDrivesTheFlagInOrder) {
    std::vector<bool> flags;
    NetworkActivityIndicator::setListener([&](bool v) { flags.push_back(v); });
    NetworkActivityIndicator::increment();
    NetworkActivityIndicator::increment();
    NetworkActivityIndicator::decrement();
    EXPECT_TRUE(NetworkActivityIndicator::isVisible());
    NetworkActivityIndicator::decrement();
    NetworkActivityIndicator::decrement();  // never below zero
    EXPECT_EQ(NetworkActivityIndicator::count(), 0);
    NetworkActivityIndicator::increment();
    // The count runs 1, 2, 1, 0, 0, 1, and the listener hears only the moves between zero and one.
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    NetworkActivityIndicator::reset();
}

}  // namespace
}  // namespace os
