/*
 * Keeps settings in memory under a mutex and mirrors them to a property-list file. The constructor
 * loads the file, reads look in the stored values and then in the registered ones, and edits go
 * through change(), which marks the values dirty and schedules a write unless one is pending. A
 * write copies the values under the mutex and does the encoding and file work outside it, so reads
 * need not wait for the disk. The standard store is one shared instance, flushed on reset and at
 * process exit.
 */
#include "os/storage/UserDefaults.h"

#include <cmath>
#include <cstdlib>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Bundle.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/Sandbox.h"
#include "os/storage/StorageLog.h"

namespace os {

namespace {

// An empty result makes a memory-only store, because load() and writeFile() both return early on
// an empty path.
std::string standardFilePath() {
    std::string folder = Sandbox::preferencesPath();
    if (folder.empty()) {
        storage_detail::logLine("UserDefaults: no Preferences folder; the defaults stay in memory");
        return {};
    }
    std::string name = "defaults";
    // The identifier becomes a file name, so one that could lead to another folder is not used:
    // "a/b" or ".." gives "defaults.plist".
    if (auto id = Bundle::mainBundle()->bundleIdentifier(); id && !id->empty() && id->find('/') == std::string::npos &&
                                                            *id != "." && *id != "..")
        name = *id;
    return path::join(folder, name + ".plist");
}

// A property list can hold every kind but null and object references.
bool storable(const Value& v, int depth = 0) {
    // Bounds the recursion. Below, one bad element refuses the whole value: [1, null] fails on its
    // second element.
    if (depth > PropertyList::kMaxDepth) return false;
    switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::Object: return false;
        case Value::Type::Array:
            for (const auto& e : *v.array())
                if (!storable(e, depth + 1)) return false;
            return true;
        case Value::Type::Dictionary:
            for (const auto& [k, e] : *v.dictionary())
                if (!storable(e, depth + 1)) return false;
            return true;
        default: return true;
    }
}

struct StandardState {
    // Guards the instance pointer only; the values have their own mutex in State.
    std::mutex mutex;
    Ref<UserDefaults> instance;
};

StandardState& standardState() {
    static StandardState* s = new StandardState;  // never destroyed: usable during exit
    return *s;
}

const Ref<DispatchQueue>& writeQueue() {
    // Allocated once and not freed, so the reference stays usable during exit. The queue is
    // serial, so background writes run one after another.
    static Ref<DispatchQueue>* q = new Ref<DispatchQueue>(DispatchQueue::serial("os.storage.defaults"));
    return *q;
}

}  // namespace

// Held through a shared_ptr so that a queued write can outlive its UserDefaults. Where both
// mutexes are needed, writeMutex is taken first and mutex inside it; the reverse order could
// deadlock.
struct UserDefaults::State {
    mutable std::mutex mutex;  // the values
    std::mutex writeMutex;     // one file write at a time, each of the latest values
    std::string filePath;
    Dictionary values;
    Dictionary registered;
    // True while the values hold a change that no write has copied, or whose write failed.
    bool dirty = false;
    // True from the moment change() schedules a write until a writeFile() takes its copy.
    bool writeScheduled = false;

    const Value* lookup(std::string_view key) const {  // under mutex
        // A stored value wins whatever its kind. The pointer leads into the dictionary, so callers
        // copy what they need before they release the mutex.
        if (const Value* v = values.find(key)) return v;
        return registered.find(key);
    }

    void load();
    // Writes the values when they changed since the last write.
    bool writeFile();
};

Ref<UserDefaults> UserDefaults::standardUserDefaults() {
    static std::once_flag once;
    // The reset hook and the exit handler are registered once, however often the instance is
    // replaced later.
    std::call_once(once, [] {
        registerSingletonReset("os::UserDefaults::standardUserDefaults", [] { resetStandardUserDefaults(); });
        std::atexit([] {
            auto& s = standardState();
            // The reference is copied out so that the file write runs without the instance lock.
            Ref<UserDefaults> d;
            {
                std::lock_guard lock(s.mutex);
                d = s.instance;
            }
            if (d) d->synchronize();
        });
    });
    auto& s = standardState();
    std::lock_guard lock(s.mutex);
    // Built under the lock, so threads racing for the first call share one instance and one load
    // of the file.
    if (!s.instance) s.instance = make<UserDefaults>(standardFilePath());
    return s.instance;
}

