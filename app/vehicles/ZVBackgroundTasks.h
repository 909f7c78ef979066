#pragma once
// Background time for work that must finish after the application leaves the screen (the arrival
// check on a dealer's lot): a service of the registry, provided over the application object by
// the vehicle data's install point; without it the work simply runs while it can.
#include <functional>

class ZVBackgroundTasks {
public:
    static constexpr const char* kName = "ZVBackgroundTasks";
    virtual ~ZVBackgroundTasks() = default;
    // An identifier for endBackgroundTask; the handler runs when the time is up.
    virtual long beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) = 0;
    virtual void endBackgroundTask(long identifier) = 0;
};
