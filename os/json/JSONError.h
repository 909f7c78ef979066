#pragma once
// Errors of the JSON reader and writer: domain "JSONErrorDomain", a code below, a message under
// kLocalizedDescriptionKey and, where known, the byte offset of the fault under kJSONErrorOffsetKey
// (reader) or the path of the offending value under kJSONErrorPathKey (writer, e.g. "/styles/0/photo").

#include <cstddef>
#include <optional>
#include <string>

#include "os/base/Error.h"

namespace os {

extern const char* const kJSONErrorDomain;     // "JSONErrorDomain"
extern const char* const kJSONErrorOffsetKey;  // "JSONErrorOffset" (integer)
extern const char* const kJSONErrorPathKey;    // "JSONErrorPath" (text)

enum class JSONErrorCode : long {
    // Reading
    Empty = 1,         // no value: empty or blank text
    Syntax = 2,        // malformed structure, bad literal, text after the value
    Truncated = 3,     // the text ends inside a string, array or object
    InvalidUTF8 = 4,   // the bytes are not UTF-8
    InvalidString = 5, // bad escape, lone surrogate, unescaped control character
    InvalidNumber = 6, // malformed number, or one beyond the range of a double
    TooDeep = 7,       // nesting beyond the depth limit
    NotContainer = 8,  // the top level is not an object or an array (fragments not allowed)
    TooLarge = 9,      // beyond what the reader can hold
    // Writing
    UnsupportedType = 20,  // data, date or object reference
    NonFiniteNumber = 21,  // NaN or infinity
    InvalidText = 22,      // a text or key that is not UTF-8
};

class JSONError {
public:
    static Error make(JSONErrorCode code, const std::string& message,
                      std::optional<std::size_t> offset = std::nullopt);
    static Error makeAtPath(JSONErrorCode code, const std::string& message, const std::string& path);
};

}  // namespace os
