/*
 * Feeds events to ZCLocalyticsTracker and reads back the names, screens and attributes that the
 * marketing kit recorded. An event is normally named after its page plus a short form of its type,
 * while page enters, location status and experiment events have names of their own. Attributes
 * come from the event's vehicle and listing, the user's location, the recipes of the registered
 * tests, the extra parameters and the page. Location and recipes are read from process-wide
 * services, so a test has to fill those before it calls trackEvent.
 */
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"

#include <gtest/gtest.h>

#include "app/core/ZVServices.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/tracking/ZCTrackingContext.h"
#include "tests/app/shell/TrackingFakes.h"

namespace {

class ZCLocalyticsTrackerTest : public ::testing::Test {
protected:
    // Must run before the first trackEvent, so that events land in this kit, where the tests look
    // for them.
    void SetUp() override { tracker->setLocalyticsClass(kit); }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : kit->events()) names.push_back(e.name);
        return names;
    }

    os::Ref<os::kit::MarketingAnalytics> kit = os::make<os::kit::MarketingAnalytics>();
    os::Ref<ZCLocalyticsTracker> tracker = os::make<ZCLocalyticsTracker>();
};

const char* kPage = "mobile_app_other_settings";

}  // namespace

TEST_F(ZCLocalyticsTrackerTest, NamesEventsAfterPageAndType) {
    tracker->trackEvent(trackingEvent(kPage, kEventTypePageEnter));
    tracker->trackEvent(trackingEvent(kPage, kEventTypeLinkClick));
    tracker->trackEvent(trackingEvent(kPage, kEventTypeSort));
    tracker->trackEvent(trackingEvent(kPage, ZCTrackingName("page_enter")));  // same letters, not the constant
    tracker->trackEvent(trackingEvent(kPage, kEventTypeTapstreamConv));

    // Five events but one screen: only the page enter sent with the constant counts as one. The
    // lookalike type is treated as an ordinary event and gets the suffix _page_enter in place of
    // the bare page name.
    EXPECT_EQ(kit->screens(), std::vector<std::string>{kPage});
    EXPECT_EQ(eventNames(), (std::vector<std::string>{kPage, std::string(kPage) + "_link", std::string(kPage) + "_sort",
                                                      std::string(kPage) + "_page_enter",
                                                      std::string(kPage) + "_tapstream"}));
    auto events = kit->events();
    // A page enter already has the page as its event name and carries no pageName; the link event,
    // whose name has a suffix, does.
    EXPECT_FALSE(events[0].attributes.contains("pageName"));
    EXPECT_EQ(events[1].attributes.get("pageName"), os::Value(kPage));
}

TEST_F(ZCLocalyticsTrackerTest, FriendlyTypes) {
    // The constants map to fixed short names. Any type that is not one of them falls back to its
    // own text in lower case, so Link_Click gives link_click and not the link of the constant it
    // resembles.
    struct Case {
        ZCTrackingName type;
        const char* friendly;
    } cases[] = {
        {kEventTypeUserSelection, "select"},       {kEventTypeLinkClick, "link"},
        {kEventTypeUserLogin, "login"},            {kEventTypeLocationAuthStatus, "loc_status"},
        {kEventTypeUserNotification, "notification"}, {kEventTypeContactLiveHelp, "live_help"},
        {kEventTypeTapstreamConv, "tapstream"},    {kEventTypeSwipe, "swipe"},
        {ZCTrackingName("Link_Click"), "link_click"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZCLocalyticsTracker::friendlyEventType(c.type), c.friendly) << c.friendly;
}

TEST_F(ZCLocalyticsTrackerTest, SplashPagesAndLocationStatus) {
    // The page name is matched in part, not as a whole: x_splashscreen_y is dropped just like
    // mobile_app_splashscreen. An event with an empty page name is dropped too, and none of the
    // three leaves a screen or an event.
    tracker->trackEvent(trackingEvent("mobile_app_splashscreen", kEventTypePageEnter));
    tracker->trackEvent(trackingEvent("x_splashscreen_y", kEventTypeLinkClick));
    tracker->trackEvent(trackingEvent(ZCTrackingName(), kEventTypeLinkClick));
    EXPECT_TRUE(kit->screens().empty());
    EXPECT_TRUE(kit->events().empty());

    // Location status gets through even from a splash page. Its name is fixed, and only the extra
    // parameters become attributes: the vehicle passed here leaves no make or model behind.
    tracker->trackEvent(trackingEvent("mobile_app_splashscreen", kEventTypeLocationAuthStatus,
                                      std::make_shared<FakeVehicle>(), nullptr,
                                      os::Dictionary{{"status", os::Value("denied")}}));
    auto events = kit->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "location_auth_status");
    EXPECT_EQ(events[0].attributes, (os::Dictionary{{"status", os::Value("denied")}}));
}

