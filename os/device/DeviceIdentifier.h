#pragma once
// The identifier of this installation: a random UUID text (upper-case hexadecimal, 8-4-4-4-12),
// made on first use and kept in the sandbox's Library folder, so it survives relaunches and goes
// with the application's data. Without a Library folder it lasts for the process only. A damaged
// file (not an identifier, unreadable, over 1 KiB) is logged and set aside
// ("DeviceIdentifier.corrupt-<seconds>"), and a new identifier is made.
// Thread-safe; a singleton reset forgets the cached value (the next use reads the file again).
#include <optional>
#include <string>

namespace os {

class DeviceIdentifier {
public:
    static std::string identifier();
    // Tests: use `identifier` instead (nullopt goes back to the stored one). Not persisted.
    static void setIdentifierOverride(std::optional<std::string> identifier);
    // A fresh random UUID text.
    static std::string makeUUID();
};

}  // namespace os
