// Cold start: each iteration spawns a fresh process with a fresh sandbox, runs a scenario that
// waits for the root screen, draws it once and exits; wall time to exit is the start-up cost (a headless
// scenario runs on the virtual clock, so the start-up gate it advances through takes no time). The application talks to the fixture back end
// (in this process, on a free port) through a copy of the bundle whose settings point there.
// The floor is the same host launching a delegate with one plain screen, through the same steps.
// `--before=PATH` adds a third series, another build of the application run in turn with the
// other two, for before and after figures under the same load.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/src/FixtureBackend.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kIterations = 15;  // per side; the medians are steady against the odd slow run
constexpr double kGateSeconds = 0.5;   // the delay before the main screen, on the virtual clock
constexpr double kTargetRatio = 1.8;
constexpr double kTargetMs = 80.0;  // to the root screen drawn
constexpr double kPeakRssTargetMb = 47.6;

struct Run {
    bool ok = false;
    double ms = 0;      // wall time to exit
    long maxRssKb = 0;  // peak resident set of the child
    long long spawnedUs = 0;  // the monotonic clock at the spawn
};

long long monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The milestones a run with ZV_STARTUP_TIMELINE wrote, as "<ms from the spawn> <milestone>".
std::string timeline(const fs::path& file, long long spawnedUs) {
    std::ifstream in(file);
    std::string out, line;
    char buffer[64];
    while (std::getline(in, line)) {
        auto space = line.find(' ');
        if (space == std::string::npos) continue;
        std::snprintf(buffer, sizeof buffer, "%8.1f ms  ", (std::atoll(line.c_str()) - spawnedUs) / 1000.0);
        out += std::string("  ") + buffer + line.substr(space + 1) + "\n";
    }
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// A bundle folder linking every resource except the settings, which point at `port`.
bool makeBundle(const fs::path& folder, int port) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    const fs::path original = ZV_STARTUP_RESOURCES;
    for (const auto& entry : fs::directory_iterator(original, ec)) {
        if (entry.path().filename() == "Info.plist") continue;
        fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
        if (ec) return false;
    }
    std::string info = readFile(original / "Info.plist");
    if (info.empty()) return false;
    const std::string from = "127.0.0.1:8765", to = "127.0.0.1:" + std::to_string(port);
    for (size_t at = info.find(from); at != std::string::npos; at = info.find(from, at + to.size()))
        info.replace(at, from.size(), to);
    return writeFile(folder / "Info.plist", info);
}

Run spawnOnce(const std::string& program, const fs::path& scratch, const fs::path& scenario,
              const fs::path& bundle, int index, const fs::path& errorLog, const fs::path& timelineFile = {}) {
    Run run;
    fs::path sandbox = scratch / ("sandbox-" + std::to_string(index));
    std::error_code ec;
    fs::remove_all(sandbox, ec);
    fs::create_directories(sandbox, ec);

    std::vector<std::string> args = {program, "--headless", "--sandbox", sandbox.string(),
                                     "--snapshot-dir", scratch.string(), "--scenario", scenario.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStorage;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("ZV_RESOURCES=", 0) == 0 || entry.rfind("HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("ZV_DRAW_AT_END=", 0) == 0)
            continue;
        envStorage.push_back(entry);
    }
    envStorage.push_back("ZV_RESOURCES=" + bundle.string());
    envStorage.push_back("HOME=" + sandbox.string());
    envStorage.push_back("ZV_DRAW_AT_END=1");  // every run ends with the screen drawn, as a shopper sees it
    if (!timelineFile.empty()) envStorage.push_back("ZV_STARTUP_TIMELINE=" + timelineFile.string());
    std::vector<char*> envp;
    for (auto& e : envStorage) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    auto start = std::chrono::steady_clock::now();
    run.spawnedUs = monotonicUs();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return run;
    }
    int status = 0;
    struct rusage usage {};
    pid_t waited;
    do waited = wait4(pid, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    auto end = std::chrono::steady_clock::now();
    run.ms = std::chrono::duration<double, std::milli>(end - start).count();
    run.maxRssKb = usage.ru_maxrss;
    run.ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) {
        std::fprintf(stderr, "%s failed (status %d); its errors:\n%s\n", program.c_str(), status,
                     readFile(errorLog).c_str());
    }
    return run;
}

struct Series {
    std::vector<double> ms;  // gate excluded
    long maxRssKb = 0;
    size_t requests = 0;     // back-end requests of the last run
    bool ok = true;
    double median() const {
        auto v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double best() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
    // The runner's --benchmark_* options do not apply: the iterations are fixed.
    std::string before;
    for (int i = 1; i < argc; ++i)
        if (std::string_view arg = argv[i]; arg.rfind("--before=", 0) == 0) before = std::string(arg.substr(9));

    std::error_code ec;
    fs::path scratch = fs::temp_directory_path() / ("zv-startup-" + std::to_string(getpid()));
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", scratch.c_str(), ec.message().c_str());
        return 1;
    }
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{scratch};

    backend::FixtureBackend backend;
    try {
        backend.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture back end: %s\n", e.what());
        return 1;
    }
    fs::path bundle = scratch / "bundle";
    if (!makeBundle(bundle, backend.port())) {
        std::fprintf(stderr, "cannot make the bundle in %s\n", bundle.c_str());
        return 1;
    }

