#pragma once
// printf-style formatting over os::Value arguments, type-safe at the call site:
//   os::stringWithFormat("%@||%fx%f", path, 300.0, 200.0)
// Conversions: %@ (a value's description: texts as they are, nil "(null)"), %d %i %u %x %X %o
// (integers; length modifiers hh h l ll q z t j are accepted and ignored), %f %F %e %E %g %G %a %A
// (as C printf, so "%.0f" rounds half to even: 0.5 -> "0", 2.5 -> "2"), %c, %s, %p, %%.
// Flags, width, precision, "*" and positional arguments ("%2$@") work as in printf.
// A missing argument reads as nil (0 for numbers); an unknown conversion is copied as it stands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "os/base/Value.h"

namespace os {

std::string stringWithFormatArguments(std::string_view format, const std::vector<Value>& arguments);

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<std::shared_ptr<T>> : std::true_type {};

template <class T> Value formatArgument(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Value>) {
        return v;
    } else if constexpr (std::is_array_v<T>) {  // a string literal
        return Value(static_cast<const char*>(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return v ? Value(static_cast<const char*>(v)) : Value();
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return Value();
    } else if constexpr (IsOptional<D>::value) {
        return v ? formatArgument(*v) : Value();
    } else if constexpr (IsRef<D>::value) {
        return v ? Value(v) : Value();
    } else if constexpr (std::is_pointer_v<D>) {  // for %p
        return Value(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v)));
    } else if constexpr (std::is_same_v<D, char>) {
        return Value(static_cast<int>(static_cast<unsigned char>(v)));
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<std::int64_t>(v));
    } else {
        return Value(v);
    }
}

}  // namespace detail

template <class... Args> std::string stringWithFormat(std::string_view format, const Args&... args) {
    return stringWithFormatArguments(format, std::vector<Value>{detail::formatArgument(args)...});
}

}  // namespace os
