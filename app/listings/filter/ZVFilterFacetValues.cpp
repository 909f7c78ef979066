/*
 * Turns facet texts into names, colours and slider bounds without throwing on malformed input.
 * Both the colour and the range reader split at the first bar and rely on wholeNumber for strict
 * parsing.
 */
#include "app/listings/filter/ZVFilterFacetValues.h"

#include <algorithm>
#include <cmath>

namespace ZVFilterFacetValues {

std::string colorName(std::string_view value) {
    auto bar = value.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(value.substr(0, bar));
}

std::optional<double> wholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Fifteen digits stay below 2^53, so the double holds each accepted number exactly.
    if (text.empty() || text.size() > 15) return std::nullopt;
    double number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return negative ? -number : number;
}

os::Color colorChipColor(std::string_view value) {
    auto bar = value.find('|');
    if (bar == std::string_view::npos) return os::Color::black();
    std::string_view rest = value.substr(bar + 1);
    int components[3];
    for (int i = 0; i < 3; ++i) {
        auto comma = rest.find(',');
        // The first two parts need a comma after them and the third must have none, so "1,2" and
        // "1,2,3,4" both give white.
        if ((i < 2) == (comma == std::string_view::npos)) return os::Color::white();
        auto part = i < 2 ? rest.substr(0, comma) : rest;
        auto number = wholeNumber(part);
        if (!number || *number < 0) return os::Color::white();
        components[i] = static_cast<int>(std::min(*number, 255.0));
        if (i < 2) rest.remove_prefix(comma + 1);
    }
    return os::Color::fromRGB255(components[0], components[1], components[2]);
}

std::optional<Bounds> rangeBounds(std::string_view value, double step, Bounds fallback) {
    auto bar = value.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    auto low = wholeNumber(value.substr(0, bar));
    auto high = wholeNumber(value.substr(bar + 1));
    if (!low || !high || *low > *high) return fallback;
    // With step 1000, "1250|9800" becomes 1000 to 10000, so both values stay inside. The step must
    // not be zero.
    return Bounds{std::floor(*low / step) * step, std::ceil(*high / step) * step};
}

}  // namespace ZVFilterFacetValues
