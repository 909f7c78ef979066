#pragma once
// Typed reads of service and stored JSON: a value of another kind than the one asked for reads
// as absent, as a JSON null does, so no reader fails on a reply of an unexpected shape.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/DictionaryNilSafe.h"
#include "app/core/ZCJSONUtility.h"
#include "os/base/Value.h"
#include "os/json/CompactDocument.h"

namespace zvjson {

// The value under the key unless it is absent or null (also when `object` is no dictionary).
inline const os::Value* valueForKey(const os::Value& object, std::string_view key) { return nullSafeForKey(object, key); }
inline std::optional<std::string> text(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    if (v && v->text()) return *v->text();
    return std::nullopt;
}
inline std::optional<double> number(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    if (v && v->isNumber()) return v->number();
    return std::nullopt;
}
// A whole number of type T (reals truncate); nullopt for a number outside T's range, a non-finite
// one, and anything that is not a number.
template <std::signed_integral T = std::int64_t>
inline std::optional<T> integer(const os::Value& object, std::string_view key) {
    return ZCJSONUtility::integerFromNumber<T>(valueForKey(object, key));
}
inline std::optional<bool> boolean(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    if (v && v->isBool()) return v->boolean();
    return std::nullopt;
}
inline const os::Array* array(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    return v ? v->array() : nullptr;
}
inline const os::Value* dictionary(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    return v && v->isDictionary() ? v : nullptr;
}
// The text elements of an array under the key; other elements are skipped.
inline std::optional<std::vector<std::string>> texts(const os::Value& object, std::string_view key) {
    const os::Array* a = array(object, key);
    if (!a) return std::nullopt;
    std::vector<std::string> out;
    for (const os::Value& e : *a)
        if (e.text()) out.push_back(*e.text());
    return out;
}
// A number, or a text holding one (read in the POSIX locale), as a double.
inline std::optional<double> numberOrNumericText(const os::Value& object, std::string_view key) {
    const os::Value* v = valueForKey(object, key);
    if (!v) return std::nullopt;
    if (v->isNumber()) return v->number();
    if (v->text()) return os::leadingDouble(*v->text());
    return std::nullopt;
}

// The same reads of a compact document's node, by the same rules. A container comes back as a
// node (nullopt where the Value forms give nullptr).
using CompactNode = os::CompactDocument::Node;
inline std::optional<CompactNode> valueForKey(const CompactNode& object, std::string_view key) {
    auto found = object.find(key);
    if (found && found->isNull()) return std::nullopt;
    return found;
}
inline std::optional<std::string> text(const CompactNode& object, std::string_view key) {
    if (auto v = valueForKey(object, key))
        if (auto t = v->text()) return std::string(*t);
    return std::nullopt;
}
inline std::optional<double> number(const CompactNode& object, std::string_view key) {
    if (auto v = valueForKey(object, key)) return v->number();
    return std::nullopt;
}
template <std::signed_integral T = std::int64_t>
inline std::optional<T> integer(const CompactNode& object, std::string_view key) {
    auto v = valueForKey(object, key);
    if (!v) return std::nullopt;
    if (auto i = v->integer()) return std::in_range<T>(*i) ? std::optional<T>(static_cast<T>(*i)) : std::nullopt;
    return ZCJSONUtility::integerFromDouble<T>(v->real());
}
inline std::optional<bool> boolean(const CompactNode& object, std::string_view key) {
    if (auto v = valueForKey(object, key)) return v->boolean();
    return std::nullopt;
}
inline std::optional<CompactNode> array(const CompactNode& object, std::string_view key) {
    auto v = valueForKey(object, key);
    return v && v->isArray() ? v : std::nullopt;
}
inline std::optional<CompactNode> dictionary(const CompactNode& object, std::string_view key) {
    auto v = valueForKey(object, key);
    return v && v->isDictionary() ? v : std::nullopt;
}
inline std::optional<std::vector<std::string>> texts(const CompactNode& object, std::string_view key) {
    auto a = array(object, key);
    if (!a) return std::nullopt;
    std::vector<std::string> out;
    for (CompactNode e : a->elements())
        if (auto t = e.text()) out.emplace_back(*t);
    return out;
}

// The elements of an array in either form (nothing for anything else), and a dictionary's
// entries as f(key, value) in order.
inline const os::Array& elements(const os::Value& v) {
    static const os::Array kNone;
    return v.array() ? *v.array() : kNone;
}
inline const os::Array& elements(const os::Array& a) { return a; }
inline CompactNode::Elements elements(const CompactNode& n) { return n.elements(); }
template <class F> void forEachEntry(const os::Value& object, F&& f) {
    if (const os::Dictionary* d = object.dictionary())
        for (const auto& [key, value] : *d) f(std::string_view(key), value);
}
template <class F> void forEachEntry(const CompactNode& object, F&& f) {
    if (!object.isDictionary()) return;
    for (std::size_t i = 0, n = object.size(); i < n; ++i) f(object.keyAt(i), object.valueAt(i));
}

inline void setText(os::Dictionary& d, const std::optional<std::string>& value, std::string key) {
    if (value) d.set(std::move(key), os::Value(*value));
}
// A whole number as an integer value, anything else as a real.
inline os::Value numberValue(double n) {
    if (n > -9.0e15 && n < 9.0e15 && n == static_cast<double>(static_cast<std::int64_t>(n)))
        return os::Value(static_cast<std::int64_t>(n));
    return os::Value(n);
}
inline void setNumber(os::Dictionary& d, const std::optional<double>& value, std::string key) {
    if (value) d.set(std::move(key), numberValue(*value));
}

}  // namespace zvjson
