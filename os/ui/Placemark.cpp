/*
 * Keeps a coordinate with its non-empty address parts, so an empty part looks like a missing one.
 */
#include "os/ui/Placemark.h"

namespace os {

Placemark::Placemark(Coordinate coordinate, const std::map<std::string, std::string>& address) : coordinate_(coordinate) {
    for (const auto& [key, value] : address)
        if (!value.empty()) address_[key] = value;
}

}  // namespace os
