#pragma once
// The one place where subsystems plug into the shell. Each subsystem's Install.cpp defines
// `void zvInstall<Subsystem>(ZVInstaller&)`; the entry point calls them in the order of building.
// Through the installer a subsystem adds
// - assemblies: component definitions added after the idiom's own assembly (a later assembly's
//   key replaces an earlier one's);
// - scenes: registrations run once before the shell fills the remaining scenes with placeholders;
// - providers of the small interfaces the shell declares in app/shell/services/ (one per concern),
//   which the shell asks for with service<I>().
// In test and sanitizer builds, an interface asked for that nobody provided is reported.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "os/base/Object.h"

namespace os::kit {
class Assembly;
}

enum class ZVIdiom { Phone, Tablet };

class ZVInstaller {
public:
    // The process-wide installer the entry point fills; reset() empties it (tests).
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

    // The provider of interface I (a class with `static constexpr const char* kName`); a later
    // provide<I> replaces an earlier one.
    template <class I> void provide(os::Ref<I> provider) {
        setProvider(std::type_index(typeid(I)), I::kName, std::static_pointer_cast<void>(std::move(provider)));
    }
    // The provider of I, or nullptr (recorded as missing) when nobody provided it.
    template <class I> os::Ref<I> service() {
        return std::static_pointer_cast<I>(provider(std::type_index(typeid(I)), I::kName));
    }
    template <class I> bool hasService() const { return hasProvider(std::type_index(typeid(I))); }

    // Interfaces asked for without a provider, in the order first asked.
    std::vector<std::string> missingServices() const;
    // True in test and sanitizer builds: missing interfaces are logged as errors.
    static bool reportsMissingServices();

private:
    void setProvider(std::type_index type, const char* name, std::shared_ptr<void> provider);
    std::shared_ptr<void> provider(std::type_index type, const char* name);
    bool hasProvider(std::type_index type) const;

    mutable std::recursive_mutex mutex_;
    std::vector<AssemblyMaker> assemblies_;
    std::vector<std::function<void()>> pendingScenes_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> providers_;
    std::vector<std::string> missing_;
};

// Shorthand for ZVInstaller::shared().service<I>().
template <class I> os::Ref<I> zvService() { return ZVInstaller::shared().service<I>(); }
