/*
 * Tests how the tracking service names, holds, drops and distributes events. Most tests plug in
 * recording back ends that write to one shared journal, so its lines show both what was delivered
 * and in which order: pixel, ga, marketing, audience. A page view sets the page name that later
 * events borrow and releases the events held for it. The last test uses the shared service with
 * the real pixel and marketing tracker, and compares the request a fixture server received.
 */
#include "app/tracking/ZCTrackingService.h"

#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "os/base/NotificationCenter.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "tests/app/TrackingLog.h"
#include "tests/app/shell/TrackingTestSupport.h"

using shelltest::Journal;
using shelltest::RecordingBackend;
using shelltest::RecordingPixel;

namespace {

// Each test gets its own service instead of the shared one, so the last page name, the pending tid
// and held events do not carry over between tests.
class ZCTrackingServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = os::make<ZCTrackingService>();
        service->setZvwTrackingService(pixel);
        service->setGaTrackingService(ga);
        service->setLocalyticsTracker(marketing);
        service->setKruxTracker(audience);
    }
    void track(ZCTrackingName page, ZCTrackingName type, std::optional<os::Dictionary> extra = std::nullopt) {
        service->trackEvent(os::make<ZCTrackingEvent>(std::move(page), std::move(type), nullptr, std::move(extra)));
    }
    // Delivery is asynchronous, so this waits before it reads. The journal is not emptied: a
    // second call in the same test returns the earlier lines too, and the expected counts add up.
    std::vector<std::string> lines() {
        EXPECT_TRUE(os::testing::waitForIdle());
        return journal.lines();
    }

    // Must stay ahead of the back ends: members are initialized in declaration order, and the back
    // ends are constructed with the journal.
    Journal journal;
    os::Ref<RecordingPixel> pixel = os::make<RecordingPixel>(journal);
    std::shared_ptr<RecordingBackend> ga = std::make_shared<RecordingBackend>("ga", journal);
    std::shared_ptr<RecordingBackend> marketing = std::make_shared<RecordingBackend>("marketing", journal);
    std::shared_ptr<RecordingBackend> audience = std::make_shared<RecordingBackend>("audience", journal);
    os::Ref<ZCTrackingService> service;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(ZCTrackingServiceTest, PageViewIsPrefixedAndFannedOutInTheFixedOrder) {
    track("other_settings", kEventTypePageEnter);
    EXPECT_EQ(lines(), (Lines{"pixel:mobile_app_other_settings:page_enter", "ga:mobile_app_other_settings:page_enter",
                              "marketing:mobile_app_other_settings:page_enter",
                              "audience:mobile_app_other_settings:page_enter"}));
    // The name is remembered without the prefix, although the back ends receive it with the
    // prefix.
    EXPECT_EQ(service->lastPageName(), "other_settings");
}

TEST_F(ZCTrackingServiceTest, NamesAlreadyCarryingThePrefixStayAsTheyAre) {
    // Leaves the pixel as the one back end, so an event gives a single line.
    service->setGaTrackingService(nullptr);
    service->setLocalyticsTracker({});
    service->setKruxTracker(nullptr);
    track("mobile_app_drawer_tapped", kEventTypeLinkClick);
    // The check looks for the ten letters "mobile_app" without a following underscore, so
    // "mobile_appliance" counts as prefixed. "mobile_ap" is one letter short and gets the prefix
    // in front.
    track("mobile_appliance", kEventTypeLinkClick);
    track("mobile_ap", kEventTypeLinkClick);
    EXPECT_EQ(lines(), (Lines{"pixel:mobile_app_drawer_tapped:link_click", "pixel:mobile_appliance:link_click",
                              "pixel:mobile_app_mobile_ap:link_click"}));
}

TEST_F(ZCTrackingServiceTest, AnyPageTakesTheLastPageViewsName) {
    track("other_settings", kEventTypePageEnter);
    track(kAnyPage, kEventTypeLinkClick);
    track(ZCTrackingName(), kEventTypeSort);
    auto all = lines();
    // Three events times four back ends make 12 lines, so the pixel's lines stand at 0, 4 and 8.
    // An event without a page name is treated like one for any page.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[4], "pixel:mobile_app_other_settings:link_click");
    EXPECT_EQ(all[8], "pixel:mobile_app_other_settings:sort");
}

