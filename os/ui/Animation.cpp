/*
 * Tracks running animations, ends them on time and groups them into transactions. start records
 * the animation in a shared list and, if its length is finite, sets a timer on the main run loop;
 * the timer, finishAllRunning and stopAllRunning end it through stop and then tell its layer. stop
 * runs the delegate, onStop and the stop listeners, and Transaction::commit uses those listeners
 * to learn when a group's animations are done.
 */
#include "os/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Layer.h"

namespace os {

namespace {
const char* const kAnimationPerform = "os.ui.Animation.end";

std::vector<Weak<Animation>>& running() {
    static auto* list = new std::vector<Weak<Animation>>;
    return *list;
}

void forget(const Animation* a) {
    auto& list = running();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Weak<Animation>& w) { auto s = w.lock(); return !s || s.get() == a; }),
               list.end());
}
}  // namespace

std::vector<Ref<Animation>> Animation::runningAnimations() {
    std::vector<Ref<Animation>> out;
    for (const auto& w : running())
        if (auto a = w.lock(); a && a->isRunning()) out.push_back(a);
    return out;
}

void Animation::finishAllRunning() {
    // Works on a copy with strong references, because stop edits the shared list; animations
    // started by a callback are not in this round.
    for (auto& a : runningAnimations()) {
        auto layer = a->layer_.lock();
        a->stop(true);
        if (layer) layer->animationDidEnd(a.get());
    }
}

void Animation::stopAllRunning() {
    for (auto& a : runningAnimations()) {
        auto layer = a->layer_.lock();
        a->stop(false);
        if (layer) layer->animationDidEnd(a.get());
    }
}

Animation::Animation() = default;

Animation::~Animation() { RunLoop::cancelPreviousPerformRequests(this, kAnimationPerform); }

double Animation::totalDuration() const {
    double repeats = repeatCount_ <= 0 ? 1 : repeatCount_;
    // Checked before multiplying, since a zero duration times infinity would be NaN.
    if (std::isinf(repeats)) return std::numeric_limits<double>::infinity();
    double total = duration_ * repeats;
    // For example, 0.5 s repeated 3 times with autoreverse gives 0.5 * 3 * 2 = 3 s.
    return autoreverses_ ? total * 2 : total;
}

void Animation::start(const Ref<Layer>& layer, const std::string& key) {
    layer_ = layer;
    key_ = key;
    running_ = true;
    finished_ = false;
    startTime_ = Clock::now();
    running().push_back(self<Animation>());
    if (delegate_) delegate_->animationDidStart(*this);
    double total = beginTime_ + totalDuration();
    if (std::isinf(total) || std::isnan(total)) return;  // runs until removed
    Weak<Animation> weak = self<Animation>();
    RunLoop::main()->performAfter(total < 0 ? 0 : total, this, kAnimationPerform, [weak] {
        if (auto a = weak.lock()) {
            // The delegate can stop the animation in animationDidStart, before this timer exists,
            // so the check is needed.
            if (!a->running_) return;
            auto layer = a->layer_.lock();
            a->stop(true);
            if (layer) layer->animationDidEnd(a.get());
        }
    });
}

void Animation::stop(bool finished) {
    if (!running_) return;
    running_ = false;
    finished_ = finished;
    forget(this);
    RunLoop::cancelPreviousPerformRequests(this, kAnimationPerform);
    // A callback may release the last owner; this reference keeps the members valid to the end.
    auto keep = std::static_pointer_cast<Animation>(shared_from_this());
    if (delegate_) delegate_->animationDidStop(*this, finished);
    if (onStop) onStop(finished);
    // Moved out so that a listener can add another without disturbing the loop, and each runs
    // once.
    auto listeners = std::move(stopListeners_);
    stopListeners_.clear();
    for (auto& l : listeners) l(finished);
}

double BasicAnimation::interpolatedReal(double fraction) const {
    auto real = [](const Value& v) { return v.number(); };
    auto f = real(from_), t = real(to_);
    // An explicit end wins over by_. From 10 with by 5 and no end gives b = 15, so fraction 0.5
    // yields 12.5.
    double a = f.value_or(0), b = t ? *t : a + real(by_).value_or(0);
    return a + (b - a) * fraction;
}

// ---- Transactions ----

namespace {

struct TransactionGroup {
    bool disableActions = false;
    double duration = 0.25;
    std::function<void()> completion;
    std::vector<Weak<Animation>> animations;
};

std::vector<TransactionGroup>& groups() {
    static std::vector<TransactionGroup> g;
    return g;
}

}  // namespace

// A nested group starts from the defaults: inside one with duration 1, animationDuration() reads
// 0.25 until it is set.
void Transaction::begin() { groups().emplace_back(); }

void Transaction::commit() {
    auto& g = groups();
    if (g.empty()) return;
    TransactionGroup group = std::move(g.back());
    g.pop_back();
    if (!g.empty()) {  // a nested group's animations also count for the outer one
        for (auto& a : group.animations) g.back().animations.push_back(a);
    }
    if (!group.completion) return;
    auto pending = std::make_shared<int>(0);
    auto completion = std::make_shared<std::function<void()>>(std::move(group.completion));
    for (auto& weak : group.animations) {
        auto a = weak.lock();
        if (!a || !a->isRunning()) continue;
        ++*pending;
        // With two animations pending is 2; the first stop makes it 1 and the second 0, which runs
        // the block.
        a->addStopListener([pending, completion](bool) {
            if (--*pending == 0 && *completion) {
                auto c = std::move(*completion);
                *completion = nullptr;
                c();
            }
        });
    }
    if (*pending == 0) {
        // Nothing is running, so the block is put on the main run loop instead of running inside
        // commit.
        RunLoop::main()->perform([completion] {
            if (*completion) (*completion)();
        });
    }
}

void Transaction::setDisableActions(bool on) {
    if (!groups().empty()) groups().back().disableActions = on;
}

bool Transaction::disableActions() { return !groups().empty() && groups().back().disableActions; }

void Transaction::setAnimationDuration(double d) {
    if (!groups().empty()) groups().back().duration = d;
}

double Transaction::animationDuration() { return groups().empty() ? 0.25 : groups().back().duration; }

void Transaction::setCompletionBlock(std::function<void()> block) {
    if (!groups().empty()) groups().back().completion = std::move(block);
}

void Transaction::noteAnimationAdded(const Ref<Animation>& animation) {
    if (!groups().empty()) groups().back().animations.push_back(animation);
}

}  // namespace os
