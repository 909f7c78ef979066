// Reads arbitrary bytes as a facet value of the filter sheet: the colour name is the text before
// the first "|" (empty without one), the swatch is an opaque colour, range bounds exist exactly when
// there is a "|" and are then ordered multiples of the step, and the row text can be made.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/listings/filter/ZVFilterFacetValues.h"
#include "os/text/Text.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_filter_facets: %s\n", what);
    std::abort();
}

void checkBounds(std::string_view value, double step) {
    const ZVFilterFacetValues::Bounds fallback{0, 250000};
    auto bounds = ZVFilterFacetValues::rangeBounds(value, step, fallback);
    check(bounds.has_value() == (value.find('|') != std::string_view::npos), "bounds only with a bar");
    if (!bounds) return;
    check(std::isfinite(bounds->minimum) && std::isfinite(bounds->maximum), "finite bounds");
    check(bounds->minimum <= bounds->maximum, "ordered bounds");
    check(std::fmod(bounds->minimum, step) == 0 && std::fmod(bounds->maximum, step) == 0, "bounds on the step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view value(reinterpret_cast<const char*>(data), size);
    auto bar = value.find('|');
    auto name = ZVFilterFacetValues::colorName(value);
    check(bar == std::string_view::npos ? name.empty() : name == value.substr(0, bar), "colour name before the bar");
    auto chip = ZVFilterFacetValues::colorChipColor(value);
    check(chip.a() == 1 && chip.r() >= 0 && chip.r() <= 1 && chip.g() >= 0 && chip.g() <= 1 && chip.b() >= 0 && chip.b() <= 1, "opaque swatch within range");
    checkBounds(value, 500);
    checkBounds(value, 5000);
    (void)os::text::capitalized(value);
    (void)os::text::capitalized(name);
    return 0;
}
