/*
 * Rewrites HTML token by token, putting back only the elements and attributes its lists name.
 * sanitized() pulls tokens from HTMLTokenizer and carries two pieces of state between them: the
 * stack of elements written but not yet closed, and the name and depth of an element being dropped
 * with its content. An attribute must pass keptAttribute() by name and then isSafeValue() by
 * value; addresses, including those inside srcset and style values, end up in isSafeAddress().
 * sanitizedField() shortens long input before taking the same path.
 */
#include "os/ui/HTMLSanitizer.h"

#include <algorithm>
#include <vector>

#include "os/base/Log.h"
#include "os/ui/HTMLTokenizer.h"

namespace os {

namespace {

// Limits the stack of open elements. A deeper start tag is left out while its text is still
// written; br, hr and img never enter the stack, so the limit does not touch them.
constexpr std::size_t kMaxDepth = 256;

// The comparison is exact, so names must arrive in lower case to match the lists.
template <std::size_t N>
bool oneOf(std::string_view name, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

const char* const kKept[] = {"h1", "h2", "h3", "h4", "h5", "h6", "p", "br", "hr", "blockquote", "div", "span",
                             "ul", "ol", "li", "dl", "dt", "dd", "b", "strong", "i", "em", "u", "small", "sub",
                             "sup", "a", "img"};
// These have no end tag and so stay off the open stack, which would otherwise write "</br>" later.
// A new void element has to be added here and to kKept.
const char* const kVoid[] = {"br", "hr", "img"};
// Dropped with everything inside them.
const char* const kDroppedWithContent[] = {"script", "style", "iframe", "object", "applet", "noscript", "noembed",
                                           "noframes", "xmp", "template", "svg", "math", "textarea", "select",
                                           "button", "title", "head", "frameset", "video", "audio", "canvas"};
const char* const kGlobalAttributes[] = {"title", "class", "lang", "dir", "style"};

// Judges the name alone, so event handlers such as onclick fall out simply by not being listed.
bool keptAttribute(std::string_view element, std::string_view name) {
    if (oneOf(name, kGlobalAttributes)) return true;
    if (element == "a") return name == "href";
    if (element == "img") return name == "src" || name == "srcset" || name == "alt" || name == "width" || name == "height";
    if (element == "ol") return name == "start";
    return false;
}

// ASCII only and independent of the locale, so the bytes of UTF-8 characters pass through
// unchanged.
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The candidates' addresses of a srcset value, read as a browser splits it.
std::vector<std::string_view> srcsetAddresses(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        // "a.png 1x, b.png 2x" gives "a.png" and "b.png". A comma within the address stays part of
        // it ("a,b.png"), while one at its end closes the candidate, which then has no descriptor
        // to skip.
        std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        std::string_view url = s.substr(start, i - start);
        bool ended = false;
        while (!url.empty() && url.back() == ',') {
            url.remove_suffix(1);
            ended = true;
        }
        out.push_back(url);
        if (ended) continue;
        int parens = 0;  // descriptors run to a comma outside parentheses
        while (i < s.size() && (s[i] != ',' || parens > 0)) {
            if (s[i] == '(') ++parens;
            else if (s[i] == ')' && parens > 0) --parens;
            ++i;
        }
    }
    return out;
}

// A style value as CSS reads it, escapes and comments resolved, lower-cased, blanks and control
// characters gone.
std::string compactCSS(std::string_view s) {
    // The result serves for matching and is not written out. Escapes are decoded first and blanks
    // removed in a second pass, so a blank that came from an escape goes too.
    std::string decoded;
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            auto end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
            continue;
        }
        if (c != '\\') {
            decoded += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= s.size()) break;
        auto hexValue = [](char h) -> int {
            if (isDigit(h)) return h - '0';
            h = lowerChar(h);
            return h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
        };
        // Up to six hex digits form one code point, and a single blank after them belongs to the
        // escape: "\75 rl(" becomes "url(".
        if (hexValue(s[i]) >= 0) {
            std::uint32_t cp = 0;
            std::size_t n = 0;
            while (i < s.size() && n < 6 && hexValue(s[i]) >= 0) cp = cp * 16 + static_cast<std::uint32_t>(hexValue(s[i++])), ++n;
            if (i + 1 < s.size() && s[i] == '\r' && s[i + 1] == '\n') i += 2;
            else if (i < s.size() && isSpace(s[i])) ++i;
            HTMLTokenizer::appendUTF8(decoded, cp);
        } else if (s[i] == '\n' || s[i] == '\r' || s[i] == '\f') {
            ++i;  // an escaped line break continues the line
        } else {
            decoded += s[i++];
        }
    }
    std::string out;
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and be
    // lost.
    for (char c : decoded)
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) out += lowerChar(c);
    return out;
}

// Searches for substrings anywhere in the compacted value, so a longer word that merely contains a
// banned one is refused as well. One refusal drops the whole style attribute, not the single
// declaration.
bool isSafeStyle(std::string_view value) {
    std::string css = compactCSS(value);
    for (const char* banned : {"expression(", "javascript:", "vbscript:", "data:", "behavior:", "behaviour:",
                               "-moz-binding", "@import"})
        if (css.find(banned) != std::string::npos) return false;
    for (auto at = css.find("url("); at != std::string::npos; at = css.find("url(", at + 4)) {
        std::size_t start = at + 4;
        auto end = css.find(')', start);
        // An unclosed url( is judged on all the text that remains. One quote is then taken off
        // either end, since a leading quote would make isSafeAddress() see a relative address.
        std::string_view address = std::string_view(css).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!address.empty() && (address.front() == '"' || address.front() == '\'')) address.remove_prefix(1);
        if (!address.empty() && (address.back() == '"' || address.back() == '\'')) address.remove_suffix(1);
        if (!HTMLSanitizer::isSafeAddress(address)) return false;
    }
    return true;
}

