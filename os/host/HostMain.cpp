#include "os/host/HostMain.h"

#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "os/base/Log.h"
#include "os/device/LocationRoute.h"
#include "os/device/URLOpener.h"
#include "os/gfx/TextLayout.h"
#include "os/host/HeadlessHost.h"
#include "os/host/HostOptions.h"
#include "os/host/Scenario.h"
#include "os/host/ScenarioRunner.h"
#include "os/host/StopSignal.h"
#include "os/host/WindowHost.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Sandbox.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"

namespace os {

namespace {

// One line on standard error (not through os::log, which the application may also print).
int refuse(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return status;
}

// Empty when every folder of the sandbox is a folder the application can write into.
std::string sandboxProblem() {
    namespace fs = std::filesystem;
    for (const std::string& folder : {Sandbox::root(), Sandbox::documentsPath(), Sandbox::libraryPath(),
                                      Sandbox::preferencesPath(), Sandbox::cachesPath(), Sandbox::temporaryPath()}) {
        std::error_code error;
        if (folder.empty()) continue;
        if (!fs::is_directory(folder, error))
            return fs::exists(folder, error) ? folder + " is not a folder" : folder + " cannot be created";
        if (access(folder.c_str(), W_OK | X_OK) != 0) return folder + " cannot be written";
    }
    return {};
}

}  // namespace

namespace {

long long monotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// When the program's own static initialisers begin: the dynamic loader has mapped and relocated
// every library and run theirs.
long long g_librariesLoadedUs = 0;
__attribute__((constructor(101))) void markLibrariesLoaded() { g_librariesLoadedUs = monotonicMicroseconds(); }

// With ZV_STARTUP_TIMELINE naming a file, the main thread's milestones are written there, one a
// line: "<microseconds on the monotonic clock> <milestone>", for reading where start-up goes.
class Timeline {
public:
    Timeline() {
        const char* path = std::getenv("ZV_STARTUP_TIMELINE");
        if (path && *path) file_ = std::fopen(path, "w");
        if (g_librariesLoadedUs) write(g_librariesLoadedUs, "libraries loaded");
    }
    ~Timeline() {
        if (file_) std::fclose(file_);
    }
    bool isOn() const { return file_ != nullptr; }
    void mark(const std::string& milestone) { write(monotonicMicroseconds(), milestone); }

private:
    void write(long long us, const std::string& milestone) {
        if (!file_) return;
        std::fprintf(file_, "%lld %s\n", us, milestone.c_str());
        std::fflush(file_);
    }

public:

private:
    std::FILE* file_ = nullptr;
};

const char* verbOf(Scenario::Kind kind) {
    switch (kind) {
        case Scenario::Kind::WaitIdle: return "wait idle";
        case Scenario::Kind::Advance: return "advance";
        case Scenario::Kind::ExpectText: return "expect text";
        case Scenario::Kind::Snapshot: return "snapshot";
        default: return "command";
    }
}

}  // namespace

int hostMain(int argc, const char* const* argv, const std::string& delegateClass) {
    Timeline timeline;
    timeline.mark("main");
    std::string error;
    auto options = HostOptions::parse(argc, argv, &error);
    std::string program = argc > 0 && argv && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "zemvale";
    if (!options) return refuse(2, error);
    if (options->help) {
        std::fputs(HostOptions::usage(program).c_str(), stdout);
        return 0;
    }
    RunLoop::setMainThread();
    installStopSignals();  // before the window's library, which then leaves them to us
    warmUpTextLayout();  // fonts load while the rest starts
    if (!options->sandbox.empty()) {
        Sandbox::setRoot(options->sandbox);
        if (auto problem = sandboxProblem(); !problem.empty())
            return refuse(2, "the sandbox folder cannot be used: " + problem);
    }
    // Files named by options are read before the start, so a bad one starts nothing.
    Ref<LocationRoute> route;
    if (!options->location.empty()) {
        Error routeError;
        route = LocationRoute::loadFile(options->location, &routeError);
        if (!route) return refuse(2, "--location: " + routeError.localizedDescription());
    }
    std::optional<Scenario> scenario;
    if (!options->scenario.empty()) {
        scenario = Scenario::load(options->scenario, &error);
        if (!scenario) return refuse(2, "scenario " + options->scenario + ": " + error);
    }
    if (!options->headless && !WindowHost::displayAvailable(&error))
        return refuse(1, "no display to open a window on (" + error + "); run with --headless, for instance " +
                             program + " --headless --scenario FILE --snapshot-dir DIR");

    // The scenario's own time and zone, set before anything reads the clock. Headless, the walk
    // runs on a virtual clock: time moves only when a command moves it, so what a timer does
    // never races a snapshot. A window keeps the real clock, for a person to watch.
    if (scenario && options->headless && !Clock::isVirtual()) Clock::useVirtual(Clock::now());
    if (scenario) ScenarioRunner::applyLaunchClock(*scenario);

    auto delegate = Application::makeDelegateNamed(delegateClass);
    if (!delegate) return refuse(1, "no application delegate class named \"" + delegateClass + "\"");
    // The device follows the route from start-up, on the clock.
    if (route) route->play();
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
    timeline.mark("launch returned");

    if (!options->headless) {
        windowed = window.open(&error);
        if (!windowed) log(LogLevel::Warn, "host: " + error + "; running headless");
    }

    int status = 0;
    if (scenario) {
        auto hooks = ScenarioRunner::defaultHooks();
        if (windowed) {
            // Time passes frame by frame so the window shows the walk.
            auto advance = hooks.advance;
            hooks.advance = [&window, advance](double seconds) {
                for (double left = seconds; left > 0 && !stopRequested(); left -= 1.0 / 60) {
                    advance(std::min(left, 1.0 / 60));
                    window.step();
                }
                window.step();
            };
            hooks.afterCommand = [&window] { window.step(); };
        }
        if (timeline.isOn()) {
            auto after = hooks.afterCommand;
            hooks.afterCommand = [after, &timeline, &scenario, done = std::size_t{0}]() mutable {
                if (after) after();
                const auto& commands = scenario->commands();
                if (done < commands.size()) {
                    const auto& c = commands[done++];
                    timeline.mark("line " + std::to_string(c.line) + " " + verbOf(c.kind));
                }
            };
        }
        ScenarioRunner runner(hooks);
        runner.setSnapshotDirectory(options->snapshotDirectory);
        auto result = runner.run(*scenario);
        // Timed start-ups (ZV_DRAW_AT_END) end with the screen drawn once, as a shopper sees it.
        const char* drawAtEnd = std::getenv("ZV_DRAW_AT_END");
        if ((timeline.isOn() || (drawAtEnd && *drawAtEnd == '1')) && result.ok) {
            if (auto key = Application::sharedApplication()->keyWindow()) {
                key->drawFrame();
                timeline.mark("root drawn");
            }
        }
        if (!result.ok) status = refuse(1, "scenario " + options->scenario + ": " + result.error);
        if (!windowed) return status;
    }
    if (windowed) {
        int closed = window.run();
        return status ? status : closed;
    }
    // Until a stop signal: the caller then terminates the application.
    while (!stopRequested()) RunLoop::main()->runFor(0.1);
    return status;
}

}  // namespace os
