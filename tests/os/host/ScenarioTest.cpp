// Scenario scripts driving the sample application headless: the whole walk with snapshots, and
// failures reported with their line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "SampleApp.h"
#include "os/gfx/Image.h"
#include "os/host/HeadlessHost.h"
#include "os/host/ScenarioRunner.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/text/TimeZone.h"
#include "os/testing/TestEnvironment.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "os/testing/UIDriver.h"

namespace {

// Launches a fresh sample application for each test and drives it with one runner, without going
// through command-line options or exit statuses. Scripts run one after another in a test act on
// the same application and find it as the last one left it.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::registerSampleApp();
        dir = os::testing::TestEnvironment::sandboxFolder() + "/snapshots";
        os::HeadlessHost::Options o;
        o.snapshotDirectory = dir;
        // The delegate is made from its registered name, so the registration above has to come
        // first.
        host = std::make_unique<os::HeadlessHost>(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass), o);
        // A fatal failure in SetUp keeps the test body from running against an application that
        // never started.
        ASSERT_TRUE(host->launch());
        runner.setSnapshotDirectory(dir);
    }
    // Parses and runs a script, turning a parse error into a failed result so that callers check
    // both kinds of failure alike. In that case only the error text carries the line number, as
    // `line` is not filled in here.
    os::ScenarioRunner::Result run(const std::string& script) {
        std::string error;
        auto scenario = os::Scenario::parse(script, &error);
        if (!scenario) {
            os::ScenarioRunner::Result r;
            r.ok = false;
            r.error = error;
            return r;
        }
        return runner.run(*scenario);
    }
    std::string dir;
    std::unique_ptr<os::HeadlessHost> host;
    // Declared after the host and so destroyed before it; the runner never outlives the
    // application it drives.
    os::ScenarioRunner runner;
};

TEST_F(ScenarioTest, WalksTheSampleAppAndWritesSnapshots) {
    // The field refuses digits, so "An1n" becomes "Ann". The name survives the visit to the detail
    // screen, and "e 2" later adds "e " to it, which is why the last greeting ends in a space.
    // After the return the greeting is still hidden, because the list stays scrolled down until
    // the script moves it to the top.
    auto result = run(R"(# the tour
type "An1n" into Name
tap Greet
expect text "Hello, Ann"
snapshot list
scroll 0 200
select row Estate
expect text "Open this car?"
press Cancel
expect no text "Open this car?"
select row 2
press Open
advance 0.5
wait idle
expect text "Wagon details"
expect no text "Hello, Ann"
snapshot detail
tap Cars
advance 0.5
expect no text "Hello, Ann"
scroll 0 -1000
expect text "Hello, Ann"
tap Name
type "e 2"
tap Greet
expect text "Hello, Anne "
)");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.snapshots.size(), 2u);
    EXPECT_EQ(result.snapshots[0], dir + "/list.png");
    std::vector<os::Ref<os::Image>> images;
    for (auto& path : result.snapshots) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes, so the check covers the picture as written to disk.
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto image = os::Image::fromData(os::Data(bytes.begin(), bytes.end()));
        // Stops here when the file is missing or no image, as the lines below read through the
        // pointer.
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->pixelWidth(), 640);   // 320 points at scale 2
        EXPECT_EQ(image->pixelHeight(), 1136);
        images.push_back(image);
    }
    // The list shows the blue Greet button under the bar; the detail screen does not.
    auto blue = os::Color::fromHex(0x0000ff);
    // Greet spans 220 to 320 points across, and the header starts below the 64-point bar. The
    // point (300, 69) is therefore inside the button, which at scale 2 is pixel (600, 138). The
    // list was taken before any scrolling, so the header is still in place.
    EXPECT_TRUE(images[0]->pixelAt(2 * 300, 2 * (64 + 5)).isClose(blue, 0.05));
    EXPECT_FALSE(images[1]->pixelAt(2 * 300, 2 * (64 + 5)).isClose(blue, 0.05));
}

TEST_F(ScenarioTest, ReturnGoesToTheFocusedField) {
    // The sample's field ends editing on Return, so typing afterwards finds no focused field.
    struct Case {
        // In the first script the backslash and n reach the parser as two characters inside quotes
        // and stand for the Return key, so that script has two lines and not three. "press return"
        // in the second does the same as a command of its own.
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"type \"Bo\\n\" into Name\ntype x", 2, "no text field is focused to type into"},
        {"tap Name\ntype Bo\npress return\ntype x", 4, "no text field is focused to type into"},
        {"press return", 1, "no text field is focused to press return in"},
        {"press delete", 1, "no text field is focused to press delete in"},
    };
    // The rows share one application. The first two leave no field focused, and the last two rely
    // on that.
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        // These failures happen while the script runs, so the result's own line number is set and
        // can be compared directly.
        EXPECT_EQ(r.line, c.line) << c.script << " -> " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.script << " -> " << r.error;
    }
}

