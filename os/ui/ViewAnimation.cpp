/*
 * Keeps a table of running view animations and decides when each one ends; it computes no
 * in-between frames. A block or begin/commit group pushes its id on a stack, the views' setters
 * report to noteChange, which files each change under the innermost id, and the main loop is asked
 * to end the animation after delay plus duration. A delayed block's views go back to their start
 * values until the delay is over. One shared State without a lock holds it all, so calls must not
 * overlap between threads, and animations are looked up again by id because blocks and callbacks
 * can remove them.
 */
#include "os/ui/ViewAnimation.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/View.h"

namespace os {

namespace {

const char* const kEndPerform = "os.ui.ViewAnimation.end";
const char* const kStartPerform = "os.ui.ViewAnimation.start";

// The animatable state of a view.
struct Geometry {
    Point center;
    Rect bounds;
    AffineTransform transform;
    std::optional<Color> background;
    double alpha = 1;
};

Geometry geometryOf(const View& v) { return {v.center(), v.bounds(), v.transform(), v.backgroundColor(), v.alpha()}; }

// A view a delayed animation changed: it shows its start values until the delay has passed.
struct Held {
    Weak<View> view;
    // Only compared, not dereferenced, so it may outlive the view; access to the view goes through
    // the weak reference.
    const View* key = nullptr;
    std::vector<std::string> properties;
    Geometry start, end;
};

struct Running {
    ViewAnimationRecord record;
    ViewAnimation::Completion completion;
    std::function<void(const std::string&, bool)> didStop;
    // The view and property pairs this animation owns. The pointer is just an identity to compare
    // with.
    std::vector<std::pair<const View*, std::string>> touched;
    // Set once the block has run or the group is committed. completeAll and interruptAll skip an
    // animation until then, so one whose block is still running is not ended under it.
    bool scheduled = false;
    bool delayed = false;     // its block runs at once, its changes show after the delay
    std::vector<Held> held;   // until then
};

struct Pending {
    unsigned long id;
};

struct State {
    // Incremented before use, so the first id is 1 and 0 can mean "no animation". reset() leaves
    // it alone, so an id from before a reset matches no later animation.
    unsigned long nextId = 0;
    std::map<unsigned long, Running> running;
    std::deque<ViewAnimationRecord> recent;
    std::vector<unsigned long> building;  // animation blocks being run, innermost last
    std::vector<unsigned long> openGroups;  // begin/commit groups
    bool enabled = true;
    // A depth rather than a flag, so nested performWithoutAnimation calls stay in effect until the
    // outermost one returns.
    int withoutAnimation = 0;
    bool resetRegistered = false;
    bool applying = false;  // setting held values: not a change of anyone's
    // Counts animations, not views: hold() adds one and release() takes one off. It lets dropHeld
    // return at once in the common case of no delayed animation.
    std::size_t holding = 0;  // running animations with held views
};

State& state() {
    static State s;
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        registerSingletonReset("os.ui.ViewAnimation", [] { ViewAnimation::reset(); });
    }
    return s;
}

// Turns the id into the pointer-sized tag the run loop matches on for cancelling. It points at
// nothing. The two perform names tell the start and end requests of one id apart.
const void* token(unsigned long id) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)); }

// Records are keyed by id: the one stored when the animation is scheduled is overwritten in place
// when it ends. A new id goes to the back, and the 65th entry pushes out the oldest.
void remember(const ViewAnimationRecord& r) {
    auto& recent = state().recent;
    for (auto& old : recent) {
        if (old.id == r.id) {
            old = r;
            return;
        }
    }
    recent.push_back(r);
    while (recent.size() > 64) recent.pop_front();
}

void apply(View& view, const std::vector<std::string>& properties, const Geometry& g) {
    auto& s = state();
    // The setters below report to noteChange, which returns at once while this is set. Without it,
    // restoring a value would count as a new change and drop or interrupt animations.
    s.applying = true;
    for (const auto& p : properties) {
        if (p == "frame") {
            // Geometry stores no frame, so a frame change is replayed as the centre and bounds it
            // results in.
            view.setCenter(g.center);
            view.setBounds(g.bounds);
        } else if (p == "bounds") {
            view.setBounds(g.bounds);
        } else if (p == "center") {
            view.setCenter(g.center);
        } else if (p == "transform") {
            view.setTransform(g.transform);
        } else if (p == "backgroundColor") {
            view.setBackgroundColor(g.background);
        } else if (p == "alpha") {
            view.setAlpha(g.alpha);
        }
    }
    s.applying = false;
}

