/*
 * Builds the errors for JSON reading and writing, putting the fault's position both in the
 * readable message and under a key of its own.
 */
#include "os/json/JSONError.h"

namespace os {

const char* const kJSONErrorDomain = "JSONErrorDomain";
const char* const kJSONErrorOffsetKey = "JSONErrorOffset";
const char* const kJSONErrorPathKey = "JSONErrorPath";

Error JSONError::make(JSONErrorCode code, const std::string& message, std::optional<std::size_t> offset) {
    Dictionary info;
    // Tests presence, not value, so offset 0 is still reported; offset 12 appends " (at offset
    // 12)".
    if (offset) {
        info.set(kLocalizedDescriptionKey, message + " (at offset " + std::to_string(*offset) + ")");
        info.set(kJSONErrorOffsetKey, static_cast<std::int64_t>(*offset));
    } else {
        info.set(kLocalizedDescriptionKey, message);
    }
    return Error(kJSONErrorDomain, static_cast<long>(code), std::move(info));
}

Error JSONError::makeAtPath(JSONErrorCode code, const std::string& message, const std::string& path) {
    Dictionary info;
    info.set(kLocalizedDescriptionKey, path.empty() ? message : message + " at " + path);
    // An empty path means the root: the message gets no suffix, but this entry becomes "/".
    info.set(kJSONErrorPathKey, path.empty() ? std::string("/") : path);
    return Error(kJSONErrorDomain, static_cast<long>(code), std::move(info));
}

}  // namespace os
