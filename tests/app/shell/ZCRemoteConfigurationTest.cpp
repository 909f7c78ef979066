/*
 * Follows ZCRemoteConfiguration from create to its loaded notification, with a local fixture
 * server as the back end. Creating one fetches the configuration document, which ends up in memory
 * and in the user defaults, and asks the routing endpoint for the recipe of each registered test.
 * Once the routes are settled or have timed out, the notification is posted a single time, and the
 * fixture records the recipes as they stand then. Replies arrive later, so a test scripts the
 * server first, then creates the configuration, then waits for idle. Defaults, registered tests
 * and network configuration are process-wide state.
 */
#include "app/shell/abtests/ZCRemoteConfiguration.h"

#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "kits/logging/Logging.h"
#include "kits/logging/RecordingLogger.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "os/base/NotificationCenter.h"
#include "os/storage/UserDefaults.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "tests/app/shell/TrackingTestSupport.h"

namespace {

// Has to match the JSON body scripted in SetUp. The campaign differs from the one in kBundled,
// which is how a test tells a fetched document from the fallback.
const os::Dictionary kServed{{"campaign", "spring"}, {"bannerRefreshSeconds", 30}};
const os::Dictionary kBundled{{"campaign", "bundled"}};

class ZCRemoteConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed before any create, because this is what points the requests at the fixture
        // server.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        server.backend().script("GET", "/mobilerest/remote-configuration/config/ShopConfig.json",
                                {.body = std::string(R"({"campaign":"spring","bannerRefreshSeconds":30})")});
        // The recipes are copied inside the observer, because they must already be final when the
        // notification arrives; looking after waitForIdle could not tell. Counting in loaded, and
        // not just setting a flag, exposes a second post.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) {
                ++loaded;
                loadedOnMain = os::DispatchQueue::isMainThread();
                recipesAtGate.clear();
                for (const auto& [c, t] : ZCABTestingService::sharedInstance()->abTests())
                    recipesAtGate[c] = t->assignedRecipe();
            },
            ZCRemoteConfiguration::ZCABTestLoadedNotification());
        os::kit::Logging::addLogger(logger);
        // While this recorder is registered, assignments come here and not to the marketing kit.
        // It holds a plain pointer to the fixture, so it is usable only for as long as the test
        // object lives.
        struct Recorder : ZCAssignmentTracker {
            ZCRemoteConfigurationTest* test;
            void trackAssignment(const os::Ref<ZCTrackingEvent>& e) override {
                std::lock_guard lock(test->mutex);
                test->assignments.push_back(e);
            }
        };
        auto recorder = std::make_shared<Recorder>();
        recorder->test = this;
        ZVServices::shared().provide<ZCAssignmentTracker>(recorder);
    }
    void TearDown() override {
        os::kit::Logging::removeLogger(logger);
        // The observer's lambda captures this, so it has to be gone before the fixture is
        // destroyed.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Without the fallback the bundle still names ShopConfig as its configuration but contains no
    // list of that name, so a failed fetch has nothing to fall back on.
    os::Ref<os::Bundle> bundle(bool withFallback) {
        std::vector<std::pair<std::string, os::Value>> lists;
        if (withFallback) lists.emplace_back("ShopConfig", os::Value(kBundled));
        return shelltest::makeBundle(os::Dictionary{{"RemoteCampaignConfiguration", "ShopConfig"}}, lists,
                                     withFallback ? "WithFallback" : "WithoutFallback");
    }
    // The stored value is a wrapper with the file name as key, as in {"ShopConfig": {"campaign":
    // "spring", ...}}, not the configuration itself.
    std::optional<os::Dictionary> stored() {
        return os::UserDefaults::standardUserDefaults()->dictionaryForKey("RemoteConfiguration");
    }
    // The campaign must be registered, as at() has no default to offer.
    std::string recipe(const std::string& campaign) {
        return ZCABTestingService::sharedInstance()->abTests().at(campaign)->assignedRecipe();
    }
    std::size_t assignmentCount() {
        std::lock_guard lock(mutex);
        return assignments.size();
    }

    os::testing::FixtureServer server;
    os::Ref<os::kit::RecordingLogger> logger = os::make<os::kit::RecordingLogger>();
    int loaded = 0;
    bool loadedOnMain = false;
    std::map<std::string, std::string> recipesAtGate;
    std::mutex mutex;
    std::vector<os::Ref<ZCTrackingEvent>> assignments;
};

}  // namespace

