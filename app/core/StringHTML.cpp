/*
 * Converts between HTML and plain text. Stripping removes tags, trims, and only then decodes
 * references, so «&lt;b&gt;» ends up as the visible text «<b>» instead of vanishing as a tag; the
 * result is plain text and may contain markup characters. The three decoding functions share
 * decodeReferences and differ only in the mode they pass, while escaping is a separate pass over
 * the characters.
 */
#include "app/core/StringHTML.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "os/base/Value.h"
#include "os/text/Text.h"
#include "os/text/Utf8.h"

namespace {

// Names stand without "&" and ";", as decodeReferences cuts both off before the lookup.
struct Entity {
    const char* name;
    char32_t character;
};

// The markup characters, the HTML 4 special set, then the Latin-1 set U+00A0-U+00FF in order.
constexpr Entity kSpecialEntities[] = {
    {"quot", 0x22},    {"amp", 0x26},     {"lt", 0x3C},      {"gt", 0x3E},      {"OElig", 0x152},
    {"oelig", 0x153},  {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},   {"circ", 0x2C6},
    {"tilde", 0x2DC},  {"ensp", 0x2002},  {"emsp", 0x2003},  {"thinsp", 0x2009}, {"zwnj", 0x200C},
    {"zwj", 0x200D},   {"lrm", 0x200E},   {"rlm", 0x200F},   {"ndash", 0x2013}, {"mdash", 0x2014},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"bdquo", 0x201E}, {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},
};

// The position is the character: entry i stands for U+00A0 + i, so «copy» at index 9 is U+00A9.
// Inserting, dropping or reordering a name shifts the characters of the others.
constexpr const char* kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Built on first use and never destroyed, so it stays usable during exit. The keys are views of
// string literals, which live as long as the process. Lookup is case-sensitive, which keeps
// «dagger» and «Dagger» apart.
const std::unordered_map<std::string_view, char32_t>& namedEntities() {
    static const auto* table = [] {
        auto* t = new std::unordered_map<std::string_view, char32_t>;
        for (const auto& e : kSpecialEntities) t->emplace(e.name, e.character);
        for (int i = 0; i < 96; ++i) t->emplace(kLatin1Names[i], static_cast<char32_t>(0xA0 + i));
        return t;
    }();
    return *table;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The length of the reference-like text "&...;" at `pos` (a "&", then one or more characters that
// are neither ";" nor "&" nor blank, then ";"), or 0 when there is none.
std::size_t referenceLength(std::string_view text, std::size_t pos) {
    std::size_t i = pos + 1;
    while (i < text.size() && text[i] != ';' && text[i] != '&' && !isBlank(text[i])) ++i;
    // No reference when the text ends first, when a blank or another "&" comes before the ";", or
    // when nothing stands between, as in "&;". The length counts both ends: 4 for «&lt;».
    if (i >= text.size() || text[i] != ';' || i == pos + 1) return 0;
    return i - pos + 1;
}

// The character of a decimal reference "&#N;"; nullopt when it names none.
std::optional<char32_t> numericReference(std::string_view reference) {
    // «&#;» has three characters and no digits; the shortest reference with a number has four,
    // such as «&#9;».
    if (reference.size() <= 3 || reference[1] != '#') return std::nullopt;
    // Drops the two leading characters and the final ";": of «&#65;», five long, the two
    // characters "65" remain.
    std::int32_t value = os::leadingInteger32(reference.substr(2, reference.size() - 3));
    if (value <= 0 || value == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    // Surrogates and values above 0x10FFFF are not Unicode scalar values, so UTF-8 has no encoding
    // for them.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

// The mode also decides what happens to a reference that cannot be decoded: Named leaves it in the
// text, Numeric and Both remove it.
enum class Decode { Named, Numeric, Both };

// Copies the text up to each "&", appends what the reference stands for and goes on behind it. The
// output is not scanned again, so in Both mode «&amp;#65;» gives «&#65;» and not «A».
std::string decodeReferences(std::string_view text, Decode mode) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) break;
        out.append(text.substr(pos, amp - pos));
        std::size_t length = referenceLength(text, amp);
        // Only the "&" is consumed, so that a reference further on is still found: in «R&D &lt;»
        // the first "&" is kept as text and «&lt;» is decoded.
        if (length == 0) {
            out.push_back('&');
            pos = amp + 1;
            continue;
        }
        std::string_view reference = text.substr(amp, length);
        std::optional<char32_t> character;
        bool known = false;
        if (mode != Decode::Numeric) {
            auto it = namedEntities().find(reference.substr(1, length - 2));
            if (it != namedEntities().end()) {
                character = it->second;
                known = true;
            }
        }
        // Numeric mode has not asked the table, so even «&amp;» comes through here and is removed.
        // In Both mode only names missing from the table do.
        if (!known && mode != Decode::Named) {
            character = numericReference(reference);
            known = true;  // a reference-like text that names no character is removed
        }
        if (!known) out.append(reference);
        else if (character) os::text::appendUtf8(out, *character);
        pos = amp + length;
    }
    // Copies the tail after the last reference, or the whole text when it has no "&".
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

// A tag runs from "<" to the next ">", whatever lies between: «a < b > c» loses «< b >», and a ">"
// inside a quoted attribute ends the tag early.
std::string removeTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;  // no further tag can match
        if (close == open + 1) {                     // "<>" is not a tag
            // Keeps the "<" and resumes at the ">", which is then copied along with the text that
            // follows.
            out.append(text.substr(pos, close - pos));
            pos = close;
            continue;
        }
        out.append(text.substr(pos, open - pos));
        pos = close + 1;
    }
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

}  // namespace

std::string stringByStrippingHTML(std::string_view text) {
    // Trimming comes before decoding, so white space written as a reference at either end, such as
    // «&#32;», survives.
    return decodeReferences(os::text::trimmed(removeTags(text)), Decode::Both);
}

std::string stringBySubstitutingNamedHTMLEntities(std::string_view text) {
    return decodeReferences(text, Decode::Named);
}

std::string stringBySubstitutingUnicodeHTMLEntities(std::string_view text) {
    return decodeReferences(text, Decode::Numeric);
}

std::string stringByEscapingHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Working on single bytes is enough for UTF-8, as these five characters are ASCII and do not
    // occur inside multi-byte sequences. Text must be escaped once only: a second call turns
    // «&amp;» into «&amp;amp;».
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // The entity table has no name for the apostrophe, hence the number;
            // stringBySubstitutingNamedHTMLEntities therefore leaves this reference as it is.
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}
