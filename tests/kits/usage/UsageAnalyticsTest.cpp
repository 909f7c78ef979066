#include "kits/usage/UsageAnalytics.h"

#include <gtest/gtest.h>

#include "kits/usage/UsageHit.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

TEST(UsageAnalytics, FieldsStickToTheTrackerUntilSetAgain) {
    auto kit = UsageAnalytics::sharedInstance();
    auto tracker = kit->tracker("TRK-1234-5");
    EXPECT_EQ(kit->tracker("TRK-1234-5"), tracker);
    EXPECT_EQ(kit->firstTracker(), tracker);
    tracker->set(kUsageFieldAppId, "com.zemvale.app");
    tracker->set(UsageHit::dimensionField(1), "dealer-17");

    tracker->set(kUsageFieldScreenName, "mobile_app_home");
    tracker->set(UsageHit::dimensionField(2), "menu");
    tracker->send(UsageHit::screen());
    tracker->set(kUsageFieldScreenName, "mobile_app_settings");  // no new dimension 2
    tracker->send(UsageHit::screen());
    tracker->set(UsageHit::dimensionField(1), std::nullopt);
    tracker->send(UsageHit::event("ui", "tap", "ok"));

    auto hits = tracker->sentHits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].get("&type").stringValue(), "screen");
    EXPECT_EQ(hits[0].get("&tracker").stringValue(), "TRK-1234-5");
    EXPECT_EQ(hits[0].get("&aid").stringValue(), "com.zemvale.app");
    EXPECT_EQ(hits[1].get("&cd").stringValue(), "mobile_app_settings");
    EXPECT_EQ(hits[1].get("&dimension2").stringValue(), "menu");
    EXPECT_EQ(hits[1].get("&dimension1").stringValue(), "dealer-17");
    EXPECT_FALSE(hits[2].contains("&dimension1"));
    EXPECT_EQ(hits[2].get("&action").stringValue(), "tap");
}

TEST(UsageAnalytics, HitsWaitInTheSandboxUntilTheDispatchInterval) {
    auto kit = UsageAnalytics::sharedInstance();
    kit->setReportsExceptions(false);
    kit->setLogLevel(UsageLogLevel::Error);
    kit->setDispatchPeriod(5);
    auto tracker = kit->tracker("TRK-1");
    tracker->send(UsageHit::screen());
    tracker->send(UsageHit::screen());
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
    tracker->send(UsageHit::screen());
    kit->dispatch();
    EXPECT_EQ(kit->queuedHits().size(), 1u);
    kit->setDispatchHandler(nullptr);
    kit->dispatch();
    EXPECT_EQ(kit->dispatchedHits().size(), 3u);
}

}  // namespace
