#pragma once
// A text key for a table position: section and row as "%li_%li" (section 2, row 5 -> «2_5»).

#include <concepts>
#include <string>

inline std::string indexPathKey(long section, long row) {
    return std::to_string(section) + '_' + std::to_string(row);
}

// Any index path type with section() and row().
template <class IndexPath>
    requires requires(const IndexPath& p) {
        { p.section() } -> std::convertible_to<long>;
        { p.row() } -> std::convertible_to<long>;
    }
std::string key(const IndexPath& indexPath) {
    return indexPathKey(static_cast<long>(indexPath.section()), static_cast<long>(indexPath.row()));
}
