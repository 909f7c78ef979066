/*
 * Compares two optional names without regard to case and returns exactly -1, 0 or 1. Names made
 * only of ASCII bytes are compared here byte by byte; one byte of 0x80 or above in either name
 * sends both to the text library.
 */
#pragma once
// Names of the catalogue ordered ignoring case, with a fast path for plain ASCII names (the
// catalogue is sorted at every load).

#include <optional>
#include <string>
#include <string_view>

#include "os/text/Text.h"

inline int zvCompareNamesIgnoringCase(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // An absent name is compared as an empty one.
    std::string_view x = a ? std::string_view(*a) : std::string_view(), y = b ? std::string_view(*b) : std::string_view();
    bool ascii = true;
    for (char c : x) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : y) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::size_t n = x.size() < y.size() ? x.size() : y.size();
        for (std::size_t i = 0; i < n; ++i) {
            char cx = x[i], cy = y[i];
            if (cx >= 'A' && cx <= 'Z') cx = static_cast<char>(cx - 'A' + 'a');
            if (cy >= 'A' && cy <= 'Z') cy = static_cast<char>(cy - 'A' + 'a');
            if (cx != cy) return static_cast<unsigned char>(cx) < static_cast<unsigned char>(cy) ? -1 : 1;
        }
        // Equal up to the shorter length: the shorter name comes first, so "Alpha" sorts before
        // "Alpha 2".
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    int r = os::text::compareCaseInsensitive(x, y);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
