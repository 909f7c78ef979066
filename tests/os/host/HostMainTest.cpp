// Command-line options and the entry point's exit status with a scenario.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>

#include "SampleApp.h"
#include "os/host/HostMain.h"
#include "os/device/Device.h"
#include "os/device/LocationDriver.h"
#include "os/device/URLOpener.h"
#include "os/host/HeadlessHost.h"
#include "os/host/HostOptions.h"
#include "os/host/StopSignal.h"
#include "os/base/Log.h"
#include "os/device/Location.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/Timer.h"
#include "os/storage/Sandbox.h"
#include "os/text/TimeZone.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"
#include "os/testing/Testing.h"
#include "os/testing/TestEnvironment.h"

namespace {

// Puts a program name in slot 0, because the parser takes the usual argc and argv shape and reads
// options from slot 1 on. The vector is a copy, so the caller's list stays as it was and the
// tables below can pass their own rows.
std::optional<os::HostOptions> parse(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "zemvale");
    return os::HostOptions::parse(static_cast<int>(args.size()), args.data(), error);
}

// The launch URL stands before the options here because that is the only place it is accepted; the
// error table below shows the same URL refused after an option.
TEST(HostOptionsTest, ReadsEveryOption) {
    auto o = parse({"zemvale://SavedInventory", "--device", "tablet", "--sandbox", "/tmp/s", "--headless",
                    "--scenario", "tour.txt", "--snapshot-dir", "shots", "--location", "a.route"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->device, "tablet");
    EXPECT_EQ(o->sandbox, "/tmp/s");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scenario, "tour.txt");
    EXPECT_EQ(o->snapshotDirectory, "shots");
    EXPECT_EQ(o->launchURL, "zemvale://SavedInventory");
    EXPECT_EQ(o->location, "a.route");
    EXPECT_FALSE(o->help);
    // A value may follow its option as the next argument or be joined to it with an equals sign,
    // and both spellings fill the same field.
    EXPECT_EQ(parse({"--location=b.route"})->location, "b.route");
    EXPECT_TRUE(parse({"--help"})->help);

    // An empty command line is valid: it yields a phone in a window with no URL to open. The
    // ASSERT comes first because the checks after it read through the optional.
    auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device, "phone");
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->launchURL);
}

TEST(HostOptionsTest, MissingValuesAndUnknownDevicesAreErrors) {
    // Pairs a command line with a part of the message it must produce. An option standing where a
    // value belongs counts as a missing value, so "--sandbox --headless" does not take
    // "--headless" as a folder, and an empty value is refused just like an absent one.
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--scenario"}, "--scenario needs a value"},
        {{"--sandbox", "--headless"}, "--sandbox needs a value"},
        {{"--snapshot-dir", ""}, "--snapshot-dir needs a value"},
        {{"--device", "watch"}, "phone or tablet"},
        {{"--location"}, "--location needs a value"},
        {{"--location="}, "--location needs a value"},
        {{"--devcie", "tablet"}, "unknown option \"--devcie\" (--help lists the options)"},
        {{"-x"}, "unknown option \"-x\""},
        {{"--headless", "tour.scenario"}, "unexpected argument \"tour.scenario\""},
        {{"--headless", "zemvale://SavedInventory"}, "unexpected argument"},  // the URL comes first
    };
    for (auto& c : cases) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check of a later one.
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Runs the real entry point inside the test process. Files go under the sandbox folder, and each
// test judges the run by its exit status, its output and the state that hostMain leaves behind.
class HostMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // hostMain finds its delegate by class name, so the sample must be registered before any
        // run.
        hosttest::registerSampleApp();
        root = os::testing::TestEnvironment::sandboxFolder();
    }
    // Writes the script to a file, runs it headless and returns the exit status. The same file is
    // overwritten by each call, so one test can run several scripts in turn; snapshots land in the
    // "shots" folder under the root.
    int runScenario(const std::string& script, const char* delegate = hosttest::kSampleDelegateClass) {
        std::string file = root + "/walk.scenario";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // wholly on disk before hostMain opens it.
        std::ofstream(file) << script;
        std::string shots = root + "/shots";
        // The argument list holds bare pointers into `file` and `shots`, so both strings must stay
        // alive and unchanged until hostMain returns.
        std::vector<const char*> args{"zemvale", "--headless", "--scenario", file.c_str(), "--snapshot-dir", shots.c_str()};
        return os::hostMain(static_cast<int>(args.size()), args.data(), delegate);
    }
    std::string root;
};

