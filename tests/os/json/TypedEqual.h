/*
 * Walks two Value trees in step and stops at the first difference, which it reports with a
 * slash-separated path and both values.
 */
#pragma once
// Deep comparison that, unlike Value::operator==, tells integers from reals and bools from numbers
// and compares dictionaries in order.

#include <gtest/gtest.h>

#include "os/base/Value.h"

namespace os::testing_json {

inline ::testing::AssertionResult typedEqual(const Value& a, const Value& b, const std::string& at = "") {
    auto failure = [&](const std::string& why) {
        return ::testing::AssertionFailure() << why << " at '" << at << "': " << a.description() << " vs "
                                             << b.description();
    };
    // Equal types are required first, which is what lets the cases below dereference b's accessor
    // as freely as a's.
    if (a.type() != b.type()) return failure("types differ");
    switch (a.type()) {
    case Value::Type::Array: {
        if (a.array()->size() != b.array()->size()) return failure("sizes differ");
        for (std::size_t i = 0; i < a.array()->size(); ++i)
            if (auto r = typedEqual((*a.array())[i], (*b.array())[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    case Value::Type::Dictionary: {
        if (a.dictionary()->keys() != b.dictionary()->keys()) return failure("keys or their order differ");
        // The key lists were found equal above, so find on b yields an entry for each key.
        for (const auto& [key, value] : *a.dictionary())
            if (auto r = typedEqual(value, *b.dictionary()->find(key), at + "/" + key); !r) return r;
        return ::testing::AssertionSuccess();
    }
    case Value::Type::Real:
        // Exact comparison with no tolerance: 0.0 equals -0.0, and NaN differs even from itself.
        if (*a.real() != *b.real()) return failure("reals differ");
        return ::testing::AssertionSuccess();
    default:
        if (a != b) return failure("values differ");
        return ::testing::AssertionSuccess();
    }
}

}  // namespace os::testing_json
