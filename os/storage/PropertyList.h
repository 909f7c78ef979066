#pragma once
// XML property lists (version 1.0) to and from os::Value: dict, array, string, integer, real,
// true/false, date (ISO 8601, UTC "Z") and data (base64). Types survive a round trip. Texts and
// keys are written as XML can carry them: a control character other than tab, LF and CR, U+FFFE,
// U+FFFF or malformed UTF-8 becomes U+FFFD, so whatever is written reads back. Integers read up
// to 2^64-1 (above the int64 range keeping their bits, as Value keeps an unsigned value's).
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

    // The ISO 8601 text of a date in whole seconds ("2026-01-15T12:00:00Z"; fractions are cut,
    // dates before year 0 or after 9999 become the first or last second of that range) and its
    // reader, which also takes a fraction ("2026-12-27T02:15:29.549482Z"; nullopt for anything else).
    static std::string dateText(Date date);
    static std::optional<Date> parseDateText(std::string_view text);
};

}  // namespace os
