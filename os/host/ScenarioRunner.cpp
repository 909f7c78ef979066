/*
 * Carries out the commands of a scenario one after another against the running application and
 * stops at the first that fails. Each command goes through execute, which answers with an empty
 * string or the reason for the failure; the main loop is then pumped, so the next command meets
 * the results of this one. Passing time, waiting for idle and writing snapshots go through hooks,
 * with defaults built on the helpers at the top. Those helpers let background work settle before a
 * virtual clock moves, so that replies arrive at the time they belong to. A clock command at the
 * head of the script is applied separately, before the launch.
 */
#include "os/host/ScenarioRunner.h"

#include "os/device/UserNotifications.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/host/HeadlessHost.h"
#include "os/host/ScreenDriver.h"
#include "os/host/StopSignal.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/WorkTracker.h"
#include "os/text/TimeZone.h"
#include "os/ui/Application.h"
#include "os/ui/PageViewController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace os {

namespace {

void pumpMain() {
    auto loop = RunLoop::main();
    // The limit on turns gets the caller out when blocks keep queueing new blocks.
    for (int turn = 0; turn < 100000; ++turn)
        if (!loop->runOnce() && !loop->hasDueWork()) return;
}

// Work that can run now: on the main loop, a delayed block, or a worker about to wake.
bool runnable() {
    if (RunLoop::main()->hasDueWork() || DelayedScheduler::shared().hasDue()) return true;
    // The main loop was asked above. A worker counts while it waits with work already due, since
    // it is about to run although it may not show as pending yet.
    for (auto& loop : RunLoop::allRunLoops())
        if (loop != RunLoop::main() && loop->isWaitingWithDueWork()) return true;
    return false;
}

bool busy() { return runnable() || WorkTracker::pending() != 0; }

// Pumps the main loop until nothing is due and no background work is in flight. With a quiet
// bound it also stops when work in flight has not changed for that long (it waits on something
// outside). False when still busy at the deadline.
bool settle(double seconds, double quietSeconds) {
    using clock = std::chrono::steady_clock;
    // Measured on the steady clock, so both bounds are in real seconds even while the
    // application's clock is virtual.
    auto start = clock::now();
    auto lastChange = start;
    auto lastEpoch = WorkTracker::epoch();
    for (;;) {
        // Delayed blocks are fired before the pump, so that work they put on the main loop runs in
        // the same pass.
        DelayedScheduler::shared().fireDue();
        pumpMain();
        if (!busy()) return true;
        auto now = clock::now();
        // A new epoch or work that can run restarts the quiet period; only an unbroken stretch
        // without either may end the wait early.
        if (auto e = WorkTracker::epoch(); e != lastEpoch || runnable()) {
            lastEpoch = e;
            lastChange = now;
        } else if (now - lastChange >= std::chrono::duration<double>(quietSeconds)) {
            // True here means quiet, not idle: with a bound of 2 seconds, a request that shows no
            // change for 2 seconds no longer holds up the caller.
            return true;
        }
        // Tested after a full pass, so what is due gets one chance to run even with a limit of 0.
        if (now - start >= std::chrono::duration<double>(seconds)) return false;
        WorkTracker::waitForChange(0.002);
    }
}

// Under a virtual clock each step of an advance first lets background work finish, as the time
// it stands for would: a reply from the back end, an image decoded. Work in flight that shows no
// change for the quiet bound is taken as waiting on something outside.
constexpr double kStepSeconds = 5;
// Has to stay below kStepSeconds, or the deadline of settle would come before the quiet bound
// could end a step.
constexpr double kStepQuietSeconds = 2;

// Moves time on by the given seconds. A real clock simply runs the main loop for that long. A
// virtual one jumps from one due time to the next: from 100 with 10 to go and timers at 103, 108
// and 115, it stops at 103 and 108 and ends at 110. A timer that sets itself again is met again,
// because the next time is looked up anew after each stop. Negative or non-finite input counts as
// 0.
void advanceClock(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (!Clock::isVirtual()) {
        RunLoop::main()->runFor(seconds);
        pumpMain();
        return;
    }
    double target = Clock::now() + seconds;
    // Work already in flight may still set timers, which must exist before the first due time is
    // chosen.
    settle(kStepSeconds, kStepQuietSeconds);
    for (;;) {
        std::optional<double> next = DelayedScheduler::shared().nextTime();
        // Keeps the earliest time; a source with nothing scheduled leaves it as it is.
        auto consider = [&](std::optional<double> t) {
            if (t && (!next || *t < *next)) next = t;
        };
        consider(RunLoop::main()->nextFireTime());
        for (auto& loop : RunLoop::allRunLoops())
            if (loop != RunLoop::main() && loop->isWaiting()) consider(loop->nextFireTime());
        if (!next || *next > target) break;
        // A time that is already overdue must not turn the clock back, so the later of the two is
        // used.
        Clock::setVirtualNow(std::max(*next, Clock::now()));
        // The result is not checked: a step that is still busy after its limit does not hold up
        // the rest of the advance.
        settle(kStepSeconds, kStepQuietSeconds);
    }
    // Covers the stretch behind the last due time, so the clock ends exactly on target.
    Clock::setVirtualNow(target);
    settle(kStepSeconds, kStepQuietSeconds);
}

Ref<View> labelled(const ScreenDriver& ui, const std::string& label) { return ui.findByLabel(label); }

// The screen in front: the last presentation over the window's root.
Ref<ViewController> frontController(const Ref<Window>& window) {
    // With A presented by the root and B by A, the walk ends at B. Without a window or a root
    // controller the result is null.
    auto c = window ? window->rootViewController() : nullptr;
    while (c && c->presentedViewController()) c = c->presentedViewController();
    return c;
}

// The first pager with a data source inside `c`, depth first.
Ref<PageViewController> pagerIn(const Ref<ViewController>& c) {
    if (!c) return nullptr;
    // A pager without a data source is not returned itself, but its children are still searched.
    if (auto pager = std::dynamic_pointer_cast<PageViewController>(c); pager && pager->dataSource()) return pager;
    for (auto& child : c->childViewControllers())
        if (auto pager = pagerIn(child)) return pager;
    return nullptr;
}

}  // namespace

