#pragma once
// Where UTF-8 goes wrong, without Unicode tables.
#include <cstddef>
#include <string_view>

namespace os {

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included), or the size when the text is valid.
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace os