// Tells the statuses apart: 0 for a walk that passed, 1 for a start or a walk that failed, 2 for
// input refused before anything started.
TEST_F(HostMainTest, ExitStatusFollowsTheScenario) {
    // Nothing is typed into the name field, so Greet joins "Hello, " with an empty name and the
    // expected text ends in a space.
    EXPECT_EQ(runScenario("tap Greet\nexpect text \"Hello, \"\nsnapshot start\n"), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/shots/start.png"));
    EXPECT_EQ(runScenario("expect text Nothing\n"), 1);
    EXPECT_EQ(runScenario("bogus\n"), 2);  // refused before the start, as a bad option
    // The script itself would pass; the unknown delegate class is what fails, and that counts as a
    // failed start, not as a bad option.
    EXPECT_EQ(runScenario("tap Greet\n", "NoSuchDelegate"), 1);
    std::vector<const char*> bad{"zemvale", "--device"};
    EXPECT_EQ(os::hostMain(2, bad.data(), hosttest::kSampleDelegateClass), 2);
}

// A first `clock` command is the time of the whole run: the application launches at it, in its zone.
TEST_F(HostMainTest, AScenarioClockIsSetBeforeTheLaunch) {
    // Tokyo is nine hours ahead of UTC, so 15:45 there is 06:45 UTC, the instant checked below.
    EXPECT_EQ(runScenario("clock 2031-07-04T15:45:00 Asia/Tokyo\ntap Greet\n"), 0);
    const double chosen = 1940913900.0;  // 06:45 UTC
    EXPECT_EQ(os::Application::sharedApplication()->launchTime(), chosen);
    // Only a lower bound, unlike the launch time above, since the walk after the launch may let
    // the clock move on.
    EXPECT_GE(os::Clock::now(), chosen);
    EXPECT_EQ(os::TimeZone::defaultTimeZone().name(), "Asia/Tokyo");
}

// A start whose screen changes by a timer half a second after the launch, as a splash that gives
// way to the first screen, and by background work delayed as long (a retry, say).
class GateDelegate : public os::ApplicationDelegate {
public:
    static constexpr const char* kClass = "HostGateDelegate";
    os::Ref<os::Window> window() const override { return window_; }
    void setWindow(const os::Ref<os::Window>& w) override { window_ = w; }
    bool applicationDidFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) override {
        window_ = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        auto label = os::make<os::Label>(os::Rect(20, 40, 280, 40));
        label->setText("Splash");
        window_->addSubview(label);
        window_->makeKeyAndVisible();
        // Fires once. The closure holds the label by a counted reference, so it is still there
        // when the timer comes due.
        os::Timer::scheduledTimer(0.5, false, [label](os::Timer&) { label->setText("Home"); });
        // This label starts empty, so "Loaded" can only come from the delayed background work and
        // not from the launch.
        auto status = os::make<os::Label>(os::Rect(20, 100, 280, 40));
        window_->addSubview(status);
        // The delay is spent on a background queue, then the text is set from the main queue,
        // where the views are handled. A walk therefore sees "Loaded" only if time moves both the
        // delayed work and its follow-up.
        os::DispatchQueue::global()->after(0.5, [status] {
            os::DispatchQueue::main()->async([status] { status->setText("Loaded"); });
        });
        return true;
    }

private:
    os::Ref<os::Window> window_;
};

// Headless, a scenario runs on a virtual clock from its chosen time, whatever clock the process
// had: waiting for idle lets no time pass, and timers fire when the walk moves time on.
TEST_F(HostMainTest, AHeadlessScenarioMovesTimeOnlyWhenItSaysSo) {
    os::Application::registerDelegateClass(GateDelegate::kClass, [] { return os::make<GateDelegate>(); });
    os::Clock::useReal();  // as the application's process starts
    // Both changes are due at 0.5 seconds. Waiting for idle leaves the clock at 0, the first
    // advance brings it to 0.25 and the splash still shows; the second brings it to 1.0, past the
    // due time, and both new texts appear.
    EXPECT_EQ(runScenario("clock 2031-07-04T06:45:00\nwait idle\nexpect text Splash\nexpect no text Home\n"
                          "expect no text Loaded\nadvance 0.25\nexpect text Splash\nadvance 0.75\nexpect text Home\n"
                          "expect text Loaded\n",
                          GateDelegate::kClass),
              0);
    EXPECT_TRUE(os::Clock::isVirtual());
    // The two advances add up to exactly one second. Both 0.25 and 0.75 are exact in binary, so
    // plain equality holds, and it would catch any time that leaked in from waiting.
    EXPECT_EQ(os::Clock::now(), 1940913900.0 + 1);
}

