// Every file the application leaves in its sandbox is the user's only: after a launch, a walk
// that gives the shopper's ZIP, and a relaunch over the same sandbox (a new log file, the
// marketing database reopened with its journal files), no file may be read by anyone else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "LaunchTestSupport.h"
#include "os/host/Scenario.h"
#include "os/host/ScenarioRunner.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace {

class PrivateFilesLaunchTest : public LaunchTest {
protected:
    void pastTheGate(os::HeadlessHost& host) {
        for (int i = 0; i < 20; ++i) {
            os::testing::waitForIdle();
            host.runUntilIdle();
            os::testing::advance(0.6);
        }
        host.runUntilIdle();
    }
    // Every regular file of the sandbox's folders that others may read or write, with its mode,
    // but for files that hold nothing of the shopper's: the public catalogue cache and the
    // attribution kit's empty install marker.
    static std::vector<std::string> filesOthersCanRead(std::size_t& seen) {
        const std::vector<std::string> publicFiles = {os::Sandbox::documentsPath() + "/MakeModelYearData",
                                                      os::Sandbox::libraryPath() + "/Attribution/installed"};
        std::vector<std::string> open;
        seen = 0;
        for (const std::string& folder : {os::Sandbox::documentsPath(), os::Sandbox::libraryPath(), os::Sandbox::temporaryPath()}) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
                struct stat st {};
                if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                ++seen;
                if (std::find(publicFiles.begin(), publicFiles.end(), entry.path().string()) != publicFiles.end()) continue;
                char mode[8];
                std::snprintf(mode, sizeof mode, "%03o", st.st_mode & 0777);
                if (st.st_mode & 077) open.push_back(entry.path().string() + " " + mode);
            }
        }
        return open;
    }
};

TEST_F(PrivateFilesLaunchTest, EveryFileInTheSandboxIsTheUsersOnlyAfterALaunchAWalkAndARelaunch) {
    // A log file an earlier version left readable by every user.
    std::string logs = os::Sandbox::cachesPath() + "/Logs";
    ASSERT_TRUE(os::FileManager::defaultManager()->createDirectoryAtPath(logs, true));
    std::string old = logs + "/log-20260101-000000-000.log";
    ASSERT_TRUE(os::FileManager::defaultManager()->writeData(os::Data(), old, false, nullptr, 0644));

    auto host = launch();
    pastTheGate(*host);
    std::string error;
    auto walk = os::Scenario::parse(
        "advance 3\ntap \"Introduction Pages\"\nadvance 1\ntap \"Skip\"\nadvance 1\nwait idle\n"
        "tap \"Navigation Drawer Toggle\"\nadvance 1\ntap \"App Settings\"\nadvance 1\nwait idle\n"
        "tap \"Change Zipcode\"\ntype 78701\npress return\nadvance 1\nwait idle\nexpect text \"Austin, TX\"\n",
        &error);
    ASSERT_TRUE(walk) << error;
    os::ScenarioRunner runner;
    auto result = runner.run(*walk);
    EXPECT_TRUE(result.ok) << result.error;
    os::testing::waitForIdle();
    host.reset();
    auto again = relaunch();
    pastTheGate(*again);
    os::testing::waitForIdle();
    ZVLogSetup::detachLoggers();

    std::size_t seen = 0;
    auto open = filesOthersCanRead(seen);
    EXPECT_TRUE(open.empty()) << ::testing::PrintToString(open);
    EXPECT_GT(seen, 3u);
    namespace fs = std::filesystem;
    bool database = fs::exists(os::Sandbox::libraryPath() + "/MarketingAnalytics/marketing.sqlite");
    EXPECT_TRUE(database);
    // The log file the earlier version left is written on or pruned, never left readable.
    EXPECT_TRUE(fs::exists(logs));
    std::size_t logFiles = 0;
    for (const auto& entry : fs::directory_iterator(logs)) logFiles += entry.path().extension() == ".log";
    EXPECT_GE(logFiles, 1u);
}

}  // namespace
