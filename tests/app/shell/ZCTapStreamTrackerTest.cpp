/*
 * Checks how ZCTapStreamTracker registers the attribution kit and turns conversion data into
 * tracking events. The first launch of an install creates the kit and leaves a flag in the user
 * defaults; a later launch finds the flag and creates no kit. The user id is taken at launch, so
 * it must be set on the session manager before that.
 */
#include "app/shell/tracking-kits/ZCTapStreamTracker.h"

#include <gtest/gtest.h>

#include "app/core/ZCSessionManager.h"
#include "kits/attribution/Attribution.h"
#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

namespace {

// One launch as the application delegate makes it.
void launch() {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ZCTapStreamTracker::tracker()->trackEvent();
    ASSERT_TRUE(os::testing::waitForIdle());
}

// A relaunch over the same sandbox: nothing of the process survives but the stored state.
void relaunch() {
    // Defaults are written out before the singletons are dropped, since the flag of the first
    // launch has to survive.
    os::UserDefaults::standardUserDefaults()->synchronize();
    os::resetAllSingletons();
}

// Gives nullopt when the event, its parameters or a textual hits value is absent, which keeps that
// apart from the empty text expected when there is no data.
std::optional<std::string> hitsOf(const os::Ref<ZCTrackingEvent>& event) {
    if (!event || !event->extraParams()) return std::nullopt;
    const os::Value* v = event->extraParams()->find("hits");
    return v && v->text() ? std::optional<std::string>(*v->text()) : std::nullopt;
}

}  // namespace

TEST(ZCTapStreamTrackerTest, RegistersOncePerInstallWithTheUserIdOfThatLaunch) {
    auto tracker = ZCTapStreamTracker::tracker();
    EXPECT_TRUE(tracker->selfContainedRegistration());
    EXPECT_EQ(tracker->pendingKey(), "Zemvale_TapStreamPending");
    ZCSessionManager::sharedInstance()->setUserId("U1");
    launch();
    auto kit = os::kit::Attribution::sharedInstance();
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->accountName(), "zemvaledev");
    EXPECT_TRUE(kit->hasDeveloperSecret("00_devsecretdevsecret0"));
    EXPECT_EQ(kit->config().globalParameters, (os::Dictionary{{"user_id", os::Value("U1")}}));
    EXPECT_EQ(kit->config().deviceIdentifier, "U1");
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->boolForKey("Zemvale_TapStreamPending"));
    EXPECT_FALSE(os::UserDefaults::standardUserDefaults()->objectForKey("Zemvale_TapStreamRegister"));

    relaunch();
    ZCSessionManager::sharedInstance()->setUserId("U2");
    launch();
    // The flag blocks a second registration even though the user id has changed. With no kit, the
    // request below never calls its callback.
    EXPECT_FALSE(os::kit::Attribution::sharedInstance());
    int sent = 0;
    ZCTapStreamTracker::requestConversionData([&](os::Ref<ZCTrackingEvent>) { ++sent; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(sent, 0);
}

TEST(ZCTapStreamTrackerTest, ConversionDataBecomesTheHitsParameter) {
    // No data gives empty hits, and data that is not a JSON object gives the text nil. From an
    // object the tracker texts are joined with commas: entries without a tracker, or with a number
    // such as 7, are skipped, which leaves a,b. If none remain, there is no event.
    struct Case {
        std::optional<std::string> data;
        std::optional<std::string> hits;  // nullopt: no event
    } cases[] = {
        {std::nullopt, ""},
        {"not json", "nil"},
        {"[1, 2]", "nil"},
        {R"({"hits":[{"tracker":"a"},{"other":1},{"tracker":"b"},{"tracker":7}]})", "a,b"},
        {R"({"hits":[{"other":1}]})", std::nullopt},
        {R"({"campaign":"x"})", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<os::Data> data;
        if (c.data) data = os::Data(c.data->begin(), c.data->end());
        auto event = ZCTapStreamTracker::conversionEventForData(data);
        SCOPED_TRACE(c.data.value_or("(none)"));
        if (!c.hits) {
            EXPECT_FALSE(event);
            continue;
        }
        ASSERT_TRUE(event);
        EXPECT_TRUE(event->pageName() == kAnyPage);
        EXPECT_TRUE(event->eventType() == kEventTypeTapstreamConv);
        EXPECT_FALSE(event->vehicle());
        EXPECT_FALSE(event->inventory());
        EXPECT_EQ(event->extraParams()->size(), 1u);
        EXPECT_EQ(hitsOf(event), c.hits);
    }
}

TEST(ZCTapStreamTrackerTest, KitAnswerIsForwarded) {
    launch();
    os::kit::Attribution::setScriptedConversionData(R"({"hits":[{"tracker":"fb"}]})");
    std::vector<os::Ref<ZCTrackingEvent>> events;
    std::mutex mutex;
    ZCTapStreamTracker::requestConversionData([&](os::Ref<ZCTrackingEvent> e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(hitsOf(events[0]), "fb");
}
