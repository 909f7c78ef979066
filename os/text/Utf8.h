#pragma once
// UTF-8 checks that need no Unicode tables.

#include <string_view>

namespace os::text {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace os::text
