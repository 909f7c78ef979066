#pragma once
// A screen bench's process against the fixture server: logging quiet, the test environment
// prepared, a scratch sandbox, and the server installed as the "Local" environment the network
// configuration points at, for as long as the object lives.
#include <map>
#include <string>

#include "app/core/ZCNetworkConfiguration.h"
#include "backend/testing/FixtureServer.h"
#include "bench/common/ScratchSandbox.h"
#include "os/base/Log.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"

namespace zvbench {

inline const std::string& quietTestProcess(const std::string& name) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    os::testing::TestEnvironment::prepareProcess();
    return name;
}

class FixtureSession {
public:
    // `settings` adds bundle settings pointed at the server (its path after the server's address).
    explicit FixtureSession(const std::string& name, std::map<std::string, std::string> settings = {})
        : sandbox_(quietTestProcess(name)) {
        settings.insert({{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        server_.installAsEnvironment("Local", settings);
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server_.baseUrl()}}, "Local"));
    }
    os::testing::FixtureServer& server() { return server_; }

private:
    ScratchSandbox sandbox_;
    os::testing::FixtureServer server_;
};

// Rounds of every queue run dry and the virtual clock moved on a second: replies answered, timers
// and animations finished.
inline void settleClock(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
        os::testing::waitForIdle();
        os::testing::advance(1);
    }
}

}  // namespace zvbench