void UserDefaults::resetStandardUserDefaults() {
    auto& s = standardState();
    Ref<UserDefaults> old;
    {
        std::lock_guard lock(s.mutex);
        // Leaves the slot empty, so the next standardUserDefaults() builds a new store.
        old.swap(s.instance);
    }
    // Written before the next instance reads the file, even while others still hold this one.
    if (old) old->state_->writeFile();
}

UserDefaults::UserDefaults(std::string filePath) : state_(std::make_shared<State>()) {
    // The path must be set before load(), which reads it.
    state_->filePath = std::move(filePath);
    state_->load();
}

// The last owner going writes what is pending, before the destructor returns.
UserDefaults::~UserDefaults() { state_->writeFile(); }

const std::string& UserDefaults::filePath() const { return state_->filePath; }

// Called only from the constructor, before the store is shared, hence without the mutex. A file
// that does not exist is no error: the store just starts empty.
void UserDefaults::State::load() {
    if (filePath.empty()) return;
    auto fm = FileManager::defaultManager();
    bool isDir = false;
    if (!fm->fileExistsAtPath(filePath, &isDir)) return;
    std::string problem;
    Error readError;
    if (isDir) {
        problem = "it is a folder";
    } else if (auto data = fm->contentsAtPath(filePath, &readError, kMaxFileSize)) {
        Error error;
        auto root = PropertyList::parse(*data, &error);
        if (root && root->isDictionary()) {
            values = *root->dictionary();
            return;
        }
        problem = root ? "its root is not a dictionary" : error.localizedDescription();
    } else {
        problem = readError.code == kFileReadTooLargeError ? "it is larger than " + std::to_string(kMaxFileSize) + " bytes"
                                                           : "it cannot be read";
    }
    // Keep the damaged file for inspection and start empty.
    Error moveError;
    // Moving the file frees its path; the next successful write would otherwise replace the
    // damaged contents.
    auto aside = fm->setAsideDamagedItemAtPath(filePath, &moveError);
    storage_detail::logLine("UserDefaults: the defaults file " + filePath + " is unusable (" + problem + "); " +
                            (aside ? "moved it to " + *aside
                                   : "could not move it aside: " + moveError.localizedDescription()) +
                            "; starting empty");
}

// True also when there is nothing to do: no path, or no change since the last write.
bool UserDefaults::State::writeFile() {
    if (filePath.empty()) return true;
    // A caller arriving during a write waits here, then checks dirty afresh, so it returns only
    // after the earlier write has ended and writes again only if something is still pending.
    std::lock_guard writing(writeMutex);
    Dictionary snapshot;
    {
        std::lock_guard lock(mutex);
        // Cleared together with the copy, so a change made during the file work below schedules a
        // write of its own.
        writeScheduled = false;
        if (!dirty) return true;
        snapshot = values;
        // Cleared before the file work rather than after it: a change arriving meanwhile sets it
        // again, and clearing it later would lose that change.
        dirty = false;
    }
    Error error;
    auto data = PropertyList::writeData(Value(std::move(snapshot)), &error);
    if (data) {
        auto fm = FileManager::defaultManager();
        std::string folder = path::deletingLastComponent(filePath);
        // Private to the user: the file 0600 in a folder only the user may enter.
        if (!folder.empty()) fm->createDirectoryAtPath(folder, true, nullptr, 0700);
        if (fm->writeData(*data, filePath, true, &error, 0600)) return true;
    }
    storage_detail::logLine("UserDefaults: could not write " + filePath + ": " + error.localizedDescription());
    std::lock_guard lock(mutex);
    // No retry is scheduled here; the values wait for the next change, synchronize() or the
    // destructor.
    dirty = true;
    return false;
}