// After a delayed animation's block: its views go back to their start values.
void hold(Running& r) {
    for (auto& h : r.held) {
        auto v = h.view.lock();
        if (!v) continue;
        // The block has already run, so the view's current state is the end state. It has to be
        // read before apply() overwrites it with the start values.
        h.end = geometryOf(*v);
        apply(*v, h.properties, h.start);
    }
    if (!r.held.empty()) ++state().holding;
}

// The delay has passed (or the animation ends early): the views take their end values.
void release(unsigned long id) {
    auto& s = state();
    auto it = s.running.find(id);
    if (it == s.running.end() || it->second.held.empty()) return;
    // The list is moved out and cleared before any setter runs, so a second release of this id
    // finds nothing to do and the holding count drops only once.
    auto held = std::move(it->second.held);
    it->second.held.clear();
    --s.holding;
    // Needed when the animation ends before its delay is over; otherwise the start request would
    // still be waiting.
    RunLoop::cancelPreviousPerformRequests(token(id), kStartPerform);
    for (auto& h : held)
        if (auto v = h.view.lock()) apply(*v, h.properties, h.end);
}

// A newer change of a property that a delayed animation holds wins over the held end value.
void dropHeld(const View& view, const std::string& property, unsigned long except) {
    auto& s = state();
    if (s.holding == 0) return;
    for (auto& [id, r] : s.running) {
        if (id == except || r.held.empty()) continue;
        for (auto& h : r.held) {
            if (h.key != &view) continue;
            auto& p = h.properties;
            // Only the property is removed; the Held entry stays even with an empty list, so
            // release() still sees a held animation and keeps the count right. For example, with
            // "frame" and "alpha" held, a new "center" leaves only "alpha" to apply.
            p.erase(std::remove(p.begin(), p.end(), property), p.end());
            // "frame" covers the bounds and the centre.
            if (property == "bounds" || property == "center") p.erase(std::remove(p.begin(), p.end(), "frame"), p.end());
        }
    }
}

// Ends an animation: its completion and did-stop callback run now.
void end(unsigned long id, bool finished) {
    auto& s = state();
    auto it = s.running.find(id);
    if (it == s.running.end()) return;
    // An animation ended during its delay still shows start values, so the end values go in first
    // and the completion sees the final state. The entry is looked up again because the setters
    // run other code.
    if (!it->second.held.empty()) {
        release(id);
        it = s.running.find(id);
        if (it == s.running.end()) return;
    }
    // The entry leaves the table before the callbacks run. They may start or end animations
    // freely, and ending this id again finds nothing.
    Running r = std::move(it->second);
    s.running.erase(it);
    RunLoop::cancelPreviousPerformRequests(token(id), kEndPerform);
    r.record.running = false;
    r.record.finished = finished;
    remember(r.record);
    if (r.completion) r.completion(finished);
    if (r.didStop) r.didStop(r.record.name, finished);
}

// Ends an animation on the next turn of the main loop, unfinished.
void interruptLater(unsigned long id) {
    auto& s = state();
    auto it = s.running.find(id);
    if (it == s.running.end()) return;
    // With nothing touched, another change to the same property does not queue a second
    // interruption.
    it->second.touched.clear();
    // The normal end must not get in first and report finished as true.
    RunLoop::cancelPreviousPerformRequests(token(id), kEndPerform);
    // Posted rather than called, because this is reached from inside a view's setter and the
    // completion could change the same view. If the animation is gone by then, end() does nothing.
    RunLoop::main()->perform([id] { end(id, false); });
}