// What the host writes to standard error while `run` runs.
std::string loggedDuring(const std::function<void()>& run) {
    // Only one capture of standard error can be open at a time, so `run` must not call this
    // function itself.
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

TEST_F(HostMainTest, BadFilesAndFoldersAreRefusedBeforeTheStart) {
    std::string badRoute = root + "/bad.route", goodWalk = root + "/ok.scenario", file = root + "/plain";
    std::ofstream(badRoute) << "37.5,-122.25\nwait soon\n";
    std::ofstream(goodWalk) << "wait idle\n";
    std::ofstream(file) << "a file where a folder should be";
    std::filesystem::create_directories(root + "/folder");
    // `inFile` lies beneath a plain file, so no folder can be created there, while `file` exists
    // but is no folder. These are two different ways for a sandbox path to be unusable.
    std::string missing = root + "/missing.route", folder = root + "/folder", inFile = file + "/sandbox";
    // The rows point into the strings declared above, which must therefore outlive the loop.
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--location", badRoute.c_str()}, ": line 2: \"wait\" needs a number of seconds"},
        {{"--location", missing.c_str()}, "--location: cannot read the route file"},
        {{"--location", folder.c_str()}, "--location: cannot read the route file"},
        {{"--scenario", folder.c_str()}, "is a folder, not a scenario file"},
        {{"--scenario", missing.c_str()}, "cannot read the scenario file"},
        {{"--sandbox", file.c_str()}, "the sandbox folder cannot be used: " },
        {{"--sandbox", inFile.c_str()}, "the sandbox folder cannot be used: "},
        {{"--devcie", "tablet"}, "unknown option"},
    };
    for (auto& c : cases) {
        std::vector<const char*> args{"zemvale", "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Rows that test another option also get a walk that would pass. Should a refusal fail to
        // happen, the run would then end by itself with status 0 and fail the check, where a
        // headless run without a scenario goes on until it is stopped.
        if (std::string(c.args[0]) != "--scenario") args.insert(args.end(), {"--scenario", goodWalk.c_str()});
        // A value hostMain is not expected to return, so a status that was never assigned cannot
        // pass for a real one.
        int status = -1;
        auto logged = loggedDuring([&] {
            status = os::hostMain(static_cast<int>(args.size()), args.data(), hosttest::kSampleDelegateClass);
        });
        EXPECT_EQ(status, 2) << c.says;
        EXPECT_NE(logged.find(c.says), std::string::npos) << logged;
        // Counting line ends makes sure the refusal is the whole output, with no second message
        // from a start that went ahead.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "one line: " << logged;
        // Puts the sandbox root back after each row, so a folder named by one row cannot reach the
        // next row or the tests that follow.
        os::Sandbox::setRoot(root);
    }
    EXPECT_FALSE(os::LocationDriver::currentLocation()) << "a refused route plays nothing";
}

