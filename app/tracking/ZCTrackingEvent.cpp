/*
 * Builds tracking events and their log text. The style factory first resolves a vehicle and then
 * calls the vehicle factory, so both kinds of event are made in one place. The timestamp is taken
 * in the constructor and so marks when the event was made, not when a back-end handles it.
 */
#include "app/tracking/ZCTrackingEvent.h"

#include <cstdio>

#include "os/runtime/Clock.h"

namespace {
std::string millisecondsNow() {
    char buffer[64];
    // The clock value is scaled by 1000 and rounded to a whole number without decimals or
    // exponent: 12.3456 becomes "12346".
    std::snprintf(buffer, sizeof buffer, "%0.0f", os::Clock::now() * 1000.0);
    return buffer;
}

// Missing parts keep their place as "(null)", so a vehicle with only the year 2015 reads "2015
// (null) (null)".
std::string vehicleText(const ZCTrackedVehicle* v) {
    if (!v) return "(null)";
    auto t = [](const ZCTrackedVehicle::Text& s) { return s.value_or("(null)"); };
    return t(v->year()) + " " + t(v->make()) + " " + t(v->model());
}

// No listing and a listing without an id both read "(null)".
std::string inventoryText(const ZCTrackedInventory* i) {
    if (!i) return "(null)";
    return i->inventoryId().value_or("(null)");
}
}  // namespace

ZCTrackingEvent::ZCTrackingEvent(Name pageName, Name eventType, std::shared_ptr<const ZCTrackedInventory> inventory,
                                 std::optional<os::Dictionary> extraParams)
    : pageName_(std::move(pageName)),
      eventType_(std::move(eventType)),
      timestamp_(millisecondsNow()),
      inventory_(std::move(inventory)),
      extraParams_(std::move(extraParams)) {}

os::Ref<ZCTrackingEvent> ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
    Name pageName, Name eventType, std::shared_ptr<const ZCTrackedVehicle> vehicle,
    std::shared_ptr<const ZCTrackedInventory> inventory, std::optional<os::Dictionary> extraParams) {
    auto event = os::make<ZCTrackingEvent>(std::move(pageName), std::move(eventType), std::move(inventory),
                                           std::move(extraParams));
    // The constructor takes no vehicle, so it is attached here before the event is handed out.
    event->setVehicle(std::move(vehicle));
    return event;
}

os::Ref<ZCTrackingEvent> ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
    Name pageName, Name eventType, const std::shared_ptr<const ZCTrackedStyle>& style,
    std::shared_ptr<const ZCTrackedInventory> inventory, std::optional<os::Dictionary> extraParams) {
    std::shared_ptr<const ZCTrackedVehicle> vehicle;
    // The vehicle reached through the trim comes first and the built one is only a fallback.
    // Without a style, or when both are null, the event is still made, with no vehicle.
    if (style) {
        vehicle = style->vehicle();
        if (!vehicle) vehicle = style->builtVehicle();
    }
    return eventWithPageNameEventTypeVehicleInventoryExtraParams(std::move(pageName), std::move(eventType),
                                                                 std::move(vehicle), std::move(inventory),
                                                                 std::move(extraParams));
}

std::string ZCTrackingEvent::description() const {
    std::string out;
    out += "Pagename: " + pageName_.text() + "\n";
    out += "Type: " + eventType_.text() + "\n";
    out += "Vehicle: " + vehicleText(vehicle_.get()) + "\n";
    out += " Inventory: " + inventoryText(inventory_.get()) + "\n";
    // Absent parameters print as "(null)", while an empty dictionary prints its own description,
    // so the log tells them apart.
    out += " Extra Params: " + (extraParams_ ? os::Value(*extraParams_).description() : std::string("(null)")) + "\n";
    return out;
}
