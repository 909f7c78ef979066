// Feeds arbitrary bytes to the text parsers: percent-decoding, printf formats, text helpers,
// number and date parsing and regular-expression compilation.
#include <cstdint>
#include <string>
#include <string_view>

#include "os/text/DateFormatter.h"
#include "os/text/NumberFormatter.h"
#include "os/text/PercentEncoding.h"
#include "os/text/RegularExpression.h"
#include "os/text/StringFormat.h"
#include "os/text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // The size cap bounds the time one input can take in the parsers below.
    if (size > 4096) return 0;

    if (auto decoded = os::percentDecode(in)) {
        // The decoded text is compared, not the encoded one, because different spellings decode
        // alike: "%41" decodes to "A", which encodes as plain "A" and not as "%41" again, yet
        // decodes to "A" once more.
        if (os::percentDecode(os::percentEncode(*decoded, os::AsciiSet::unreserved())) != decoded) __builtin_trap();
    }
    // The input is the format itself, so its specifiers may disagree with these four arguments in
    // kind and in number.
    os::stringWithFormat(in, "text", 42, 2.5, os::Value());

    namespace t = os::text;
    t::capitalized(in);
    t::trimmed(in);
    t::rangeOfIgnoringCase(in, "ss");
    t::replacingIgnoringCase(in, "a", "bb");
    // The range is fixed while the input may be shorter than it, or empty.
    t::substring(in, {1, 3});
    t::splitAtCharacters(in, t::isWhitespace);
    t::compareCaseInsensitive(in, "Aurelia");

    // Built on the first call and reused for later inputs, so only parsing is repeated.
    static const auto numbers = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setLocale(os::Locale("en_US"));
        f->setNumberStyle(os::NumberFormatter::Style::Currency);
        return f;
    }();
    numbers->numberFromString(in);
    static const auto dates = [] {
        auto f = os::make<os::DateFormatter>();
        f->setLocale(os::Locale::posix());
        f->setTimeZone(os::TimeZone::utc());
        f->setDateFormat("yyyy-MM-dd HH:mm:ss");
        return f;
    }();
    dates->dateFromString(in);

    // Patterns have a tighter limit than other text, since the cost of compiling and matching can
    // grow quickly with their length.
    if (size <= 64) {
        if (auto re = os::RegularExpression::create(in)) {
            re->matches("ab1 c");
            re->replacingMatches("ab1 c", "$0");
        }
    }
    return 0;
}