void schedule(unsigned long id) {
    auto& s = state();
    auto it = s.running.find(id);
    if (it == s.running.end()) return;
    Running& r = it->second;
    r.scheduled = true;
    if (r.record.options & ViewAnimationOptionRepeat) return;  // runs until interrupted
    // Negative times count as zero: a delay of -1 with a duration of 0.3 ends after 0.3, and 0.5
    // with 0.25 ends after 0.75.
    double after = std::max(0.0, r.record.delay) + std::max(0.0, r.record.duration);
    r.record.endTime = r.record.startTime + after;
    remember(r.record);
    RunLoop::main()->performAfter(after, token(id), kEndPerform, [id] { end(id, true); });
}

unsigned long startBuilding(ViewAnimationKind kind, double duration, double delay, unsigned options) {
    auto& s = state();
    unsigned long id = ++s.nextId;
    Running r;
    r.record.id = id;
    r.record.kind = kind;
    // With animations off, the delay and duration become 0 but the animation is still recorded and
    // scheduled, so its completion still runs.
    bool animated = s.enabled && s.withoutAnimation == 0;
    r.record.duration = animated ? duration : 0;
    r.record.delay = animated ? delay : 0;
    r.record.options = options;
    r.record.startTime = Clock::now();
    r.record.endTime = r.record.startTime + r.record.delay + r.record.duration;
    s.running.emplace(id, std::move(r));
    s.building.push_back(id);
    return id;
}

void stopBuilding(unsigned long id) {
    auto& b = state().building;
    // Searches from the innermost end, since groups and blocks need not close in strict order.
    // next(it).base() turns the reverse position into the forward iterator of the same element: in
    // {4, 7}, looking for 4, it.base() would point at 7.
    auto it = std::find(b.rbegin(), b.rend(), id);
    if (it != b.rend()) b.erase(std::next(it).base());
}

unsigned long run(ViewAnimationKind kind, double duration, double delay, unsigned options, const ViewAnimation::Block& block,
                  ViewAnimation::Completion completion, double damping = 0, double velocity = 0) {
    unsigned long id = startBuilding(kind, duration, delay, options);
    {
        auto& r = state().running[id];
        r.completion = std::move(completion);
        r.record.springDamping = damping;
        r.record.springVelocity = velocity;
        // Must be set before the block runs, because noteChange reads it to decide whether to save
        // a view's start values.
        r.delayed = r.record.delay > 0 && kind != ViewAnimationKind::Transition;
    }
    if (block) block();
    stopBuilding(id);
    auto& r = state().running[id];
    // Looked up after the block, when the held views are known. If the delay and end requests fall
    // due together, their order does not matter, since end() releases held views itself.
    if (r.delayed) {
        hold(r);
        if (!r.held.empty())
            RunLoop::main()->performAfter(r.record.delay, token(id), kStartPerform, [id] { release(id); });
    }
    schedule(id);
    return id;
}

}  // namespace

unsigned long ViewAnimation::animateWithDuration(double duration, Block animations, Completion completion) {
    return run(ViewAnimationKind::Basic, duration, 0, 0, animations, std::move(completion));
}

unsigned long ViewAnimation::animateWithDuration(double duration, double delay, unsigned options, Block animations,
                                                 Completion completion) {
    return run(ViewAnimationKind::Basic, duration, delay, options, animations, std::move(completion));
}

unsigned long ViewAnimation::animateWithSpring(double duration, double delay, double damping, double velocity,
                                               unsigned options, Block animations, Completion completion) {
    return run(ViewAnimationKind::Spring, duration, delay, options, animations, std::move(completion), damping, velocity);
}

unsigned long ViewAnimation::animateKeyframesWithDuration(double duration, double delay, unsigned options,
                                                          Block animations, Completion completion) {
    return run(ViewAnimationKind::Keyframes, duration, delay, options, animations, std::move(completion));
}

void ViewAnimation::addKeyframe(double relativeStartTime, double relativeDuration, Block animations) {
    (void)relativeStartTime;
    (void)relativeDuration;
    // Runs inside the surrounding keyframes block, so its changes belong to that animation.
    if (animations) animations();
}

unsigned long ViewAnimation::transitionWithView(const Ref<View>& view, double duration, unsigned options,
                                                Block animations, Completion completion) {
    (void)view;
    return run(ViewAnimationKind::Transition, duration, 0, options, animations, std::move(completion));
}