TEST_F(ZCTrackingServiceTest, EventsOfUnknownPagesWaitForTheNextPageViewAndReachOnlyThePixel) {
    track(kAnyPage, kEventTypeTapstreamConv, os::Dictionary{{"k", "v"}});
    track(kAnyPage, kEventTypeLinkClick);                                   // no extra parameters: dropped
    track(ZCTrackingName(), kEventTypeSearch, os::Dictionary{{"q", "x"}});  // no page name yet: waits too
    track(ZCTrackingName(), kEventTypeSort);                                // dropped, never "(null)"
    EXPECT_TRUE(lines().empty());
    track("home", kEventTypePageEnter);
    // The page view goes to the four back ends first; then the two held events follow in the order
    // they were tracked, now under the name of the page that released them.
    EXPECT_EQ(lines(), (Lines{"pixel:mobile_app_home:page_enter", "ga:mobile_app_home:page_enter",
                              "marketing:mobile_app_home:page_enter", "audience:mobile_app_home:page_enter",
                              "pixel:mobile_app_home:tapstream_conv", "pixel:mobile_app_home:search"}));
    // The held event keeps its own creation time.
    std::lock_guard lock(pixel->mutex);
    // The pixel saw the page view and the two held events; index 1 is the first held one, with its
    // parameters intact.
    ASSERT_EQ(pixel->events.size(), 3u);
    EXPECT_EQ(pixel->events[1]->extraParams(), (os::Dictionary{{"k", "v"}}));
}

TEST_F(ZCTrackingServiceTest, NextPageIsHeldEvenAfterPagesWereViewed) {
    track("home", kEventTypePageEnter);
    // A known last page would satisfy kAnyPage, but kNextPage waits regardless. So there are 4
    // lines for "home", then 4 for "detail" and 1 for the released event, 9 in total.
    track(kNextPage, kEventTypeLinkClick, os::Dictionary{{"k", "v"}});
    EXPECT_EQ(lines().size(), 4u);
    track("detail", kEventTypePageEnter);
    auto all = lines();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.back(), "pixel:mobile_app_detail:link_click");
}

TEST_F(ZCTrackingServiceTest, TidGoesWithTheNextPageViewOnly) {
    track("home", kEventTypePageEnter);
    service->setTid("home_index_2");
    service->setTid("home_index_3");  // replaces the first
    track("trims", kEventTypePageEnter);
    track("colors", kEventTypePageEnter);
    auto all = lines();
    ASSERT_EQ(all.size(), 12u);
    // The given text serves as both unique id and display name, the last two of the four parts.
    const std::string tid = ":tid=home.button.home_index_3.home_index_3";
    EXPECT_EQ(all[4], "pixel:mobile_app_trims:page_enter" + tid);
    EXPECT_EQ(all[5], "ga:mobile_app_trims:page_enter" + tid);
    // The page view of "trims" used up the tid, so "colors" goes out without one.
    EXPECT_EQ(all[8], "pixel:mobile_app_colors:page_enter");
    EXPECT_FALSE(service->lastTid());
}

TEST_F(ZCTrackingServiceTest, OnlyTheSharedConstantIsAPageView) {
    track("home", ZCTrackingName("page_enter"));  // same letters, not the constant
    // The extra parameters matter here: without them the event would be dropped and not held, and
    // the test could not tell the two apart by what is still waiting.
    track(kAnyPage, kEventTypeLinkClick, os::Dictionary{{"k", "v"}});
    auto all = lines();
    EXPECT_EQ(all.size(), 4u);  // the first event went out, the second still waits for a page view
    // The look-alike was delivered under its own page name, but it neither set the last page name
    // nor raised the page view count.
    EXPECT_FALSE(service->lastPageName());
    EXPECT_EQ(ZCSessionManager::sharedInstance()->pageViewCount(), 0);
}

TEST_F(ZCTrackingServiceTest, PageViewsAreCountedOnTheMainQueue) {
    std::vector<os::Dictionary> infos;
    bool onMain = true;
    // The block captures locals by reference, so the observer is removed before the checks and
    // before those locals go away.
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [&](const os::Notification& n) {
            onMain = onMain && os::DispatchQueue::isMainThread();
            infos.push_back(n.userInfo);
        },
        ZCSessionManager::ZCSessionTrackerNotification());
    track("other_settings", kEventTypePageEnter);
    track("other_settings", kEventTypeLinkClick);
    // Called for its wait; the returned lines are not needed.
    lines();
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    ASSERT_EQ(infos.size(), 1u);  // one page view, one count
    EXPECT_TRUE(onMain);
    // The count carries the bare page name and has the prefix as a separate category.
    EXPECT_EQ(infos[0].get("zvwpg"), os::Value("other_settings"));
    EXPECT_EQ(infos[0].get("zvwcat"), os::Value("mobile_app"));
    EXPECT_EQ(infos[0].get("device"), os::Value("iphone"));
    EXPECT_EQ(infos[0].get("scale"), os::Value("2"));
    EXPECT_FALSE(infos[0].contains("zvwmk"));
}