// Names without a branch here are accepted with any value, so a newly kept attribute that holds an
// address needs its own branch.
bool isSafeValue(std::string_view name, const std::string& value) {
    if (name == "href" || name == "src") return HTMLSanitizer::isSafeAddress(value);
    if (name == "srcset") {
        auto addresses = srcsetAddresses(value);
        return std::all_of(addresses.begin(), addresses.end(), [](std::string_view a) { return HTMLSanitizer::isSafeAddress(a); });
    }
    if (name == "style") return isSafeStyle(value);
    return true;
}

// Text arrives with its references decoded, so "&" has to be escaped again: a decoded "&lt;" that
// was meant as visible text would otherwise turn into "<".
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute) out += "&quot;";
                else out += c;
                break;
            default: out += c;
        }
    }
}

}  // namespace

// Collects scheme characters up to the first colon. "img/a:b" stops at the slash and counts as
// relative, "java\tscript:x" skips the tab and is refused as "javascript", and "localhost:80" is
// refused because "localhost" reads as a scheme. An empty address is accepted.
bool HTMLSanitizer::isSafeAddress(std::string_view address) {
    // As a URL parser reads it: C0 controls and spaces at either end go, tabs and line breaks anywhere.
    while (!address.empty() && static_cast<unsigned char>(address.front()) <= 0x20) address.remove_prefix(1);
    while (!address.empty() && static_cast<unsigned char>(address.back()) <= 0x20) address.remove_suffix(1);
    std::string scheme;
    bool colon = false;
    for (char c : address) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (c == ':') {
            colon = true;
            break;
        }
        bool schemeChar = isAlpha(c) || (!scheme.empty() && (isDigit(c) || c == '+' || c == '-' || c == '.'));
        if (!schemeChar) return true;  // no scheme: an address relative to the page
        scheme += lowerChar(c);
    }
    if (!colon || scheme.empty()) return true;
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string HTMLSanitizer::sanitized(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::vector<std::string> open;
    std::string skipping;  // the element being dropped with its content
    std::size_t skipDepth = 0;
    HTMLTokenizer tokenizer(html);
    HTMLToken token;
    while (tokenizer.next(token)) {
        using Kind = HTMLToken::Kind;
        // Nested elements of the same name are counted, so "<svg><svg></svg>x</svg>" goes from 1
        // to 2, 1 and 0 and drops the "x". If the end tag never comes, the rest of the input is
        // dropped.
        if (!skipping.empty()) {
            if (token.kind == Kind::StartTag && token.name == skipping && !token.selfClosing) ++skipDepth;
            if (token.kind == Kind::EndTag && token.name == skipping && --skipDepth == 0) skipping.clear();
            continue;
        }
        switch (token.kind) {
            case Kind::Comment:
                break;
            case Kind::Text:
                appendEscaped(out, token.text, false);
                break;
            case Kind::StartTag: {
                const std::string& name = token.name;
                if (oneOf(name, kDroppedWithContent)) {
                    // The closing slash of "<svg/>" really ends the element, as svg and math are
                    // foreign content. On HTML elements a browser ignores it, so "<script/>" still
                    // starts a skip.
                    bool empty = token.selfClosing && (name == "svg" || name == "math");
                    if (!empty) {
                        skipping = name;
                        skipDepth = 1;
                    }
                    break;
                }
                if (!oneOf(name, kKept)) break;
                bool isVoid = oneOf(name, kVoid);
                if (!isVoid && open.size() >= kMaxDepth) break;
                out += '<';
                out += name;
                for (const auto& a : token.attributes) {
                    // A refused attribute is left out on its own; the element and its other
                    // attributes stay.
                    if (!keptAttribute(name, a.name) || !isSafeValue(a.name, a.value)) continue;
                    out += ' ';
                    out += a.name;
                    out += "=\"";
                    appendEscaped(out, a.value, true);
                    out += '"';
                }
                out += '>';
                if (!isVoid) open.push_back(name);
                break;
            }
            case Kind::EndTag: {
                auto it = std::find(open.rbegin(), open.rend(), token.name);
                if (it == open.rend()) break;  // nothing of that name is open
                // With ul, li, b open, "</li>" gives keep = 1: b and li are closed in that order
                // and ul stays open, so the output remains properly nested.
                std::size_t keep = static_cast<std::size_t>(open.rend() - it) - 1;
                while (open.size() > keep) {
                    out += "</" + open.back() + ">";
                    open.pop_back();
                }
                break;
            }
        }
    }
    while (!open.empty()) {
        out += "</" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

std::string HTMLSanitizer::sanitizedField(std::string_view html, std::string_view what) {
    if (html.size() <= kFieldLimit) return sanitized(html);
    // The size check above makes html[cut] a valid index. If a three-byte character starts at byte
    // 65535, the cut moves back from 65536 to 65535 and leaves that character out whole.
    std::size_t cut = kFieldLimit;
    while (cut > 0 && (static_cast<unsigned char>(html[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    log(LogLevel::Warn, std::string(what) + ": " + std::to_string(html.size()) + " bytes of HTML, cut to the first " +
                            std::to_string(cut));
    return sanitized(html.substr(0, cut));
}

}  // namespace os
