// Command-line options and the entry point's exit status with a scenario.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleApp.h"
#include "os/host/HostMain.h"
#include "os/device/LocationDriver.h"
#include "os/device/URLOpener.h"
#include "os/host/HeadlessHost.h"
#include "os/host/HostOptions.h"
#include "os/testing/Testing.h"
#include "os/testing/TestEnvironment.h"

namespace {

std::optional<os::HostOptions> parse(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "zemvale");
    return os::HostOptions::parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(HostOptionsTest, ReadsEveryOption) {
    auto o = parse({"zemvale://SavedInventory", "--device", "tablet", "--sandbox", "/tmp/s", "--headless",
                    "--scenario", "tour.txt", "--snapshot-dir", "shots", "--unrelated"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->device, "tablet");
    EXPECT_EQ(o->sandbox, "/tmp/s");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scenario, "tour.txt");
    EXPECT_EQ(o->snapshotDirectory, "shots");
    EXPECT_EQ(o->launchURL, "zemvale://SavedInventory");

    auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device, "phone");
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->launchURL);
}

TEST(HostOptionsTest, MissingValuesAndUnknownDevicesAreErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--scenario"}, "--scenario needs a value"},
        {{"--sandbox", "--headless"}, "--sandbox needs a value"},
        {{"--snapshot-dir", ""}, "--snapshot-dir needs a value"},
        {{"--device", "watch"}, "phone or tablet"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

class HostMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::registerSampleApp();
        root = os::testing::TestEnvironment::sandboxFolder();
    }
    int runScenario(const std::string& script, const char* delegate = hosttest::kSampleDelegateClass) {
        std::string file = root + "/walk.scenario";
        std::ofstream(file) << script;
        std::string shots = root + "/shots";
        std::vector<const char*> args{"zemvale", "--headless", "--scenario", file.c_str(), "--snapshot-dir", shots.c_str()};
        return os::hostMain(static_cast<int>(args.size()), args.data(), delegate);
    }
    std::string root;
};

TEST_F(HostMainTest, ExitStatusFollowsTheScenario) {
    EXPECT_EQ(runScenario("tap Greet\nexpect text \"Hello, \"\nsnapshot start\n"), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/shots/start.png"));
    EXPECT_EQ(runScenario("expect text Nothing\n"), 1);
    EXPECT_EQ(runScenario("bogus\n"), 1);
    EXPECT_EQ(runScenario("tap Greet\n", "NoSuchDelegate"), 1);
    std::vector<const char*> bad{"zemvale", "--device"};
    EXPECT_EQ(os::hostMain(2, bad.data(), hosttest::kSampleDelegateClass), 2);
}

// The host takes the pages the application opens outside itself: headless, a scenario can expect
// them; the handler is gone once the run ends.
TEST_F(HostMainTest, PagesOpenedOutsideAreShownByTheHost) {
    std::string script = std::string("expect no page ") + hosttest::kHelpPageURL + "\ntap Help\nexpect page " +
                         hosttest::kHelpPageURL + "\n";
    EXPECT_EQ(runScenario(script), 0);
    EXPECT_EQ(os::HeadlessHost::shownPages(), std::vector<std::string>{hosttest::kHelpPageURL});
    EXPECT_EQ(runScenario("expect page https://example.com/never\n"), 1);
    EXPECT_TRUE(os::URLOpener::sharedInstance()->openURL("https://example.com/after"));
    EXPECT_TRUE(os::HeadlessHost::shownPages().empty());  // nobody shows it any more
}

// A route given with --location is followed from start-up, on the clock.
TEST_F(HostMainTest, TheLocationRoutePlaysFromStartUp) {
    std::string route = root + "/drive.route";
    std::ofstream(route) << "34.05,-118.25\nwait 10\n34.10,-118.30,8\n";
    std::string file = root + "/walk.scenario";
    std::vector<const char*> args{"zemvale", "--headless", "--location", route.c_str(), "--scenario", file.c_str()};
    struct Case {
        const char* walk;
        double latitude, accuracy;
    } cases[] = {{"wait idle\nadvance 9.9\n", 34.05, 5}, {"wait idle\nadvance 10\n", 34.10, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk);
        std::ofstream(file) << c.walk;
        EXPECT_EQ(os::hostMain(static_cast<int>(args.size()), args.data(), hosttest::kSampleDelegateClass), 0);
        auto here = os::LocationDriver::currentLocation();
        ASSERT_TRUE(here);
        EXPECT_DOUBLE_EQ(here->coordinate().latitude, c.latitude);
        EXPECT_DOUBLE_EQ(here->horizontalAccuracy(), c.accuracy);
    }
    std::string bad = root + "/bad.route";
    std::ofstream(bad) << "north\n";
    std::vector<const char*> badArgs{"zemvale", "--headless", "--location", bad.c_str()};
    EXPECT_EQ(os::hostMain(static_cast<int>(badArgs.size()), badArgs.data(), hosttest::kSampleDelegateClass), 2);
}

}  // namespace
