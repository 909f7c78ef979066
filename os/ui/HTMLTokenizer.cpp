/*
 * Turns a string of HTML into tokens pulled one at a time through next(). Position pos_ moves
 * forward over the input, and next() either gathers text up to a '<' that opens markup or hands
 * that '<' to readTag(). Text and attribute values pass through decodeReferences(), which asks
 * reference() about each '&' and looks names up in two tables built on first use. A start tag of a
 * raw text element leaves its name in rawEnd_, and the following next() call then goes to
 * readRawText() before anything else. The input is held as a view, so its characters must outlive
 * the tokenizer.
 */
#include "os/ui/HTMLTokenizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace os {

namespace {

// Bounds the scan for a name after '&'. The longest names in the tables have 16 characters; a run
// of more than 32 letters and digits cannot match with its ";" and falls through to the old names.
constexpr std::size_t kLongestName = 32;

// These tests are plain ASCII comparisons, independent of the locale, and accept negative char
// values, so bytes of a UTF-8 sequence are simply not letters.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
// Changes A to Z and leaves other bytes alone, which keeps UTF-8 inside tag and attribute names
// intact.
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The name must be a string literal or live as long: the lookup tables keep views of it, not
// copies.
struct Named {
    const char* name;
    std::uint32_t codePoint;
};

// Latin-1's names, U+00A0 to U+00FF in order: the old names a browser reads also without ";".
const char* const kLatin1[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo",
    "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
    "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
    "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
    "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
    "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc",
    "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};

// More names read without ";". Lookups are case-sensitive, so "amp" and "AMP" need an entry apiece
// and "Amp" matches nothing.
const Named kLegacyAscii[] = {{"amp", '&'}, {"AMP", '&'}, {"lt", '<'}, {"LT", '<'}, {"gt", '>'}, {"GT", '>'},
                              {"quot", '"'}, {"QUOT", '"'}, {"COPY", 0xA9}, {"REG", 0xAE}};

// Names read only with their ";": punctuation a hostile page may spell out, and typography.
const Named kWithSemicolon[] = {
    {"Tab", 9}, {"NewLine", 10}, {"excl", '!'}, {"num", '#'}, {"dollar", '$'}, {"percnt", '%'},
    {"apos", '\''}, {"lpar", '('}, {"rpar", ')'}, {"ast", '*'}, {"midast", '*'}, {"plus", '+'},
    {"comma", ','}, {"period", '.'}, {"sol", '/'}, {"colon", ':'}, {"semi", ';'}, {"equals", '='},
    {"quest", '?'}, {"commat", '@'}, {"lsqb", '['}, {"lbrack", '['}, {"bsol", '\\'}, {"rsqb", ']'},
    {"rbrack", ']'}, {"Hat", '^'}, {"lowbar", '_'}, {"UnderBar", '_'}, {"grave", '`'},
    {"DiacriticalGrave", '`'}, {"lcub", '{'}, {"lbrace", '{'}, {"verbar", '|'}, {"vert", '|'},
    {"VerticalLine", '|'}, {"rcub", '}'}, {"rbrace", '}'}, {"NonBreakingSpace", 0xA0}, {"ensp", 0x2002},
    {"emsp", 0x2003}, {"thinsp", 0x2009}, {"zwnj", 0x200C}, {"zwj", 0x200D}, {"lrm", 0x200E},
    {"rlm", 0x200F}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"bull", 0x2022}, {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},
    {"Prime", 0x2033}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"oline", 0x203E}, {"frasl", 0x2044},
    {"euro", 0x20AC}, {"trade", 0x2122}, {"TRADE", 0x2122}, {"larr", 0x2190}, {"uarr", 0x2191},
    {"rarr", 0x2192}, {"darr", 0x2193}, {"harr", 0x2194}, {"minus", 0x2212}, {"le", 0x2264},
    {"ge", 0x2265}, {"ne", 0x2260}, {"infin", 0x221E}, {"asymp", 0x2248}, {"OElig", 0x152},
    {"oelig", 0x153}, {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178}, {"fnof", 0x192},
    {"circ", 0x2C6}, {"tilde", 0x2DC}, {"hearts", 0x2665}, {"check", 0x2713}, {"star", 0x2606},
    {"starf", 0x2605}, {"half", 0xBD}, {"dash", 0x2010}, {"hyphen", 0x2010}};

// Code points 0x80 to 0x9F of a numeric reference, read as windows-1252 (0: kept as is).
const std::uint16_t kWindows1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

using NameTable = std::unordered_map<std::string_view, std::uint32_t>;

