#pragma once
// The headless host: runs an application delegate on the main loop without a display, for tests,
// snapshots and tools. It configures the device, installs the delegate, launches with the launch
// options (an own-scheme URL from the arguments goes in under the URL key), and pumps the loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Value.h"
#include "os/ui/Application.h"

namespace os {

class Window;
class Image;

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

    // Options from command-line arguments: --device NAME, --snapshot-dir DIR, and the first argument
    // after the program path when it is an own-scheme URL. Unknown arguments are left alone.
    static Options optionsFromArguments(int argc, const char* const* argv);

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

    // Lifecycle passthroughs.
    void enterBackground() { application()->enterBackground(); }
    void enterForeground() { application()->enterForeground(); application()->becomeActive(); }
    void terminate() { application()->terminate(); }

private:
    Ref<ApplicationDelegate> delegate_;
    Options options_;
    bool launched_ = false;
};

// The entry point for an executable: `delegateClass` names a class registered with
// Application::registerDelegateClass. With --headless (or no display support) it launches,
// runs the main loop until it is stopped, and returns the exit status. Returns 1 when the class
// is unknown.
int applicationMain(int argc, const char* const* argv, const std::string& delegateClass);

}  // namespace os
