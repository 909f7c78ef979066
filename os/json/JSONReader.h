#pragma once
// Reads JSON text into a Value.
//
// - The top level must be an object or an array; a bare value (or empty/blank text) is an error,
//   unless Options::allowFragments, which accepts any single value (blank text stays an error).
// - Objects become Dictionary in document order; arrays become Array; null becomes a null Value
//   (a present key with a null value, distinct from an absent key).
// - Integers within int64 stay exact integers. Integers beyond int64 (for example a uint64 above
//   9223372036854775807, or any longer run of digits) and numbers with a fraction or an exponent
//   become reals (double). Numbers beyond the range of a double are an error.
// - true/false become bool, never numbers.
// - Duplicate keys: the last value wins and the key keeps the position of its first occurrence.
// - A leading UTF-8 byte order mark is skipped.
// - Errors (domain kJSONErrorDomain, see JSONError.h): truncated text, bad UTF-8, bad escapes and
//   lone surrogates, unescaped control characters, malformed numbers, nesting deeper than
//   Options::maxDepth (containers inside containers; the top level counts as 1).
//
// Thread-safe: each thread keeps its own parsing buffers.

#include <cstddef>
#include <string_view>

#include "os/base/Value.h"
#include "os/json/JSONResult.h"

namespace os {

class JSONReader {
public:
    // Deeper limits are taken as this one, so that reading and destroying a value stay well
    // within a thread's stack.
    static constexpr std::size_t kMaxDepthCap = 4096;

    struct Options {
        bool allowFragments = false;
        std::size_t maxDepth = 512;  // 1 .. kMaxDepthCap
    };

    static JSONResult<Value> read(std::string_view text, Options options);
    static JSONResult<Value> read(std::string_view text) { return read(text, Options{}); }
    static JSONResult<Value> read(const Data& data, Options options);
    static JSONResult<Value> read(const Data& data) { return read(data, Options{}); }

    // Each thread keeps its parser's buffers (as large as the largest text it read) for its next
    // read. On a memory warning: the calling thread's are released now, other threads' at the end
    // of their next read; the buffers kept from large compact documents are freed too.
    static void releaseBuffers();
};

}  // namespace os
