/*
 * Keeps a process-wide, mutex-guarded list of named reset functions. Registration adds or replaces
 * an entry, and a full reset copies the list under the lock, then calls the copies from last to
 * first.
 */
#include "os/base/Singleton.h"

#include <vector>

namespace os {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::function<void()>>> resets;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed
    return *r;
}

}  // namespace

void registerSingletonReset(const std::string& name, std::function<void()> reset) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& entry : r.resets)
        if (entry.first == name) {
            // A replaced entry keeps its original position, so its turn in the reverse run doesn't
            // change.
            entry.second = std::move(reset);
            return;
        }
    r.resets.emplace_back(name, std::move(reset));
}

void resetAllSingletons() {
    std::vector<std::pair<std::string, std::function<void()>>> resets;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        resets = r.resets;
    }
    // Outside the lock: a destroyed instance may use (or register) other singletons.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
        if (it->second) it->second();
}

}  // namespace os
