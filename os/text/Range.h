#pragma once
// A range of a text in UTF-16 units, as the platform counts text positions; a range that was
// not found has location kNotFound.

#include <cstddef>

namespace os {

struct Range {
    static constexpr std::size_t kNotFound = 2147483647;

    std::size_t location = kNotFound;
    std::size_t length = 0;

    bool found() const { return location != kNotFound; }
    std::size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

}  // namespace os
