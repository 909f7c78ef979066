#pragma once
// Private to os/text: conversions between our UTF-8 texts and ICU's strings.
// Never include this from a public header.

#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace os::text::detail {

inline icu::UnicodeString toIcu(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

inline std::string fromIcu(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace os::text::detail
