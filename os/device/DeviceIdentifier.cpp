/*
 * Hands out the installation's identifier, looking in a fixed order: the override, the cached
 * value, the file, and last a newly made one. The state's lock is held for that whole search, file
 * access included, so two threads asking for the first time get the same text. Whatever was read
 * or made is cached, and the file is not looked at again until a singleton reset clears the cache.
 */
#include "os/device/DeviceIdentifier.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/Sandbox.h"

namespace os {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> cached;
    std::optional<std::string> override_;
    bool registered = false;
};

State& state() {
    static State* s = new State;  // never destroyed: usable during exit
    return *s;
}

// Called with the state's lock held.
void registerReset(State& s) {
    // The flag stays set through a reset, so the handler is registered once. The handler takes the
    // state's lock itself, so a reset must not be started by code that holds it.
    if (s.registered) return;
    s.registered = true;
    registerSingletonReset("os.DeviceIdentifier", [] {
        auto& st = state();
        std::lock_guard l(st.mutex);
        st.cached.reset();
        st.override_.reset();
    });
}

// Accepts the form makeUUID() prints: 32 digits and four dashes. Lower-case digits are refused,
// and the version and variant digits are not checked.
bool looksLikeUUID(const std::string& t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = t[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

std::string DeviceIdentifier::makeUUID() {
    // The generator has its own lock because makeUUID() can also be called directly, without the
    // state's lock.
    static std::mutex m;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t hi, lo;
    {
        std::lock_guard lock(m);
        hi = generator();
        lo = generator();
    }
    // The low 16 bits of hi print as the third group, which therefore begins with 4: 0xABCD
    // becomes 0x4BCD.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    // The top two bits become 10, so the fourth group begins with 8, 9, A or B.
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

std::string DeviceIdentifier::identifier() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    registerReset(s);
    if (s.override_) return *s.override_;
    if (s.cached) return *s.cached;

    std::string folder = Sandbox::libraryPath();
    auto fm = FileManager::defaultManager();
    std::string file = folder.empty() ? std::string() : path::join(folder, "DeviceIdentifier");
    if (!file.empty() && fm->fileExistsAtPath(file)) {
        Error error;
        auto data = fm->contentsAtPath(file, &error, 1024);
        if (data) {
            // The file is written with a newline at its end, which has to go before the check for
            // exactly 36 characters.
            std::string t(data->begin(), data->end());
            while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
            if (looksLikeUUID(t)) {
                s.cached = t;
                return t;
            }
        }
        // Damaged: kept for inspection, and a new identifier is made.
        std::string problem = data ? "not an identifier" : error.localizedDescription();
        // Done before the new identifier is written, because that goes to the same path.
        auto aside = fm->setAsideDamagedItemAtPath(file);
        log(LogLevel::Error, "DeviceIdentifier: " + file + " is unusable (" + problem + "); " +
                                 (aside ? "set aside as " + *aside : std::string("could not set it aside")) +
                                 "; making a new identifier");
    }
    std::string made = makeUUID();
    std::string line = made + "\n";
    if (!file.empty()) fm->writeData(Data(line.begin(), line.end()), file, true, nullptr, 0600);
    s.cached = made;
    return made;
}

void DeviceIdentifier::setIdentifierOverride(std::optional<std::string> identifier) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    registerReset(s);
    s.override_ = std::move(identifier);
}

}  // namespace os
