#pragma once
// Reading service JSON safely (a JSON null reads as nil, a missing number as 0) and writing
// optional values into dictionaries and arrays without a check at every call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Value.h"

// --- Reading ---

// The value, or nullptr when it is absent or the JSON null (also when `dictionary` is not one).
const os::Value* nullSafeForKey(const os::Dictionary& dictionary, std::string_view key);
const os::Value* nullSafeForKey(const os::Value& dictionary, std::string_view key);
// The value's integer value when it is a number (reals truncate, booleans 1 or 0), else 0:
// a text such as «5» gives 0.
std::int64_t integerForKey(const os::Dictionary& dictionary, std::string_view key);
std::int64_t integerForKey(const os::Value& dictionary, std::string_view key);
// The truth value of a number (non-zero, or a boolean's own), else false: the text "true" gives false.
bool booleanForKey(const os::Dictionary& dictionary, std::string_view key);
bool booleanForKey(const os::Value& dictionary, std::string_view key);

// --- Writing ---

// Stores the pair unless the object is nil; nil leaves an earlier value under the key in place.
void setObjectNilSafeForKey(os::Dictionary& dictionary, const std::optional<os::Value>& object, std::string key);
template <class T> void setObjectNilSafeForKey(os::Dictionary& dictionary, const std::optional<T>& object, std::string key) {
    if (object) dictionary.set(std::move(key), os::Value(*object));
}
template <class T> void setObjectNilSafeForKey(os::Dictionary& dictionary, const os::Ref<T>& object, std::string key) {
    if (object) dictionary.set(std::move(key), os::Value(object));
}
// Stores the number unless it is 0.
void setIntegerForKey(os::Dictionary& dictionary, std::int64_t value, std::string key);
// Stores the number unless it equals 0; the stored number is the float's shortest decimal
// (0.1f is stored as 0.1).
void setFloatForKey(os::Dictionary& dictionary, float value, std::string key);

// Appends the object unless it is nil.
void addObjectNilSafe(os::Array& array, const std::optional<os::Value>& object);
template <class T> void addObjectNilSafe(std::vector<os::Ref<T>>& array, const os::Ref<T>& object) {
    if (object) array.push_back(object);
}
template <class T> void addObjectNilSafe(std::vector<T>& array, const std::optional<T>& object) {
    if (object) array.push_back(*object);
}
