#pragma once
// Tracking events walking up the responder chain: each responder that takes part adds its own
// data to the event as it passes. Nothing in the application starts such a walk.
#include "app/tracking/ZCTrackingEvent.h"
#include "os/ui/Responder.h"

// A responder (view, screen, window) that adds its data to passing events; the default adds nothing.
class ZCTrackingResponder {
public:
    virtual ~ZCTrackingResponder() = default;
    virtual void updateTrackingEvent(const os::Ref<ZCTrackingEvent>& event) { (void)event; }
};

// Hands the event to `responder` and then to each next responder until the chain ends.
void respondToTrackingEvent(const os::Ref<os::Responder>& responder, const os::Ref<ZCTrackingEvent>& event);