TEST_F(ZCTrackingServiceTest, AFailingBackEndDoesNotStopTheOthers) {
    // Stands in the ga place, second in the order, so marketing and audience come after the
    // exception.
    struct Throwing : ZCTrackingBackend {
        void trackEvent(const os::Ref<ZCTrackingEvent>&) override { throw std::runtime_error("kit down"); }
    };
    service->setGaTrackingService(std::make_shared<Throwing>());
    track("home", kEventTypePageEnter);
    track("home", kEventTypeLinkClick);
    // Two events times the three remaining back ends. If the exception ended the delivery, just
    // the pixel's two lines would be there.
    EXPECT_EQ(lines().size(), 6u);
}

// A screen-level call travels through the real pixel to the fixture back end.
TEST(ZCTrackingServiceWholePathTest, ScreenEventReachesThePixelLogWithTheExactURL) {
    os::testing::FixtureServer server;
    ZCNetworkConfiguration::setSharedConfiguration(
        os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    auto pixel = os::make<ZCZvwTrackingService>();
    pixel->setBundle(shelltest::makeBundle(
        os::Dictionary{{"CFBundleShortVersionString", "4.2"}, {ZCZvwTrackingService::kTestURLSetting, server.baseUrl()}}));
    // The provider has to be in place before the shared service is first made, because that is
    // when the kits are picked up. It can be withdrawn right after, and the marketing kit still
    // receives the page.
    zvtest::provideKitBackends([] {
        ZCTrackingService::KitBackends kits;
        kits.localyticsTracker = ZCLocalyticsTracker::sharedInstance();
        return kits;
    });
    auto service = ZCTrackingService::sharedInstance();
    ZVServices::shared().provide<ZCTrackingKitBackendProvider>(nullptr);
    service->setZvwTrackingService(pixel);

    // Kept in a variable because the expected URL repeats its timestamp, as ts and as
    // zvwtimestamp. Its page name already carries the prefix and so stays unchanged.
    auto event = os::make<ZCTrackingEvent>("mobile_app_live_help", kEventTypeContactLiveHelp, nullptr,
                                           os::Dictionary{{"contact", "call"}});
    service->trackEvent(os::make<ZCTrackingEvent>("mobile_app_live_help", kEventTypePageEnter, nullptr, std::nullopt));
    // The following event is not a page view, so the tid stays pending and the expected URL has no
    // zvwtid.
    service->setTid("Call");
    service->trackEvent(event);
    ASSERT_TRUE(os::testing::waitForIdle());

    auto hits = server.requestsTo("/zvw/zvw1x1.gif");
    ASSERT_EQ(hits.size(), 2u);
    // The two hits travel side by side, so they may arrive in either order.
    const auto& hit = hits[0].param("eventtype") == std::optional<std::string>("contact_live_help") ? hits[0] : hits[1];
    auto session = ZCSessionManager::sharedInstance();
    // In the event data %7C is the encoded "|" between key and value, and ";" ends a pair. The
    // event's own "contact" pair comes after the fixed ones.
    EXPECT_EQ(hit.target,
              "/zvw/zvw1x1.gif?zvwzvck=" + session->userId() + "&zvwck=" + session->sessionId() +
                  "&zvwpg=mobile_app_live_help&ts=" + event->timestamp() + "&zvwtimestamp=" + event->timestamp() +
                  "&zvwsynpartner=ma2001&zvwscrres=640x1136&zvwcat=mobile_app&eventtype=contact_live_help"
                  "&eventdata=mobile_device%7CiPhone7.2;app_name%7Cmobile_app;app_version%7C4.2;"
                  "app_version_since%7C4.2;os_version%7C8.4;orientation%7Cportrait;contact%7Ccall;");
    // The marketing kit, plugged in through the provider, got the page as a screen.
    auto screens = os::kit::MarketingAnalytics::sharedInstance()->screens();
    // One screen for two events: the contact event is not a page view and adds none.
    EXPECT_EQ(screens, (std::vector<std::string>{"mobile_app_live_help"}));
    // The configuration is shared by the process and points at a server that ends with this test.
    ZCNetworkConfiguration::setSharedConfiguration(nullptr);
}
