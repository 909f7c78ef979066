#pragma once
// The on-the-lot companion: its geofence service, made before the first screen, and switching a
// root screen to its section.
#include "os/base/Object.h"

namespace os {
class ViewController;
}

// A root screen that can switch to the on-the-lot section itself (the phone root).
class ZVYardMateLaunching {
public:
    virtual ~ZVYardMateLaunching() = default;
    virtual void launchYardMate() = 0;
};

class ZVShellYardMate {
public:
    static constexpr const char* kName = "ZVShellYardMate";
    virtual ~ZVShellYardMate() = default;
    virtual void createGeofenceService() = 0;
    // Switches the root to the on-the-lot section; false when it cannot (the caller then falls
    // back on roots that are ZVYardMateLaunching).
    virtual bool launchYardMateOnRoot(const os::Ref<os::ViewController>& root) = 0;
};
