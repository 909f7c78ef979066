/*
 * Collects assembly makers and scene registrars under one mutex and runs them later on request.
 * Makers stay in the list and run again for each assembliesFor call, while registrars are used up
 * by registerScenes.
 */
#include "app/shell/ZVInstaller.h"

#include "kits/injection/Assembly.h"
#include "os/base/Singleton.h"

ZVInstaller& ZVInstaller::shared() {
    static ZVInstaller installer;
    static std::once_flag once;
    // reset() calls shared(), so it must not run inside this call_once, which would wait on
    // itself.
    std::call_once(once, [] { os::registerSingletonReset("ZVInstaller", [] { ZVInstaller::reset(); }); });
    return installer;
}

void ZVInstaller::reset() {
    auto& installer = shared();
    {
        std::lock_guard lock(installer.mutex_);
        installer.assemblies_.clear();
        installer.pendingScenes_.clear();
    }
    ZVServices::reset();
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
        // Makers run on a copy, outside the lock, so one may call addAssembly; a null result is
        // left out.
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
        // The swap empties the list, so a registrar added during the loop waits for the next call.
        registrars.swap(pendingScenes_);
    }
    for (auto& registrar : registrars) registrar();
}
