/*
 * Runs ZCGoogleAnalyticsTrackingService against a usage kit held by the fixture and checks the
 * hits its tracker produces. A bundle written into the sandbox supplies the tracking id and the
 * app identifier, events go in through trackEvent, and sentHits or queuedHits show the outcome.
 * Location context reaches the service through ZVServices, which is shared state, so a test
 * registers its source there and withdraws it again.
 */
#include "app/shell/tracking-kits/ZCGoogleAnalyticsTrackingService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/ZVServices.h"
#include "app/tracking/ZCTrackingContext.h"
#include "kits/logging/Logging.h"
#include "kits/logging/RecordingLogger.h"
#include "kits/usage/UsageHit.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/testing/TestEnvironment.h"
#include "tests/app/shell/TrackingFakes.h"

namespace {

// The static counter gives each call its own folder, B1, B2 and so on, so no two bundles of one
// run share an Info.plist.
os::Ref<os::Bundle> bundleWith(const os::Dictionary& info) {
    static int n = 0;
    auto folder = std::filesystem::path(os::testing::TestEnvironment::sandboxFolder()) / ("B" + std::to_string(++n));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the bundle is opened.
    std::ofstream(folder / "Info.plist") << *os::PropertyList::write(os::Value(info));
    return os::Bundle::bundleWithPath(folder.string());
}

class ZCGoogleAnalyticsTrackingServiceTest : public ::testing::Test {
protected:
    void SetUp() override { os::kit::Logging::addLogger(log); }
    void TearDown() override { os::kit::Logging::removeAllLoggers(); }

    os::Ref<os::kit::UsageAnalytics> kit = os::make<os::kit::UsageAnalytics>();
    os::Ref<os::kit::RecordingLogger> log = os::make<os::kit::RecordingLogger>();
};

const std::string kDim1 = os::kit::UsageHit::dimensionField(1);
const std::string kDim2 = os::kit::UsageHit::dimensionField(2);

}  // namespace

TEST_F(ZCGoogleAnalyticsTrackingServiceTest, PageViewsBecomeScreenHitsWithStickyDimensions) {
    auto service = os::make<ZCGoogleAnalyticsTrackingService>(
        bundleWith({{"GoogleAnalyticsTrackingId", os::Value("UA-TEST-1")},
                    {"CFBundleIdentifier", os::Value("com.example.app")}}),
        kit);
    // Checked before any event is sent: the kit must have these settings as soon as the service is
    // constructed.
    EXPECT_FALSE(kit->reportsExceptions());
    EXPECT_EQ(kit->dispatchPeriod(), 5);
    EXPECT_EQ(kit->logLevel(), os::kit::UsageLogLevel::Error);
    ASSERT_TRUE(service->tracker());
    EXPECT_EQ(service->tracker()->trackingId(), "UA-TEST-1");

    struct Source : ZCTrackingContextSource {
        std::optional<ZCTrackingUserLocation> userLocation() override {
            return ZCTrackingUserLocation{1.0, 2.0, "90210", ZCTrackingDealer{"N7"}};
        }
        std::vector<std::string> recentVehicleNames() override { return {}; }
    };
    ZVServices::shared().provide<ZCTrackingContextSource>(std::make_shared<Source>());
    auto first = trackingEvent("mobile_app_home", kEventTypePageEnter);
    first->setTid(ZCTid::tidWithModuleTypeUniqueIdDisplayName("home", "button", "Used", "Used"));
    service->trackEvent(first);
    service->trackEvent(trackingEvent("mobile_app_home", kEventTypeLinkClick));  // no hit
    // With no source and no tid, the second page view brings no value of its own for either
    // dimension. The N7 and home.button.Used.Used expected on it below can only be carried over
    // from the first.
    ZVServices::shared().provide<ZCTrackingContextSource>(nullptr);
    service->trackEvent(trackingEvent("mobile_app_next", kEventTypePageEnter));  // no tid
    os::kit::Logging::flush();

    auto hits = service->tracker()->sentHits();
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& hit : hits) {
        EXPECT_EQ(hit.get("&type"), os::Value("screen"));
        EXPECT_EQ(hit.get("&aid"), os::Value("com.example.app"));
        EXPECT_EQ(hit.get(kDim1), os::Value("N7"));
        EXPECT_EQ(hit.get(kDim2), os::Value("home.button.Used.Used"));
    }
    EXPECT_EQ(hits[0].get("&cd"), os::Value("mobile_app_home"));
    EXPECT_EQ(hits[1].get("&cd"), os::Value("mobile_app_next"));
    EXPECT_TRUE(log->contains("tid not set for page enter event on page: mobile_app_next"));
    EXPECT_FALSE(log->contains("tid not set for page enter event on page: mobile_app_home"));
}

TEST_F(ZCGoogleAnalyticsTrackingServiceTest, WithoutTrackingIdNothingIsSent) {
    auto service = os::make<ZCGoogleAnalyticsTrackingService>(bundleWith({}), kit);
    EXPECT_FALSE(service->tracker());
    // There is no tracker to ask here, so the kit's own queue shows that the event was dropped.
    service->trackEvent(trackingEvent("mobile_app_home", kEventTypePageEnter));
    EXPECT_TRUE(kit->queuedHits().empty());
}
