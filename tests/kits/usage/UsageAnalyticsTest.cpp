/*
 * Checks how usage hits travel from a tracker to their destination. Sending turns the tracker's
 * current fields into a hit and queues it; a dispatch, by hand or by timer, offers the queue to a
 * handler or posts it to a collector, and a hit leaves the queue once it has been accepted. The
 * tests drive time with a simulated clock and call waitForIdle or waitForDispatch before they look
 * at results, because the work finishes asynchronously.
 */
#include "kits/usage/UsageAnalytics.h"

#include <gtest/gtest.h>

#include "kits/usage/UsageHit.h"
#include "os/json/JSONReader.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

// A hit is a snapshot of the tracker's fields at the moment of sending, so a later set changes the
// following hits but not the earlier ones. Asking for the same tracker id again yields the same
// tracker, and with it the fields already set.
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
    // Setting nullopt removes the field, so the third hit lacks the key altogether instead of
    // carrying an empty value.
    tracker->set(UsageHit::dimensionField(1), std::nullopt);
    tracker->send(UsageHit::event("ui", "tap", "ok"));

    auto hits = tracker->sentHits();
    ASSERT_EQ(hits.size(), 3u);
    // Hits are read back by their wire keys: the screen name field arrives as &cd, and
    // dimensionField(1) as &dimension1.
    EXPECT_EQ(hits[0].get("&type").stringValue(), "screen");
    EXPECT_EQ(hits[0].get("&tracker").stringValue(), "TRK-1234-5");
    EXPECT_EQ(hits[0].get("&aid").stringValue(), "com.zemvale.app");
    EXPECT_EQ(hits[1].get("&cd").stringValue(), "mobile_app_settings");
    EXPECT_EQ(hits[1].get("&dimension2").stringValue(), "menu");
    EXPECT_EQ(hits[1].get("&dimension1").stringValue(), "dealer-17");
    EXPECT_FALSE(hits[2].contains("&dimension1"));
    EXPECT_EQ(hits[2].get("&action").stringValue(), "tap");
}

// Follows the queue through a timed dispatch, a refused one and an accepted one. The handler's
// return value decides: true moves the batch to dispatchedHits, false leaves it in queuedHits.
TEST(UsageAnalytics, HitsWaitInTheSandboxUntilTheDispatchInterval) {
    auto kit = UsageAnalytics::sharedInstance();
    kit->setReportsExceptions(false);
    kit->setLogLevel(UsageLogLevel::Error);
    kit->setDispatchPeriod(5);
    kit->setDispatchHandler([](const std::vector<os::Value>&) { return true; });
    auto tracker = kit->tracker("TRK-1");
    tracker->send(UsageHit::screen());
    tracker->send(UsageHit::screen());
    EXPECT_EQ(kit->queuedHits().size(), 2u);

    // Stops just short of the 5 second period to show that nothing leaves early; the next step of
    // 0.1 completes it, and both hits go in that one dispatch.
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
    // The dispatch runs asynchronously, so the queue may be judged only after this wait. Without
    // it, a size of 1 could merely mean that the handler had not been asked yet.
    kit->waitForDispatch();
    EXPECT_EQ(kit->queuedHits().size(), 1u);
    kit->setDispatchHandler([](const std::vector<os::Value>&) { return true; });
    kit->dispatch();
    kit->waitForDispatch();
    // dispatchedHits accumulates over dispatches: two from the timer plus the one that was first
    // refused make 3.
    EXPECT_EQ(kit->dispatchedHits().size(), 3u);
}

