/*
 * Tests the adapter that passes page views to the audience kit together with page, visitor and
 * vehicle attributes. Each test has its own kit object, which records the calls it receives. The
 * visitor id comes from the shared session manager, so it is set before a test runs. The failure
 * test scripts an error into the kit and reads the resulting log entry.
 */
#include "app/shell/tracking-kits/ZCTracking.h"

#include <gtest/gtest.h>

#include "app/core/ZCSessionManager.h"
#include "kits/logging/Logging.h"
#include "kits/logging/RecordingLogger.h"
#include "tests/app/shell/TrackingFakes.h"

namespace {

class ZCTrackingTest : public ::testing::Test {
protected:
    void SetUp() override { ZCSessionManager::sharedInstance()->setUserId("U42"); }
    void TearDown() override { os::kit::Logging::removeAllLoggers(); }

    // Declared before the adapter, which is constructed from it.
    os::Ref<os::kit::AudienceTracker> kit = os::make<os::kit::AudienceTracker>("AB12CD34");
    os::Ref<ZCTracking> backend = os::make<ZCTracking>(kit);
};

}  // namespace

TEST_F(ZCTrackingTest, PageViewsOnlyWithVehicleAttributes) {
    auto vehicle = std::make_shared<FakeVehicle>();
    auto noStyle = std::make_shared<FakeVehicle>();
    // An absent style id and an empty one are different cases: the first leaves the attribute out,
    // the second sends it with an empty value.
    noStyle->styleId_ = std::nullopt;
    noStyle->year_ = std::nullopt;
    auto styleWithoutId = std::make_shared<FakeVehicle>();
    styleWithoutId->styleId_ = "";

    backend->trackEvent(trackingEvent("mobile_app_overview", kEventTypePageEnter, vehicle));
    backend->trackEvent(trackingEvent("mobile_app_overview", kEventTypeLinkClick, vehicle));
    backend->trackEvent(trackingEvent("mobile_app_overview", kEventTypePageEnter, noStyle));
    backend->trackEvent(trackingEvent("mobile_app_overview", kEventTypePageEnter, styleWithoutId));
    backend->trackEvent(trackingEvent("mobile_app_home", kEventTypePageEnter));

    auto calls = kit->calls();
    // Five events give four calls because the link click makes none. Index 1 is therefore the
    // vehicle without style id and year, 2 the one with the empty id, and 3 the page without a
    // vehicle.
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& c : calls) EXPECT_EQ(c.kind, "pageView");
    EXPECT_EQ(calls[0].name, "mobile_app_overview");
    // Comparing the whole dictionary also catches attributes that should not be there.
    EXPECT_EQ(calls[0].attributes, (os::Dictionary{{"name", os::Value("mobile_app_overview")},
                                                   {"category", os::Value("mobile_app")},
                                                   {"visitorId", os::Value("U42")},
                                                   {"make", os::Value("Aurelia")},
                                                   {"model", os::Value("Solenne")},
                                                   {"year", os::Value("2015")},
                                                   {"useIn", os::Value("NEW")},
                                                   {"styleId", os::Value("401")}}));
    EXPECT_FALSE(calls[1].attributes.contains("styleId"));
    EXPECT_FALSE(calls[1].attributes.contains("year"));
    EXPECT_EQ(calls[2].attributes.get("styleId"), os::Value(""));
    EXPECT_EQ(calls[3].attributes, (os::Dictionary{{"name", os::Value("mobile_app_home")},
                                                   {"category", os::Value("mobile_app")},
                                                   {"visitorId", os::Value("U42")}}));
}

TEST_F(ZCTrackingTest, AFailedCallIsLogged) {
    auto log = os::make<os::kit::RecordingLogger>();
    os::kit::Logging::addLogger(log);
    // The failure is set on the class and not on this kit object, so it is cleared right after the
    // call to keep it out of later tests.
    os::kit::AudienceTracker::setScriptedFailure(os::Error("AudienceErrorDomain", 2, {}));
    backend->trackEvent(trackingEvent("mobile_app_home", kEventTypePageEnter));
    os::kit::AudienceTracker::setScriptedFailure(std::nullopt);
    // Logging may still be queued; the flush makes the entry readable.
    os::kit::Logging::flush();
    auto entries = log->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message.flag, os::kit::kLogFlagError);
    // The message ends with the event's description, which starts with the page name; just the
    // beginning is compared.
    EXPECT_EQ(entries[0].message.text->rfind("Did not track the event Pagename: mobile_app_home", 0), 0u);
}
