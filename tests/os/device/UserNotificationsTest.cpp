/*
 * Exercises the shared notification centre and the shared push registration through a delegate
 * that writes down each callback as a short text. Presenting, scheduling and delivering do not
 * call the delegate directly: the tests drain the main queue with runUntilIdle, or move the clock
 * with advance, before they compare the recorded events. The order of those steps matters, because
 * the application state is read when a notification is delivered and not when it is handed in.
 */
#include "os/device/UserNotifications.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "os/device/PushRegistration.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

class Recorder : public os::NotificationDelegate {
public:
    std::vector<std::string> events;
    std::vector<os::LocalNotification> local;
    bool allOnMain = true;

    void didReceiveLocalNotification(const os::LocalNotification& n, os::NotificationAppState state) override {
        // Stays false after a single callback off the main thread, so one check at the end covers
        // every local delivery.
        allOnMain = allOnMain && os::DispatchQueue::isMainThread();
        local.push_back(n);
        // The state is recorded as its enum number: the tests see Active as 0 and Inactive as 1.
        events.push_back("local " + n.alertBody + " " + std::to_string(static_cast<int>(state)));
    }
    void didOpenLocalNotification(const os::LocalNotification& n) override { events.push_back("opened " + n.alertBody); }
    void didRegisterForRemoteNotificationsWithDeviceToken(const os::Data& token) override {
        events.push_back("token " + std::string(token.begin(), token.end()));
    }
    void didFailToRegisterForRemoteNotificationsWithError(const os::Error& e) override {
        events.push_back("error " + std::to_string(e.code));
    }
    void didReceiveRemoteNotification(const os::Dictionary& info, os::NotificationAppState state) override {
        events.push_back("remote " + info.get("aps").stringValue() + " " + std::to_string(static_cast<int>(state)));
    }
};

// Without a fireDate the notification carries no date. The sound name is left alone, so the
// "default" checked later does not come from here.
os::LocalNotification notification(const std::string& body, std::optional<double> fireDate = std::nullopt) {
    os::LocalNotification n;
    n.alertBody = body;
    n.fireDate = fireDate;
    n.userInfo = os::Dictionary{{"NotificationType", "YardMate"}, {"dealerId", "42"}};
    return n;
}

TEST(UserNotifications, PresentedNowReachTheDelegateWithTheStateAtDelivery) {
    auto center = os::UserNotifications::sharedInstance();
    auto recorder = os::make<Recorder>();
    center->setDelegate(recorder);
    auto state = os::NotificationAppState::Background;
    // Captures the variable by reference, so assigning to state later changes what the centre sees
    // without installing another provider.
    center->setApplicationStateProvider([&state] { return state; });

    center->presentLocalNotificationNow(notification("a"));
    EXPECT_TRUE(recorder->events.empty()) << "delivery waits for the main queue";
    // Has to run before state becomes Active. Otherwise "a" would be delivered as active too and
    // would reach the delegate.
    os::testing::runUntilIdle();
    state = os::NotificationAppState::Active;
    center->presentLocalNotificationNow(notification("b"));
    os::testing::runUntilIdle();

    // In the background it is only shown; opening it tells the delegate.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"local b 0"}));
    // "b" was delivered later but not shown to the user, so the last one shown is still "a".
    center->openNotification(*center->lastShownNotification());
    EXPECT_EQ(recorder->events.back(), "opened a");
    EXPECT_TRUE(recorder->allOnMain);
    // local[0] is "b", since "a" never came through didReceiveLocalNotification.
    EXPECT_EQ(recorder->local[0].soundName, "default");
    EXPECT_EQ(recorder->local[0].userInfo.get("dealerId").stringValue(), "42");
    auto deliveries = center->deliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_TRUE(deliveries[0].shownToUser);
    EXPECT_FALSE(deliveries[1].shownToUser) << "while active it only reaches the delegate";
}

TEST(UserNotifications, ScheduledOnesFireOnTheClockUnlessCancelled) {
    auto center = os::UserNotifications::sharedInstance();
    auto recorder = os::make<Recorder>();
    center->setDelegate(recorder);
    double now = os::Clock::now();

    center->scheduleLocalNotification(notification("later", now + 60));
    center->scheduleLocalNotification(notification("past", now - 5));
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"local past 0"});
    EXPECT_EQ(center->scheduledLocalNotifications().size(), 1u);

    // 59 seconds leave "later" one second short of its date; the next second reaches it exactly,
    // and that is enough to fire.
    os::testing::advance(59);
    EXPECT_EQ(recorder->events.size(), 1u);
    os::testing::advance(1);
    EXPECT_EQ(recorder->events.back(), "local later 0");

    // An infinite date never arrives, so this one is still scheduled after a million seconds. A
    // NaN date counts as due and is delivered.
    center->scheduleLocalNotification(notification("never", INFINITY));
    center->scheduleLocalNotification(notification("nan", NAN));
    os::testing::advance(1e6);
    EXPECT_EQ(recorder->events.back(), "local nan 0");
    EXPECT_EQ(center->scheduledLocalNotifications().size(), 1u);

    center->scheduleLocalNotification(notification("cancelled", os::Clock::now() + 10));
    center->presentLocalNotificationNow(notification("also cancelled"));
    // Drops three at once: "never", "cancelled" and the one presented but still waiting for the
    // main queue. The event count therefore stays at 3, and cancelAllCount is 1 because it counts
    // calls, not notifications.
    center->cancelAllLocalNotifications();
    os::testing::advance(20);
    EXPECT_EQ(recorder->events.size(), 3u);
    EXPECT_TRUE(center->scheduledLocalNotifications().empty());
    EXPECT_EQ(center->cancelAllCount(), 1);
}

TEST(PushRegistration, TokenOrErrorOnlyAnswerARegistration) {
    auto push = os::PushRegistration::sharedInstance();
    auto recorder = os::make<Recorder>();
    push->setDelegate(recorder);
    const os::Data token{'t', '1'};

    EXPECT_FALSE(push->deliverDeviceToken(token)) << "nothing asked for yet";
    push->registerForRemoteNotifications();
    EXPECT_TRUE(push->deliverDeviceToken(token));
    // Each registration accepts one answer. The token used up the first, so error 3000 is refused
    // and is missing from the events below.
    EXPECT_FALSE(push->deliverRegistrationError(os::Error("push", 3000))) << "already answered";
    push->registerForRemoteNotifications();
    EXPECT_TRUE(push->deliverRegistrationError(os::Error("push", 3010)));
    os::testing::runUntilIdle();

    EXPECT_EQ(recorder->events, (std::vector<std::string>{"token t1", "error 3010"}));
    EXPECT_EQ(push->registrationRequestCount(), 2);
    // The failed second registration does not wipe the token that the first one obtained.
    EXPECT_EQ(push->deviceToken(), token);

    // Remote notifications take their state from this same provider, hence the 1 in "remote hello
    // 1".
    os::UserNotifications::sharedInstance()->setApplicationStateProvider(
        [] { return os::NotificationAppState::Inactive; });
    push->deliverRemoteNotification(os::Dictionary{{"aps", "hello"}});
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->events.back(), "remote hello 1");
}

}  // namespace
