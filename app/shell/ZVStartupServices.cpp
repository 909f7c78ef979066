/*
 * Keeps the single table of start-up hooks and registers its reset on first use.
 */
#include "app/shell/ZVStartupServices.h"

#include <mutex>

#include "os/base/Singleton.h"

ZVStartupServices& ZVStartupServices::shared() {
    static ZVStartupServices services;
    static std::once_flag once;
    std::call_once(once, [] { os::registerSingletonReset("ZVStartupServices", [] { ZVStartupServices::reset(); }); });
    return services;
}

// Assigns over the existing object, so references obtained from shared() stay valid.
void ZVStartupServices::reset() { shared() = ZVStartupServices{}; }
