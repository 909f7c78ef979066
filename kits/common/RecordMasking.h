#pragma once
// Keeps secrets and contact details out of what the kits record on disk. The values of the keys
// "password", "email", "phone", "fname", "lname" and of every key ending in "token" (any case,
// so "access_token" too) become "<masked>": as entries of dictionaries, at any depth, and as query
// parameters ("?key=v", "&key=v", "&amp;key=v") of the texts in them.
#include <string>
#include <string_view>

#include "os/base/Value.h"

namespace os::kit {

class RecordMasking {
public:
    static constexpr const char* kMask = "<masked>";

    static bool isSensitiveKey(std::string_view key);
    // The text with the query values of sensitive keys masked.
    static std::string maskedText(std::string_view text);
    // A copy of the value with every sensitive entry and query value masked.
    static Value maskedValue(const Value& value);
};

}  // namespace os::kit