    // Both walks wait for the first screen, sit through the gate, then check the root screen.
    std::ostringstream gate;
    gate << "advance " << kGateSeconds << "\nwait idle\n";
    fs::path appScenario = scratch / "app.scenario", floorScenario = scratch / "floor.scenario";
    writeFile(appScenario, "wait idle\n" + gate.str() + "expect text \"Research\"\n");
    writeFile(floorScenario, "wait idle\n" + gate.str() + "expect text \"Ready\"\n");

    // Floor and application runs alternate, the one that goes first swapped every round, so load
    // that drifts during the run hits both alike; the ratio is the median of the rounds' ratios.
    Series floor, app, previous;
    const fs::path floorLog = scratch / "floor.err", appLog = scratch / "app.err";
    auto step = [&](Series& s, const std::string& program, const fs::path& scenario, const fs::path& log, int i) {
        backend.clearRequests();
        Run r = spawnOnce(program, scratch, scenario, bundle, i, log);
        if (!r.ok) {
            s.ok = false;
            return false;
        }
        s.requests = backend.requests().size();
        if (i == 0) return true;  // the first run warms the file cache; it is not counted
        s.ms.push_back(r.ms);
        s.maxRssKb = std::max(s.maxRssKb, r.maxRssKb);
        return true;
    };
    std::vector<double> rounds;  // each counted round's app / floor
    for (int i = 0; i <= kIterations; ++i) {
        const bool appFirst = i % 2 == 1;
        if (appFirst && !step(app, ZV_STARTUP_APP, appScenario, appLog, i)) break;
        if (!step(floor, ZV_STARTUP_FLOOR, floorScenario, floorLog, i)) break;
        if (!appFirst && !step(app, ZV_STARTUP_APP, appScenario, appLog, i)) break;
        if (!before.empty() && !step(previous, before, appScenario, appLog, i)) break;
        if (i > 0 && floor.ms.back() > 0) rounds.push_back(app.ms.back() / floor.ms.back());
    }
    if (!floor.ok || !app.ok || !previous.ok) return 1;
    std::sort(rounds.begin(), rounds.end());
    auto quantile = [&rounds](double q) {
        return rounds.empty() ? 0.0 : rounds[static_cast<std::size_t>(q * static_cast<double>(rounds.size() - 1) + 0.5)];
    };

    if (app.requests == 0) {
        std::fprintf(stderr, "the application made no request to the fixture back end\n");
        return 1;
    }
    const double ratio = quantile(0.5);
    std::printf("cold start to the root screen, %d runs each\n", kIterations);
    std::printf("%-22s %10s %10s %12s\n", "", "median ms", "best ms", "peak RSS MB");
    std::printf("%-22s %10.1f %10.1f %12.1f\n", "floor (empty app)", floor.median(), floor.best(),
                floor.maxRssKb / 1024.0);
    std::printf("%-22s %10.1f %10.1f %12.1f\n", "zemvale --headless", app.median(), app.best(),
                app.maxRssKb / 1024.0);
    if (!before.empty())
        std::printf("%-22s %10.1f %10.1f %12.1f   ratio %.2f\n", "before (--before)", previous.median(), previous.best(),
                    previous.maxRssKb / 1024.0, floor.median() > 0 ? previous.median() / floor.median() : 0);
    for (const auto* s : {&floor, &app, &previous}) {
        if (s->ms.empty()) continue;
        std::printf("%s runs ms:", s == &floor ? "floor " : s == &app ? "app   " : "before");
        for (double ms : s->ms) std::printf(" %.1f", ms);
        std::printf("\n");
    }
    std::printf("back-end requests per application start: %zu\n", app.requests);
    // One more run of each, not counted, writing the main thread's milestones (the timeline's
    // last step draws the root screen once more).
    for (int side = 0; side < 2; ++side) {
        const fs::path file = scratch / (side ? "app.timeline" : "floor.timeline");
        Run r = spawnOnce(side ? ZV_STARTUP_APP : ZV_STARTUP_FLOOR, scratch, side ? appScenario : floorScenario, bundle,
                          kIterations + 1 + side, side ? appLog : floorLog, file);
        if (!r.ok) return 1;
        std::printf("main thread, %s (0 = spawn):\n%s  %8.1f ms  exited\n", side ? "zemvale --headless" : "floor",
                    timeline(file, r.spawnedUs).c_str(), r.ms);
    }
    const double peakMb = app.maxRssKb / 1024.0;
    std::printf("ratio app/floor: %.2f, the median of %zu rounds' ratios (middle half %.2f to %.2f) (target <= %.1f); "
                "app %.1f ms (target < %.0f ms); peak RSS %.1f MB (target <= %.1f MB): %s\n",
                ratio, rounds.size(), quantile(0.25), quantile(0.75), kTargetRatio, app.median(), kTargetMs, peakMb, kPeakRssTargetMb,
                ratio <= kTargetRatio && app.median() < kTargetMs && peakMb <= kPeakRssTargetMb ? "met" : "NOT met");
    return 0;
}
