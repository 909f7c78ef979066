// Route files: any input parses or fails with a message; what parses has only valid positions,
// accuracies of 0 or more and finite waits within the route's maximum length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "os/device/LocationRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    os::Error error;
    auto route = os::LocationRoute::parse(input, &error);
    if (!route) {
        if (error.localizedDescription().empty()) std::abort();
        return 0;
    }
    if (route->steps().empty()) std::abort();
    double total = 0;
    for (const auto& step : route->steps()) {
        if (!step.coordinate.isValid()) std::abort();
        if (!std::isfinite(step.accuracy) || step.accuracy < 0) std::abort();
        if (!std::isfinite(step.wait) || step.wait < 0) std::abort();
        total += step.wait;
    }
    if (total > os::LocationRoute::kMaximumDuration) std::abort();
    return 0;
}
