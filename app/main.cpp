// The application's entry point: `zemvale [zemvale://...] [--device phone|tablet] [--sandbox DIR]
// [--headless] [--scenario FILE] [--snapshot-dir DIR] [--location FILE] [--help]`.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/InstallList.h"
#include "app/core/SMProtocolCrashWorkaround.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "os/device/LocationDriver.h"
#include "os/host/HostMain.h"
#include "os/host/HostOptions.h"
#include "kits/logging/Logging.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"

#if ZV_MIMALLOC
#include <mimalloc.h>
#endif

namespace {

// "$XDG_DATA_HOME/zemvale", else "~/.local/share/zemvale"; empty when neither can be found. A
// folder that cannot be created is still named, so the host refuses it.
std::string defaultSandbox() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    if (base.empty()) return {};
    fs::path folder = base / "zemvale";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string();
}

// The exit's milestones, added to the host's start-up timeline file (ZV_STARTUP_TIMELINE) in its
// format: "<microseconds on the monotonic clock> <milestone>".
void markExit(const char* milestone) {
    const char* path = std::getenv("ZV_STARTUP_TIMELINE");
    if (!path || !*path) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(file, "%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000, milestone);
        std::fclose(file);
    }
}

bool hasOption(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && name == argv[i]) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
#if ZV_MIMALLOC
    // Pages freed while starting (decoded launch images, parse and network buffers, mostly freed
    // on another thread than the one that made them) go back to the system at once instead of
    // staying resident until reused.
    mi_option_set(mi_option_page_reset, 1);
    mi_option_set(mi_option_decommit_delay, 0);
#endif
    SMProtocolCrashWorkaround::install();
    ZVAppDelegate::registerClass();
    zvInstallAll(ZVInstaller::shared());
    ZVAppDelegate::setProcessArguments(argc, argv);

    // --location FILE: the host reads the route and plays it from start-up; the device allows
    // location use always while it drives. Without a route the machine has no position source:
    // the device's location services are off.
    bool route = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--location" || arg.rfind("--location=", 0) == 0) route = true;
    }
    if (route) os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    else os::LocationDriver::setLocationServicesEnabled(false);

    std::vector<std::string> storage(argv, argv + argc);
    if (!hasOption(argc, argv, "--sandbox")) {
        if (auto sandbox = defaultSandbox(); !sandbox.empty()) {
            storage.push_back("--sandbox");
            storage.push_back(sandbox);
        }
    }
    std::vector<const char*> arguments;
    for (const auto& a : storage) arguments.push_back(a.c_str());
    int status = os::hostMain(static_cast<int>(arguments.size()), arguments.data(), "ZVAppDelegate");
    markExit("host returned");

    // The run has ended (scenario done or window closed): the termination flushes, then the
    // process ends without static destructors, which would otherwise race the shared objects'
    // own exit-time writes.
    // A start refused before launching writes nothing.
    auto application = os::Application::sharedApplication();
    if (application->delegate()) {
        application->terminate();
        markExit("terminated");
        os::UserDefaults::standardUserDefaults()->synchronize();
        markExit("defaults written");
    }
    os::kit::Logging::flush();
    markExit("logs flushed");
    std::fflush(nullptr);
    std::_Exit(status);
}
