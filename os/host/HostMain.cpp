#include "os/host/HostMain.h"

#include <cstdio>
#include <memory>

#include "os/base/Log.h"
#include "os/device/LocationRoute.h"
#include "os/device/URLOpener.h"
#include "os/host/HeadlessHost.h"
#include "os/host/HostOptions.h"
#include "os/host/ScenarioRunner.h"
#include "os/host/WindowHost.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Sandbox.h"

namespace os {

int hostMain(int argc, const char* const* argv, const std::string& delegateClass) {
    std::string error;
    auto options = HostOptions::parse(argc, argv, &error);
    if (!options) {
        log(LogLevel::Error, "host: " + error);
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    RunLoop::setMainThread();
    if (!options->sandbox.empty()) Sandbox::setRoot(options->sandbox);
    auto delegate = Application::makeDelegateNamed(delegateClass);
    if (!delegate) {
        log(LogLevel::Error, "host: no application delegate class named \"" + delegateClass + "\"");
        return 1;
    }
    // The device follows the --location route from start-up, on the clock.
    if (auto routeError = LocationRoute::playFromArguments(argc, argv)) {
        std::string message = "--location: " + routeError->localizedDescription();
        log(LogLevel::Error, "host: " + message);
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    // Pages the application opens outside itself: recorded, and shown in a browser window of
    // their own when there is a window. The handler goes when this run ends.
    WindowHost window;
    bool windowed = false;
    HeadlessHost::clearShownPages();
    struct ExternalPages {
        ExternalPages(WindowHost& window, bool& windowed) {
            URLOpener::sharedInstance()->setExternalHandler([&window, &windowed, alive = alive](const std::string& url) {
                HeadlessHost::recordShownPage(url);
                if (!windowed) return;
                if (DispatchQueue::isMainThread()) window.showPage(url);
                else DispatchQueue::main()->async([&window, url, alive] {
                    if (*alive) window.showPage(url);
                });
            });
        }
        ~ExternalPages() {
            *alive = false;
            URLOpener::sharedInstance()->setExternalHandler(nullptr);
        }
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    } externalPages(window, windowed);

    HeadlessHost host(delegate, HeadlessHost::optionsFrom(*options));
    host.launch();

    if (!options->headless) {
        windowed = window.open(&error);
        if (!windowed) log(LogLevel::Warn, "host: " + error + "; running headless");
    }

    int status = 0;
    if (!options->scenario.empty()) {
        auto hooks = ScenarioRunner::defaultHooks();
        if (windowed) {
            // Time passes frame by frame so the window shows the walk.
            auto advance = hooks.advance;
            hooks.advance = [&window, advance](double seconds) {
                for (double left = seconds; left > 0; left -= 1.0 / 60) {
                    advance(std::min(left, 1.0 / 60));
                    window.step();
                }
                window.step();
            };
            hooks.afterCommand = [&window] { window.step(); };
        }
        ScenarioRunner runner(hooks);
        runner.setSnapshotDirectory(options->snapshotDirectory);
        auto result = runner.runFile(options->scenario);
        if (!result.ok) {
            std::string message = "scenario " + options->scenario + ": " + result.error;
            log(LogLevel::Error, "host: " + message);
            std::fprintf(stderr, "%s\n", message.c_str());
            status = 1;
        }
        if (!windowed) return status;
    }
    if (windowed) {
        int closed = window.run();
        return status ? status : closed;
    }
    RunLoop::main()->run();
    return status;
}

}  // namespace os
