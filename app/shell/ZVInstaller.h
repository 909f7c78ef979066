#pragma once
// The one place where subsystems plug into the shell. Each subsystem's Install.cpp defines
// `void zvInstall<Subsystem>(ZVInstaller&)`; the entry point calls them in the order of building.
// Through the installer a subsystem adds
// - assemblies: component definitions added after the idiom's own assembly (a later assembly's
//   key replaces an earlier one's);
// - scenes: registrations run once before the shell fills the remaining scenes with placeholders;
// - providers of the small interfaces the shell declares in app/shell/services/ (one per concern),
//   kept by the registry in app/core/ZVServices, which any library asks with zvService<I>().
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/ZVServices.h"
#include "os/base/Object.h"

namespace os::kit {
class Assembly;
}

enum class ZVIdiom { Phone, Tablet };

class ZVInstaller {
public:
    // The process-wide installer the entry point fills; reset() empties it and the service
    // registry (tests).
    static ZVInstaller& shared();
    static void reset();

    // An assembly for the idiom, or nullptr when the subsystem has none for it.
    using AssemblyMaker = std::function<os::Ref<os::kit::Assembly>(ZVIdiom)>;
    void addAssembly(AssemblyMaker maker);
    // One new assembly of each maker that has one for the idiom, in the order added.
    std::vector<os::Ref<os::kit::Assembly>> assembliesFor(ZVIdiom idiom) const;

    // Scene registrations; each runs once, at the first registerScenes() after it was added.
    void addScenes(std::function<void()> registrar);
    void registerScenes();

    // The registry of app/core/ZVServices, forwarded for the Install.cpp files that hold an installer.
    template <class I> void provide(os::Ref<I> provider) { ZVServices::shared().provide<I>(std::move(provider)); }
    template <class I> os::Ref<I> service() { return ZVServices::shared().service<I>(); }
    template <class I> bool hasService() const { return ZVServices::shared().hasService<I>(); }
    std::vector<std::string> missingServices() const { return ZVServices::shared().missingServices(); }
    static bool reportsMissingServices() { return ZVServices::reportsMissingServices(); }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<AssemblyMaker> assemblies_;
    std::vector<std::function<void()>> pendingScenes_;
};