// The edit runs under the mutex, so it must not call back into the store. It returns false when
// nothing changed, and then no write is scheduled.
void UserDefaults::change(const std::function<bool(Dictionary&)>& edit) {
    std::lock_guard lock(state_->mutex);
    if (!edit(state_->values) || state_->filePath.empty()) return;
    state_->dirty = true;
    // The pending write copies the values only when it runs, so it carries this change too: three
    // edits in one turn give one write.
    if (state_->writeScheduled) return;
    state_->writeScheduled = true;
    // Captures the state, not this, so the write stays valid after the store is destroyed. If the
    // destructor has already written everything, it finds dirty false and does nothing.
    auto write = [state = state_] { writeQueue()->async([state] { state->writeFile(); }); };
    // From the main thread the write waits for the end of the run-loop turn, so that every change
    // of one turn goes out in one write.
    if (RunLoop::isMainThread())
        RunLoop::main()->performAtEndOfTurn(std::move(write));
    else
        write();
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    if (const Value* v = state_->lookup(key)) return *v;
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v) return false;
    if (auto b = v->boolean()) return *b;
    // Any number but zero reads as true, -1 included.
    if (auto n = v->number()) return *n != 0;
    return false;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v) return 0;
    if (v->isNumber()) return v->integerValue();
    if (auto b = v->boolean()) return *b ? 1 : 0;
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v) return 0;
    if (auto n = v->number()) return *n;
    if (auto b = v->boolean()) return *b ? 1 : 0;
    return 0;
}

// As in the other typed reads, a stored value of the wrong kind hides a registered default: with a
// number stored over a registered text, the result is nullopt.
std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->text()) return std::nullopt;
    return *v->text();
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->array()) return std::nullopt;
    return *v->array();
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : *v->array()) {
        // One element of another kind refuses the whole array: ["a", 1] gives nullopt, while an
        // empty array gives an empty vector.
        if (!e.text()) return std::nullopt;
        out.push_back(*e.text());
    }
    return out;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->dictionary()) return std::nullopt;
    return *v->dictionary();
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->data()) return std::nullopt;
    return *v->data();
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (!v || !v->date()) return std::nullopt;
    return *v->date();
}

bool UserDefaults::setObjectForKey(const Value& value, std::string key) {
    if (value.isNull()) {
        // Only the stored value goes; a registered default for the key becomes visible again.
        removeObjectForKey(key);
        return true;
    }
    if (!storable(value)) {
        storage_detail::logLine("UserDefaults: refused a value for key \"" + key +
                                "\" that a property list cannot hold (a null or an object reference)");
        return false;
    }
    change([&](Dictionary& values) {
        values.set(std::move(key), value);
        // Reports a change even when the new value equals the old one, so a write is scheduled
        // either way.
        return true;
    });
    return true;
}

void UserDefaults::setBoolForKey(bool value, std::string key) { setObjectForKey(Value(value), std::move(key)); }
void UserDefaults::setIntegerForKey(std::int64_t value, std::string key) {
    // std::int64_t is long on some platforms, so the cast settles on one integer type for Value.
    setObjectForKey(Value(static_cast<long long>(value)), std::move(key));
}
void UserDefaults::setDoubleForKey(double value, std::string key) { setObjectForKey(Value(value), std::move(key)); }

void UserDefaults::removeObjectForKey(std::string_view key) {
    change([&](Dictionary& values) { return values.remove(key); });
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    // Neither sets dirty nor schedules a write, since these values do not go to the file.
    std::lock_guard lock(state_->mutex);
    for (const auto& [k, v] : defaults) state_->registered.set(k, v);
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(state_->mutex);
    // Starting from the registered values lets stored ones replace them: registered {a: 1, b: 2}
    // with stored {b: 3} gives {a: 1, b: 3}.
    Dictionary out = state_->registered;
    for (const auto& [k, v] : state_->values) out.set(k, v);
    return out;
}

Dictionary UserDefaults::persistentValues() const {
    std::lock_guard lock(state_->mutex);
    return state_->values;
}

bool UserDefaults::synchronize() { return state_->writeFile(); }

}  // namespace os
