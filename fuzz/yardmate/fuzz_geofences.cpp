// Stored geofence text of any shape: read without failing; what is read writes back to the same
// geofences.
#include <cstdlib>
#include <string>

#include "app/yardmate/geofence/ZVGeofenceRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& g : ZVGeofenceRepository::geofencesFromStoredText(text)) {
        auto again = ZVGeofence::initWithDictionary(os::Value(g->toDictionary()));
        if (!again || again->lat() != g->lat() || again->lon() != g->lon() || again->dealerId() != g->dealerId()) std::abort();
    }
    return 0;
}