// The kit's own log follows its level: a queued hit is verbose, a dispatched batch info, a refused
// one a warning; None says nothing.
TEST(UsageAnalytics, TheLogLevelChoosesWhatTheKitLogs) {
    struct Case {
        UsageLogLevel level;
        std::size_t warnings, infos, debugs;
    };
    // The columns are the expected numbers of warning, info and debug lines. A case sends one hit,
    // has it refused once and then accepted, so Verbose sees one line of each kind, Info loses the
    // debug line, and Warning keeps just the refusal. Error stays silent because a refusal counts
    // as a warning.
    const Case cases[] = {
        {UsageLogLevel::None, 0, 0, 0},    {UsageLogLevel::Error, 0, 0, 0},   {UsageLogLevel::Warning, 1, 0, 0},
        {UsageLogLevel::Info, 1, 1, 0},    {UsageLogLevel::Verbose, 1, 1, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.level));
        // A kit of its own for each case, not the shared instance, so dispatchedHits starts from
        // nothing and can be expected to be exactly 1.
        auto kit = os::make<UsageAnalytics>();
        kit->setDispatchPeriod(0);
        kit->setLogLevel(k.level);
        auto tracker = kit->tracker("TRK-1");
        // Capture starts once the kit and tracker are set up, so lines logged during the setup do
        // not enter the counts.
        os::testing::LogCapture log;
        tracker->send(UsageHit::screen());
        kit->setDispatchHandler([](const std::vector<os::Value>&) { return false; });
        kit->dispatch();
        kit->waitForDispatch();
        kit->setDispatchHandler([](const std::vector<os::Value>&) { return true; });
        kit->dispatch();
        kit->waitForDispatch();
        EXPECT_EQ(kit->dispatchedHits().size(), 1u);
        EXPECT_EQ(log.linesAt(os::LogLevel::Warn).size(), k.warnings);
        EXPECT_EQ(log.linesAt(os::LogLevel::Info).size(), k.infos);
        EXPECT_EQ(log.linesAt(os::LogLevel::Debug).size(), k.debugs);
        EXPECT_TRUE(log.linesAt(os::LogLevel::Error).empty());
        // Levels below Info log no such line, and indexing the empty result would be undefined
        // behaviour.
        if (k.infos) {
            EXPECT_NE(log.linesAt(os::LogLevel::Info)[0].find("dispatched 1 hit"), std::string::npos);
        }
        EXPECT_TRUE(kit->queuedHits().empty());  // also waits for the file before the next case
    }
}

// Without a collector or a handler the hits stay; with one, a failed dispatch is tried again after
// a back-off that doubles, and the hits leave the file only once the collector took them.
TEST(UsageAnalytics, HitsArePostedToTheCollectorWithBackOff) {
    os::testing::FixtureServer server;
    auto kit = UsageAnalytics::sharedInstance();
    kit->setDispatchPeriod(0);
    auto tracker = kit->tracker("TRK-1");
    tracker->send(UsageHit::screen());
    kit->dispatch();
    kit->waitForDispatch();
    EXPECT_EQ(kit->queuedHits().size(), 1u);

    // The server drops the connection twice, which uses up the first dispatch and the first retry;
    // the third request gets through.
    server.backend().script("POST", "/collector/usage", {.closeConnection = true, .times = 2});
    kit->setCollectorURL(server.baseUrl() + "/collector/usage");
    kit->dispatch();
    kit->waitForDispatch();
    EXPECT_EQ(server.requestsTo("/collector/usage").size(), 1u);
    // With the period at 0, the requests that follow come from the back-off alone. The waits are
    // 10 s and then 20 s: the count stays at 2 after a further 19.9 s, and the last 0.1 s releases
    // the third request.
    os::testing::advance(10);  // first retry: fails again
    os::testing::waitForIdle();
    kit->waitForDispatch();
    EXPECT_EQ(server.requestsTo("/collector/usage").size(), 2u);
    EXPECT_EQ(kit->queuedHits().size(), 1u);
    os::testing::advance(19.9);  // the second back-off is 20 s
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo("/collector/usage").size(), 2u);
    os::testing::advance(0.1);
    os::testing::waitForIdle();
    kit->waitForDispatch();
    ASSERT_EQ(server.backend().collectedBatches("usage").size(), 1u);
    auto batch = os::JSONReader::read(server.backend().collectedBatches("usage")[0]);
    // Must be an ASSERT, since the next line dereferences the array pointer.
    ASSERT_TRUE(batch && batch.value().array());
    EXPECT_EQ(batch.value().array()->size(), 1u);
    EXPECT_TRUE(kit->queuedHits().empty());
    // Success also clears the back-off; a retry left pending would fire again with nothing to
    // send.
    EXPECT_FALSE(kit->isRetryScheduled());
}

}  // namespace
