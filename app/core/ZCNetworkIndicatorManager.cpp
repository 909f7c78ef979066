/*
 * Keeps a running total of shows and hides under one mutex and sets the status-bar indicator from
 * it, so overlapping requests keep it lit until the last one ends.
 */
#include "app/core/ZCNetworkIndicatorManager.h"

#include <cstdio>

#include "app/core/ZCLocked.h"
#include "os/base/Singleton.h"
#include "os/net/NetworkActivityIndicator.h"

os::Ref<ZCNetworkIndicatorManager> ZCNetworkIndicatorManager::sharedInstance() {
    return os::sharedSingleton<ZCNetworkIndicatorManager>();
}

long ZCNetworkIndicatorManager::callsInProgress() const { return zclocked::read(mutex_, callsInProgress_); }

void ZCNetworkIndicatorManager::setVisible(bool visible) {
    std::lock_guard lock(mutex_);
    callsInProgress_ += visible ? 1 : -1;
    // A surplus hide is kept in the total: from -1 the next show only reaches 0, and the indicator
    // stays off.
    if (callsInProgress_ < 0) {
        std::fputs("You hide more than you show :-|\n", stdout);
        std::fflush(stdout);
    }
    os::NetworkActivityIndicator::setVisible(callsInProgress_ > 0);
}
