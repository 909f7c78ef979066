#include "os/testing/TestEnvironment.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/WorkTracker.h"
#include "os/storage/Sandbox.h"
#include "os/text/Locale.h"
#include "os/text/TimeZone.h"
#include "os/testing/Testing.h"

namespace os::testing {
namespace {

std::string g_sandbox;

std::string makeSandboxFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

const std::string& TestEnvironment::sandboxFolder() { return g_sandbox; }

void TestEnvironment::prepareProcess() {
    RunLoop::setMainThread();
    Clock::useVirtual();
    // Every test sees the same locale and zone, whatever the machine's settings.
    Locale::setCurrent(Locale("en_US"));
    TimeZone::setDefault(TimeZone::utc());
}

void TestEnvironment::OnTestStart(const ::testing::TestInfo&) {
    prepareProcess();
    g_sandbox = makeSandboxFolder();
    if (g_sandbox.empty()) {
        ADD_FAILURE() << "could not make a sandbox folder under the system temp folder";
        return;
    }
    Sandbox::setRoot(g_sandbox);
}

void TestEnvironment::OnTestEnd(const ::testing::TestInfo&) {
    bool idle = waitForIdle();
    resetAllSingletons();
    // What the resets started (final writes, say) ends before the sandbox goes.
    if (idle) idle = waitForIdle();
    // Work a failed test left stuck must not fail every later test too.
    if (!idle) WorkTracker::writeOffPending();
    resetRuntime();
    if (!g_sandbox.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_sandbox, ec);
        g_sandbox.clear();
    }
}

}  // namespace os::testing
