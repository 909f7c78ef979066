#include "os/host/HeadlessHost.h"

#include <cstring>

#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Window.h"

namespace os {

HeadlessHost::HeadlessHost(Ref<ApplicationDelegate> delegate, Options options)
    : delegate_(std::move(delegate)), options_(std::move(options)) {}

HeadlessHost::Options HeadlessHost::optionsFromArguments(int argc, const char* const* argv) {
    Options o;
    if (auto url = Application::launchURLFromArguments(argc, argv)) o.launchURL = *url;
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i]) continue;
        bool hasValue = i + 1 < argc && argv[i + 1];
        if (std::strcmp(argv[i], "--device") == 0 && hasValue) o.device = argv[++i];
        else if (std::strcmp(argv[i], "--snapshot-dir") == 0 && hasValue) o.snapshotDirectory = argv[++i];
    }
    return o;
}

bool HeadlessHost::launch() {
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
    if (options_.launchURL) {
        launchOptions.set(kLaunchOptionsURLKey, Value(*options_.launchURL));
        if (!options_.sourceApplication.empty())
            launchOptions.set(kLaunchOptionsSourceApplicationKey, Value(options_.sourceApplication));
    }
    bool ok = app->launch(launchOptions);
    runUntilIdle();
    return ok;
}

void HeadlessHost::runUntilIdle() {
    auto loop = RunLoop::main();
    for (int guard = 0; guard < 100000 && loop->hasDueWork(); ++guard) loop->runOnce();
}

void HeadlessHost::runFor(double seconds) {
    if (seconds <= 0) return runUntilIdle();
    RunLoop::main()->runFor(seconds);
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
    std::string dir = options_.snapshotDirectory.empty() ? "." : options_.snapshotDirectory;
    return image->writePNG(dir + "/" + name + ".png");
}

int applicationMain(int argc, const char* const* argv, const std::string& delegateClass) {
    RunLoop::setMainThread();
    double launchTime = Clock::now();
    auto delegate = Application::makeDelegateNamed(delegateClass);
    if (!delegate) {
        log(LogLevel::Error, "host: no application delegate class named \"" + delegateClass + "\"");
        return 1;
    }
    HeadlessHost host(delegate, HeadlessHost::optionsFromArguments(argc, argv));
    host.application()->setLaunchTime(launchTime);
    host.launch();
    RunLoop::main()->run();
    return 0;
}

}  // namespace os
