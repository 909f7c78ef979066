// Command-line options and the entry point's exit status with a scenario.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleApp.h"
#include "os/host/HostMain.h"
#include "os/host/HostOptions.h"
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

}  // namespace
