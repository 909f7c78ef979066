/*
 * Turns whatever a dictionary holds under a key into a pointer, an integer or a truth value with a
 * fixed fallback, and writes values only when they carry something. The overloads taking an
 * os::Value first check that it holds a dictionary, then hand over to the os::Dictionary ones.
 * Reals and booleans pass through numberOf, so both conversions read them by the same rule.
 */
#include "app/core/DictionaryNilSafe.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Accepts nullptr, so the result of a lookup can be passed in unchecked.
std::optional<double> numberOf(const os::Value* value) {
    if (!value) return std::nullopt;
    if (auto b = value->boolean()) return *b ? 1.0 : 0.0;
    return value->number();
}

}  // namespace

const os::Value* nullSafeForKey(const os::Dictionary& dictionary, std::string_view key) {
    const os::Value* value = dictionary.find(key);
    return value && !value->isNull() ? value : nullptr;
}

const os::Value* nullSafeForKey(const os::Value& dictionary, std::string_view key) {
    const os::Dictionary* d = dictionary.dictionary();
    return d ? nullSafeForKey(*d, key) : nullptr;
}

std::int64_t integerForKey(const os::Dictionary& dictionary, std::string_view key) {
    const os::Value* value = dictionary.find(key);
    if (!value) return 0;
    // Integers are taken directly: a double has 53 bits of precision and would turn
    // 9007199254740993 into 9007199254740992.
    if (auto i = value->integer()) return *i;
    auto n = numberOf(value);
    if (!n || std::isnan(*n)) return 0;
    // Reals truncate; beyond the 64-bit range they saturate.
    if (*n >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (*n <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // The literal 9223372036854775807.0 rounds up to 2^63, so the checks above leave only doubles
    // that fit, and the cast is defined: -2.9 gives -2.
    return static_cast<std::int64_t>(*n);
}

std::int64_t integerForKey(const os::Value& dictionary, std::string_view key) {
    const os::Dictionary* d = dictionary.dictionary();
    return d ? integerForKey(*d, key) : 0;
}

bool booleanForKey(const os::Dictionary& dictionary, std::string_view key) {
    auto n = numberOf(dictionary.find(key));
    // Nothing is truncated here: 0.5 reads as true, although integerForKey gives 0 for it.
    return n && *n != 0 && !std::isnan(*n);
}

bool booleanForKey(const os::Value& dictionary, std::string_view key) {
    const os::Dictionary* d = dictionary.dictionary();
    return d && booleanForKey(*d, key);
}

void setObjectNilSafeForKey(os::Dictionary& dictionary, const std::optional<os::Value>& object, std::string key) {
    if (object) dictionary.set(std::move(key), *object);
}

void setIntegerForKey(os::Dictionary& dictionary, std::int64_t value, std::string key) {
    // Zero writes nothing, so an earlier number under the key stays in place.
    if (value != 0) dictionary.set(std::move(key), os::Value(static_cast<long long>(value)));
}

void setFloatForKey(os::Dictionary& dictionary, float value, std::string key) {
    if (value == 0) return;
    double stored = value;
    // Plain widening would store 0.1f as 0.10000000149011612. Writing the float's shortest text
    // and parsing that as a double gives 0.1; infinities and NaN skip this and keep the widened
    // value.
    if (std::isfinite(value)) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc()) std::from_chars(buffer, end, stored);
    }
    dictionary.set(std::move(key), os::Value(stored));
}

void addObjectNilSafe(os::Array& array, const std::optional<os::Value>& object) {
    if (object) array.push_back(*object);
}
