/*
 * Checks how the attribution kit registers once per process, which events it sends and queues, and
 * how it answers conversion queries. Creating the kit sends the opening events by itself, and
 * later events join the same sent and queued lists. The instance is a singleton, so a relaunch is
 * imitated by resetting all singletons and creating it again.
 */
#include "kits/attribution/Attribution.h"

#include <gtest/gtest.h>

#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

const char* const kSecret = "12_abcdefghij012345678";

TEST(Attribution, RegistersWithTheGlobalUserIdAndKeepsTheSecretOffDisk) {
    EXPECT_FALSE(Attribution::sharedInstance());
    EXPECT_FALSE(Attribution::create("", kSecret));
    EXPECT_FALSE(Attribution::create("zemvale", ""));

    auto config = AttributionConfig::defaultConfig();
    config.globalParameters.set("user_id", "USER-1");
    config.deviceIdentifier = "USER-1";
    auto kit = Attribution::create("zemvale", kSecret, config);
    ASSERT_TRUE(kit);
    EXPECT_EQ(Attribution::sharedInstance(), kit);
    // While an instance exists, create returns it and ignores the new account and secret.
    EXPECT_EQ(Attribution::create("other", "x"), kit);  // the first one stays
    EXPECT_EQ(kit->accountName(), "zemvale");
    EXPECT_TRUE(kit->hasDeveloperSecret(kSecret));

    // Global parameters go into each event, but the event's own value wins: here "override"
    // replaces USER-1 for this event only.
    kit->sendEvent("conversion", os::Dictionary{{"hits", "a"}, {"user_id", "override"}});
    auto events = kit->sentEvents();
    // Creation sent two events, install and open, so the conversion comes third.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "install");
    EXPECT_EQ(events[1].name, "open");
    EXPECT_EQ(events[0].parameters.get("user_id").stringValue(), "USER-1");
    EXPECT_EQ(events[2].parameters.get("user_id").stringValue(), "override");

    auto queued = kit->queuedEvents();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[1]["deviceIdentifier"].stringValue(), "USER-1");
    for (const auto& record : queued) EXPECT_EQ(record.description().find(kSecret), std::string::npos);

    // A relaunch in the same installation fires "open" only.
    os::resetAllSingletons();
    EXPECT_FALSE(Attribution::sharedInstance());
    auto again = Attribution::create("zemvale", kSecret, config);
    ASSERT_EQ(again->sentEvents().size(), 1u);
    EXPECT_EQ(again->sentEvents()[0].name, "open");
}

TEST(Attribution, ConversionDataIsAnsweredOffTheMainThread) {
    auto kit = Attribution::create("zemvale", kSecret);
    struct Answer {
        std::optional<os::Data> data;
        // Starts as true, so the later check passes only if the callback really ran on another
        // thread.
        bool onMain = true;
        bool called = false;
    };
    auto ask = [&] {
        // Shared with the callback, which runs on another thread and must not depend on this
        // function's locals.
        auto answer = std::make_shared<Answer>();
        kit->requestConversionData([answer](std::optional<os::Data> data) {
            answer->data = std::move(data);
            answer->onMain = os::DispatchQueue::isMainThread();
            answer->called = true;
        });
        os::testing::waitForIdle();
        return answer;
    };
    auto none = ask();
    EXPECT_TRUE(none->called);
    EXPECT_FALSE(none->data);
    EXPECT_FALSE(none->onMain);

    Attribution::setScriptedConversionData(R"({"hits":[{"tracker":"a"},{"tracker":"b"}]})");
    auto scripted = ask();
    ASSERT_TRUE(scripted->data);
    EXPECT_EQ(std::string(scripted->data->begin(), scripted->data->end()), R"({"hits":[{"tracker":"a"},{"tracker":"b"}]})");
    // Both queries count, including the one answered without data.
    EXPECT_EQ(kit->conversionQueries(), 2);
}

}  // namespace
