#include "app/shell/ZVInstaller.h"

#include <algorithm>

#include "kits/injection/Assembly.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"

ZVInstaller& ZVInstaller::shared() {
    static ZVInstaller installer;
    static std::once_flag once;
    std::call_once(once, [] { os::registerSingletonReset("ZVInstaller", [] { ZVInstaller::reset(); }); });
    return installer;
}

void ZVInstaller::reset() {
    auto& installer = shared();
    std::lock_guard lock(installer.mutex_);
    installer.assemblies_.clear();
    installer.pendingScenes_.clear();
    installer.providers_.clear();
    installer.missing_.clear();
}

void ZVInstaller::addAssembly(AssemblyMaker maker) {
    if (!maker) return;
    std::lock_guard lock(mutex_);
    assemblies_.push_back(std::move(maker));
}

std::vector<os::Ref<os::kit::Assembly>> ZVInstaller::assembliesFor(ZVIdiom idiom) const {
    std::vector<AssemblyMaker> makers;
    {
        std::lock_guard lock(mutex_);
        makers = assemblies_;
    }
    std::vector<os::Ref<os::kit::Assembly>> list;
    for (auto& maker : makers)
        if (auto assembly = maker(idiom)) list.push_back(std::move(assembly));
    return list;
}

void ZVInstaller::addScenes(std::function<void()> registrar) {
    if (!registrar) return;
    std::lock_guard lock(mutex_);
    pendingScenes_.push_back(std::move(registrar));
}

void ZVInstaller::registerScenes() {
    std::vector<std::function<void()>> registrars;
    {
        std::lock_guard lock(mutex_);
        registrars.swap(pendingScenes_);
    }
    for (auto& registrar : registrars) registrar();
}

void ZVInstaller::setProvider(std::type_index type, const char* name, std::shared_ptr<void> provider) {
    std::lock_guard lock(mutex_);
    if (!provider) {
        providers_.erase(type);
        return;
    }
    providers_[type] = std::move(provider);
    missing_.erase(std::remove(missing_.begin(), missing_.end(), std::string(name)), missing_.end());
}

std::shared_ptr<void> ZVInstaller::provider(std::type_index type, const char* name) {
    std::lock_guard lock(mutex_);
    if (auto found = providers_.find(type); found != providers_.end()) return found->second;
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
        missing_.emplace_back(name);
        if (reportsMissingServices()) os::log(os::LogLevel::Error, std::string("installer: no subsystem provides ") + name);
    }
    return nullptr;
}

bool ZVInstaller::hasProvider(std::type_index type) const {
    std::lock_guard lock(mutex_);
    return providers_.count(type) != 0;
}

std::vector<std::string> ZVInstaller::missingServices() const {
    std::lock_guard lock(mutex_);
    return missing_;
}

bool ZVInstaller::reportsMissingServices() {
#if defined(ZV_CHECKED_BUILD)
    return true;
#else
    return false;
#endif
}