ScenarioRunner::Hooks ScenarioRunner::defaultHooks() {
    Hooks h;
    h.advance = advanceClock;
    // The quiet bound is far beyond the 30-second limit, so it cannot end the wait: the result is
    // true when nothing is left to do, and false at the limit.
    h.waitForIdle = [] { return settle(30, 1e9); };
    h.writeSnapshot = [](const std::string& path) {
        ScreenDriver ui;
        auto w = ui.window();
        if (!w) return false;
        // Lays out first, so the image shows changes made since the last layout.
        ui.layout();
        auto image = w->snapshot();
        return image && image->writePNG(path);
    };
    return h;
}

ScenarioRunner::ScenarioRunner() : ScenarioRunner(defaultHooks()) {}

// Hooks left empty get the defaults, so execute can call these three without a test. afterCommand
// has no default and stays optional.
ScenarioRunner::ScenarioRunner(Hooks hooks) : hooks_(std::move(hooks)) {
    auto d = defaultHooks();
    if (!hooks_.advance) hooks_.advance = d.advance;
    if (!hooks_.waitForIdle) hooks_.waitForIdle = d.waitForIdle;
    if (!hooks_.writeSnapshot) hooks_.writeSnapshot = d.writeSnapshot;
}

// Has to be called before run, which would otherwise treat the clock as a command in the middle of
// the script and could refuse it as being in the past. Returns false and changes nothing when the
// script does not begin with a clock.
bool ScenarioRunner::applyLaunchClock(Scenario& scenario) {
    auto clock = scenario.takeLaunchClock();
    if (!clock) return false;
    if (auto zone = TimeZone::named(clock->target)) TimeZone::setDefault(*zone);
    // A virtual clock is started again at the given time; a real one is set to go on from there.
    if (Clock::isVirtual()) Clock::useVirtual(clock->x);
    else Clock::useRealFrom(clock->x);
    return true;
}

ScenarioRunner::Result ScenarioRunner::runFile(const std::string& path) {
    std::string error;
    auto scenario = Scenario::load(path, &error);
    if (!scenario) {
        Result r;
        r.ok = false;
        r.error = error;
        if (error.rfind("line ", 0) == 0) r.line = std::atoi(error.c_str() + 5);
        return r;
    }
    return run(*scenario);
}

