#pragma once
// Shared instances created on first use, and a registry that lets tests reset all of them.

#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

#include "os/base/Object.h"

namespace os {

// Registers a reset function under a name; registering a name again replaces its function.
void registerSingletonReset(const std::string& name, std::function<void()> reset);
// Runs every reset function, the most recently registered first.
void resetAllSingletons();

// Thread-safe shared instance of T, made by `factory` on first use (after a reset, again).
//   static Ref<Foo> sharedInstance() { return os::sharedSingleton<Foo>(); }
//   static Ref<Foo> sharedInstance() { return os::sharedSingleton<Foo>([] { return Ref<Foo>(new Foo); }); }
namespace detail {
template <class T> struct SingletonState {
    std::mutex mutex;
    Ref<T> instance;
    bool registered = false;
    static SingletonState& get() {
        static SingletonState* state = new SingletonState;  // never destroyed: usable during exit
        return *state;
    }
};
}  // namespace detail

template <class T, class Factory> Ref<T> sharedSingleton(Factory&& factory) {
    auto& state = detail::SingletonState<T>::get();
    std::lock_guard lock(state.mutex);
    if (!state.instance) {
        state.instance = factory();
        if (!state.registered) {
            state.registered = true;
            registerSingletonReset(std::string("singleton:") + typeid(T).name(), [] {
                auto& s = detail::SingletonState<T>::get();
                Ref<T> old;
                {
                    std::lock_guard l(s.mutex);
                    old.swap(s.instance);
                }
            });
        }
    }
    return state.instance;
}

template <class T> Ref<T> sharedSingleton() {
    return sharedSingleton<T>([] { return make<T>(); });
}

}  // namespace os
