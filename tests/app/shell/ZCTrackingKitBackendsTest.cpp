/*
 * Launches the app headlessly against a fixture server, sends a page view and a link click through
 * the shared tracking service, and checks what the usage, audience and marketing kits recorded.
 * The kits keep their records across the launch, so start-up traffic is first flushed and counted,
 * and the checks look at what was added since. Finally the virtual clock is moved on to make the
 * usage kit deliver its hit to the collector.
 */
#include "app/shell/tracking-kits/ZCTrackingKitBackends.h"

#include <gtest/gtest.h>

#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "kits/audience/AudienceTracker.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/usage/UsageAnalytics.h"
#include "os/base/NotificationCenter.h"
#include "os/host/HeadlessHost.h"
#include "os/json/JSONReader.h"
#include "app/core/ZVServices.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "tests/app/shell/TrackingFakes.h"

// The kit back-ends as the shell's install point provides them, before the tracking service is
// first made; the usage kit's hits then reach the collector on their 5 s dispatch.
TEST(ZCTrackingKitBackendsTest, ServiceFansOutToTheThreeKits) {
    ZVServices::shared().provide<ZCTrackingKitBackendProvider>(std::make_shared<ZCTrackingKitBackends>());
    os::testing::FixtureServer server;
    server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""},
                                          {"Image Base URL", ""},
                                          {ZCTrackingKitBackends::kCollectorSetting, "/collector"}});
    bool gate = false;
    // The address of the flag doubles as the observer's identity for the removal below. The block
    // refers to a local variable, so it must be removed before the test returns.
    os::NotificationCenter::defaultCenter()->addObserver(
        &gate, [&gate](const os::Notification&) { gate = true; }, ZCRemoteConfiguration::ZCABTestLoadedNotification());
    os::HeadlessHost host(os::make<ZVAppDelegate>());
    host.launch();
    // Background work and the main loop can feed each other, so both are drained in turn. The
    // limit of 200 rounds turns a missing notification into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && !gate; ++i) {
        os::testing::waitForIdle();
        host.runUntilIdle();
    }
    os::NotificationCenter::defaultCenter()->removeObserver(&gate);
    ASSERT_TRUE(gate);
    os::testing::advance(6);  // the splash screen's hit goes out
    os::testing::waitForIdle();
    os::kit::UsageAnalytics::sharedInstance()->waitForDispatch();
    // Comes after the wait for the start-up dispatch; otherwise a late batch could arrive after
    // the reset and spoil the count of one batch below.
    server.backend().reset();
    auto usageBefore = os::kit::UsageAnalytics::sharedInstance()->tracker("UA-00000000-0")->sentHits().size();
    auto audienceBefore = os::kit::AudienceTracker::allCalls().size();
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    auto eventsBefore = marketing->events().size();

    auto service = ZCTrackingService::sharedInstance();
    ASSERT_TRUE(service->gaTrackingService());
    ASSERT_TRUE(service->kruxTracker());
    ASSERT_TRUE(service->localyticsTracker());
    service->trackEvent(trackingEvent("other_settings", kEventTypePageEnter));
    service->trackEvent(trackingEvent(kAnyPage, kEventTypeLinkClick));
    ASSERT_TRUE(os::testing::waitForIdle());

    auto hits = os::kit::UsageAnalytics::sharedInstance()->tracker("UA-00000000-0")->sentHits();
    // Two events were sent but one hit was added: the usage kit records the page view and not the
    // click. The audience kit does the same, while the marketing kit takes both and names the
    // click with a "_link" ending.
    ASSERT_EQ(hits.size(), usageBefore + 1);
    EXPECT_EQ(hits.back().get("&cd"), os::Value("mobile_app_other_settings"));

    auto audience = os::kit::AudienceTracker::allCalls();
    ASSERT_EQ(audience.size(), audienceBefore + 1);
    EXPECT_EQ(audience.back().name, "mobile_app_other_settings");
    EXPECT_FALSE(audience.back().error);  // the configured id is accepted

    std::vector<std::string> names;
    // Starts at the earlier count, so events from the launch are skipped.
    for (std::size_t i = eventsBefore; i < marketing->events().size(); ++i) names.push_back(marketing->events()[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"mobile_app_other_settings", "mobile_app_other_settings_link"}));

    // The usage kit's dispatch, 5 s after the hit.
    os::testing::advance(5);
    os::testing::waitForIdle();
    os::kit::UsageAnalytics::sharedInstance()->waitForDispatch();
    auto batches = server.backend().collectedBatches("usage");
    ASSERT_EQ(batches.size(), 1u);
    auto batch = os::JSONReader::read(batches[0]);
    ASSERT_TRUE(batch && batch.value().array());
    // The batch body is a JSON array of hits, here with the page view alone.
    ASSERT_EQ(batch.value().array()->size(), 1u);
    EXPECT_EQ((*batch.value().array())[0]["&cd"], os::Value("mobile_app_other_settings"));
    EXPECT_TRUE(os::kit::UsageAnalytics::sharedInstance()->queuedHits().empty());
    host.terminate();
    ZVLogSetup::detachLoggers();
}
