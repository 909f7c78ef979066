#pragma once
// A place for directions: a coordinate and the parts of its address that exist (empty parts are
// dropped), under the keys below.
#include <map>
#include <string>

#include "os/base/Object.h"
#include "os/device/Coordinate.h"

namespace os {

inline constexpr const char* kAddressStreetKey = "Street";
inline constexpr const char* kAddressCityKey = "City";
inline constexpr const char* kAddressStateKey = "State";
inline constexpr const char* kAddressZIPKey = "ZIP";
inline constexpr const char* kAddressCountryKey = "Country";

class Placemark : public Object {
public:
    Placemark(Coordinate coordinate, const std::map<std::string, std::string>& address);

    Coordinate coordinate() const { return coordinate_; }
    const std::map<std::string, std::string>& addressDictionary() const { return address_; }
    std::string className() const override { return "Placemark"; }

private:
    Coordinate coordinate_;
    std::map<std::string, std::string> address_;
};

}  // namespace os
