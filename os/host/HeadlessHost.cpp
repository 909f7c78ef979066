/*
 * Drives the shared application without a display: launch sets up the device, the delegate and the
 * launch options, then drains the main loop, and the run methods pump that loop further. Snapshots
 * go through the key window, so they yield nothing until there is one. The list of shown pages
 * belongs to the process, not to a host, and has its own mutex.
 */
#include "os/host/HeadlessHost.h"

#include <mutex>

#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/host/HostOptions.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Window.h"

namespace os {

namespace {

// A function-local static is built on first use, so start-up order does not matter.
std::mutex& pagesMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& pages() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

void HeadlessHost::recordShownPage(const std::string& url) {
    log(LogLevel::Info, "host: showing the page " + url);
    std::lock_guard lock(pagesMutex());
    pages().push_back(url);
}

std::vector<std::string> HeadlessHost::shownPages() {
    std::lock_guard lock(pagesMutex());
    return pages();
}

void HeadlessHost::clearShownPages() {
    std::lock_guard lock(pagesMutex());
    pages().clear();
}

HeadlessHost::HeadlessHost(Ref<ApplicationDelegate> delegate, Options options)
    : delegate_(std::move(delegate)), options_(std::move(options)) {}

HeadlessHost::Options HeadlessHost::optionsFrom(const HostOptions& options) {
    Options o;
    o.device = options.device;
    o.launchURL = options.launchURL;
    o.snapshotDirectory = options.snapshotDirectory;
    return o;
}

bool HeadlessHost::launch() {
    // The flag is set before any work, so a nested or repeated call returns true at once and
    // launches nothing.
    if (launched_) return true;
    launched_ = true;
    if (!Device::configureFromArgument(options_.device)) {
        log(LogLevel::Warn, "host: unknown device \"" + options_.device + "\"; using the phone");
        Device::configureFromArgument("phone");
    }
    auto app = application();
    app->setLaunchTime(Clock::now());
    app->setDelegate(delegate_);
    Dictionary launchOptions = options_.launchOptions;
    // The source application is passed on only along with a launch URL.
    if (options_.launchURL) {
        launchOptions.set(kLaunchOptionsURLKey, Value(*options_.launchURL));
        if (!options_.sourceApplication.empty())
            launchOptions.set(kLaunchOptionsSourceApplicationKey, Value(options_.sourceApplication));
    }
    bool ok = app->launch(launchOptions);
    // Work queued during the launch runs before the caller goes on.
    runUntilIdle();
    return ok;
}

void HeadlessHost::runUntilIdle() {
    auto loop = RunLoop::main();
    // The cap ends the loop after 100000 turns even if work keeps making more work due; some may
    // then remain.
    for (int guard = 0; guard < 100000 && loop->hasDueWork(); ++guard) loop->runOnce();
}

void HeadlessHost::runFor(double seconds) {
    if (seconds <= 0) return runUntilIdle();
    RunLoop::main()->runFor(seconds);
    // Picks up whatever is still due once the time has passed.
    runUntilIdle();
}

Ref<Window> HeadlessHost::keyWindow() const { return application()->keyWindow(); }

Ref<Image> HeadlessHost::snapshot() {
    auto window = keyWindow();
    return window ? window->snapshot() : nullptr;
}

bool HeadlessHost::writeSnapshot(const std::string& name) {
    auto image = snapshot();
    if (!image) return false;
    // Without a folder the file goes to the working directory: "home" becomes "./home.png".
    std::string dir = options_.snapshotDirectory.empty() ? "." : options_.snapshotDirectory;
    return image->writePNG(dir + "/" + name + ".png");
}

}  // namespace os
