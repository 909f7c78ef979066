/*
 * Replaces the register and unregister implementations of os::URLProtocol. Registrations then
 * arrive in guardedRegister, which records the class and forwards it through sm_registerClass to
 * the saved original only the first time; unregistrations end in ignoredUnregister. One GuardState
 * holds the saved originals and the recorded classes.
 */
#include "app/core/SMProtocolCrashWorkaround.h"

#include <atomic>
#include <mutex>
#include <set>

#include "os/runtime/Synchronized.h"

using os::URLProtocol;

namespace {

// The set is created and changed under the registry's class lock; `installed` is atomic because it
// is read without that lock.
struct GuardState {
    std::once_flag once;
    std::atomic<bool> installed{false};
    // The implementations that were in place before installation: the platform's own.
    URLProtocol::ClassMethod originalRegister;
    URLProtocol::ClassMethod originalUnregister;
    // Classes registered through the guard; only grows.
    std::set<URLProtocol::ProtocolClass>* registered = nullptr;
};

// Built on the first call, so the static initialiser below can use it before main.
GuardState& state() {
    static GuardState* s = new GuardState;  // never destroyed: usable during exit
    return *s;
}

void guardedRegister(URLProtocol::ProtocolClass protocolClass) {
    // The lock spans both the set check and the registration: of two threads asking for the same
    // class, one registers it and the other finds it recorded.
    os::synchronized(URLProtocol::classLockKey(), [&] {
        auto& s = state();
        if (!s.registered) s.registered = new std::set<URLProtocol::ProtocolClass>;
        if (!s.registered->insert(protocolClass).second) return;
        SMProtocolCrashWorkaround::sm_registerClass(protocolClass);
    });
}

// A recorded class is not forwarded a second time, so one taken out here could not come back
// through registerClass.
void ignoredUnregister(URLProtocol::ProtocolClass) {}

// Installed before the application's entry point.
const bool installedAtStart = (SMProtocolCrashWorkaround::install(), true);

}  // namespace

void SMProtocolCrashWorkaround::install() {
    auto& s = state();
    std::call_once(s.once, [&] {
        s.originalUnregister = URLProtocol::exchangeUnregisterClass(ignoredUnregister);
        s.originalRegister = URLProtocol::exchangeRegisterClass(guardedRegister);
        // Set last, so that whoever reads true finds both originals stored.
        s.installed = true;
    });
}

bool SMProtocolCrashWorkaround::isInstalled() { return state().installed.load(); }

void SMProtocolCrashWorkaround::sm_registerClass(URLProtocol::ProtocolClass protocolClass) {
    auto& s = state();
    if (s.installed) {
        // Calls the saved original, because registerClass would lead back into guardedRegister and
        // the class would not reach the platform.
        if (s.originalRegister) s.originalRegister(protocolClass);
    } else {
        URLProtocol::registerClass(protocolClass);
    }
}

void SMProtocolCrashWorkaround::sm_unregisterClass(URLProtocol::ProtocolClass protocolClass) {
    auto& s = state();
    if (s.installed) {
        if (s.originalUnregister) s.originalUnregister(protocolClass);
    } else {
        URLProtocol::unregisterClass(protocolClass);
    }
}
