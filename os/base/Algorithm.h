#pragma once
// Sorting and searching that stay defined whatever the comparator answers.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace os {

// Stable merge sort. The comparator may be inconsistent (not a strict weak order): the result is
// then some permutation of the input, but no element outside [first, last) is ever touched.
template <class It, class Comp> void stableSort(It first, It last, Comp comp) {
    using T = typename std::iterator_traits<It>::value_type;
    const std::size_t n = static_cast<std::size_t>(std::distance(first, last));
    if (n < 2) return;

    // Sort positions, then move the elements once into their places.
    std::vector<std::size_t> order(n), scratch(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    auto at = [&](std::size_t i) -> const T& { return *std::next(first, static_cast<std::ptrdiff_t>(i)); };
    auto less = [&](std::size_t a, std::size_t b) -> bool { return comp(at(a), at(b)); };

    constexpr std::size_t kRun = 8;
    for (std::size_t start = 0; start < n; start += kRun) {
        std::size_t end = std::min(start + kRun, n);
        for (std::size_t i = start + 1; i < end; ++i)
            for (std::size_t j = i; j > start && less(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    }
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) scratch[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid) scratch[k++] = order[i++];
            while (j < hi) scratch[k++] = order[j++];
        }
        order.swap(scratch);
    }

    std::vector<T> sorted;
    sorted.reserve(n);
    for (std::size_t i : order) sorted.push_back(std::move(*std::next(first, static_cast<std::ptrdiff_t>(i))));
    std::move(sorted.begin(), sorted.end(), first);
}

template <class It> void stableSort(It first, It last) { stableSort(first, last, std::less<>{}); }

template <class T, class Comp> void stableSort(std::vector<T>& v, Comp comp) { stableSort(v.begin(), v.end(), comp); }
template <class T> void stableSort(std::vector<T>& v) { stableSort(v.begin(), v.end(), std::less<>{}); }

namespace detail {
struct ThreeWayLess {
    template <class A, class B> int operator()(const A& a, const B& b) const { return a < b ? -1 : (b < a ? 1 : 0); }
};

// Halving search on an ascending range: {found, index}. On a miss the index is where the search
// ended (the first element greater than the value, possibly one past the end).
template <class Vec, class U, class Cmp3> std::pair<bool, std::ptrdiff_t> halvingSearch(const Vec& v, const U& value, Cmp3 cmp) {
    std::ptrdiff_t lo = 0, hi = static_cast<std::ptrdiff_t>(v.size()) - 1;
    while (lo <= hi) {
        std::ptrdiff_t mid = lo + (hi - lo) / 2;
        auto c = cmp(value, v[static_cast<std::size_t>(mid)]);
        if (c == 0) return {true, mid};
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return {false, lo};
}
}  // namespace detail

// `cmp(value, element)` answers below zero when the value is smaller, zero when equal, above when greater.
// Index of an element equal to `value` in the ascending `v`, or nullopt.
template <class Vec, class U, class Cmp3 = detail::ThreeWayLess>
std::optional<std::size_t> binarySearchIndex(const Vec& v, const U& value, Cmp3 cmp = {}) {
    auto [found, i] = detail::halvingSearch(v, value, cmp);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(i);
}

// Index of an equal element, else of the first greater one, else the last index; 0 when empty.
template <class Vec, class U, class Cmp3 = detail::ThreeWayLess>
std::size_t bestMatchIndex(const Vec& v, const U& value, Cmp3 cmp = {}) {
    if (v.empty()) return 0;
    auto [found, i] = detail::halvingSearch(v, value, cmp);
    (void)found;
    return std::min(static_cast<std::size_t>(i), v.size() - 1);
}

}  // namespace os
