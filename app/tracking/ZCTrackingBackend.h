#pragma once
// One back-end of the tracking service. Called on the service's queue "eventQueue" with the
// normalised event; reports nothing back (failures are only logged).
#include "app/tracking/ZCTrackingEvent.h"

class ZCTrackingBackend {
public:
    virtual ~ZCTrackingBackend() = default;
    virtual void trackEvent(const os::Ref<ZCTrackingEvent>& event) = 0;
};
