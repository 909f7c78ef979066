#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/src/RecordedRequest.h"

namespace backend {

// Lenient query and path handling: repeated keys, a trailing "&", legacy-escaped values
// ("+" stays a plus sign) and stray "%" signs are all accepted.
class Query {
public:
    static std::string decode(std::string_view text);
    static Pairs parse(std::string_view query);
    // Splits a raw path on "/" and decodes each segment; empty segments are dropped.
    static std::vector<std::string> segments(std::string_view rawPath);
    // Encodes everything except ASCII letters, digits and "-._~".
    static std::string encode(std::string_view text);
};

}  // namespace backend