// Runs until the first failure. A stop request is reported the same way, with the line of the
// command that was due next and has not been run.
ScenarioRunner::Result ScenarioRunner::run(const Scenario& scenario) {
    Result result;
    for (auto& c : scenario.commands()) {
        // A stop signal ends the walk before its next command.
        std::string why = stopRequested() ? std::string("stopped by a signal") : execute(c, result);
        // Pumping and the hook come before the result is looked at, so they happen for the failing
        // command too.
        pumpMain();
        if (hooks_.afterCommand) hooks_.afterCommand();
        if (!why.empty()) {
            result.ok = false;
            result.line = c.line;
            result.error = "line " + std::to_string(c.line) + ": " + why;
            break;
        }
    }
    return result;
}

// "" on success, else why the command failed.
std::string ScenarioRunner::execute(const Scenario::Command& c, Result& result) {
    ScreenDriver ui;
    using Kind = Scenario::Kind;
    // The kinds listed here need no window: they deal with time, the application as a whole or the
    // network. The others look at or touch what is on screen.
    if (c.kind != Kind::Advance && c.kind != Kind::WaitIdle && c.kind != Kind::Clock && c.kind != Kind::Home &&
        c.kind != Kind::OpenNotification && c.kind != Kind::Request && !ui.window())
        return "no key window";
    // Views are found and hit by their current frames, so pending layout is done before any
    // command looks at them.
    ui.layout();
    switch (c.kind) {
    case Kind::Tap:
    {
        std::string why;
        return ui.tapLabel(c.text, &why) ? "" : why;
    }
    case Kind::Type: {
        Ref<TextField> field;
        if (!c.target.empty()) {
            // The cast gives null for a view that has the label but is no text field, so both
            // cases get the same message.
            field = std::dynamic_pointer_cast<TextField>(labelled(ui, c.target));
            if (!field) return "no text field labelled \"" + c.target + "\"";
            // A field that already has the focus keeps it without being asked again.
            if (!field->isFirstResponder()) field->becomeFirstResponder();
        } else {
            field = ui.focusedField();
            if (!field) return "no text field is focused to type into";
        }
        ScreenDriver::type(field, c.text);
        if (c.thenReturn) field->pressReturn();
        return "";
    }
    case Kind::PressReturn: {
        auto field = ui.focusedField();
        if (!field) return "no text field is focused to press return in";
        field->pressReturn();
        return "";
    }
    case Kind::PressDelete: {
        auto field = ui.focusedField();
        if (!field) return "no text field is focused to press delete in";
        field->deleteBackward();
        return "";
    }
    case Kind::Scroll: {
        Ref<ScrollView> scroll;
        if (!c.target.empty()) {
            scroll = std::dynamic_pointer_cast<ScrollView>(labelled(ui, c.target));
            if (!scroll) return "no scroll view labelled \"" + c.target + "\"";
        } else {
            scroll = ui.scrollViewAt();
            if (!scroll) return "no scroll view on screen";
        }
        return ScreenDriver::dragBy(scroll, {c.x, c.y}) ? "" : "the scroll view does not scroll";
    }
    case Kind::SelectRow: {
        // Stands before both forms of select, so a row is not picked behind a modal cover by text
        // or by number.
        if (auto cover = ScreenDriver::modalCover(nullptr)) return "the rows are covered by a " + cover->className();
        if (!c.text.empty()) {
            // Looks through the cells that exist in the view tree, so a row whose cell is not
            // there cannot be found by its text.
            auto cells = ui.findAll([](const Ref<View>& v) { return std::dynamic_pointer_cast<TableViewCell>(v) != nullptr; });
            // Rows a touch can reach first: not those of a table behind the screen.
            std::stable_partition(cells.begin(), cells.end(), [&](const Ref<View>& v) { return ui.isReachable(v); });
            for (auto& v : cells) {
                auto cell = std::static_pointer_cast<TableViewCell>(v);
                // The whole text has to be equal: "Tea" does not pick a row that shows "Green
                // Tea".
                if (ScreenDriver::textOf(cell) != c.text && cell->accessibilityLabel() != c.text) continue;
                // Climbs from the cell to a table that knows it. If that table has no index path
                // for the cell or refuses the selection, the search goes on with outer tables and
                // then with the next matching cell.
                for (auto p = cell->superview(); p; p = p->superview())
                    if (auto table = std::dynamic_pointer_cast<TableView>(p))
                        if (auto path = table->indexPathForCell(cell); path && ScreenDriver::selectRow(table, *path))
                            return "";
            }
            return "no row shows \"" + c.text + "\"";
        }
        Ref<TableView> table = c.target.empty() ? ui.frontTable()
                                                : std::dynamic_pointer_cast<TableView>(labelled(ui, c.target));
        if (!table) return c.target.empty() ? "no table on screen" : "no table labelled \"" + c.target + "\"";
        // The section comes first in the index path: "select row 2 section 1" selects {1, 2}.
        if (!ScreenDriver::selectRow(table, {c.section, c.row}))
            return "no row " + std::to_string(c.row) + " in section " + std::to_string(c.section);
        return "";
    }
    case Kind::Press:
        // An index of -1, the default, means the button was given by title; 0 is a valid index.
        if (c.index >= 0)
            return ScreenDriver::pressAlertButton(c.index) ? "" : "no alert button at index " + std::to_string(c.index);
        return ScreenDriver::pressAlertButton(c.text) ? "" : "no alert button \"" + c.text + "\"";
    case Kind::Pinch: {
        auto view = labelled(ui, c.text);
        if (!view) return "no view labelled \"" + c.text + "\"";
        return ui.pinch(view, c.x) ? "" : "no pinch recognizer on \"" + c.text + "\" or around it";
    }
    case Kind::Swipe: {
        // The search starts at the front-most presentation, so a pager behind it is not turned.
        auto pager = pagerIn(frontController(ui.window()));
        if (!pager) return "no pager on screen";
        auto direction = c.text == "left" ? PageViewControllerNavigationDirection::Forward
                                          : PageViewControllerNavigationDirection::Reverse;
        // A swipe to the left brings in the page on the right, so the message names the side
        // opposite to the swipe.
        return pager->swipe(direction) ? "" : "no page to the " + std::string(c.text == "left" ? "right" : "left");
    }
    case Kind::Rotate: {
        auto front = frontController(ui.window());
        if (!front) return "no screen to rotate";
        auto o = c.text == "portrait"      ? InterfaceOrientation::Portrait
                 : c.text == "upside-down" ? InterfaceOrientation::PortraitUpsideDown
                 : c.text == "landscape-left" ? InterfaceOrientation::LandscapeLeft
                                              : InterfaceOrientation::LandscapeRight;
        // The screen turns with the device: a change between portrait and landscape swaps the
        // window's width and height (and the screen's) before the screens lay out again.
        bool landscape = o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
        auto window = ui.window();
        Size size = window->bounds().size;
        // Swaps only when the shape does not fit the new orientation: a window of 390 by 844
        // turned to landscape becomes 844 by 390, while a turn from one landscape side to the
        // other keeps its size. A square window has nothing to swap.
        if ((size.width > size.height) != landscape && size.width != size.height) {
            Rect f = window->frame();
            window->setFrame(Rect(f.origin.x, f.origin.y, size.height, size.width));
            auto device = Device::currentDevice();
            Size screen = device->screenSize();
            // The screen is compared on its own, as it may already have the right shape when the
            // window does not.
            if ((screen.width > screen.height) != landscape) device->setScreenSize(Size{screen.height, screen.width});
            window->layoutIfNeeded();
        }
        // Set before the controller is told to rotate, so code that asks the device during the
        // rotation gets the new orientation.
        Device::currentDevice()->setInterfaceOrientation(o);
        front->rotateTo(o);
        return "";
    }
    case Kind::Home:
        Application::sharedApplication()->enterBackground();
        return "";
    case Kind::OpenNotification: {
        // Asks for the last notification that was shown, so a script has to let it appear first,
        // for example with an advance.
        auto shown = UserNotifications::sharedInstance()->lastShownNotification();
        if (!shown) return "no notification was shown";
        UserNotifications::sharedInstance()->openNotification(*shown);
        return "";
    }
    case Kind::WaitIdle:
        return hooks_.waitForIdle() ? "" : "still busy when waiting for idle";
    case Kind::Advance:
        hooks_.advance(c.x);
        return "";
    case Kind::Clock: {
        // Both are seconds since 1970: at 09:00, a clock command for 10:30 leaves 5400. A time in
        // the past fails before the zone is touched, so a refused command changes nothing.
        double left = c.x - Clock::now();
        if (left < 0) return "the clock does not go back (to " + c.text + " " + c.target + ")";
        // The zone changes before time moves, so whatever falls due on the way already runs in the
        // new one.
        if (auto zone = TimeZone::named(c.target)) TimeZone::setDefault(*zone);
        // The virtual clock steps through what falls due on the way; the real one jumps.
        if (Clock::isVirtual()) {
            hooks_.advance(left);
        } else {
            Clock::moveForwardTo(c.x);
            // With the default hook, an advance of 0 runs what became due through the jump.
            hooks_.advance(0);
        }
        return "";
    }
    case Kind::Snapshot: {
        std::string dir = snapshotDirectory_.empty() ? "." : snapshotDirectory_;
        std::string path = dir + "/" + c.text + ".png";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);  // a failure shows as the write failing
        if (!hooks_.writeSnapshot(path)) return "cannot write the snapshot \"" + path + "\"";
        // Recorded before the labels are checked: the image is on disk and stays in the result
        // even when the command then fails.
        result.snapshots.push_back(path);
        // Every control the shopper sees here can be named by a scenario.
        if (auto unnamed = ui.unlabelledControls(); !unnamed.empty()) {
            std::string list;
            for (const auto& v : unnamed) list += (list.empty() ? "" : "; ") + ScreenDriver::describe(v);
            return "no accessibility label or text on: " + list;
        }
        return "";
    }
    case Kind::ExpectText: {
        bool shown = ui.isTextShown(c.text);
        // Passes when shown and negated differ: text that is shown passes "expect text" and fails
        // "expect no text".
        if (shown == !c.negated) return "";
        return c.negated ? "\"" + c.text + "\" is shown" : "no view shows \"" + c.text + "\"";
    }
    case Kind::Request: {
        std::string address = c.target;
        if (!address.empty() && address[0] == '$') {
            // The name runs over letters, digits and underscores: in "$API_BASE/orders" end stops
            // at 9, the name is "API_BASE" and "/orders" is put behind its value. A variable that
            // is set but empty is accepted and adds nothing.
            std::size_t end = 1;
            while (end < address.size() && (std::isalnum(static_cast<unsigned char>(address[end])) || address[end] == '_')) ++end;
            const char* value = std::getenv(address.substr(1, end - 1).c_str());
            if (!value) return "the environment has no " + address.substr(1, end - 1);
            address = value + address.substr(end);
        }
        auto url = URL::URLWithString(address);
        if (!url) return "\"" + address + "\" is no URL";
        // The local cache is passed over, so that a stored reply cannot stand in for an answer
        // from the server.
        URLRequest request(url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 10);
        request.setHTTPMethod(c.text);
        Ref<URLResponse> response;
        std::optional<Error> error;
        URLConnection::sendSynchronousRequest(request, &response, &error);
        auto http = std::dynamic_pointer_cast<HTTPURLResponse>(response);
        // A reply that is not HTTP has no status to judge and counts as a failure even without an
        // error.
        if (error || !http) return c.text + " " + address + " failed" + (error ? ": " + error->description() : "");
        if (http->statusCode() < 200 || http->statusCode() > 299)
            return c.text + " " + address + " answered " + std::to_string(http->statusCode());
        return "";
    }
    case Kind::ExpectPage: {
        auto pages = HeadlessHost::shownPages();
        // The address is compared as a whole, so a different ending, such as an extra slash, makes
        // it another page.
        bool shown = std::find(pages.begin(), pages.end(), c.text) != pages.end();
        if (shown == !c.negated) return "";
        return c.negated ? "the page " + c.text + " was shown" : "the page " + c.text + " was not shown";
    }
    }
    // Each Kind has a case above that returns; this is reached if a new Kind is added without one.
    return "unknown command";
}

}  // namespace os
