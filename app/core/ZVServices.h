#pragma once
// The typed registry through which subsystems meet. Each subsystem's Install.cpp provides the
// interfaces it owns; any library asks with zvService<I>(). An interface is a class with
// `static constexpr const char* kName`. In test and sanitizer builds an interface asked for that
// nobody provided is logged; missingServices() lists them either way.
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "os/base/Object.h"

class ZVServices {
public:
    // The process-wide registry; reset() empties it (the test environment does so before each test).
    static ZVServices& shared();
    static void reset();

    // A later provide<I> replaces an earlier one; providing nullptr withdraws the provider.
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
    void clear();
    void setProvider(std::type_index type, const char* name, std::shared_ptr<void> provider);
    std::shared_ptr<void> provider(std::type_index type, const char* name);
    bool hasProvider(std::type_index type) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> providers_;
    std::vector<std::string> missing_;
};

// Shorthand for ZVServices::shared().service<I>().
template <class I> os::Ref<I> zvService() { return ZVServices::shared().service<I>(); }