unsigned long ViewAnimation::transitionFromViewToView(const Ref<View>& from, const Ref<View>& to, double duration,
                                                      unsigned options, Completion completion) {
    auto swap = [from, to, options] {
        // With a view missing nothing is swapped, but the transition is still recorded and its
        // completion still runs.
        if (!from || !to) return;
        if (options & ViewAnimationOptionShowHideTransitionViews) {
            from->setHidden(true);
            to->setHidden(false);
            return;
        }
        if (auto super = from->superview()) {
            // `from` marks the place in the subview order, so `to` goes in before `from` is taken
            // out.
            super->insertSubviewAbove(to, from);
            from->removeFromSuperview();
        }
    };
    return run(ViewAnimationKind::Transition, duration, 0, options, swap, std::move(completion));
}

void ViewAnimation::performWithoutAnimation(Block block) {
    auto& s = state();
    ++s.withoutAnimation;
    // Hiding the stack makes noteChange see no current animation, so changes in the block belong
    // to nobody and interrupt nothing. They still replace values held by a delayed animation.
    // Animations started inside get zero duration.
    auto building = std::move(s.building);
    s.building.clear();
    if (block) block();
    s.building = std::move(building);
    --s.withoutAnimation;
}

void ViewAnimation::beginAnimations(const std::string& name) {
    unsigned long id = startBuilding(ViewAnimationKind::Basic, 0.2, 0, 0);
    state().running[id].record.name = name;
    // The id is now on both stacks: building collects the changes, and openGroups tells the
    // setters below and commitAnimations which group is meant.
    state().openGroups.push_back(id);
}

namespace {
Running* openGroup() {
    auto& s = state();
    if (s.openGroups.empty()) return nullptr;
    auto it = s.running.find(s.openGroups.back());
    // A group can be ended by id while still open; the settings then have nothing to act on and
    // are ignored.
    return it == s.running.end() ? nullptr : &it->second;
}
}  // namespace

void ViewAnimation::setAnimationDuration(double duration) {
    if (auto* g = openGroup(); g && state().enabled) g->record.duration = duration;
}

void ViewAnimation::setAnimationDelay(double delay) {
    if (auto* g = openGroup(); g && state().enabled) g->record.delay = delay;
}

void ViewAnimation::setAnimationCurve(ViewAnimationCurve curve) {
    if (auto* g = openGroup()) {
        // The curve takes bits 16 and 17 of the options, in the same order as the CurveEase
        // options. EaseOut, value 2, becomes 2 << 16; the old two bits are cleared first and the
        // others are kept.
        g->record.options = (g->record.options & ~(3u << 16)) | (static_cast<unsigned>(curve) << 16);
    }
}

void ViewAnimation::setAnimationBeginsFromCurrentState(bool on) {
    if (auto* g = openGroup()) {
        if (on)
            g->record.options |= ViewAnimationOptionBeginFromCurrentState;
        else
            g->record.options &= ~static_cast<unsigned>(ViewAnimationOptionBeginFromCurrentState);
    }
}

void ViewAnimation::setAnimationDidStop(std::function<void(const std::string&, bool)> callback) {
    if (auto* g = openGroup()) g->didStop = std::move(callback);
}

unsigned long ViewAnimation::commitAnimations() {
    auto& s = state();
    if (s.openGroups.empty()) return 0;
    unsigned long id = s.openGroups.back();
    s.openGroups.pop_back();
    stopBuilding(id);
    schedule(id);
    return id;
}

// An open begin/commit group counts as well as a running block.
bool ViewAnimation::isAnimating() { return !state().building.empty(); }
bool ViewAnimation::areAnimationsEnabled() { return state().enabled; }
void ViewAnimation::setAnimationsEnabled(bool on) { state().enabled = on; }

