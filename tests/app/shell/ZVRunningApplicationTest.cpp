// The application as zemvale runs it: the entry point with its options, a scenario on the
// headless host, then what the sandbox and the fixture back end hold afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell/tracking-kits/ZCTrackingKitBackends.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "kits/common/SandboxQueue.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/usage/UsageAnalytics.h"
#include "os/device/LocationDriver.h"
#include "app/core/ZVServices.h"
#include "os/host/HostMain.h"
#include "os/storage/Sandbox.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"

namespace {

class ZVRunningApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZVAppDelegate::registerClass();
        // As the shell's install point does in the application.
        ZVServices::shared().provide<ZCTrackingKitBackendProvider>(std::make_shared<ZCTrackingKitBackends>());
        // The collector setting sends the kits' uploads to a path on the fixture server, which is
        // what collectedBatches and the scripted failure rely on.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""},
                                              {"Image Base URL", ""},
                                              {ZCTrackingKitBackends::kCollectorSetting, "/collector"}});
    }
    void TearDown() override { ZVLogSetup::detachLoggers(); }

    // Runs zemvale headless over the test's sandbox with the scenario; returns the exit status.
    int run(const std::string& scenario, std::vector<const char*> more = {}) {
        // args holds bare pointers into root and file, so both strings must live until hostMain
        // returns.
        std::string root = os::Sandbox::root();
        std::string file = root + "/run.scenario";
        std::ofstream(file) << scenario;
        std::vector<const char*> args{"zemvale", "--headless", "--sandbox", root.c_str(), "--scenario", file.c_str()};
        // The extra options go after the fixed ones; their strings must also stay alive for the
        // whole run.
        args.insert(args.end(), more.begin(), more.end());
        int status = os::hostMain(static_cast<int>(args.size()), args.data(), "ZVAppDelegate");
        // The two kits send in the background; without these waits the checks that follow could
        // read the queues and the back end too early.
        os::testing::waitForIdle();
        os::kit::MarketingAnalytics::sharedInstance()->waitForUploads();
        os::kit::UsageAnalytics::sharedInstance()->waitForDispatch();
        return status;
    }
    static std::vector<std::string> storedEventNames() {
        std::vector<std::string> names;
        for (const auto& e : os::kit::MarketingAnalytics::sharedInstance()->storedEvents())
            names.push_back(e.get("name").stringValue());
        return names;
    }
    static std::string usageQueueFile() { return os::Sandbox::libraryPath() + "/UsageAnalytics/hits.jsonl"; }
    static std::size_t linesIn(const std::string& path) {
        std::ifstream in(path);
        std::size_t n = 0;
        // Blank lines are not counted, and a file that does not exist gives 0, so an emptied and
        // an absent queue look alike.
        for (std::string line; std::getline(in, line);) n += !line.empty();
        return n;
    }

    os::testing::FixtureServer server;
};

TEST_F(ZVRunningApplicationTest, TheKitsDeliverTheirBatchesToTheCollectorAndOnlyThenForgetThem) {
    // Six seconds take the clock past the usage kit's dispatch at 5 s.
    ASSERT_EQ(run("wait idle\nadvance 6\nwait idle\n"), 0);
    auto marketing = server.backend().collectedBatches("marketing");
    ASSERT_FALSE(marketing.empty());
    EXPECT_NE(marketing.front().find("\"App Launch\""), std::string::npos);
    auto names = storedEventNames();
    // A delivered event has left the local store, so none by this name may remain.
    EXPECT_EQ(std::count(names.begin(), names.end(), "App Launch"), 0);
    // The splash screen's hit left its file with the dispatch, 5 s on.
    auto usage = server.backend().collectedBatches("usage");
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_NE(usage[0].find("mobile_app_splashscreen"), std::string::npos);
    EXPECT_EQ(linesIn(usageQueueFile()), 0u);
}

TEST_F(ZVRunningApplicationTest, WhileTheCollectorFailsTheBatchesStayAndAreTriedAgain) {
    // Scripted before the run so that the very first upload at launch already meets the 503.
    server.backend().script("POST", "/collector/*", {.status = 503});
    // Twelve seconds cover the try at launch and the one 10 s later, both refused.
    ASSERT_EQ(run("wait idle\nadvance 12\nwait idle\n"), 0);
    EXPECT_TRUE(server.backend().collectedBatches("marketing").empty());
    EXPECT_GE(server.requestsTo("/collector/marketing").size(), 2u);  // at launch, and 10 s later
    auto names = storedEventNames();
    // Exactly one: a refused upload neither drops the event nor stores it twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "App Launch"), 1);
    EXPECT_EQ(linesIn(usageQueueFile()), 1u);
    EXPECT_TRUE(os::kit::UsageAnalytics::sharedInstance()->isRetryScheduled());

    // The collector comes back: the next try delivers.
    server.backend().clearScripts();
    // Twenty seconds reach past the scheduled retry, and the waits then let the uploads finish
    // before the counts are read.
    os::testing::advance(20);
    os::testing::waitForIdle();
    os::kit::MarketingAnalytics::sharedInstance()->waitForUploads();
    os::kit::UsageAnalytics::sharedInstance()->waitForDispatch();
    EXPECT_FALSE(server.backend().collectedBatches("marketing").empty());
    // One batch in all, so the hits refused earlier arrive once, not once for each try.
    EXPECT_EQ(server.backend().collectedBatches("usage").size(), 1u);
    EXPECT_EQ(linesIn(usageQueueFile()), 0u);
}

// The device follows the route given with --location from start-up, on the clock.
TEST_F(ZVRunningApplicationTest, TheLocationRouteIsFollowedFromStartUp) {
    std::string route = os::Sandbox::root() + "/drive.route";
    // The route waits 30 s at its first point, and the scenario advances 31 s, so the second point
    // is due by the end.
    std::ofstream(route) << "# from the lot to the dealer\n34.0522,-118.2437\nwait 30\n34.0600,-118.2500,10\n";
    ASSERT_EQ(run("wait idle\nadvance 31\nwait idle\n", {"--location", route.c_str()}), 0);
    auto here = os::LocationDriver::currentLocation();
    ASSERT_TRUE(here);
    EXPECT_DOUBLE_EQ(here->coordinate().latitude, 34.06);
    EXPECT_DOUBLE_EQ(here->coordinate().longitude, -118.25);
}

}  // namespace
