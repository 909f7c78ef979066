/*
 * Turns HTML snippets into plain text with two independent passes, one that drops tags and one
 * that decodes entities. Both walk the input once from left to right and copy whatever they don't
 * recognise byte by byte, so UTF-8 text goes through unchanged. Entity bodies are resolved by
 * entityCode, either as a number or by binary search in a sorted name table.
 */
#include "os/text/Html.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "os/text/Utf8.h"

namespace os::text {

namespace {

// The name is held without "&" and ";", and its case counts: "Dagger" and "dagger" are different
// characters.
struct Entity {
    std::string_view name;
    char32_t code;
};

// Sorted by name (byte order) for binary search.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6},   {"Aacute", 0xC1}, {"Acirc", 0xC2},   {"Agrave", 0xC0},  {"Aring", 0xC5},
    {"Atilde", 0xC3},  {"Auml", 0xC4},   {"Ccedil", 0xC7},  {"Dagger", 0x2021}, {"ETH", 0xD0},
    {"Eacute", 0xC9},  {"Ecirc", 0xCA},  {"Egrave", 0xC8},  {"Euml", 0xCB},    {"Iacute", 0xCD},
    {"Icirc", 0xCE},   {"Igrave", 0xCC}, {"Iuml", 0xCF},    {"Ntilde", 0xD1},  {"Oacute", 0xD3},
    {"Ocirc", 0xD4},   {"Ograve", 0xD2}, {"Oslash", 0xD8},  {"Otilde", 0xD5},  {"Ouml", 0xD6},
    {"Prime", 0x2033}, {"THORN", 0xDE},  {"Uacute", 0xDA},  {"Ucirc", 0xDB},   {"Ugrave", 0xD9},
    {"Uuml", 0xDC},    {"Yacute", 0xDD}, {"aacute", 0xE1},  {"acirc", 0xE2},   {"acute", 0xB4},
    {"aelig", 0xE6},   {"agrave", 0xE0}, {"amp", '&'},      {"apos", '\''},    {"aring", 0xE5},
    {"atilde", 0xE3},  {"auml", 0xE4},   {"bdquo", 0x201E}, {"brvbar", 0xA6},  {"bull", 0x2022},
    {"ccedil", 0xE7},  {"cedil", 0xB8},  {"cent", 0xA2},    {"copy", 0xA9},    {"curren", 0xA4},
    {"dagger", 0x2020}, {"deg", 0xB0},   {"divide", 0xF7},  {"eacute", 0xE9},  {"ecirc", 0xEA},
    {"egrave", 0xE8},  {"emsp", 0x2003}, {"ensp", 0x2002},  {"eth", 0xF0},     {"euml", 0xEB},
    {"euro", 0x20AC},  {"frac12", 0xBD}, {"frac14", 0xBC},  {"frac34", 0xBE},  {"gt", '>'},
    {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE},  {"iexcl", 0xA1},   {"igrave", 0xEC},
    {"iquest", 0xBF},  {"iuml", 0xEF},   {"laquo", 0xAB},   {"ldquo", 0x201C}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", '<'},      {"macr", 0xAF},    {"mdash", 0x2014}, {"micro", 0xB5},
    {"middot", 0xB7},  {"nbsp", 0xA0},   {"ndash", 0x2013}, {"not", 0xAC},     {"ntilde", 0xF1},
    {"oacute", 0xF3},  {"ocirc", 0xF4},  {"ograve", 0xF2},  {"ordf", 0xAA},    {"ordm", 0xBA},
    {"oslash", 0xF8},  {"otilde", 0xF5}, {"ouml", 0xF6},    {"para", 0xB6},    {"permil", 0x2030},
    {"plusmn", 0xB1},  {"pound", 0xA3},  {"prime", 0x2032}, {"quot", '"'},     {"raquo", 0xBB},
    {"rdquo", 0x201D}, {"reg", 0xAE},    {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"sect", 0xA7},    {"shy", 0xAD},    {"sup1", 0xB9},    {"sup2", 0xB2},    {"sup3", 0xB3},
    {"szlig", 0xDF},   {"thinsp", 0x2009}, {"thorn", 0xFE}, {"times", 0xD7},   {"trade", 0x2122},
    {"uacute", 0xFA},  {"ucirc", 0xFB},  {"ugrave", 0xF9},  {"uml", 0xA8},     {"uuml", 0xFC},
    {"yacute", 0xFD},  {"yen", 0xA5},    {"yuml", 0xFF},
};

// Binary search would miss names in an unsorted table, so an entry added out of order stops the
// build. Byte order puts capitals before small letters.
static_assert(std::is_sorted(std::begin(kEntities), std::end(kEntities),
                             [](const Entity& a, const Entity& b) { return a.name < b.name; }));

int digitValue(char c, int base) {
    // 99 marks a character that is no digit; like a hex letter in base 10, it fails the check
    // against the base and gives -1.
    int v = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99));
    return v < base ? v : -1;
}

// The character of the entity body between "&" and ";", or nothing.
std::optional<char32_t> entityCode(std::string_view body) {
    if (body.size() >= 2 && body[0] == '#') {
        int base = 10;
        std::size_t i = 1;
        if (body[1] == 'x' || body[1] == 'X') base = 16, i = 2;
        // "#x" with no digits after it is malformed, not zero.
        if (i >= body.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (; i < body.size(); ++i) {
            int d = digitValue(body[i], base);
            if (d < 0) return std::nullopt;
            // Capping at 0x110000, one past the last code point, keeps a long run of digits from
            // wrapping round to a valid value: the cap times 16 plus 15 still fits in 32 bits. For
            // "#174" the value goes 1, 17, 174.
            v = std::min<std::uint32_t>(v * base + d, 0x110000);
        }
        // Zero, surrogates and values past the Unicode range are well-formed numbers without a
        // character, so they give the replacement character rather than nothing, which would leave
        // the entity text in place.
        if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0xFFFD;
        return static_cast<char32_t>(v);
    }
    auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), body,
                               [](const Entity& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first name not less than the body, which need not be equal: "am" lands
    // on "amp" and must be refused.
    if (it != std::end(kEntities) && it->name == body) return it->code;
    return std::nullopt;
}

}  // namespace

std::string strippingHtmlTags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            std::size_t close = html.find('>', i + 1);
            // Requires at least one character between the brackets. When the test fails, only the
            // "<" is copied and the scan goes on right after it.
            if (close != std::string_view::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out += html[i++];
    }
    return out;
}

// Decoded characters go straight to the output and aren't scanned again, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string decodingHtmlEntities(std::string_view html) {
    constexpr std::size_t kLongestBody = 10;  // "#x10FFFF" and the longest names fit
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '&') {
            std::size_t semi = html.find(';', i + 1);
            // The limit keeps a stray "&" from pairing with a distant semicolon. In "a & b &lt; c"
            // the first "&" does find a near one, but " b &lt" is no entity, so just that "&" is
            // copied and the second one still decodes.
            if (semi != std::string_view::npos && semi - i - 1 <= kLongestBody) {
                if (auto code = entityCode(html.substr(i + 1, semi - i - 1))) {
                    os::text::appendUtf8(out, *code);
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += html[i++];
    }
    return out;
}

}  // namespace os::text
