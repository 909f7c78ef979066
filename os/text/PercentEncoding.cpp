/*
 * Escapes bytes outside an allowed set as "%XY" and turns such escapes back into bytes. Both
 * directions work byte by byte, so multi-byte characters need no special care on the way out; only
 * percentDecode then checks that the bytes form UTF-8.
 */
#include "os/text/PercentEncoding.h"

#include "os/text/Utf8.h"

namespace os {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Returns -1 for a non-digit, which the callers use to spot a "%" that starts no escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void appendEscaped(std::string& out, unsigned char b) {
    out.push_back('%');
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
}

}  // namespace

std::string percentEncode(std::string_view text, const AsciiSet& allowed) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (allowed.contains(b)) out.push_back(c);
        else appendEscaped(out, b);
    }
    return out;
}

std::string percentEncodeKeepingEscapes(std::string_view text, const AsciiSet& allowed) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        // The length test comes first, so the two digits are read only when they exist. In "%4G"
        // the "G" is no hex digit, so the "%" becomes "%25", even when the allowed set contains
        // it.
        if (b == '%' && text.size() - i >= 3 && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.append(text.substr(i, 3));
            i += 2;
        } else if (b != '%' && allowed.contains(b)) {
            out.push_back(text[i]);
        } else {
            appendEscaped(out, b);
        }
    }
    return out;
}

std::optional<std::string> percentDecodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (text.size() - i < 3) return std::nullopt;
        int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%41" gives 4 << 4 | 1 = 65, the letter "A".
        out.push_back(static_cast<char>(hi << 4 | lo));
        i += 2;
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    auto bytes = percentDecodeBytes(text);
    if (!bytes || !text::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

}  // namespace os
