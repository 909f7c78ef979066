/*
 * Builds a gradient's stops by pairing each colour with a location.
 */
#include "os/gfx/Gradient.h"

namespace os {

Gradient::Gradient(const std::vector<Color>& colors, const std::vector<double>& locations) {
    const bool given = locations.size() == colors.size();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // A count mismatch spreads evenly: three colours get 0, 0.5 and 1; one alone avoids 0/0.
        double at = given ? locations[i] : (colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1));
        stops.push_back({at, colors[i]});
    }
}

}  // namespace os
