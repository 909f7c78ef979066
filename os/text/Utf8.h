#pragma once
// UTF-8 checks that need no Unicode tables.

#include <string>
#include <string_view>

namespace os::text {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Appends the code point's UTF-8 bytes; a surrogate or a value above U+10FFFF goes as U+FFFD.
void appendUtf8(std::string& out, char32_t c);

}  // namespace os::text
