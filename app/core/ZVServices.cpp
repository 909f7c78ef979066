/*
 * Maps interface types to their providers for the whole process and remembers the names of
 * interfaces asked for in vain. One mutex guards both collections. A failed lookup records its
 * name once, and providing that interface later takes the name off again.
 */
#include "app/core/ZVServices.h"

#include <algorithm>

#include "app/core/ZCLocked.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"

ZVServices& ZVServices::shared() {
    static ZVServices services;
    static std::once_flag once;
    // The reset hook is registered once, on first access, even when several threads arrive
    // together.
    std::call_once(once, [] { os::registerSingletonReset("ZVServices", [] { ZVServices::reset(); }); });
    return services;
}

void ZVServices::reset() { shared().clear(); }

void ZVServices::clear() {
    // Providers are released outside the lock: a provider's destructor may ask for a service.
    std::unordered_map<std::type_index, std::shared_ptr<void>> released;
    {
        std::lock_guard lock(mutex_);
        released.swap(providers_);
        missing_.clear();
    }
}

void ZVServices::setProvider(std::type_index type, const char* name, std::shared_ptr<void> provider) {
    // Declared before the lock so that it is destroyed after it: the old provider's destructor may
    // ask for a service, and locking this non-recursive mutex again would deadlock.
    std::shared_ptr<void> released;
    std::lock_guard lock(mutex_);
    if (!provider) {
        if (auto found = providers_.find(type); found != providers_.end()) {
            released = std::move(found->second);
            providers_.erase(found);
        }
        return;
    }
    auto& slot = providers_[type];
    released = std::move(slot);
    slot = std::move(provider);
    missing_.erase(std::remove(missing_.begin(), missing_.end(), std::string(name)), missing_.end());
}

std::shared_ptr<void> ZVServices::provider(std::type_index type, const char* name) {
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = providers_.find(type); it != providers_.end()) return it->second;
        // A name already listed is not reported again until it has been provided or the registry
        // cleared.
        if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
            missing_.emplace_back(name);
            report = reportsMissingServices();
        }
    }
    // Logging waits until the lock is released, so other lookups are not held up by it.
    if (report) os::log(os::LogLevel::Error, std::string("services: no subsystem provides ") + name);
    return nullptr;
}

bool ZVServices::hasProvider(std::type_index type) const {
    std::lock_guard lock(mutex_);
    return providers_.count(type) != 0;
}

std::vector<std::string> ZVServices::missingServices() const { return zclocked::read(mutex_, missing_); }

bool ZVServices::reportsMissingServices() {
#if defined(ZV_CHECKED_BUILD)
    return true;
#else
    return false;
#endif
}
