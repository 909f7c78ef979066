// Feeds arbitrary bytes to the helpers that turn service text into display text and URL parts:
// HTML flattening and stripping, character references, slugs, escapers, phone digits, query
// parameters, tracking ids.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/StringHTML.h"
#include "app/core/URLHTTP.h"
#include "app/core/ZCTextUtil.h"
#include "app/core/ZCTid.h"
#include "os/text/PercentEncoding.h"
#include "os/text/Utf8.h"

namespace {

void requireAsciiEscape(const std::string& encoded) {
    for (unsigned char c : encoded)
        if (c <= 0x20 || c >= 0x7F) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::string in(reinterpret_cast<const char*>(data), size);
    const bool utf8 = os::text::isValidUtf8(in);

    ZCTextUtil::flattenHTML(in);
    stringByStrippingHTML(in);
    std::string named = stringBySubstitutingNamedHTMLEntities(in);
    std::string numeric = stringBySubstitutingUnicodeHTMLEntities(in);
    // Decoding keeps valid UTF-8 valid.
    if (utf8 && (!os::text::isValidUtf8(named) || !os::text::isValidUtf8(numeric))) __builtin_trap();

    if (utf8) {
        ZCTextUtil::niceName(in);
        ZCTextUtil::niceNamePhoneNumber(in);
        ZCTextUtil::isValidEmailAddress(in);
        ZCTextUtil::isNumeric(in);
    }
    ZCTextUtil::legacyNiceName(in);

    auto component = *ZCTextUtil::encodeURLComponent(in);
    requireAsciiEscape(component);
    requireAsciiEscape(ZCTextUtil::encodeURL(in));
    requireAsciiEscape(*ZCTextUtil::urlEncodeString(in));
    if (os::percentDecodeBytes(component) != in) __builtin_trap();

    std::string tid = ZCTid("m", "button", in, in).toString();
    requireAsciiEscape(tid);
    if (tid.find('&') != std::string::npos || tid.find('\n') != std::string::npos) __builtin_trap();

    std::size_t split = size / 2;
    valueForParameter(std::string_view(in).substr(0, split), std::string_view(in).substr(split));
    return 0;
}
