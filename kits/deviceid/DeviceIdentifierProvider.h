#pragma once
// The device identifier: a random UUID made on first use and kept in the sandbox, so it stays the
// same across launches of one installation. It is the platform's installation identifier
// (os::DeviceIdentifier), so the two never disagree.
#include <string>

namespace os::kit {

class DeviceIdentifierProvider {
public:
    static std::string identifier();
};

}  // namespace os::kit
