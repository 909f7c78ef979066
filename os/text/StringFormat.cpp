/*
 * Builds a text from a printf-like format and a list of Values. The main loop copies plain text,
 * parses each "%" sequence into a Spec and passes it with its argument to convert. Numbers go to
 * snprintf through a C format rebuilt from the Spec; texts, characters and pointers are padded
 * here instead. Unfinished or unknown sequences come out as written.
 */
#include "os/text/StringFormat.h"

#include <cstdio>

#include "os/text/Text.h"
#include "os/text/Utf8.h"

namespace os {

namespace {

struct Spec {
    std::string flags;
    std::optional<int> width, precision;
    char conversion = 0;
};

// snprintf returns the length it needed, without the terminator. Up to 127 characters fit the
// stack buffer; "%200d" returns 200, so a second pass writes into 201 bytes and the terminator is
// cut off again.
std::string printfText(const std::string& cformat, auto value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, cformat.c_str(), value);
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), cformat.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// Flags "-", width 8, precision 2 and conversion 'f' give "%-8.2f". The length must fit the
// argument's C type, "ll" for long long, or snprintf would read it wrongly.
std::string cFormat(const Spec& s, const char* length, char conversion) {
    std::string f = "%" + s.flags;
    if (s.width) f += std::to_string(*s.width);
    if (s.precision) f += "." + std::to_string(*s.precision);
    return f + length + conversion;
}

// Pads a text to the width, counting characters as UTF-16 units.
std::string padded(std::string text, const Spec& s) {
    if (!s.width) return text;
    // "é" is two UTF-8 bytes but one unit, so width 3 adds two spaces.
    std::size_t len = text::utf16Length(text);
    auto width = static_cast<std::size_t>(*s.width < 0 ? -*s.width : *s.width);
    if (len >= width) return text;
    std::string pad(width - len, ' ');
    bool left = s.flags.find('-') != std::string::npos || *s.width < 0;
    return left ? text + pad : pad + text;
}

std::string utf8Of(std::uint32_t c) {
    std::string out;
    os::text::appendUtf8(out, static_cast<char32_t>(c));
    return out;
}

// Values above the int64 range arrive as reals; they clamp to the uint64 range.
unsigned long long unsignedValue(const Value& v) {
    // The second constant rounds to 2^64 as a double, one past the largest uint64, so values from
    // there on must clamp: casting them would be undefined.
    if (auto d = v.real(); d && *d >= 9223372036854775808.0)
        return *d >= 18446744073709551615.0 ? ~0ULL : static_cast<unsigned long long>(*d);
    // A negative integer wraps to 64 bits, so -1 under %x prints sixteen "f"s, whatever length
    // modifier was written.
    return static_cast<unsigned long long>(v.integerValue());
}

std::uint64_t pointerValue(const Value& v) {
    if (v.isObject()) return reinterpret_cast<std::uintptr_t>(v.object().get());
    return static_cast<std::uint64_t>(v.integerValue());
}

std::string convert(const Spec& s, const Value& v) {
    switch (s.conversion) {
        case '@':
        case 's': return padded(v.description(), s);
        case 'd':
        case 'i': return printfText(cFormat(s, "ll", 'd'), static_cast<long long>(v.integerValue()));
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return printfText(cFormat(s, "ll", s.conversion), unsignedValue(v));
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': return printfText(cFormat(s, "", s.conversion), v.doubleValue());
        case 'c':
        case 'C': return padded(utf8Of(static_cast<std::uint32_t>(v.integerValue())), s);
        case 'p': {
            char buf[32];
            std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(pointerValue(v)));
            return padded(buf, s);
        }
    }
    return std::string();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string stringWithFormatArguments(std::string_view format, const std::vector<Value>& arguments) {
    std::string out;
    out.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;  // the next argument in order
    // A positional argument leaves the running index alone, so "%2$@ %@" takes the second argument
    // and then the first.
    auto argument = [&](std::optional<std::size_t> position) -> const Value& {
        std::size_t i = position ? *position : next++;
        return i < arguments.size() ? arguments[i] : nullValue();
    };
    std::size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        if (c != '%') {
            std::size_t pct = format.find('%', i);
            if (pct == std::string_view::npos) pct = n;
            out.append(format.substr(i, pct - i));
            i = pct;
            continue;
        }
        std::size_t start = i++;
        if (i < n && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Spec spec;
        std::optional<std::size_t> position;
        // A positional argument: digits then "$".
        std::size_t j = i;
        while (j < n && isDigit(format[j])) ++j;
        // Digits without "$" are a width or a "0" flag, so i stays put and they are read again
        // below: "%2$d" picks index 1, "%20d" has width 20.
        if (j > i && j < n && format[j] == '$') {
            position = std::stoul(std::string(format.substr(i, j - i))) - 1;
            i = j + 1;
        }
        while (i < n && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos) spec.flags += format[i++];
        if (i < n && format[i] == '*') {
            // "*" takes its value from the list before the converted value does, so "%*d" reads
            // the width first.
            spec.width = static_cast<int>(argument(std::nullopt).integerValue());
            ++i;
        } else {
            int w = 0;
            bool any = false;
            while (i < n && isDigit(format[i]) && w < 100000) w = w * 10 + (format[i++] - '0'), any = true;
            if (any) spec.width = w;
        }
        if (i < n && format[i] == '.') {
            ++i;
            if (i < n && format[i] == '*') {
                auto p = argument(std::nullopt).integerValue();
                // A negative precision counts as none given.
                if (p >= 0) spec.precision = static_cast<int>(std::min<std::int64_t>(p, 100000));
                ++i;
            } else {
                // A dot without digits means precision 0.
                int p = 0;
                while (i < n && isDigit(format[i]) && p < 100000) p = p * 10 + (format[i++] - '0');
                spec.precision = p;
            }
        }
        while (i < n && std::string_view("hlqLztj").find(format[i]) != std::string_view::npos) ++i;
        // A format that ends inside a sequence keeps it as written: "100%" stays "100%".
        if (i >= n) {
            out.append(format.substr(start));
            break;
        }
        spec.conversion = format[i++];
        // The letters here must match the cases of convert; one listed only here would come out as
        // an empty text.
        if (std::string_view("@sdiuxXofFeEgGaAcCp").find(spec.conversion) == std::string_view::npos) {
            out.append(format.substr(start, i - start));  // unknown: as it stands
            continue;
        }
        if (spec.width && *spec.width < 0) {  // a negative "*" width means left-aligned
            spec.flags += '-';
            spec.width = -*spec.width;
        }
        // Flags that printf does not define for these conversions are dropped.
        std::erase(spec.flags, '\'');
        out += convert(spec, argument(position));
    }
    return out;
}

}  // namespace os
