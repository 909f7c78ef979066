#pragma once
// One shared counter of network operations under way; the status-bar activity indicator shows
// while it is above zero. Every request path raises it when it hands a request to the transport
// and lowers it when that request's completion runs.

#include <mutex>

#include "os/base/Object.h"

class ZCNetworkIndicatorManager {
public:
    static os::Ref<ZCNetworkIndicatorManager> sharedInstance();

    ZCNetworkIndicatorManager() = default;

    // Not clamped: more hides than shows leave it below zero.
    long callsInProgress() const;
    // YES counts one operation up, NO one down; the indicator is set on every call.
    void setVisible(bool visible);

private:
    mutable std::recursive_mutex mutex_;
    long callsInProgress_ = 0;
};
