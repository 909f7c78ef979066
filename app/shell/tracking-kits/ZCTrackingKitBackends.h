#pragma once
// The three outside-kit back-ends of the tracking service: the usage-analytics service, the
// audience tracker (configuration id from the settings) and the marketing tracker's shared
// instance, provided to the registry by the shell's install point. start() runs once at start-up:
// it gives the marketing and usage kits their upload address (the setting "Analytics Collector
// URL" followed by "/marketing" and "/usage"; no setting: the kits keep their batches queued). A
// tracking service made earlier takes the kits from the registry with its next event.
#include "app/tracking/ZCTrackingService.h"

class ZCTrackingKitBackends : public ZCTrackingKitBackendProvider {
public:
    static constexpr const char* kCollectorSetting = "Analytics Collector URL";

    KitBackends makeKitBackends() override;
    static void start();
};
