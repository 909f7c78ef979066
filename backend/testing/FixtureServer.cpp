/*
 * Runs the fixture back end for the life of one test and can swap the application's main bundle
 * for a temporary one whose settings point at it. That bundle is a folder of links to the original
 * resources plus a rewritten Info.plist. Failures are reported as test failures and not thrown.
 * The destructor undoes it all: server, bundle path, folders.
 */
#include "backend/testing/FixtureServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "os/base/Value.h"
#include "os/runtime/Clock.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/testing/TestEnvironment.h"

namespace os::testing {

FixtureServer::FixtureServer() {
    // Dates relative to today in the data count from the test's clock.
    backend_.setClock([] { return Clock::now(); });
    try {
        backend_.start();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the fixture back end did not start: " << e.what();
    }
}

FixtureServer::~FixtureServer() {
    backend_.stop();
    // Only undone when this object replaced the bundle, so a path set elsewhere is left alone.
    if (bundleReplaced_) Bundle::setMainBundlePath("");
    for (const auto& folder : bundleFolders_) {
        // The error_code form keeps remove_all from throwing out of the destructor; links are
        // removed without touching their targets.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);  // links and settings only
    }
}

bool FixtureServer::installAsEnvironment(const std::string& environment,
                                         const std::map<std::string, std::string>& settings) {
    namespace fs = std::filesystem;
    Ref<Bundle> original = Bundle::mainBundle();
    Dictionary info = original->infoDictionary();

    Dictionary environments;
    // Environments already in the settings are kept; only the one of the same name is replaced.
    if (const Value* existing = info.find("Environments"); existing && existing->dictionary()) {
        environments = *existing->dictionary();
    }
    environments.set(environment, Value(baseUrl()));
    info.set("Environments", Value(std::move(environments)));
    info.set("EnvironmentsDefault", Value(environment));
    for (const auto& [key, suffix] : settings) info.set(key, Value(baseUrl() + suffix));

    static std::atomic<int> counter{0};
    std::string root = TestEnvironment::sandboxFolder();
    if (root.empty()) root = fs::temp_directory_path().string();
    // The process id separates tests running in parallel, the counter repeated calls within one
    // process.
    fs::path folder = fs::path(root) / ("FixtureBundle-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Recorded before the steps that may still fail, so the destructor also removes a half-filled
    // folder.
    if (!ec) bundleFolders_.push_back(folder.string());
    if (ec) {
        ADD_FAILURE() << "cannot make " << folder << ": " << ec.message();
        return false;
    }
    // Link every resource of the original bundle except its settings.
    if (fs::is_directory(original->bundlePath(), ec)) {
        for (const auto& entry : fs::directory_iterator(original->bundlePath(), ec)) {
            // A link under this name would make the write below go through to the original's
            // settings.
            if (entry.path().filename() == "Info.plist") continue;
            // Absolute, because a relative link target would be resolved from the new folder.
            fs::create_symlink(fs::absolute(entry.path()), folder / entry.path().filename(), ec);
        }
    }
    Error error;
    auto xml = PropertyList::write(Value(std::move(info)), &error);
    if (!xml) {
        ADD_FAILURE() << "cannot write the settings: " << error.description();
        return false;
    }
    std::ofstream out(folder / "Info.plist", std::ios::binary);
    out << *xml;
    // Closing flushes, so a failed write shows in the stream state tested next.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << (folder / "Info.plist");
        return false;
    }
    // Switched last: an earlier failure leaves the current main bundle in place.
    Bundle::setMainBundlePath(folder.string());
    bundleReplaced_ = true;
    return true;
}

}  // namespace os::testing