TEST_F(ZCRemoteConfigurationTest, FetchedDocumentIsKeptAndStoredUnderItsName) {
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    // Empty although this bundle has a list: the bundled one is used only after the fetch has
    // failed, not as a starting value.
    EXPECT_FALSE(configuration->defaultConfiguration());  // first launch: nothing yet
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(configuration->configurationFileName(), "ShopConfig");
    EXPECT_EQ(configuration->defaultConfiguration(), kServed);
    EXPECT_EQ(stored(), (os::Dictionary{{"ShopConfig", os::Value(kServed)}}));
    EXPECT_EQ(server.requestsTo("/mobilerest/remote-configuration/config/ShopConfig.json").size(), 1u);

    // The next launch starts from the stored configuration itself, not its wrapper.
    server.backend().script("GET", "/mobilerest/remote-configuration/config/ShopConfig.json", {.status = 500});
    // Holding the reply keeps the fetch open, so the check after create sees what was loaded from
    // the defaults and not the result of the request.
    server.backend().hold("/mobilerest/remote-configuration/config/*");
    auto next = ZCRemoteConfiguration::create(bundle(false));
    EXPECT_EQ(next->defaultConfiguration(), kServed);
    server.backend().release("/mobilerest/remote-configuration/config/*");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(next->defaultConfiguration(), kServed);  // failed, no bundled list: unchanged
    EXPECT_EQ(stored(), (os::Dictionary{{"ShopConfig", os::Value(kServed)}}));
}

TEST_F(ZCRemoteConfigurationTest, FailedOrUnreadableDocumentFallsBackToTheBundledList) {
    // Four ways to fail: an error status, a dropped connection, a body that is not JSON, and valid
    // JSON that is an array where an object is needed.
    const backend::ScriptedReply replies[] = {
        {.status = 404}, {.closeConnection = true}, {.body = std::string("not json")}, {.body = std::string("[1,2]")}};
    for (const auto& reply : replies) {
        // The fallback is stored as well. Without this removal every round after the first would
        // start with kBundled already in the defaults, and the checks below would pass even if
        // that reply were handled wrongly.
        os::UserDefaults::standardUserDefaults()->removeObjectForKey("RemoteConfiguration");
        server.backend().script("GET", "/mobilerest/remote-configuration/config/ShopConfig.json", reply);
        auto configuration = ZCRemoteConfiguration::create(bundle(true));
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(configuration->defaultConfiguration(), kBundled);
        EXPECT_EQ(stored(), (os::Dictionary{{"ShopConfig", os::Value(kBundled)}}));
    }
}

TEST_F(ZCRemoteConfigurationTest, RoutingRequestsCarryUserAndSessionAndAssignRecipes) {
    // One route has a leading slash and the other has none, yet both must give a bare recipe name.
    // The ad_free test gets no route, so it has to stay at Control.
    server.backend().setAbRoute("price_unlock", "/new_price_unlock");
    server.backend().setAbRoute("in_app_msg_campaign", "in_app_message");
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    ASSERT_TRUE(os::testing::waitForIdle());

    auto session = ZCSessionManager::sharedInstance();
    auto routed = server.requestsTo("/api/wtf/v1/route/*");
    ASSERT_EQ(routed.size(), 3u);  // fresh install: three registered tests
    bool sawPriceUnlock = false;
    for (const auto& r : routed) {
        // Picks the request out by its path, so the test does not depend on the order in which the
        // three are sent.
        if (r.param("path") != "/ios/price_unlock") continue;
        sawPriceUnlock = true;
        // The complete target is compared: the user id is part of the path, the session id follows
        // the path parameter, and the slashes in that parameter are expected unescaped.
        EXPECT_EQ(r.target, "/api/wtf/v1/route/" + session->userId() + "/?path=/ios/price_unlock&sessionId=" +
                                session->sessionId());
    }
    EXPECT_TRUE(sawPriceUnlock);

    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(loadedOnMain);
    EXPECT_EQ(recipesAtGate, (std::map<std::string, std::string>{
                                 {"ad_free", "Control"}, {"in_app_msg_campaign", "in_app_message"},
                                 {"price_unlock", "new_price_unlock"}}));
    // Three tests were routed but only two left Control, and only a recipe other than Control is
    // reported as an assignment.
    ASSERT_EQ(assignmentCount(), 2u);
    EXPECT_TRUE(assignments[0]->eventType() == kEventTypeWtfExperiment);
    EXPECT_TRUE(assignments[0]->pageName() == kAnyPage);
    os::kit::Logging::flush();
    EXPECT_TRUE(logger->contains("AB Test campaign: price_unlock Bucketed: new_price_unlock"));
    EXPECT_TRUE(logger->contains("AB Test campaign: ad_free Bucketed: Control"));  // not routed: still logged
}

