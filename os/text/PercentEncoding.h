#pragma once
// Generic percent-encoding: one encoder that keeps an explicit set of bytes and escapes the rest.

#include <optional>
#include <string>
#include <string_view>

#include "os/text/AsciiSet.h"

namespace os {

// Every byte of the UTF-8 `text` that is not in `allowed` becomes "%" + two upper-case hex digits
// (so a non-ASCII character is written as its UTF-8 bytes: "é" -> "%C3%A9").
std::string percentEncode(std::string_view text, const AsciiSet& allowed);

// As percentEncode, but an escape already in the text ("%" and two hex digits) stays as it is,
// so nothing is encoded twice; any other "%" is escaped.
std::string percentEncodeKeepingEscapes(std::string_view text, const AsciiSet& allowed);

// Replaces every "%XY" (hex, either case) with its byte. A "%" not followed by two hex digits
// fails, and so does a result that is not valid UTF-8. "+" stays "+".
std::optional<std::string> percentDecode(std::string_view text);

// As percentDecode, but the result may be any bytes (no UTF-8 check).
std::optional<std::string> percentDecodeBytes(std::string_view text);

}  // namespace os
