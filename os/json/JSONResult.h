#pragma once
// The outcome of a JSON read or write: a value, or the error that stopped it.

#include <cassert>
#include <utility>
#include <variant>

#include "os/base/Error.h"

namespace os {

template <class T> class JSONResult {
public:
    JSONResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    JSONResult(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { assert(ok()); return std::get<0>(v_); }
    T& value() & { assert(ok()); return std::get<0>(v_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
    // Only when !ok().
    const Error& error() const { assert(!ok()); return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

}  // namespace os
