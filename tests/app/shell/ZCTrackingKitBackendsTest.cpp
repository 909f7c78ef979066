#include "app/shell/ZCTrackingKitBackends.h"

#include <gtest/gtest.h>

#include "app/shell/ZCTrackingService.h"
#include "kits/audience/AudienceTracker.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/usage/UsageAnalytics.h"
#include "os/testing/Testing.h"
#include "tests/app/shell/TrackingFakes.h"

TEST(ZCTrackingKitBackendsTest, ServiceFansOutToTheThreeKits) {
    ZCTrackingKitBackends::install();
    auto service = ZCTrackingService::sharedInstance();
    ASSERT_TRUE(service->gaTrackingService());
    ASSERT_TRUE(service->kruxTracker());
    ASSERT_TRUE(service->localyticsTracker());

    service->trackEvent(trackingEvent("other_settings", kEventTypePageEnter));
    service->trackEvent(trackingEvent(kAnyPage, kEventTypeLinkClick));
    service->trackEvent(trackingEvent("splashscreen", kEventTypePageEnter));
    ASSERT_TRUE(os::testing::waitForIdle());

    auto hits = os::kit::UsageAnalytics::sharedInstance()->tracker("UA-00000000-0")->sentHits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].get("&cd"), os::Value("mobile_app_other_settings"));
    EXPECT_EQ(hits[1].get("&cd"), os::Value("mobile_app_splashscreen"));

    auto audience = os::kit::AudienceTracker::allCalls();
    ASSERT_EQ(audience.size(), 2u);
    EXPECT_EQ(audience[0].name, "mobile_app_other_settings");
    EXPECT_FALSE(audience[0].error);  // the configured id is accepted
    EXPECT_EQ(audience[1].name, "mobile_app_splashscreen");

    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    EXPECT_EQ(marketing->screens(), std::vector<std::string>{"mobile_app_other_settings"});
    std::vector<std::string> names;
    for (const auto& e : marketing->events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mobile_app_other_settings", "mobile_app_other_settings_link"}));
    ZCTrackingService::setKitBackendProvider(nullptr);  // the provider outlives the singleton reset
}
