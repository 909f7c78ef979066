/*
 * Checks that the audience tracker records each call, queues those that succeed and returns an
 * error for those that fail. Tracking methods return an empty optional on success, so a value
 * means failure.
 */
#include "kits/audience/AudienceTracker.h"

#include <gtest/gtest.h>

namespace {

using namespace os::kit;

TEST(AudienceTracker, PageViewsAreRecordedAndQueued) {
    auto tracker = os::make<AudienceTracker>("Jk4xQ9pL");
    EXPECT_EQ(tracker->trackPageView("mobile_app_home",
                                     os::Dictionary{{"name", "mobile_app_home"}, {"category", "mobile_app"},
                                                    {"styleId", nullptr}}),
              std::nullopt);
    EXPECT_EQ(tracker->trackEvent("tap", {}), std::nullopt);
    auto calls = AudienceTracker::allCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "pageView");
    // Attributes with a null value are left out of the record, so the null styleId passed above
    // does not appear.
    EXPECT_FALSE(calls[0].attributes.contains("styleId"));
    auto queued = tracker->queuedRecords();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0]["attributes"]["category"].stringValue(), "mobile_app");
}

TEST(AudienceTracker, FailuresAreReportedAndNotQueued) {
    // The accepted ID has eight letters and digits; these are too short, too long, or eight
    // characters with a punctuation mark. Construction still succeeds, and the error comes from
    // the tracking call.
    for (const char* id : {"", "short", "toolong123", "Jk4xQ9p!"}) {
        auto bad = os::make<AudienceTracker>(id);
        auto error = bad->trackPageView("home", {});
        ASSERT_TRUE(error) << id;
        EXPECT_EQ(error->code, kAudienceInvalidConfiguration);
    }
    auto tracker = os::make<AudienceTracker>("Jk4xQ9pL");
    // The scripted failure stays in force for later calls until it is replaced or cleared.
    AudienceTracker::setScriptedFailure(os::Error("Network", -1009));
    auto error = tracker->trackPageView("home", {});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "Network");
    AudienceTracker::setScriptedFailure(os::Error());  // an unnamed failure gets the kit's own
    EXPECT_EQ(tracker->trackPageView("home", {})->code, kAudienceScriptedFailure);
    AudienceTracker::setScriptedFailure(std::nullopt);
    EXPECT_FALSE(tracker->trackPageView("home", {}));
    // All three calls are recorded, the two failed ones too, but only the last one reached the
    // queue.
    EXPECT_EQ(tracker->calls().size(), 3u);
    EXPECT_EQ(tracker->queuedRecords().size(), 1u);
}

}  // namespace
