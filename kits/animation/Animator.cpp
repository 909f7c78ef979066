/*
 * Drives property animations from a repeating main-loop timer that exists only while there is
 * work. entries_ maps a target's address to its weak reference and its running or waiting
 * animations. addAnimation() stores one and starts it if it has no delay; tick() starts the
 * delayed ones, writes each new value and collects those that ended. Completion blocks may change
 * entries_, so each method takes an animation out of the lists before completing it.
 */
#include "kits/animation/Animator.h"

#include "os/base/Exception.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/Timer.h"

namespace os::kit {

Animator::Animator() = default;

Animator::~Animator() {
    if (timer_) timer_->invalidate();
}

Ref<Animator> Animator::sharedInstance() { return sharedSingleton<Animator>(); }

void Animator::complete(const Ref<PropertyAnimation>& animation, bool finished) {
    // Marked first, so the completion block already sees the animation as finished.
    if (finished) animation->markFinished();
    if (animation->completionBlock) animation->completionBlock(*animation, finished);
}

void Animator::addAnimation(const Ref<Object>& target, const Ref<PropertyAnimation>& animation,
                            const std::string& key) {
    if (!target || !animation) return;
    if (!animation->property())
        Exception::raise(kInvalidArgumentException, "the animation \"" + key + "\" has no property");
    auto& entry = entries_[target.get()];
    // True for an entry just created by the lookup, and for one whose target died and whose
    // address a new object now has. Clearing the list keeps old animations from driving the new
    // object.
    if (entry.target.expired()) {
        entry.target = target;
        entry.animations.clear();
    }
    // Held back and completed only after the new animation is stored, so its completion block
    // finds the new one under the key.
    Ref<PropertyAnimation> replaced;
    for (auto it = entry.animations.begin(); it != entry.animations.end(); ++it) {
        if (it->key == key) {
            replaced = it->animation;
            entry.animations.erase(it);
            break;
        }
    }
    Running running{key, animation, Clock::now()};
    if (animation->beginTime() <= 0) {
        // Checked here so that a wrong value fails where it was added.
        try {
            startIfDue(*target, running, running.addedAt);
        } catch (...) {
            // The lookup above may have created this entry; left empty, it would make
            // hasAnimations() report work.
            if (entry.animations.empty()) entries_.erase(target.get());
            if (replaced) complete(replaced, false);
            throw;
        }
    }
    entry.animations.push_back(std::move(running));
    if (replaced) complete(replaced, false);
    scheduleTimer();
}

// Starts an animation once its delay is over. The start time is the due time, not the frame's:
// added at 10 with a delay of 0.5, and first seen due at 10.51, it starts at 10.5 and is already
// 0.01 s in. The current value is read here rather than when added, so a delayed animation picks
// up changes made while it waited.
void Animator::startIfDue(Object& target, Running& running, double now) {
    auto& a = *running.animation;
    if (a.isStarted() || now < running.addedAt + a.beginTime()) return;
    a.begin(a.property()->read(target), running.addedAt + std::max(0.0, a.beginTime()));
    // An explicit from value is written at once, so the target does not keep its old value until
    // the next write.
    if (a.fromValue()) a.property()->write(target, a.startValue());
    if (a.onStart) a.onStart(a);
}

void Animator::removeAnimation(const Ref<Object>& target, const std::string& key) {
    auto found = entries_.find(target.get());
    if (found == entries_.end()) return;
    auto& list = found->second.animations;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            // The list's own reference goes with the erase, so this copy keeps the animation for
            // complete().
            auto animation = it->animation;
            list.erase(it);
            // Both erasures come before complete(), whose block may change entries_ and leave
            // found and list dangling; neither is used afterwards.
            if (list.empty()) entries_.erase(found);
            complete(animation, false);
            break;
        }
    }
    stopTimerWhenIdle();
}

