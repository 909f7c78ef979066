#include "kits/usage/UsageAnalytics.h"

#include <gtest/gtest.h>

#include "kits/usage/UsageHitBuilder.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

TEST(UsageAnalytics, FieldsStickToTheTrackerUntilSetAgain) {
    auto kit = UsageAnalytics::sharedInstance();
    auto tracker = kit->trackerWithTrackingId("UA-1234-5");
    EXPECT_EQ(kit->trackerWithTrackingId("UA-1234-5"), tracker);
    EXPECT_EQ(kit->defaultTracker(), tracker);
    tracker->set(kUsageFieldAppId, "com.zemvale.app");
    tracker->set(UsageHitBuilder::customDimension(1), "dealer-17");

    tracker->set(kUsageFieldScreenName, "mobile_app_home");
    tracker->set(UsageHitBuilder::customDimension(2), "menu");
    tracker->send(UsageHitBuilder::screenView());
    tracker->set(kUsageFieldScreenName, "mobile_app_settings");  // no new dimension 2
    tracker->send(UsageHitBuilder::screenView());
    tracker->set(UsageHitBuilder::customDimension(1), std::nullopt);
    tracker->send(UsageHitBuilder::event("ui", "tap", "ok"));

    auto hits = tracker->sentHits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].get("&t").stringValue(), "screenview");
    EXPECT_EQ(hits[0].get("&tid").stringValue(), "UA-1234-5");
    EXPECT_EQ(hits[0].get("&aid").stringValue(), "com.zemvale.app");
    EXPECT_EQ(hits[1].get("&cd").stringValue(), "mobile_app_settings");
    EXPECT_EQ(hits[1].get("&cd2").stringValue(), "menu");
    EXPECT_EQ(hits[1].get("&cd1").stringValue(), "dealer-17");
    EXPECT_FALSE(hits[2].contains("&cd1"));
    EXPECT_EQ(hits[2].get("&ea").stringValue(), "tap");
}

TEST(UsageAnalytics, HitsWaitInTheSandboxUntilTheDispatchInterval) {
    auto kit = UsageAnalytics::sharedInstance();
    kit->setTrackUncaughtExceptions(false);
    kit->setLogLevel(UsageLogLevel::Error);
    kit->setDispatchInterval(5);
    auto tracker = kit->trackerWithTrackingId("UA-1");
    tracker->send(UsageHitBuilder::screenView());
    tracker->send(UsageHitBuilder::screenView());
    EXPECT_EQ(kit->queuedHits().size(), 2u);

    os::testing::advance(4.9);
    os::testing::waitForIdle();
    EXPECT_TRUE(kit->dispatchedHits().empty());
    os::testing::advance(0.1);
    os::testing::waitForIdle();
    EXPECT_EQ(kit->dispatchedHits().size(), 2u);
    EXPECT_TRUE(kit->queuedHits().empty());

    // A refused dispatch keeps the hits for the next one.
    kit->setDispatchHandler([](const std::vector<os::Value>&) { return false; });
    tracker->send(UsageHitBuilder::screenView());
    kit->dispatch();
    EXPECT_EQ(kit->queuedHits().size(), 1u);
    kit->setDispatchHandler(nullptr);
    kit->dispatch();
    EXPECT_EQ(kit->dispatchedHits().size(), 3u);
}

}  // namespace
