/*
 * Converts between percent-encoded URL text and plain strings. Query strings and paths are cut at
 * their separators while still raw, and only the pieces are decoded, so an escaped separator stays
 * part of its value. Malformed input raises no error: what cannot be decoded is kept as it stands.
 */
#include "backend/src/Query.h"

namespace backend {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Query::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" becomes "A", while "5%" and "%zz" are copied
        // through unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

Pairs Query::parse(std::string_view query) {
    Pairs pairs;
    std::size_t start = 0;
    // The last item sets start to size + 1, which ends the loop; an empty query makes one pass and
    // adds nothing.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view item = query.substr(start, end - start);
        if (!item.empty()) {
            // Only the first "=" separates, so "a=b=c" gives key "a" with value "b=c", and a bare
            // "a" gets an empty value.
            std::size_t eq = item.find('=');
            if (eq == std::string_view::npos) {
                pairs.emplace_back(decode(item), "");
            } else {
                pairs.emplace_back(decode(item.substr(0, eq)), decode(item.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return pairs;
}

std::vector<std::string> Query::segments(std::string_view rawPath) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= rawPath.size()) {
        std::size_t end = rawPath.find('/', start);
        if (end == std::string_view::npos) end = rawPath.size();
        if (end > start) out.push_back(decode(rawPath.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

std::string Query::encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the shift below within 0 to 15 for non-ASCII text; each UTF-8 byte is
    // escaped separately, so "é" becomes "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace backend