// A name's place in kLatin1 gives its code point: "copy" is at index 9, so it maps to 0xA0 + 9 =
// 0xA9. Inserting or reordering a name there would shift the ones after it.
const NameTable& legacyTable() {
    static const NameTable table = [] {
        NameTable t;
        for (int k = 0; k < 96; ++k) t.emplace(kLatin1[k], 0xA0 + k);
        for (const auto& n : kLegacyAscii) t.emplace(n.name, n.codePoint);
        return t;
    }();
    return table;
}

// Starts from a copy of the old names, so a name followed by ";" needs one lookup here. emplace
// keeps the entry already present if a name is listed twice.
const NameTable& fullTable() {
    static const NameTable table = [] {
        NameTable t = legacyTable();
        for (const auto& n : kWithSemicolon) t.emplace(n.name, n.codePoint);
        return t;
    }();
    return table;
}

std::optional<std::uint32_t> find(const NameTable& table, std::string_view name) {
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> legacyName(std::string_view name) { return find(legacyTable(), name); }
std::optional<std::uint32_t> anyName(std::string_view name) { return find(fullTable(), name); }

// Reads the reference at `s[i] == '&'`: appends what it stands for and returns the index after
// it, or returns `i` when it is no reference (the '&' then stands for itself).
std::size_t reference(std::string_view s, std::size_t i, bool inAttribute, std::string& out) {
    // Nothing is appended to `out` on the paths that return `i`, so the caller can copy the '&'
    // itself without undoing anything.
    std::size_t p = i + 1;
    if (p < s.size() && s[p] == '#') {
        ++p;
        bool hex = p < s.size() && (s[p] == 'x' || s[p] == 'X');
        if (hex) ++p;
        std::size_t digits = p;
        std::uint32_t value = 0;
        bool overflow = false;
        while (p < s.size() && (hex ? isHex(s[p]) : isDigit(s[p]))) {
            char c = s[p++];
            std::uint32_t d = isDigit(c) ? static_cast<std::uint32_t>(c - '0')
                                         : static_cast<std::uint32_t>(lowerChar(c) - 'a' + 10);
            // Once past 0x10FFFF the value is no longer updated, so it cannot wrap round to a
            // valid code point, while the remaining digits are still consumed. The last
            // multiplication starts from at most 0x10FFFF and fits in 32 bits.
            if (!overflow) {
                value = value * (hex ? 16 : 10) + d;
                if (value > 0x10FFFF) overflow = true;
            }
        }
        if (p == digits) return i;  // "&#" or "&#x" without digits
        if (p < s.size() && s[p] == ';') ++p;
        // Zero, surrogates and numbers beyond Unicode become U+FFFD. Values 0x80 to 0x9F go
        // through the windows-1252 table: "&#128;" is 0x80, entry 0, and gives U+20AC, the euro
        // sign.
        if (overflow || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
        else if (value >= 0x80 && value <= 0x9F && kWindows1252[value - 0x80]) value = kWindows1252[value - 0x80];
        HTMLTokenizer::appendUTF8(out, value);
        return p;
    }
    // No '#' follows, so p is still the first character after the '&' and the run of letters and
    // digits starts there.
    std::size_t end = p;
    while (end < s.size() && end - p < kLongestName && isAlnum(s[end])) ++end;
    if (end == p) return i;
    std::string_view run = s.substr(p, end - p);
    if (end < s.size() && s[end] == ';')
        if (auto cp = anyName(run)) {
            HTMLTokenizer::appendUTF8(out, *cp);
            return end + 1;
        }
    // The longest old name at the start of the run, read without ";".
    for (std::size_t len = std::min<std::size_t>(run.size(), 6); len >= 2; --len) {
        auto cp = legacyName(run.substr(0, len));
        if (!cp) continue;
        std::size_t after = p + len;
        // In a value, "&amp=" or "&copyx" stays as written.
        if (inAttribute && after < s.size() && (s[after] == '=' || isAlnum(s[after]))) return i;
        HTMLTokenizer::appendUTF8(out, *cp);
        return after;
    }
    return i;
}

// Expects a lower-case name, as readTag() builds it.
bool isRawTextElement(const std::string& name) {
    static const char* const kNames[] = {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript",
                                         "title", "textarea"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

}  // namespace

// Compares exactly, so `wanted` must be lower case. nullptr means the attribute is absent, while
// one written without a value gives a pointer to an empty string. The pointer is into this token
// and does not survive the token being refilled by next().
const std::string* HTMLToken::attribute(std::string_view wanted) const {
    for (const auto& a : attributes)
        if (a.name == wanted) return &a.value;
    return nullptr;
}

// Encodes in one to four bytes: the lead byte carries the length and the top bits, and the
// following bytes carry six bits apiece. U+20AC takes the three-byte branch and becomes E2 82 AC.
// Zero, surrogates and values past 0x10FFFF are written as U+FFFD, so the output stays valid
// UTF-8.
void HTMLTokenizer::appendUTF8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Makes a single pass, and decoded output is not read again: "&amp;lt;" gives "&lt;", not "<".
std::string HTMLTokenizer::decodeReferences(std::string_view s, bool inAttribute) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '&') {
            std::size_t after = reference(s, i, inAttribute, out);
            // An unchanged index means no reference, and the '&' is then copied below like an
            // ordinary character.
            if (after != i) {
                i = after;
                continue;
            }
        }
        // A NUL is dropped from text but becomes U+FFFD in an attribute value.
        if (s[i] == '\0') {
            if (inAttribute) appendUTF8(out, 0xFFFD);
            ++i;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// The token is reset first, so nothing from the previous one carries over. Its contents count only
// when the result is true: a tag cut off by the end of the input may leave part of itself behind.
bool HTMLTokenizer::next(HTMLToken& token) {
    token = HTMLToken{};
    // Raw text yields a token even when empty, so "<script></script>" gives a start tag, an empty
    // text and an end tag.
    if (!rawEnd_.empty()) {
        readRawText(token);
        return true;
    }
    while (pos_ < html_.size()) {
        // Text up to the next '<' that opens markup.
        std::size_t start = pos_;
        std::size_t lt = pos_;
        while (true) {
            lt = html_.find('<', lt);
            // From here on html_[lt + 1] exists for the '<' that is kept, which readTag() relies
            // on when it reads the character after it without a check.
            if (lt == std::string_view::npos || lt + 1 >= html_.size()) {
                lt = std::string_view::npos;  // a '<' at the very end is text
                break;
            }
            char c = html_[lt + 1];
            if (isAlpha(c) || c == '/' || c == '!' || c == '?') break;
            ++lt;  // a '<' that opens nothing is text
        }
        if (lt == std::string_view::npos) lt = html_.size();
        // Text before the markup is returned first; pos_ then rests on the '<', and the next call
        // goes straight to readTag().
        if (lt > start) {
            token.kind = HTMLToken::Kind::Text;
            token.text = decodeReferences(html_.substr(start, lt - start));
            pos_ = lt;
            return true;
        }
        if (lt >= html_.size()) break;
        // When readTag() returns false, either pos_ is at the end or "</>" was skipped before the
        // token was touched, so the loop can go on with the same token.
        if (readTag(token)) return true;
    }
    return false;
}

void HTMLTokenizer::readRawText(HTMLToken& token) {
    token.kind = HTMLToken::Kind::Text;
    token.rawText = true;
    std::size_t start = pos_;
    std::size_t end = html_.size();
    // Looks for "</" plus the element's name in any letter case. The name must be followed by a
    // space, '/', '>' or the end of the input, so "</scripty>" does not close a script. Without a
    // match the text runs to the end of the input.
    for (std::size_t at = html_.find("</", pos_); at != std::string_view::npos; at = html_.find("</", at + 2)) {
        std::size_t k = at + 2;
        std::size_t n = 0;
        while (n < rawEnd_.size() && k + n < html_.size() && lowerChar(html_[k + n]) == rawEnd_[n]) ++n;
        if (n != rawEnd_.size()) continue;
        char after = k + n < html_.size() ? html_[k + n] : '>';
        if (isSpace(after) || after == '/' || after == '>') {
            end = at;
            break;
        }
    }
    std::string_view raw = html_.substr(start, end - start);
    token.text = rawEnd_ == "title" || rawEnd_ == "textarea" ? decodeReferences(raw) : std::string(raw);
    // Stops in front of the end tag, which the next call reads as an ordinary tag. rawEnd_ is
    // cleared after its last use above; left set, it would make next() return raw text again
    // without advancing.
    pos_ = end;
    rawEnd_.clear();
}

// Reads the markup at html_[pos_] == '<'. False when it makes no token (a dropped tag); pos_
// has then moved past it.
bool HTMLTokenizer::readTag(HTMLToken& token) {
    std::string_view s = html_;
    std::size_t p = pos_ + 1;
    // Gives the index of the next '>', or the input's size when there is none. Callers therefore
    // clamp gt + 1 to the size.
    auto toGt = [&](std::size_t from) {
        auto gt = s.find('>', from);
        return gt == std::string_view::npos ? s.size() : gt;
    };
    char first = s[p];
    if (first == '!') {
        token.kind = HTMLToken::Kind::Comment;
        if (s.compare(p, 3, "!--") == 0) {
            std::size_t body = p + 3;
            // "<!-->" and "<!--->" are empty comments.
            if (s.compare(body, 1, ">") == 0 || s.compare(body, 2, "->") == 0) {
                pos_ = s.find('>', body) + 1;
                return true;
            }
            // Both "-->" and "--!>" close a comment. In "<!--a-->" the body starts at 4 and the
            // match is at 5, giving the text "a" and pos_ 8. The character two after the match
            // tells the endings apart, and so how far to skip.
            for (std::size_t k = body; k < s.size(); ++k) {
                if (s[k] != '-') continue;
                if (s.compare(k, 3, "-->") == 0 || s.compare(k, 4, "--!>") == 0) {
                    token.text = std::string(s.substr(body, k - body));
                    pos_ = k + (s[k + 2] == '!' ? 4 : 3);
                    return true;
                }
            }
            // An unclosed comment takes the rest of the input.
            token.text = std::string(s.substr(body));
            pos_ = s.size();
            return true;
        }
        // "<!DOCTYPE html>" ends up here and gives a comment with the text "DOCTYPE html".
        std::size_t gt = toGt(p);  // a declaration or other bogus comment
        token.text = std::string(s.substr(p + 1, gt - p - 1));
        pos_ = std::min(gt + 1, s.size());
        return true;
    }
    if (first == '?') {
        // Unlike the '!' case, the text keeps its first character: "<?xml?>" gives "?xml?".
        std::size_t gt = toGt(p);
        token.kind = HTMLToken::Kind::Comment;
        token.text = std::string(s.substr(p, gt - p));
        pos_ = std::min(gt + 1, s.size());
        return true;
    }
    bool closing = first == '/';
    if (closing) {
        ++p;
        if (p >= s.size()) {  // "</" at the end is text
            token.kind = HTMLToken::Kind::Text;
            token.text = "</";
            pos_ = s.size();
            return true;
        }
        if (s[p] == '>') {  // "</>" is nothing
            pos_ = p + 1;
            return false;
        }
        if (!isAlpha(s[p])) {  // "</3" opens a bogus comment
            std::size_t gt = toGt(p);
            token.kind = HTMLToken::Kind::Comment;
            token.text = std::string(s.substr(p, gt - p));
            pos_ = std::min(gt + 1, s.size());
            return true;
        }
    }
    token.kind = closing ? HTMLToken::Kind::EndTag : HTMLToken::Kind::StartTag;
    // The first character is a letter on both paths, so the name is never empty.
    while (p < s.size() && !isSpace(s[p]) && s[p] != '/' && s[p] != '>') {
        if (s[p] == '\0') appendUTF8(token.name, 0xFFFD);
        else token.name += lowerChar(s[p]);
        ++p;
    }
    // Attributes, as the tokenizer's attribute states read them.
    auto add = [&](HTMLAttribute a) {
        for (const auto& existing : token.attributes)
            if (existing.name == a.name) return;  // the first of a repeated attribute wins
        token.attributes.push_back(std::move(a));
    };
    while (true) {
        while (p < s.size() && (isSpace(s[p]) || s[p] == '/')) {
            // A '/' directly before '>' marks the tag self-closing; elsewhere between attributes
            // it is skipped like a space.
            if (s[p] == '/') {
                if (p + 1 < s.size() && s[p + 1] == '>') {
                    token.selfClosing = true;
                    pos_ = p + 2;
                    goto done;
                }
            }
            ++p;
        }
        if (p >= s.size()) {  // cut off by the end of the input: dropped
            pos_ = s.size();
            return false;
        }
        if (s[p] == '>') {
            pos_ = p + 1;
            goto done;
        }
        HTMLAttribute a;
        // The first character joins the name even when it is '='.
        do {
            if (s[p] == '\0') appendUTF8(a.name, 0xFFFD);
            else a.name += lowerChar(s[p]);
            ++p;
        } while (p < s.size() && !isSpace(s[p]) && s[p] != '/' && s[p] != '>' && s[p] != '=');
        while (p < s.size() && isSpace(s[p])) ++p;
        if (p < s.size() && s[p] == '=') {
            ++p;
            while (p < s.size() && isSpace(s[p])) ++p;
            if (p >= s.size()) {
                pos_ = s.size();
                return false;
            }
            if (s[p] == '"' || s[p] == '\'') {
                char q = s[p++];
                std::size_t end = s.find(q, p);
                // A missing closing quote swallows the rest of the input, and the tag is dropped.
                if (end == std::string_view::npos) {
                    pos_ = s.size();
                    return false;
                }
                a.value = decodeReferences(s.substr(p, end - p), true);
                p = end + 1;
            } else if (s[p] != '>') {
                std::size_t start = p;
                while (p < s.size() && !isSpace(s[p]) && s[p] != '>') ++p;
                a.value = decodeReferences(s.substr(start, p - start), true);
            }
        }
        // End tags have their attributes read but not kept, so that a '>' inside a quoted value
        // does not end the tag early.
        if (!closing) add(std::move(a));
    }
done:
    if (closing) {
        token.attributes.clear();
        token.selfClosing = false;
    } else if (isRawTextElement(token.name)) {
        rawEnd_ = token.name;
    }
    return true;
}

}  // namespace os