void ViewAnimation::noteChange(const View& view, const char* property) {
    auto& s = state();
    if (s.applying) return;
    unsigned long current = s.building.empty() ? 0 : s.building.back();
    dropHeld(view, property, current);
    if (s.building.empty()) return;
    std::vector<unsigned long> interrupted;
    for (auto& [id, r] : s.running) {
        // Animations still being built are left alone, so an inner block changing the same
        // property does not interrupt the outer one around it.
        if (id == current || std::find(s.building.begin(), s.building.end(), id) != s.building.end()) continue;
        for (const auto& t : r.touched) {
            if (t.first == &view && t.second == property) {
                interrupted.push_back(id);
                break;
            }
        }
    }
    for (auto id : interrupted) interruptLater(id);
    auto& running = s.running[current];
    auto& touched = running.touched;
    std::pair<const View*, std::string> key{&view, property};
    if (std::find(touched.begin(), touched.end(), key) == touched.end()) touched.push_back(std::move(key));
    if (!running.delayed) return;
    auto it = std::find_if(running.held.begin(), running.held.end(), [&](const Held& h) { return h.key == &view; });
    if (it == running.held.end()) {
        auto weak = std::const_pointer_cast<Object>(view.weak_from_this().lock());
        if (!weak) return;  // a view being built: it shows the end value at once
        Held h;
        h.view = std::static_pointer_cast<View>(weak);
        h.key = &view;
        // The first change to a view in a delayed block saves its whole geometry. Setters
        // therefore have to call this before they store the new value.
        h.start = geometryOf(view);
        running.held.push_back(std::move(h));
        it = std::prev(running.held.end());
    }
    if (std::find(it->properties.begin(), it->properties.end(), property) == it->properties.end())
        it->properties.push_back(property);
}

void ViewAnimation::interruptAnimationsOfView(const View& view) {
    auto& s = state();
    std::vector<unsigned long> ids;
    for (auto& [id, r] : s.running) {
        for (const auto& t : r.touched) {
            if (t.first == &view) {
                ids.push_back(id);
                break;
            }
        }
    }
    // Collected first, then interrupted on the next turn of the main loop, so no completion runs
    // inside the caller.
    for (auto id : ids) interruptLater(id);
}

std::vector<ViewAnimationRecord> ViewAnimation::runningAnimations() {
    std::vector<ViewAnimationRecord> out;
    for (auto& [id, r] : state().running) {
        (void)id;
        out.push_back(r.record);
    }
    return out;
}

std::vector<ViewAnimationRecord> ViewAnimation::recentAnimations() {
    auto& s = state();
    std::vector<ViewAnimationRecord> out(s.recent.begin(), s.recent.end());
    for (auto& entry : s.running) {
        const auto& record = entry.second.record;
        // Adds running animations that are not in the recent list, such as open groups and
        // repeating ones, which schedule() does not record. Sorting by id then gives the order of
        // creation.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& x) { return x.id == record.id; });
        if (it == out.end()) out.push_back(record);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return out;
}

void ViewAnimation::completeAll() {
    std::vector<std::pair<double, unsigned long>> order;
    // Ids are copied out first because end() erases entries and completions may start new
    // animations, which this pass leaves alone. Pairs sort by end time, then id: (0.3, 2) ends
    // before (1.5, 1).
    for (auto& [id, r] : state().running)
        if (r.scheduled) order.emplace_back(r.record.endTime, id);
    std::stable_sort(order.begin(), order.end());
    for (auto& [t, id] : order) {
        (void)t;
        end(id, true);
    }
}

void ViewAnimation::interruptAll() {
    std::vector<unsigned long> ids;
    for (auto& [id, r] : state().running)
        if (r.scheduled) ids.push_back(id);
    for (auto id : ids) end(id, false);
}

void ViewAnimation::interrupt(unsigned long id) { end(id, false); }

void ViewAnimation::reset() {
    auto& s = state();
    for (auto& [id, r] : s.running) {
        (void)r;
        // Interruptions posted by interruptLater carry no token and stay queued, but they find no
        // entry and do nothing.
        RunLoop::cancelPreviousPerformRequests(token(id), kEndPerform);
        RunLoop::cancelPreviousPerformRequests(token(id), kStartPerform);
    }
    // Destroying an animation can release the last hold on a view, whose teardown asks about the
    // running animations again: take them out of the table before they go.
    auto dropped = std::move(s.running);
    s.running.clear();
    dropped.clear();
    s.holding = 0;
    s.applying = false;
    s.recent.clear();
    s.building.clear();
    s.openGroups.clear();
    s.enabled = true;
    s.withoutAnimation = 0;
}

}  // namespace os
