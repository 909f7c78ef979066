/*
 * Keeps one process-wide list of protocol classes behind a mutex, along with the two functions
 * that change it. registerClass() and unregisterClass() fetch the current function under the lock
 * and call it after letting go; by default these are platformRegister() and platformUnregister(),
 * which lock again to edit the list. The exchange methods swap those functions, and readers get a
 * copy of the list.
 */
#include "os/net/URLProtocol.h"

#include <algorithm>
#include <mutex>

namespace os {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<URLProtocol::ProtocolClass> classes;  // most recent first
    URLProtocol::ClassMethod registerImpl;
    URLProtocol::ClassMethod unregisterImpl;
};

void platformRegister(URLProtocol::ProtocolClass protocolClass);
void platformUnregister(URLProtocol::ProtocolClass protocolClass);

Registry& registry() {
    // The static's initializer runs once even when several threads arrive together, so both
    // default functions are in place before anyone sees the registry.
    static Registry* r = [] {
        auto* made = new Registry;  // never destroyed: usable during exit
        made->registerImpl = platformRegister;
        made->unregisterImpl = platformUnregister;
        return made;
    }();
    return *r;
}

void platformRegister(URLProtocol::ProtocolClass protocolClass) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes.insert(r.classes.begin(), protocolClass);
}

void platformUnregister(URLProtocol::ProtocolClass protocolClass) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::find(r.classes.begin(), r.classes.end(), protocolClass);
    // Erases just the foremost entry: with A, B, A listed, unregistering A leaves B, A, and A
    // still counts as registered.
    if (it != r.classes.end()) r.classes.erase(it);
}

}  // namespace

void URLProtocol::registerClass(ProtocolClass protocolClass) {
    // The function is copied out and called unlocked because the default one takes the same
    // non-recursive mutex; calling it under the lock would deadlock. A replacement may likewise
    // call back into the registry.
    ClassMethod impl;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        impl = r.registerImpl;
    }
    if (impl) impl(protocolClass);
}

void URLProtocol::unregisterClass(ProtocolClass protocolClass) {
    ClassMethod impl;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        impl = r.unregisterImpl;
    }
    if (impl) impl(protocolClass);
}

std::vector<URLProtocol::ProtocolClass> URLProtocol::registeredClasses() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.classes;
}

bool URLProtocol::isRegistered(ProtocolClass protocolClass) {
    auto classes = registeredClasses();
    return std::find(classes.begin(), classes.end(), protocolClass) != classes.end();
}

URLProtocol::ClassMethod URLProtocol::exchangeRegisterClass(ClassMethod implementation) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // After the swap the parameter holds the previous function, which the caller can keep to
    // forward to or to put back. An empty function makes registerClass() do nothing.
    std::swap(r.registerImpl, implementation);
    return implementation;
}

URLProtocol::ClassMethod URLProtocol::exchangeUnregisterClass(ClassMethod implementation) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::swap(r.unregisterImpl, implementation);
    return implementation;
}

const void* URLProtocol::classLockKey() {
    // Only the address matters: it is unique and constant for the life of the process.
    static const char key = 0;
    return &key;
}

}  // namespace os
