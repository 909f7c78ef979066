#pragma once
// Turns a response body into the top-level container a caller expects. Both methods call their
// callback exactly once, before they return, on the calling thread:
//   (container, none) when the top level is of the requested kind;
//   (none, none) for valid JSON whose top level is the other kind;
//   (none, the reader's error) for anything that is not JSON with an object or array on top
//   (empty or absent data, truncated text, a bare number, text or null).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "os/base/Error.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"

class ZCJSONUtility {
public:
    using DictionaryCallback = std::function<void(std::optional<os::Dictionary> dictionary, std::optional<os::Error> error)>;
    using ArrayCallback = std::function<void(std::optional<os::Array> array, std::optional<os::Error> error)>;

    ZCJSONUtility() = default;

    static void createDictionaryFromDataCallback(const std::optional<os::Data>& data, const DictionaryCallback& callback);
    static void createArrayFromDataCallback(const std::optional<os::Data>& data, const ArrayCallback& callback);
    // The same rules, for a reader that takes either form: a large body comes as a compact
    // document, a smaller one as a Value (JSONContent).
    using ContentCallback = std::function<void(std::optional<os::JSONContent> content, std::optional<os::Error> error)>;
    static void createContentFromDataCallback(const std::optional<os::Data>& data, const ContentCallback& callback);

    // Whole numbers of a reply, read the one safe way: a number (integer or real) reads as T when
    // it is finite and its whole part fits T (reals truncate toward zero). A number out of T's
    // range, NaN, an infinity and anything that is not a number (text, boolean, null, absent)
    // read as nullopt, never as a wrapped or undefined value.
    template <std::signed_integral T = std::int64_t>
    static std::optional<T> integerFromNumber(const os::Value* value) {
        if (!value) return std::nullopt;
        if (auto i = value->integer()) return std::in_range<T>(*i) ? std::optional<T>(static_cast<T>(*i)) : std::nullopt;
        if (auto r = value->real()) return integerFromDouble<T>(*r);
        return std::nullopt;
    }
    template <std::signed_integral T = std::int64_t>
    static std::optional<T> integerFromNumber(const os::Value& value) {
        return integerFromNumber<T>(&value);
    }
    // The same rule for a number already read as a double.
    template <std::signed_integral T = std::int64_t>
    static std::optional<T> integerFromDouble(double value) {
        if (!std::isfinite(value)) return std::nullopt;
        const double whole = std::trunc(value);
        // -min is 2^(bits-1), exact as a double; max itself may not be.
        constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
        if (whole < kLow || whole >= -kLow) return std::nullopt;
        return static_cast<T>(whole);
    }
    template <std::signed_integral T = std::int64_t>
    static std::optional<T> integerFromDouble(const std::optional<double>& value) {
        return value ? integerFromDouble<T>(*value) : std::nullopt;
    }
    // A sum of counts of a reply: saturates at the int64 range instead of overflowing.
    static std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
};
