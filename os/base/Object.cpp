/*
 * Gives Object its identity, naming and key-value observation. Registrations live in a state
 * object made on first use; didChangeValueForKey copies them and calls the handlers whose key path
 * the change affects. A dotted path is split at its first dot, and the rest is observed on the
 * child object that the first key refers to, which repeats the split there. When the first key
 * changes, the observation moves to the new child. Handlers run with the list mutex free, and a
 * removed registration is marked inactive so that copies of it stay silent.
 */
#include "os/base/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <typeinfo>
#include <unordered_set>

#include "os/base/NotificationCenter.h"
#include "os/base/Value.h"

namespace os {

std::string demangledClassName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && raw) ? raw : type.name();
    // The demangler allocates its result with malloc; on failure the pointer is null, which free
    // accepts.
    std::free(raw);
    // Drop the qualifiers outside template arguments: "os::detail::Foo<a::B>" -> "Foo<a::B>".
    std::size_t start = 0;
    int depth = 0;
    // For "os::kit::VideoPlayer" start moves to 4 and then to 9, leaving "VideoPlayer". Colons
    // inside brackets are passed over because depth is above zero there.
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

// ---------------------------------------------------------------------------------------------
// Observation

namespace {

struct Registration {
    const void* observer = nullptr;
    std::string keyPath;
    std::string firstKey;  // keyPath up to the first '.'
    std::string rest;      // the remainder of a chain, empty for a plain key
    Object::ObservationHandler handler;
    std::atomic<bool> active{true};

    // Chains: the object the rest of the path is observed on.
    std::recursive_mutex chainMutex;
    // Weak, so that observing a path does not keep the child alive. Read and changed under
    // chainMutex.
    Weak<Object> child;
};

using RegistrationRef = std::shared_ptr<Registration>;

}  // namespace

struct ObservationState {
    // A plain pointer is enough, because the owner's destructor destroys this state.
    Object* owner;
    mutable std::mutex mutex;
    std::vector<RegistrationRef> registrations;

    explicit ObservationState(Object* o) : owner(o) {}

    std::vector<RegistrationRef> snapshot() const {
        std::lock_guard lock(mutex);
        return registrations;
    }

    // The registration's own address is the observer key on the child, so this takes off just what
    // attachChain put there.
    static void detachChain(Registration& reg) {
        std::lock_guard lock(reg.chainMutex);
        if (auto old = reg.child.lock()) old->removeObserver(&reg, reg.rest);
        reg.child.reset();
    }

    // Observes the rest of a chain on whatever the first key now refers to.
    void attachChain(const RegistrationRef& reg) {
        std::lock_guard lock(reg->chainMutex);
        // Removal clears active before it takes chainMutex. Either this test sees the cleared
        // flag, or the removal waits and then detaches the child attached here.
        if (!reg->active) return;
        Ref<Object> next = owner->valueForKey(reg->firstKey).object();
        Ref<Object> old = reg->child.lock();
        // The same child is already observed; adding it again would call the handler twice for
        // each change.
        if (next == old && next) return;
        if (old) old->removeObserver(reg.get(), reg->rest);
        reg->child = next;
        if (!next) return;
        // The child's handler must not keep the registration alive after its removal. It reports
        // the full path and the root object, so the observer never sees the inner "rest" path.
        Weak<Registration> weakReg = reg;
        Object* root = owner;
        next->addObserver(reg.get(), reg->rest, [weakReg, root](const std::string&, Object&) {
            auto r = weakReg.lock();
            if (r && r->active) r->handler(r->keyPath, *root);
        });
    }
};

namespace {

// Every key whose change affects `key`, following dependencies transitively.
void collectAffecting(const Object& object, const std::string& key, std::unordered_set<std::string>& out,
                      int depth = 0) {
    // Bounds the recursion. Cycles already end at the insert below: if "a" depends on "b" and "b"
    // on "a", the second visit to "b" adds nothing and stops.
    if (depth > 16) return;
    for (auto& k : object.keyPathsForValuesAffectingValueForKey(key))
        if (out.insert(k).second) collectAffecting(object, k, out, depth + 1);
}

bool affectedBy(const Object& object, const std::string& key, const std::string& changed) {
    if (key == changed) return true;
    std::unordered_set<std::string> keys;
    collectAffecting(object, key, keys);
    return keys.count(changed) != 0;
}

}  // namespace

Object::Object() = default;

// No handler is called from here, as the derived parts of the object are already gone. The
// registrations are taken out under the lock and detached after it, since detaching locks the
// child's list.
Object::~Object() {
    detail::notificationObserverDestroyed(this);
    std::unique_ptr<ObservationState> state(observation_.load(std::memory_order_acquire));
    if (!state) return;
    std::vector<RegistrationRef> regs;
    {
        std::lock_guard lock(state->mutex);
        regs.swap(state->registrations);
    }
    for (auto& r : regs) {
        r->active = false;
        if (!r->rest.empty()) ObservationState::detachChain(*r);
    }
}