TEST_F(ScenarioTest, DeleteTakesBackTheCharacterBeforeTheCursor) {
    // "Bo" loses its "o" and gains an "x". The focus has to survive the delete key, or the next
    // type command would fail.
    auto r = run("tap Name\ntype Bo\npress delete\ntype x\ntap Greet\nexpect text \"Hello, Bx\"");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.error;
}

TEST_F(ScenarioTest, ScrollStaysInsideTheContent) {
    // Far more than the list is long, so the offset has to be held at the limit.
    ASSERT_TRUE(run("scroll 0 100000").ok);
    os::testing::UIDriver ui;
    auto table = ui.find<os::TableView>();
    ASSERT_NE(table, nullptr);
    // The lowest offset puts the end of the content, plus the bottom inset, at the lower edge of
    // the visible area. At the other end the offset is the negative top inset and not zero,
    // because the content starts below the bar.
    double bottom = table->contentSize().height + table->contentInset().bottom - table->bounds().size.height;
    EXPECT_DOUBLE_EQ(table->contentOffset().y, bottom);
    ASSERT_TRUE(run("scroll 0 -100000").ok);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -table->contentInset().top);
}

TEST_F(ScenarioTest, TurningToLandscapeSwapsTheWindowAndItsSnapshots) {
    auto result = run("rotate landscape-left\nsnapshot turned\nrotate landscape-right\nsnapshot again\nrotate portrait\nsnapshot upright\n");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.snapshots.size(), 3u);
    std::vector<std::pair<int, int>> sizes;
    for (auto& path : result.snapshots) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto image = os::Image::fromData(os::Data(bytes.begin(), bytes.end()));
        ASSERT_NE(image, nullptr) << path;
        sizes.emplace_back(image->pixelWidth(), image->pixelHeight());
    }
    // The window is 320 by 568 points at scale 2, so upright snapshots are 640 by 1136 pixels and
    // both landscape turns swap the two numbers. The pictures themselves must come out turned, not
    // only the window.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1136, 640}, {1136, 640}, {640, 1136}}));
    // The screen's table fills the turned window.
    ASSERT_TRUE(run("rotate landscape-left").ok);
    os::testing::UIDriver ui;
    // Settles the layout after the turn, so the sizes read below are the new ones.
    ui.layout();
    auto table = ui.find<os::TableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ui.window()->bounds().size, (os::Size{568, 320}));
    EXPECT_EQ(table->convertRectToView(table->bounds(), nullptr).size.width, 568);
    // Turns back so that the test leaves the device upright.
    ASSERT_TRUE(run("rotate portrait").ok);
}

TEST_F(ScenarioTest, FailuresNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"tap Greet\n\njump Cars", 3, "unknown command \"jump\""},
        {"# missing\ntap Nowhere", 2, "no view labelled \"Nowhere\""},
        {"select row 2\ntap Greet", 2, "\"Greet\" is covered by a"},
        {"scroll 0 1000\ntap Greet", 2, "\"Greet\" is off screen"},
        {"select row 2\ntap Sedan", 2, "\"Sedan\" is covered by a"},
        {"select row 2\nselect row 1", 2, "the rows are covered by a"},
        {"tap Greet\nexpect text \"Hello, Bob\"", 2, "no view shows \"Hello, Bob\""},
        {"expect no text Greet", 1, "\"Greet\" is shown"},
        {"press OK", 1, "no alert button \"OK\""},
        {"select row 2\npress index 5", 2, "no alert button at index 5"},
        {"select row 99", 1, "no row 99 in section 0"},
        {"select row Tractor", 1, "no row shows \"Tractor\""},
        {"type abc", 1, "no text field is focused"},
        {"type abc into Greet", 1, "no text field labelled \"Greet\""},
        {"scroll 0 x", 1, "two numbers"},
        {"advance -1", 1, "seconds"},
        {"advance nan", 1, "seconds"},
        {"snapshot ../escape", 1, "without folders"},
        {"tap \"Greet", 1, "unterminated quote"},
        {"wait", 1, "wait idle"},
        {"pinch", 1, "pinch needs a label"},
        {"pinch Greet to -1", 1, "positive scale"},
        {"pinch Greet to 2", 1, "no pinch recognizer on \"Greet\""},
        {"pinch Nowhere", 1, "no view labelled \"Nowhere\""},
        {"swipe up", 1, "swipe left|right"},
        {"swipe left", 1, "no pager on screen"},
        {"rotate sideways", 1, "rotate takes"},
        {"clock", 1, "clock takes"},
        {"clock 2026-01-15T12:00:00 UTC later", 1, "clock takes"},
        {"clock 2026-01-15 12:00", 1, "unknown time zone \"12:00\""},
        {"clock tomorrow", 1, "is no time of UTC"},
        {"clock 2026-02-29T12:00:00", 1, "is no time of UTC"},
        {"clock 2026-01-15T24:00:00", 1, "is no time of UTC"},
        {"clock 2026-03-08T02:30:00 America/Chicago", 1, "is no time of America/Chicago"},  // the spring gap
        {"clock 2026-01-15T12:00:00 Mars/Base", 1, "unknown time zone \"Mars/Base\""},
        {"tap Greet\nclock 2020-01-01T00:00:00", 2, "the clock does not go back"},
        {"request POST", 1, "request takes"},
        {"request GET $ZV_SCENARIO_TEST_UNSET/x", 1, "the environment has no ZV_SCENARIO_TEST_UNSET"},
        {"request GET http://127.0.0.1:9/", 1, "GET http://127.0.0.1:9/ failed"},
    };
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_NE(r.error.find("line " + std::to_string(c.line) + ": "), std::string::npos) << c.script << " -> " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.script << " -> " << r.error;
        // The rows share one application, so what a row leaves behind must be undone: an open
        // alert would cover the targets of the next row, and a scrolled list would put Greet off
        // screen.
        os::AlertView::resetAll();
        run("scroll 0 -100000");
    }
    // A failure stops the walk: nothing after it runs.
    auto r = run("tap Nowhere\nsnapshot after");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/after.png"));
}

