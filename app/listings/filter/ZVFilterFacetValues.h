#pragma once
// Readers of the facet value texts the filter sheet shows: colour values ("Name|r,g,b") and the
// one-value "price" and "mileage" bounds ("low|high"). Every text gives a defined answer.
#include <optional>
#include <string>
#include <string_view>

#include "os/gfx/Color.h"

namespace ZVFilterFacetValues {

// The part before the first "|"; empty when there is none.
std::string colorName(std::string_view value);
// The swatch colour: black without a "|", white when the part after it is not three whole
// numbers separated by ","; components above 255 count as 255.
os::Color colorChipColor(std::string_view value);

struct Bounds {
    double minimum = 0;
    double maximum = 0;
};
// Slider bounds from a "low|high" value, rounded outward to multiples of `step`: none without a
// "|" (the slider keeps its bounds); `fallback` when a part is not a whole number or low exceeds high.
std::optional<Bounds> rangeBounds(std::string_view value, double step, Bounds fallback);

// A whole decimal number of at most 15 digits with an optional sign, nothing around it.
std::optional<double> wholeNumber(std::string_view text);

}  // namespace ZVFilterFacetValues
