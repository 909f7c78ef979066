/*
 * Splits a colour text at its commas and scales the three parts from 0-255 to 0-1 for an opaque
 * colour.
 */
#include "app/vehicles/styles/ZVStyleFeature.h"

#include <vector>

#include "os/base/Value.h"

std::optional<os::Color> ZVStyleFeature::colorFromComponents(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto comma = text->find(',', start);
        // The piece after the last comma counts even when empty, so "1,2," has three parts.
        parts.push_back(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 3) return std::nullopt;
    double c[3];
    // "51" becomes 0.2.
    for (int i = 0; i < 3; ++i) c[i] = os::leadingDouble(parts[static_cast<std::size_t>(i)]) / 255.0;
    return os::Color::withRGBA(c[0], c[1], c[2], 1.0);
}