TEST_F(ZCLocalyticsTrackerTest, AttributesInOrderWithExtrasOnTop) {
    struct Source : ZCTrackingContextSource {
        std::optional<ZCTrackingUserLocation> userLocation() override {
            return ZCTrackingUserLocation{34.5, -118.25, "90210", ZCTrackingDealer{"N7", "Near", std::nullopt, 1.0, "1"}};
        }
        std::vector<std::string> recentVehicleNames() override { return {"2015 Solenne Sedan", "2014 Varo Coupe"}; }
    };
    ZVServices::shared().provide<ZCTrackingContextSource>(std::make_shared<Source>());
    auto unassigned = ZCABTest::create("NoRecipe", {"Control"});
    // An empty recipe counts as unassigned, so NoRecipe is absent from the keys expected below
    // while AdFree is present.
    unassigned->setAssignedRecipe("");
    auto adFree = ZCABTest::create("AdFree", {"Control", "B"});
    adFree->setAssignedRecipe("B");
    ZCABTestingService::sharedInstance()->setAbTests({{"AdFree", adFree}, {"NoRecipe", unassigned}});
    // The extras deliberately collide with the location: both have a zip, and the 10001 given here
    // must win over the 90210 of the source.
    tracker->trackEvent(trackingEvent(kPage, kEventTypeSave, std::make_shared<FakeVehicle>(),
                                      std::make_shared<FakeListing>(),
                                      os::Dictionary{{"zip", os::Value("10001")}, {"extra", os::Value("1")}}));
    auto events = kit->events();
    ASSERT_EQ(events.size(), 1u);
    const auto& a = events[0].attributes;
    // Extras are laid over what was collected. An existing key keeps its place, so zip stays
    // between long and nearDealerId with its new value, while the unknown key extra is appended
    // after the recipes. The page name comes last.
    EXPECT_EQ(a.keys(), (std::vector<std::string>{"make", "model", "submodel", "year", "style", "VIN", "dealer",
                                                  "inventoryId", "dealerId", "inventoryDealerTalkRow",
                                                  "formattedDistance", "distance", "lat", "long", "zip",
                                                  "nearDealerId", "nearestDealerTalkRow", "recentSearches", "AdFree",
                                                  "extra", "pageName"}));
    // Values are sent as text, numbers included: the latitude 34.5 becomes "34.5". The distance
    // appears twice, as 3.25 and rounded to one decimal as 3.3, and the recent vehicle names are
    // joined with a comma and a space.
    os::Dictionary expected{{"make", os::Value("Aurelia")},
                            {"model", os::Value("Solenne")},
                            {"submodel", os::Value("Sedan")},
                            {"year", os::Value("2015")},
                            {"style", os::Value("EX")},
                            {"VIN", os::Value("1HGCM82633A004352")},
                            {"dealer", os::Value("Best Motors")},
                            {"inventoryId", os::Value("INV9")},
                            {"dealerId", os::Value("D1")},
                            {"inventoryDealerTalkRow", os::Value("YES")},
                            {"formattedDistance", os::Value("3.3")},
                            {"distance", os::Value("3.25")},
                            {"lat", os::Value("34.5")},
                            {"long", os::Value("-118.25")},
                            {"zip", os::Value("10001")},
                            {"nearDealerId", os::Value("N7")},
                            {"nearestDealerTalkRow", os::Value("NO")},
                            {"recentSearches", os::Value("2015 Solenne Sedan, 2014 Varo Coupe")},
                            {"AdFree", os::Value("B")},
                            {"extra", os::Value("1")},
                            {"pageName", os::Value(kPage)}};
    EXPECT_EQ(a, expected);
}

TEST_F(ZCLocalyticsTrackerTest, ABAssignmentAndBareEvent) {
    auto adFree = ZCABTest::create("AdFree", {"Control", "B"});
    adFree->setAssignedRecipe("B");
    auto drawer = ZCABTest::create("Drawer", {"Control", "A"});
    drawer->setAssignedRecipe("A");
    ZCABTestingService::sharedInstance()->setAbTests({{"AdFree", adFree}, {"Drawer", drawer}});
    tracker->trackEvent(trackingEvent(kPage, kEventTypeWtfExperiment));
    // Clearing the tests between the two events shows that recipes are read anew for each event:
    // the second one carries neither AdFree nor Drawer.
    ZCABTestingService::sharedInstance()->setAbTests({});
    tracker->trackEvent(trackingEvent(kPage, kEventTypeDial));
    auto events = kit->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ab_test");
    // Without a listing or a location both talk row attributes are still sent, as NO. The
    // experiment event has no pageName, unlike the dial event after it. No location source may be
    // registered during this test, since one would add lat, long and zip to both.
    EXPECT_EQ(events[0].attributes, (os::Dictionary{{"inventoryDealerTalkRow", os::Value("NO")},
                                                    {"nearestDealerTalkRow", os::Value("NO")},
                                                    {"AdFree", os::Value("B")},
                                                    {"Drawer", os::Value("A")}}));
    EXPECT_EQ(events[1].attributes, (os::Dictionary{{"inventoryDealerTalkRow", os::Value("NO")},
                                                    {"nearestDealerTalkRow", os::Value("NO")},
                                                    {"pageName", os::Value(kPage)}}));

    // This entry point passes name and attributes through as given, with no talk rows, recipes or
    // page name added.
    tracker->trackEventAttributes("style_selected", {{"a", os::Value("b")}});
    EXPECT_EQ(kit->events().back().name, "style_selected");
    EXPECT_EQ(kit->events().back().attributes, (os::Dictionary{{"a", os::Value("b")}}));
}