ObservationState& Object::observationState() {
    ObservationState* state = observation_.load(std::memory_order_acquire);
    if (state) return *state;
    auto made = std::make_unique<ObservationState>(this);
    // Two threads may both build a state. The loser's exchange fails and loads the winner's
    // pointer into state, and its own copy is freed by the unique pointer.
    if (observation_.compare_exchange_strong(state, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *state;  // another thread made it first
}

bool Object::isEqual(const Object& other) const { return this == &other; }
// Hashes the address to go with identity equality; a subclass that redefines one needs to redefine
// the other, so that equal objects hash alike.
std::size_t Object::hash() const { return std::hash<const void*>{}(this); }

bool Object::isEqual(const Ref<Object>& a, const Ref<Object>& b) {
    // Two null references are equal, and a null never equals an object.
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isEqual(*b);
}

std::string Object::className() const { return demangledClassName(typeid(*this)); }

std::string Object::description() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(this));
    std::string out = "<";
    out += className();
    out += ": ";
    out += buf;
    out += '>';
    return out;
}

void Object::addObserver(const void* observer, const std::string& keyPath, ObservationHandler handler) {
    addObserver(observer, keyPath, ObservationOptions{}, std::move(handler));
}

void Object::addObserver(const void* observer, const std::string& keyPath, ObservationOptions options,
                         ObservationHandler handler) {
    if (!handler) return;
    auto reg = std::make_shared<Registration>();
    reg->observer = observer;
    reg->keyPath = keyPath;
    std::size_t dot = keyPath.find('.');
    // "a.b.c" gives firstKey "a" and rest "b.c". Without a dot, find returns npos and substr takes
    // the whole key.
    reg->firstKey = keyPath.substr(0, dot);
    if (dot != std::string::npos) reg->rest = keyPath.substr(dot + 1);
    reg->handler = std::move(handler);
    ObservationState& state = observationState();
    {
        std::lock_guard lock(state.mutex);
        state.registrations.push_back(reg);
    }
    // Done before the initial call, so a child is already observed when the handler first runs.
    if (!reg->rest.empty()) state.attachChain(reg);
    if (options.initial && reg->active) reg->handler(reg->keyPath, *this);
}

bool Object::removeObserver(const void* observer, const std::string& keyPath) {
    ObservationState* state = observation_.load(std::memory_order_acquire);
    if (!state) return false;
    RegistrationRef removed;
    {
        std::lock_guard lock(state->mutex);
        auto& regs = state->registrations;
        // The most recent matching registration goes first.
        for (auto it = regs.rbegin(); it != regs.rend(); ++it) {
            if ((*it)->observer == observer && (*it)->keyPath == keyPath) {
                removed = *it;
                // A reverse iterator's base lies one element further on, so the next one's base is
                // the matched element itself.
                regs.erase(std::next(it).base());
                break;
            }
        }
    }
    if (!removed) return false;
    // The flag goes first: a notification already under way skips this registration, and
    // attachChain can no longer attach it to a child.
    removed->active = false;
    if (!removed->rest.empty()) ObservationState::detachChain(*removed);
    return true;
}

void Object::removeObserver(const void* observer) {
    ObservationState* state = observation_.load(std::memory_order_acquire);
    if (!state) return;
    std::vector<RegistrationRef> removed;
    {
        std::lock_guard lock(state->mutex);
        auto& regs = state->registrations;
        // Stable, because the remaining observers are notified in the order they were added.
        auto it = std::stable_partition(regs.begin(), regs.end(),
                                        [observer](const RegistrationRef& r) { return r->observer != observer; });
        removed.assign(it, regs.end());
        regs.erase(it, regs.end());
    }
    for (auto& r : removed) {
        r->active = false;
        if (!r->rest.empty()) ObservationState::detachChain(*r);
    }
}

bool Object::hasObservers(const std::string& keyPath) const {
    ObservationState* state = observation_.load(std::memory_order_acquire);
    if (!state) return false;
    std::lock_guard lock(state->mutex);
    // Exact comparison: an observer of "a.b" does not count for "a".
    for (auto& r : state->registrations)
        if (r->keyPath == keyPath) return true;
    return false;
}

void Object::willChangeValueForKey(const std::string&) {}

void Object::didChangeValueForKey(const std::string& key) {
    ObservationState* state = observation_.load(std::memory_order_acquire);
    if (!state) return;
    // Works on a copy, so handlers may add or remove observers; those added now wait for the next
    // change.
    auto regs = state->snapshot();
    if (regs.empty()) return;
    for (auto& reg : regs) {
        if (!reg->active) continue;
        bool firstChanged = affectedBy(*this, reg->firstKey, key);
        // A change may also be reported on this object under the full path: for "a.b", key "a"
        // moves the chain and calls the handler, while key "a.b" only calls it.
        bool pathChanged = firstChanged || (!reg->rest.empty() && affectedBy(*this, reg->keyPath, key));
        if (!pathChanged) continue;
        // Moved before the handler runs, so later changes of the new child are not missed.
        if (firstChanged && !reg->rest.empty()) state->attachChain(reg);
        if (reg->active) reg->handler(reg->keyPath, *this);
    }
}

// An override lists the keys a value is derived from: if "total" lists "count", a change of
// "count" also reaches observers of "total".
std::vector<std::string> Object::keyPathsForValuesAffectingValueForKey(const std::string&) const { return {}; }

// The base class knows no keys; a subclass has to override this for the first key of a dotted path
// to lead to a child.
Value Object::valueForKey(const std::string&) const { return Value(); }

}  // namespace os