TEST_F(HostMainTest, HelpListsTheOptionsAndStartsNothing) {
    testing::internal::CaptureStdout();
    std::vector<const char*> args{"zemvale", "--help", "--device", "tablet"};
    // The delegate name is one that makes a real start return 1, so a status of 0 shows that help
    // ended the run before the delegate was looked up, even with another option beside it.
    EXPECT_EQ(os::hostMain(static_cast<int>(args.size()), args.data(), "NoSuchDelegate"), 0);
    std::string text = testing::internal::GetCapturedStdout();
    for (const char* option : {"--device phone|tablet", "--sandbox DIR", "--headless", "--scenario FILE",
                               "--snapshot-dir DIR", "--location FILE", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST_F(HostMainTest, WithoutADisplayItSaysHowToRunHeadless) {
    // SDL keeps its video for the process once a window test started it: end it, so the host
    // looks for a display again whatever ran before.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The values are copied because a pointer from getenv may not survive the unsetenv calls
    // below. A variable that is not set is kept as an empty string, which also stands for "nothing
    // to restore" later.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // SDL would fall back to a driver that shows nothing
    // No "--headless" here, so the host has to try for a real window.
    std::vector<const char*> args{"zemvale"};
    int status = -1;
    auto logged = loggedDuring([&] {
        status = os::hostMain(static_cast<int>(args.size()), args.data(), hosttest::kSampleDelegateClass);
    });
    // The environment is restored before the checks, so later tests find it as it was even when
    // this one fails.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    if (!driver.empty()) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_NE(logged.find("no display to open a window on (DISPLAY is not set"), std::string::npos) << logged;
    EXPECT_NE(logged.find("run with --headless"), std::string::npos) << logged;
}

// The host takes the pages the application opens outside itself: headless, a scenario can expect
// them; the handler is gone once the run ends.
TEST_F(HostMainTest, PagesOpenedOutsideAreShownByTheHost) {
    // Expecting no page first shows that the later match comes from the tap on Help and not from a
    // page that was already listed.
    std::string script = std::string("expect no page ") + hosttest::kHelpPageURL + "\ntap Help\nexpect page " +
                         hosttest::kHelpPageURL + "\n";
    EXPECT_EQ(runScenario(script), 0);
    // The list can still be read after the run has ended, which is how a caller learns what was
    // opened.
    EXPECT_EQ(os::HeadlessHost::shownPages(), std::vector<std::string>{hosttest::kHelpPageURL});
    EXPECT_EQ(runScenario("expect page https://example.com/never\n"), 1);
    // Opening a page still succeeds with no host to take it, but nothing is added to the list.
    EXPECT_TRUE(os::URLOpener::sharedInstance()->openURL("https://example.com/after"));
    EXPECT_TRUE(os::HeadlessHost::shownPages().empty());  // nobody shows it any more
}

// A route given with --location is followed from start-up, on the clock.
TEST_F(HostMainTest, TheLocationRoutePlaysFromStartUp) {
    std::string route = root + "/drive.route";
    // Starts at one position and moves to another after ten seconds. The third number on a
    // position line is its accuracy; the first position leaves it out and is expected to report 5.
    std::ofstream(route) << "34.05,-118.25\nwait 10\n34.10,-118.30,8\n";
    std::string file = root + "/walk.scenario";
    std::vector<const char*> args{"zemvale", "--headless", "--location", route.c_str(), "--scenario", file.c_str()};
    // The two walks stand on either side of the ten-second wait: 9.9 seconds still gives the first
    // position, and exactly 10 already gives the second.
    struct Case {
        const char* walk;
        double latitude, accuracy;
    } cases[] = {{"wait idle\nadvance 9.9\n", 34.05, 5}, {"wait idle\nadvance 10\n", 34.10, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk);
        // Only the script's content changes between passes. The arguments keep pointing at the
        // same paths, and each run plays the route again from its beginning.
        std::ofstream(file) << c.walk;
        EXPECT_EQ(os::hostMain(static_cast<int>(args.size()), args.data(), hosttest::kSampleDelegateClass), 0);
        auto here = os::LocationDriver::currentLocation();
        ASSERT_TRUE(here);
        EXPECT_DOUBLE_EQ(here->coordinate().latitude, c.latitude);
        EXPECT_DOUBLE_EQ(here->horizontalAccuracy(), c.accuracy);
    }
    std::string bad = root + "/bad.route";
    std::ofstream(bad) << "north\n";
    std::vector<const char*> badArgs{"zemvale", "--headless", "--location", bad.c_str()};
    // No scenario is given, so the return itself shows that a route that cannot be read is refused
    // before the run begins.
    EXPECT_EQ(os::hostMain(static_cast<int>(badArgs.size()), badArgs.data(), hosttest::kSampleDelegateClass), 2);
}

// A start that is sent SIGTERM half a second after its first screen is up.
class StopDelegate : public os::ApplicationDelegate {
public:
    static constexpr const char* kClass = "HostStopDelegate";
    os::Ref<os::Window> window() const override { return window_; }
    void setWindow(const os::Ref<os::Window>& w) override { window_ = w; }
    bool applicationDidFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) override {
        window_ = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        auto label = os::make<os::Label>(os::Rect(20, 40, 280, 40));
        label->setText("Ready");
        window_->addSubview(label);
        window_->makeKeyAndVisible();
        // raise returns only after the signal has been handled. Under the default action SIGTERM
        // would end the whole test process here, so the host must have its own handler in place by
        // the time the timer fires.
        os::Timer::scheduledTimer(0.5, false, [](os::Timer&) { raise(SIGTERM); });
        return true;
    }

private:
    os::Ref<os::Window> window_;
};

// SIGTERM ends the run instead of the process: a headless run returns, so that its caller
// terminates the application and writes what it keeps, and a walk stops before its next command.
TEST_F(HostMainTest, AStopSignalEndsTheRunAndLeavesTheEndToTheCaller) {
    os::Application::registerDelegateClass(StopDelegate::kClass, [] { return os::make<StopDelegate>(); });
    // The first run has no script to move time on, so the half-second timer needs a clock that
    // moves by itself.
    os::Clock::useReal();
    std::vector<const char*> args{"zemvale", "--headless"};
    // Nothing but the signal ends this run, and being asked to stop counts as a normal end, hence
    // 0.
    EXPECT_EQ(os::hostMain(static_cast<int>(args.size()), args.data(), StopDelegate::kClass), 0);
    int status = -1;
    auto logged = loggedDuring(
        [&] { status = runScenario("expect text Ready\nadvance 1\nexpect text Ready\n", StopDelegate::kClass); });
    os::clearStopRequest();  // for the tests that follow
    EXPECT_EQ(status, 1);
    EXPECT_NE(logged.find("line 3: stopped by a signal"), std::string::npos) << logged;
}

}  // namespace