// A tap reaches what the shopper's finger would: a view over the target that shows nothing still
// takes the touch, and a view clipped out of its holder cannot be touched. The failure names the
// view in the way.
TEST_F(ScenarioTest, ATapThatWouldLandElsewhereFailsNamingTheViewInTheWay) {
    auto window = os::Application::sharedApplication()->keyWindow();
    ASSERT_TRUE(window);
    // As large as the window and added last, so it lies over everything while drawing nothing.
    auto glass = os::make<os::View>(window->bounds());
    glass->setAccessibilityLabel("Glass");
    window->addSubview(glass);
    auto r = run("tap Greet");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 1);
    EXPECT_NE(r.error.find("\"Greet\" is covered by a View \"Glass\" that shows nothing"), std::string::npos) << r.error;
    // Taken away before the next part, where Greet has to be reachable again.
    glass->removeFromSuperview();

    // A button placed past the edge of a small holder: drawn (nothing clips it) but out of reach.
    auto holder = os::make<os::View>(os::Rect(0, 300, 40, 40));
    holder->setAccessibilityLabel("Holder");
    auto button = os::make<os::Button>(os::Rect(60, 0, 80, 40));
    button->setTitleForState("Far Away", os::ControlStateNormal);
    holder->addSubview(button);
    window->addSubview(holder);
    r = run("tap Greet\ntap \"Far Away\"");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_NE(r.error.find("\"Far Away\" is clipped by a View \"Holder\""), std::string::npos) << r.error;
    // A holder that takes no touches swallows them too.
    button->setFrame(os::Rect(0, 0, 40, 40));
    holder->setUserInteractionEnabled(false);
    r = run("tap \"Far Away\"");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("inside a touch-blind View \"Holder\""), std::string::npos) << r.error;
    // With touches allowed again and nothing else changed, the same tap passes, so the holder's
    // setting alone was what stopped it.
    holder->setUserInteractionEnabled(true);
    EXPECT_TRUE(run("tap \"Far Away\"").ok);
    holder->removeFromSuperview();
}

