#pragma once
// XML property lists (version 1.0) to and from os::Value: dict, array, string, integer, real,
// true/false, date (ISO 8601, UTC "Z") and data (base64). Types survive a round trip.
// Bad input never throws: reads give nullopt and an os::Error in kPropertyListErrorDomain.
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Error.h"
#include "os/base/Value.h"

namespace os {

extern const char* const kPropertyListErrorDomain;  // "PropertyListErrorDomain"
enum PropertyListErrorCode : long {
    kPropertyListReadCorruptError = 3840,   // not a property list, or a malformed one
    kPropertyListWriteInvalidError = 3851,  // a value that a property list cannot hold
};

class PropertyList {
public:
    static constexpr int kMaxDepth = 256;  // containers nested deeper are refused

    // The root value of an XML property list.
    static std::optional<Value> parse(std::string_view xml, Error* error = nullptr);
    static std::optional<Value> parse(const Data& xml, Error* error = nullptr);

    // The XML text of `value` (tab-indented). Null values, object references and containers
    // deeper than kMaxDepth cannot be written: nullopt and an error.
    static std::optional<std::string> write(const Value& value, Error* error = nullptr);
    static std::optional<Data> writeData(const Value& value, Error* error = nullptr);

    // The ISO 8601 text of a date ("2026-01-15T12:00:00Z"; fractions of a second, when the date
    // has them, as up to six digits) and its reader (nullopt for anything else).
    static std::string dateText(Date date);
    static std::optional<Date> parseDateText(std::string_view text);
};

}  // namespace os
