/*
 * Passes the call on to DeviceIdentifier and keeps no copy here.
 */
#include "kits/deviceid/DeviceIdentifierProvider.h"

#include "os/device/DeviceIdentifier.h"

namespace os::kit {

std::string DeviceIdentifierProvider::identifier() { return DeviceIdentifier::identifier(); }

}  // namespace os::kit