void Animator::removeAllAnimations(const Ref<Object>& target) {
    auto found = entries_.find(target.get());
    if (found == entries_.end()) return;
    // Taken out of the map first, so animations that a completion block adds to this target are
    // kept.
    auto list = std::move(found->second.animations);
    entries_.erase(found);
    for (auto& running : list) complete(running.animation, false);
    stopTimerWhenIdle();
}

Ref<PropertyAnimation> Animator::animationForKey(const Ref<Object>& target, const std::string& key) const {
    auto found = entries_.find(target.get());
    if (found == entries_.end()) return nullptr;
    for (const auto& running : found->second.animations)
        if (running.key == key) return running.animation;
    return nullptr;
}

std::vector<std::string> Animator::animationKeys(const Ref<Object>& target) const {
    std::vector<std::string> keys;
    auto found = entries_.find(target.get());
    if (found == entries_.end()) return keys;
    for (const auto& running : found->second.animations) keys.push_back(running.key);
    return keys;
}

bool Animator::hasAnimations() const { return !entries_.empty(); }

void Animator::tick() {
    // One reading for the whole frame keeps all animations in step.
    double now = Clock::now();
    std::vector<std::pair<Ref<PropertyAnimation>, bool>> ended;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The strong reference keeps the target alive while its animations write to it.
        auto target = it->second.target.lock();
        auto& list = it->second.animations;
        if (!target) {
            // A target that has gone ends its animations as unfinished.
            for (auto& running : list) ended.emplace_back(running.animation, false);
            it = entries_.erase(it);
            continue;
        }
        for (auto r = list.begin(); r != list.end();) {
            auto animation = r->animation;
            bool done = false;
            try {
                startIfDue(*target, *r, now);
                if (animation->isStarted()) {
                    AnimatableValue value;
                    // The clamp keeps elapsed time from going negative if the clock reads earlier
                    // than the start time.
                    done = animation->valueAt(std::max(0.0, now - animation->startTime()), value);
                    animation->property()->write(*target, value);
                    if (animation->onFrame) animation->onFrame(*animation);
                }
            } catch (const Exception&) {
                // A value that no longer fits the property when it starts late: drop it.
                r = list.erase(r);
                ended.emplace_back(animation, false);
                continue;
            }
            if (done) {
                r = list.erase(r);
                ended.emplace_back(animation, true);
            } else {
                ++r;
            }
        }
        // An entry is dropped with its last animation, so an empty entries_ means there is nothing
        // to do.
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
    // Completion blocks may add or remove animations: run them once the lists are settled.
    for (auto& [animation, finished] : ended) complete(animation, finished);
    stopTimerWhenIdle();
}

void Animator::finishAllAnimations() {
    // Works on a moved-out copy, so animations added by completion blocks go into the fresh map
    // and are not finished here.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& [address, entry] : entries) {
        auto target = entry.target.lock();
        for (auto& running : entry.animations) {
            auto& a = *running.animation;
            if (target) {
                try {
                    // A waiting animation must begin first, because an end value can depend on the
                    // start, as a decay's does.
                    if (!a.isStarted()) a.begin(a.property()->read(*target), Clock::now());
                    a.property()->write(*target, a.endValue());
                } catch (const Exception&) {
                    // One that does not fit its property ends unfinished, and the rest still run.
                    complete(running.animation, false);
                    continue;
                }
            }
            complete(running.animation, target != nullptr);
        }
    }
    stopTimerWhenIdle();
}

void Animator::scheduleTimer() {
    if (timer_ && timer_->isValid()) return;
    // The animator owns the timer and the timer owns this block, so a strong capture would keep
    // the animator alive.
    Weak<Animator> weak = std::static_pointer_cast<Animator>(shared_from_this());
    timer_ = Timer::timer(kFrameInterval, true, [weak](Timer&) {
        if (auto animator = weak.lock()) animator->tick();
    });
    RunLoop::main()->addTimer(timer_);
}

void Animator::stopTimerWhenIdle() {
    // After completion blocks have run, entries_ may hold new work; then the timer carries on.
    if (entries_.empty() && timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

}  // namespace os::kit