// `scroll` is a finger's drag: the delegate hears the drag begin and end, the deceleration begin
// and end, and the content rests where the script says.
TEST_F(ScenarioTest, ScrollEndsItsDragAndDeceleratesAsAFingerDoes) {
    // Writes down the delegate calls in the order they come, so one comparison checks both which
    // were made and their sequence.
    struct Recorder : os::ScrollViewDelegate {
        std::vector<std::string> calls;
        void scrollViewWillBeginDragging(os::ScrollView&) override { calls.push_back("begin"); }
        void scrollViewDidEndDragging(os::ScrollView&, bool decelerate) override {
            calls.push_back(decelerate ? "end dragging, decelerating" : "end dragging");
        }
        void scrollViewWillBeginDecelerating(os::ScrollView&) override { calls.push_back("decelerate"); }
        void scrollViewDidEndDecelerating(os::ScrollView&) override { calls.push_back("rest"); }
    };
    auto window = os::Application::sharedApplication()->keyWindow();
    ASSERT_TRUE(window);
    auto pad = os::make<os::ScrollView>(os::Rect(0, 0, 320, 200));
    pad->setAccessibilityLabel("Pad");
    pad->setContentSize({320, 2000});
    // The test keeps its own reference, both to read the calls afterwards and to keep the recorder
    // alive while the pad uses it.
    auto recorder = std::make_shared<Recorder>();
    pad->setDelegate(recorder);
    window->addSubview(pad);
    // The table is on screen too, so the script names the pad by its label.
    ASSERT_TRUE(run("scroll 0 600 in Pad").ok);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "end dragging, decelerating", "decelerate", "rest"}));
    EXPECT_DOUBLE_EQ(pad->contentOffset().y, 600);
    EXPECT_FALSE(pad->isDragging());
    EXPECT_FALSE(pad->isDecelerating());
    // Past the end it rests at the end.
    ASSERT_TRUE(run("scroll 0 5000 in Pad").ok);
    // The script asks for 600 + 5000 = 5600, but 2000 points of content in a 200-point view end at
    // an offset of 1800.
    EXPECT_DOUBLE_EQ(pad->contentOffset().y, 1800);
    pad->removeFromSuperview();
}

// A clock command names a wall-clock time in a zone: the zone becomes the device's, and time moves
// forward to it through whatever falls due on the way.
TEST_F(ScenarioTest, ClockMovesTimeForwardInTheNamedZone) {
    auto parsed = os::Scenario::parse("clock 2026-01-15T12:00:00 America/Chicago\nclock 2026-07-01T08:30\n");
    ASSERT_TRUE(parsed);
    // Chicago is six hours behind UTC in January, so noon there is six hours later than noon UTC.
    // The parser has already turned the local time into seconds, and the command carries it in
    // `x`.
    EXPECT_EQ(parsed->commands()[0].x, 1768478400.0 + 6 * 3600);  // 18:00 UTC
    EXPECT_EQ(parsed->commands()[1].x, 1782894600.0);            // UTC by default
    // Takes a leading clock command out of the script and hands it over, so the launch can use it
    // and the walk does not run it a second time; one command is left.
    auto launchClock = parsed->takeLaunchClock();
    ASSERT_TRUE(launchClock);
    EXPECT_EQ(launchClock->target, "America/Chicago");
    EXPECT_EQ(parsed->commands().size(), 1u);
    EXPECT_FALSE(os::Scenario::parse("wait idle\nclock 2026-07-01T08:30\n")->takeLaunchClock());  // only a first one

    // Due an hour from now, well inside the jump below. The block writes to a local variable,
    // which works because it runs before the test returns.
    bool fired = false;
    os::DispatchQueue::main()->after(3600, [&] { fired = true; });
    auto r = run("clock 2026-01-16T20:00:00 Asia/Tokyo\nexpect text Greet");
    ASSERT_TRUE(r.ok) << r.error;
    // 23 hours after noon UTC on the 15th. The equality is exact, so the text check that follows
    // the clock command must not move time at all.
    EXPECT_EQ(os::Clock::now(), 1768478400.0 + 23 * 3600);  // 20:00 in Tokyo is 11:00 UTC
    // Shows that the clock passed through the hour mark and ran what was due there, rather than
    // leaping over it.
    EXPECT_TRUE(fired);
    EXPECT_EQ(os::TimeZone::defaultTimeZone().name(), "Asia/Tokyo");
}

// Time moved on stands for the work done meanwhile: background work in flight (a reply on its
// way, an image decoding) finishes before the clock moves, though it shows no sign of life for a
// while.
TEST_F(ScenarioTest, AdvanceLetsBackgroundWorkFinishFirst) {
    // Shared with the blocks, so they still have valid memory to write to if the test ends before
    // they do.
    auto done = std::make_shared<bool>(false);
    os::DispatchQueue::global()->async([done] {
        // This sleeps in real time, far longer than an advance of the test's clock takes, so a
        // runner that did not wait would return with the flag still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The result arrives by a second step on the main queue, as a reply would. The advance
        // must wait for the background block and also run what it posted.
        os::DispatchQueue::main()->async([done] { *done = true; });
    });
    auto r = run("advance 0.1");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(*done);
}

TEST_F(ScenarioTest, UnreadableFileIsAFailure) {
    // Nothing writes this file. The failure comes back as a result, like that of a bad script, so
    // a caller handles both in the same way.
    auto r = runner.runFile(dir + "/no-such.scenario");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot read"), std::string::npos);
}

}  // namespace
