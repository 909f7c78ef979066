#pragma once
// Plugs the three outside-kit back-ends into the tracking service: the usage-analytics service,
// the audience tracker (configuration id from the settings) and the marketing tracker's shared
// instance. Called once at start-up; a service made before then (the launch screen's page view
// comes first) is given them too. It also gives
// the marketing and usage kits their upload address: the setting "Analytics Collector URL"
// followed by "/marketing" and "/usage" (no setting: the kits keep their batches queued).
class ZCTrackingKitBackends {
public:
    static constexpr const char* kCollectorSetting = "Analytics Collector URL";

    static void install();
};
