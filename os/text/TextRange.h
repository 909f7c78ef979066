#pragma once
// A range of a text in UTF-16 units, as the platform counts text positions.

#include <cstddef>

namespace os {

struct TextRange {
    static constexpr std::size_t kNotFound = 2147483647;

    std::size_t location = kNotFound;
    std::size_t length = 0;

    bool found() const { return location != kNotFound; }
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

}  // namespace os
