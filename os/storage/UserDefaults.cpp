#include "os/storage/UserDefaults.h"

#include <cmath>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/Bundle.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/Sandbox.h"
#include "os/storage/StorageLog.h"

namespace os {

namespace {

std::string standardFilePath() {
    std::string folder = Sandbox::preferencesPath();
    if (folder.empty()) {
        storage_detail::logLine("UserDefaults: no Preferences folder; the defaults stay in memory");
        return {};
    }
    std::string name = "defaults";
    if (auto id = Bundle::mainBundle()->bundleIdentifier(); id && !id->empty() && id->find('/') == std::string::npos &&
                                                            *id != "." && *id != "..")
        name = *id;
    return path::join(folder, name + ".plist");
}

// A property list can hold every kind but null and object references.
bool storable(const Value& v, int depth = 0) {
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

}  // namespace

Ref<UserDefaults> UserDefaults::standardUserDefaults() {
    return sharedSingleton<UserDefaults>([] { return make<UserDefaults>(standardFilePath()); });
}

void UserDefaults::resetStandardUserDefaults() {
    auto& state = detail::SingletonState<UserDefaults>::get();
    std::lock_guard lock(state.mutex);
    state.instance.reset();
}

UserDefaults::UserDefaults(std::string filePath) : filePath_(std::move(filePath)) { load(); }

void UserDefaults::load() {
    if (filePath_.empty()) return;
    auto fm = FileManager::defaultManager();
    bool isDir = false;
    if (!fm->fileExistsAtPath(filePath_, &isDir)) return;
    std::string problem;
    if (isDir) {
        problem = "it is a folder";
    } else if (auto data = fm->contentsAtPath(filePath_)) {
        Error error;
        auto root = PropertyList::parse(*data, &error);
        if (root && root->isDictionary()) {
            values_ = *root->dictionary();
            return;
        }
        problem = root ? "its root is not a dictionary" : error.localizedDescription();
    } else {
        problem = "it cannot be read";
    }
    // Keep the damaged file for inspection and start empty.
    std::string aside = filePath_ + ".corrupt-" + std::to_string(static_cast<long long>(std::floor(Clock::now())));
    for (int n = 1; fm->fileExistsAtPath(aside) && n < 1000; ++n)
        aside = filePath_ + ".corrupt-" + std::to_string(static_cast<long long>(std::floor(Clock::now()))) + "-" +
                std::to_string(n);
    Error moveError;
    bool moved = fm->moveItemAtPath(filePath_, aside, &moveError);
    storage_detail::logLine("UserDefaults: the defaults file " + filePath_ + " is unusable (" + problem + "); " +
                            (moved ? "moved it to " + aside : "could not move it aside: " +
                                                                  moveError.localizedDescription()) +
                            "; starting empty");
}

const Value* UserDefaults::lookup(std::string_view key) const {
    if (const Value* v = values_.find(key)) return v;
    return registered_.find(key);
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const Value* v = lookup(key)) return *v;
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v) return false;
    if (auto b = v->boolean()) return *b;
    if (auto n = v->number()) return *n != 0;
    return false;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v) return 0;
    if (v->isNumber()) return v->integerValue();
    if (auto b = v->boolean()) return *b ? 1 : 0;
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v) return 0;
    if (auto n = v->number()) return *n;
    if (auto b = v->boolean()) return *b ? 1 : 0;
    return 0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->text()) return std::nullopt;
    return *v->text();
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->array()) return std::nullopt;
    return *v->array();
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : *v->array()) {
        if (!e.text()) return std::nullopt;
        out.push_back(*e.text());
    }
    return out;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->dictionary()) return std::nullopt;
    return *v->dictionary();
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->data()) return std::nullopt;
    return *v->data();
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = lookup(key);
    if (!v || !v->date()) return std::nullopt;
    return *v->date();
}

bool UserDefaults::setObjectForKey(const Value& value, std::string key) {
    if (value.isNull()) {
        removeObjectForKey(key);
        return true;
    }
    if (!storable(value)) {
        storage_detail::logLine("UserDefaults: refused a value for key \"" + key +
                                "\" that a property list cannot hold (a null or an object reference)");
        return false;
    }
    std::lock_guard lock(mutex_);
    values_.set(std::move(key), value);
    persistLocked();
    return true;
}

void UserDefaults::setBoolForKey(bool value, std::string key) { setObjectForKey(Value(value), std::move(key)); }
void UserDefaults::setIntegerForKey(std::int64_t value, std::string key) {
    setObjectForKey(Value(static_cast<long long>(value)), std::move(key));
}
void UserDefaults::setDoubleForKey(double value, std::string key) { setObjectForKey(Value(value), std::move(key)); }

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (values_.remove(key)) persistLocked();
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : defaults) registered_.set(k, v);
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    Dictionary out = registered_;
    for (const auto& [k, v] : values_) out.set(k, v);
    return out;
}

Dictionary UserDefaults::persistentValues() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return persistLocked();
}

bool UserDefaults::persistLocked() {
    if (filePath_.empty()) return true;
    Error error;
    auto data = PropertyList::writeData(Value(values_), &error);
    if (data) {
        auto fm = FileManager::defaultManager();
        std::string folder = path::deletingLastComponent(filePath_);
        if (!folder.empty() && !fm->fileExistsAtPath(folder)) fm->createDirectoryAtPath(folder, true, nullptr);
        if (fm->writeData(*data, filePath_, true, &error)) return true;
    }
    storage_detail::logLine("UserDefaults: could not write " + filePath_ + ": " + error.localizedDescription());
    return false;
}

}  // namespace os
