#pragma once
// Binary search of an array sorted ascending. The comparator is asked compare(object, element),
// the sought object first, and answers below zero when the object is smaller, zero when equal
// (an int or any three-way ordering). Indexes are signed; the search never leaves the array.

#include <compare>
#include <string>
#include <vector>

#include "os/base/Value.h"
#include "os/text/Text.h"

// The index a search gives when nothing compares equal (the largest signed 32-bit integer).
inline constexpr long kBinarySearchNotFound = 2147483647;

// Ordering of plain values: numbers (and booleans) by value, texts by UTF-16 code units; values of
// different kinds by their kind.
inline int compareValues(const os::Value& a, const os::Value& b) {
    auto numberOf = [](const os::Value& v) -> std::optional<double> {
        if (auto b = v.boolean()) return *b ? 1.0 : 0.0;
        return v.number();
    };
    auto na = numberOf(a), nb = numberOf(b);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    if (a.text() && b.text()) {
        int r = os::text::compareLiteral(*a.text(), *b.text());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    int ka = na ? 0 : static_cast<int>(a.type()), kb = nb ? 0 : static_cast<int>(b.type());
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

namespace binary_search_detail {

struct ThreeWay {
    template <class T> auto operator()(const T& a, const T& b) const {
        if constexpr (std::is_same_v<T, os::Value>) return compareValues(a, b);
        else return a <=> b;
    }
};

// Runs the search; on a miss `found` stays false and the start of the empty range is returned.
template <class T, class Compare>
long search(const std::vector<T>& array, const T& object, long start, long end, Compare& compare, bool& found) {
    const long count = static_cast<long>(array.size());
    if (start < 0) start = 0;
    if (end > count - 1) end = count - 1;
    found = false;
    while (start <= end) {
        long middle = start + (end - start) / 2;
        auto order = compare(object, array[static_cast<std::size_t>(middle)]);
        if (order == 0) {
            found = true;
            return middle;
        }
        if (order < 0) end = middle - 1;
        else start = middle + 1;
    }
    return start;
}

}  // namespace binary_search_detail

// The index of an element that compares equal within start..end, or kBinarySearchNotFound.
template <class T, class Compare = binary_search_detail::ThreeWay>
long binarySearchStartEnd(const std::vector<T>& array, const T& object, long start, long end, Compare compare = {}) {
    bool found = false;
    long index = binary_search_detail::search(array, object, start, end, compare, found);
    return found ? index : kBinarySearchNotFound;
}

template <class T, class Compare = binary_search_detail::ThreeWay>
long binarySearch(const std::vector<T>& array, const T& object, Compare compare = {}) {
    return binarySearchStartEnd(array, object, 0, static_cast<long>(array.size()) - 1, compare);
}

// As binarySearchStartEnd, but a miss gives the index of the first greater element, lowered to
// the last index when it lies past the end; 0 for an empty array.
template <class T, class Compare = binary_search_detail::ThreeWay>
long bestMatchBinarySearchStartEnd(const std::vector<T>& array, const T& object, long start, long end,
                                   Compare compare = {}) {
    if (array.empty()) return 0;
    bool found = false;
    long index = binary_search_detail::search(array, object, start, end, compare, found);
    const long last = static_cast<long>(array.size()) - 1;
    return index > last ? last : index;
}

template <class T, class Compare = binary_search_detail::ThreeWay>
long bestMatchBinarySearch(const std::vector<T>& array, const T& object, Compare compare = {}) {
    return bestMatchBinarySearchStartEnd(array, object, 0, static_cast<long>(array.size()) - 1, compare);
}
