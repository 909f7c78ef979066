/*
 * Reports page-enter events to the audience kit as page views. trackEvent filters the events, has
 * attributesForEvent build the dictionary, and logs the error if the kit returns one; there is no
 * retry. The kit tracker is fixed at construction, so this class needs no lock of its own.
 */
#include "app/shell/tracking-kits/ZCTracking.h"

#include "app/core/ZCSessionManager.h"
#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackedVehicleDetails.h"
#include "kits/logging/Logging.h"

namespace {

void setIfPresent(os::Dictionary& d, const char* key, const std::optional<std::string>& value) {
    if (value) d.set(key, os::Value(*value));
}

}  // namespace

os::Ref<ZCTracking> ZCTracking::trackerWithConfiguredId() {
    return os::make<ZCTracking>(
        os::make<os::kit::AudienceTracker>(zvshell::textSetting(kConfigurationIdSetting).value_or("")));
}

os::Dictionary ZCTracking::attributesForEvent(const ZCTrackingEvent& event) const {
    os::Dictionary a;
    setIfPresent(a, "name", event.pageName().optionalText());
    a.set("category", os::Value("mobile_app"));
    a.set("visitorId", os::Value(ZCSessionManager::sharedInstance()->userId()));
    if (const auto& vehicle = event.vehicle()) {
        setIfPresent(a, "make", vehicle->make());
        setIfPresent(a, "model", vehicle->model());
        setIfPresent(a, "year", vehicle->year());
        // "useIn" and "styleId" need a vehicle object that also implements the details interface;
        // otherwise the cast gives null and make, model and year are still sent.
        if (auto* details = dynamic_cast<const ZCTrackedVehicleDetails*>(vehicle.get())) {
            setIfPresent(a, "useIn", details->publicationStateName());
            setIfPresent(a, "styleId", details->selectedStyleIdString());
        }
    }
    return a;
}

void ZCTracking::trackEvent(const os::Ref<ZCTrackingEvent>& event) {
    // The constructor accepts a null tracker; events are then dropped without a log line.
    if (!event || event->eventType() != kEventTypePageEnter || !tracker_) return;
    auto error = tracker_->trackPageView(event->pageName().text(), attributesForEvent(*event));
    if (error) {
        os::kit::Logging::error(31, "Did not track the event " + event->description() + " with error " +
                                        error->description());
    }
}
