#pragma once
// Runs a scenario against the application's key window, command by command, stopping at the
// first failure (a missing view, a refused keystroke, a failed expectation) with its line.
#include <functional>
#include <string>
#include <vector>

#include "os/host/Scenario.h"

namespace os {

class ScenarioRunner {
public:
    struct Hooks {
        // Moves time on by the seconds (the virtual clock steps through due timers; the real
        // clock runs the main loop that long).
        std::function<void(double)> advance;
        // Waits until nothing is left to run; false when still busy after the timeout.
        std::function<bool()> waitForIdle;
        // Writes the key window's snapshot to the path; false on failure.
        std::function<bool(const std::string& path)> writeSnapshot;
        // Runs after every command (the window host draws a frame); may be empty.
        std::function<void()> afterCommand;
    };

    struct Result {
        bool ok = true;
        int line = 0;            // the failing command's line
        std::string error;       // "line N: ..."
        std::vector<std::string> snapshots;  // paths written
    };

    ScenarioRunner();
    explicit ScenarioRunner(Hooks hooks);

    void setSnapshotDirectory(std::string dir) { snapshotDirectory_ = std::move(dir); }
    const std::string& snapshotDirectory() const { return snapshotDirectory_; }

    Result run(const Scenario& scenario);
    // Loads and runs a file; read and parse errors come back as a failed result.
    Result runFile(const std::string& path);

    // Before the launch: takes the scenario's leading `clock` command, when it has one, and sets
    // its time zone as the device's and its time (a virtual clock, a test's or a headless run's,
    // starts there; the real clock of a run in a window reads it now and runs on). False when
    // there was none.
    static bool applyLaunchClock(Scenario& scenario);

    // The hooks used when none are given: run the main loop, step the virtual clock through
    // every due timer and delayed block, and wait for background work (30 s at most).
    static Hooks defaultHooks();

private:
    std::string execute(const Scenario::Command& command, Result& result);

    Hooks hooks_;
    std::string snapshotDirectory_;
};

}  // namespace os
