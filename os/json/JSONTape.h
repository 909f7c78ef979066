#pragma once
// Internal to os/json: the parse step shared by JSONReader and CompactDocument, and reads of the
// parser's tape (simdjson 3: one 64-bit word per element, the type in the top byte; containers
// hold the index after their end and their element count, texts an offset into the string
// buffer, numbers take the next word).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "os/json/JSONReader.h"
#include "os/json/JSONResult.h"

namespace os::json_tape {

struct Parsed {
    const std::uint64_t* tape;
    const std::uint8_t* strings;
    std::size_t maxDepth;  // the caller's limit, clamped to 1 .. kMaxDepthCap
};

// Parses with the calling thread's parser: the byte order mark is skipped, integers beyond the
// 64-bit range read as reals, fragments are refused unless allowed. The tape stays valid until
// release() or the thread's next parse. The depth limit is for the builder to apply.
JSONResult<Parsed> parse(std::string_view text, const JSONReader::Options& options);
// Ends a parse: the thread keeps its buffers for the next, unless a memory warning came since.
void release();
// After a memory warning: the calling thread's buffers go now, other threads' at their next read.
void releaseKeptBuffers();
// Scratch for a builder's duplicate-key check, kept per thread.
std::vector<std::string_view>& keyScratch();
// The error for a text nested deeper than maxDepth.
Error tooDeep(std::size_t maxDepth);

constexpr std::uint64_t kPayloadMask = 0x00FF'FFFF'FFFF'FFFF;
constexpr std::size_t kCountSaturated = 0xFF'FFFF;

inline char typeOf(std::uint64_t word) { return static_cast<char>(word >> 56); }
// For '[' and '{': the index after the matching ']' or '}'.
inline std::size_t after(std::uint64_t word) { return static_cast<std::uint32_t>(word); }

inline std::string_view text(const std::uint8_t* strings, std::uint64_t word) {
    const std::uint8_t* p = strings + (word & kPayloadMask);
    std::uint32_t length;
    std::memcpy(&length, p, sizeof length);
    return {reinterpret_cast<const char*>(p + sizeof length), length};
}

// The index after the element at `i`.
inline std::size_t skip(const std::uint64_t* tape, std::size_t i) {
    const std::uint64_t word = tape[i];
    switch (typeOf(word)) {
    case '[':
    case '{': return after(word);
    case 'l':
    case 'u':
    case 'd': return i + 2;
    default: return i + 1;
    }
}

// Number of elements of the container at `i` (of fields for an object); exact past the parser's
// saturated count too.
inline std::size_t count(const std::uint64_t* tape, std::size_t i) {
    const std::uint64_t word = tape[i];
    const std::size_t n = (word >> 32) & kCountSaturated;
    if (n < kCountSaturated) return n;
    const bool object = typeOf(word) == '{';
    std::size_t total = 0;
    for (std::size_t j = i + 1, end = after(word) - 1; j < end; ++total) j = skip(tape, object ? j + 1 : j);
    return total;
}

}  // namespace os::json_tape
