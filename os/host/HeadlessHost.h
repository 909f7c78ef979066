#pragma once
// The headless host: runs an application delegate on the main loop without a display, for tests,
// snapshots and tools. It configures the device, installs the delegate, launches with the launch
// options (an own-scheme URL from the arguments goes in under the URL key), and pumps the loop.
// Executables start through hostMain (HostMain.h), which also hands the host every http(s) page
// the application opens outside itself: headless, the page is recorded (shownPages) and logged;
// in a window, the window host also shows it in a browser window of its own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Value.h"
#include "os/ui/Application.h"

namespace os {

class Window;
class Image;
class HostOptions;

class HeadlessHost {
public:
    struct Options {
        std::string device = "phone";       // "phone" or "tablet" (or any configuration name)
        std::optional<std::string> launchURL;
        std::string sourceApplication;      // with a launch URL
        Dictionary launchOptions;
        std::string snapshotDirectory;      // where snapshot(name) writes
    };

    HeadlessHost(Ref<ApplicationDelegate> delegate, Options options);
    explicit HeadlessHost(Ref<ApplicationDelegate> delegate) : HeadlessHost(std::move(delegate), Options{}) {}

    // The host's share of parsed command-line options: device, launch URL, snapshot folder.
    static Options optionsFrom(const HostOptions& options);

    // Launches the application (once); returns did-finish-launching's answer.
    bool launch();
    bool isLaunched() const { return launched_; }

    // Runs the main loop until nothing is due now.
    void runUntilIdle();
    // Runs the main loop for `seconds` on the clock.
    void runFor(double seconds);

    Ref<Application> application() const { return Application::sharedApplication(); }
    Ref<Window> keyWindow() const;

    // Lays out and renders the key window; nullptr without one.
    Ref<Image> snapshot();
    // Writes "<snapshotDirectory>/<name>.png"; false without a window or on a write failure.
    bool writeSnapshot(const std::string& name);

    // Pages the application asked to show outside itself, oldest first (process-wide; a scenario's
    // "expect page" reads them). recordShownPage logs the page as it records it.
    static void recordShownPage(const std::string& url);
    static std::vector<std::string> shownPages();
    static void clearShownPages();

    // Lifecycle passthroughs.
    void enterBackground() { application()->enterBackground(); }
    void enterForeground() { application()->enterForeground(); application()->becomeActive(); }
    void terminate() { application()->terminate(); }

private:
    Ref<ApplicationDelegate> delegate_;
    Options options_;
    bool launched_ = false;
};

}  // namespace os
