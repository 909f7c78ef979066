#pragma once
// A (section, row) pair addressing a table row or a collection item. Ordered by section, then row.

#include <compare>
#include <cstddef>
#include <string>

namespace os {

struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath forRowInSection(long row, long section) { return {section, row}; }
    long item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
    std::string description() const;  // "{section, row}"
};

struct IndexPathHash {
    std::size_t operator()(const IndexPath& p) const {
        return std::hash<long>()(p.section) * 31u + std::hash<long>()(p.row);
    }
};

}  // namespace os
