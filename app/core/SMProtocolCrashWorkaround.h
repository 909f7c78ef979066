#pragma once
// Guard of the URL-protocol registry for the whole process: once installed, a protocol class is
// registered with the platform at most once, however often registration is asked for, and a
// registered class is never taken out again. A static initialiser installs it before main; the
// entry point may also call install() (it runs once).

#include "os/net/URLProtocol.h"

class SMProtocolCrashWorkaround {
public:
    // Exchanges the registry's register/unregister implementations with the guard's. Idempotent.
    static void install();
    static bool isInstalled();

    // Once installed: the platform's own registration and unregistration, which the guard reaches
    // under these names. Before installation they are the registry's current ones.
    static void sm_registerClass(os::URLProtocol::ProtocolClass protocolClass);
    static void sm_unregisterClass(os::URLProtocol::ProtocolClass protocolClass);
};