TEST_F(ZCRemoteConfigurationTest, RoutingAnswersAndTheRecipeTheyGive) {
    // In each case body and status describe the server's answer, recipe is what the test must end
    // up with, and logged tells whether a Bucketed line is expected for it.
    struct Case {
        std::optional<std::string> body;
        std::optional<int> status;
        std::string recipe;
        bool logged;
    };
    // Exactly one leading slash is removed: "//x" gives "/x", and "/" gives an empty recipe. A
    // name outside the registered recipes is accepted as it is. Getting the requested path back
    // means Control, as does a url that is not text or a body that is not a JSON object. All of
    // these are logged, whereas an error status keeps Control without a Bucketed line.
    const Case cases[] = {
        {R"({"url":"/new_price_unlock"})", std::nullopt, "new_price_unlock", true},
        {R"({"url":"new_price_unlock"})", std::nullopt, "new_price_unlock", true},
        {R"({"url":"//x"})", std::nullopt, "/x", true},
        {R"({"url":"/"})", std::nullopt, "", true},
        {R"({"url":"/unlisted"})", std::nullopt, "unlisted", true},
        {R"({"url":"/ios/price_unlock"})", std::nullopt, "Control", true},
        {R"({"url":7})", std::nullopt, "Control", true},
        {R"(["/new_price_unlock"])", std::nullopt, "Control", true},
        {"garbage", std::nullopt, "Control", true},
        {std::nullopt, 404, "Control", false},
        {std::nullopt, 500, "Control", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.value_or(std::to_string(c.status.value_or(0))));
        // Only this test is registered, starting at "Control" as at every launch.
        ZCABTestingService::sharedInstance()->setAbTests(
            {{"price_unlock", ZCABTest::create("price_unlock", {"placebo", "new_price_unlock"})}});
        // All rounds share one fixture, so the log and the count start afresh here and the
        // assignments are emptied at the end. Anything left over could satisfy the checks of the
        // next round.
        logger->clear();
        loaded = 0;
        server.backend().script("GET", "/api/wtf/v1/route/*", {.status = c.status, .body = c.body});
        auto configuration = ZCRemoteConfiguration::create(bundle(true));
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(recipe("price_unlock"), c.recipe);
        // The empty recipe from "/" differs from Control too, so it also counts as an assignment.
        EXPECT_EQ(assignmentCount() > 0, c.recipe != "Control");
        os::kit::Logging::flush();
        EXPECT_EQ(logger->contains("AB Test campaign: price_unlock Bucketed: " + c.recipe), c.logged);
        // Locked only now, because assignmentCount takes the same mutex, which is not recursive;
        // locking before that call would hang the test.
        std::lock_guard lock(mutex);
        assignments.clear();
    }
}

TEST_F(ZCRemoteConfigurationTest, GateOpensAtTheRequestTimeOutWhenRoutingHangs) {
    server.backend().setAbRoute("price_unlock", "/new_price_unlock");
    server.backend().hold("/api/wtf/v1/route/*");
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    // The clock may move only when all three requests are under way, or the time advanced below
    // would not count fully against their timeouts.
    ASSERT_TRUE(server.backend().waitForHeld("/api/wtf/v1/route/*", 3));
    // The log text puts the timeout at 60 s: after 59 s the gate is still shut, and one more
    // second opens it.
    os::testing::advance(ZCRemoteConfiguration::kRoutingTimeout - 1);
    EXPECT_EQ(loaded, 0);
    os::testing::advance(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(recipesAtGate.at("price_unlock"), "Control");
    os::kit::Logging::flush();
    EXPECT_TRUE(logger->contains("AB Test campaign: price_unlock routing timed out after 60 s, keeping Control"));

    // A late answer changes nothing once the gate has given up on it.
    server.backend().release("/api/wtf/v1/route/*");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(recipe("price_unlock"), "Control");
    EXPECT_EQ(assignmentCount(), 0u);
}

TEST_F(ZCRemoteConfigurationTest, GateOpensWhenTheBackEndCannotBeReached) {
    // Replaces the address set in SetUp with one that refuses connections, so the document and the
    // routes both fail. The gate must open even so, with the bundled list in place.
    ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"Local", os::testing::FixtureServer::refusingBaseUrl()}}, "Local"));
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(configuration->defaultConfiguration(), kBundled);
    for (const auto& [campaign, r] : recipesAtGate) EXPECT_EQ(r, "Control") << campaign;
}

TEST_F(ZCRemoteConfigurationTest, NoRegisteredTestStillPostsOnceOnTheNextTurn) {
    ZCABTestingService::sharedInstance()->setAbTests({});
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    // Even with nothing to wait for, the notification is not posted from within create, so a
    // caller can still add its observer right afterwards.
    EXPECT_EQ(loaded, 0);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(server.requestsTo("/api/wtf/v1/route/*").empty());
}

TEST_F(ZCRemoteConfigurationTest, AssignmentGoesToTheMarketingKitWithoutATrackerSet) {
    // Withdraws the recorder from SetUp, which leaves the marketing kit as the place where the
    // assignment goes.
    ZVServices::shared().provide<ZCAssignmentTracker>(nullptr);
    server.backend().setAbRoute("price_unlock", "/new_price_unlock");
    auto configuration = ZCRemoteConfiguration::create(bundle(true));
    ASSERT_TRUE(os::testing::waitForIdle());
    auto events = os::kit::MarketingAnalytics::sharedInstance()->events();
    // Only price_unlock leaves Control, hence one event. Its attributes nevertheless list the
    // recipe of each registered test, including the two still at Control.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ab_test");
    EXPECT_EQ(events[0].attributes.get("price_unlock"), os::Value("new_price_unlock"));
    EXPECT_EQ(events[0].attributes.get("ad_free"), os::Value("Control"));
    EXPECT_EQ(events[0].attributes.get("in_app_msg_campaign"), os::Value("Control"));
    EXPECT_TRUE(server.requestsTo("/zvw/zvw1x1.gif").empty());  // not through the tracking service
}
