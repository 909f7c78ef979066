#pragma once
// The URL-protocol registry: classes that offer to load requests of their own kind register
// here, the most recently registered first. As on the platform, the two class methods behind
// registerClass() and unregisterClass() can be exchanged for others (a process-wide guard does so
// before the application starts). URL loading does not consult the registry yet: the one user
// registers its class and expects no more of it.

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace os {

class URLProtocol {
public:
    using ProtocolClass = std::type_index;
    using ClassMethod = std::function<void(ProtocolClass protocolClass)>;

    static void registerClass(ProtocolClass protocolClass);
    static void unregisterClass(ProtocolClass protocolClass);
    template <class T> static void registerClass() { registerClass(ProtocolClass(typeid(T))); }
    template <class T> static void unregisterClass() { unregisterClass(ProtocolClass(typeid(T))); }

    // The registered classes, most recently registered first. The platform's own registration
    // puts a class in front each time it is called, so a class registered twice is listed twice.
    static std::vector<ProtocolClass> registeredClasses();
    static bool isRegistered(ProtocolClass protocolClass);

    // Puts `implementation` behind registerClass() / unregisterClass() and returns the one that
    // was there (the platform's own the first time).
    static ClassMethod exchangeRegisterClass(ClassMethod implementation);
    static ClassMethod exchangeUnregisterClass(ClassMethod implementation);

    // The lock of the class object, for os::synchronized().
    static const void* classLockKey();
};

}  // namespace os
