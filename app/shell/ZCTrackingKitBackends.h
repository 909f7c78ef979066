#pragma once
// Plugs the three outside-kit back-ends into the tracking service: the usage-analytics service,
// the audience tracker (configuration id from the settings) and the marketing tracker's shared
// instance. Called once at start-up, before the tracking service is first used.
class ZCTrackingKitBackends {
public:
    static void install();
};
