#include "os/json/JSONTape.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Utf8Check.h"
#include "os/json/JSONError.h"

namespace os::json_tape {
namespace {

namespace dom = simdjson::dom;

static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "JSONTape.h reads the tape layout of simdjson 3");

// Each thread keeps its parser's buffers for its next read, at the size of the largest text read
// since the last memory warning. A warning bumps the generation; a thread whose buffers are of an
// older one releases them at the end of its next read (the warned thread at once).
std::atomic<std::uint64_t> releaseGeneration{0};

struct ThreadState {
    std::uint64_t generation = releaseGeneration.load();
    dom::parser parser;
    std::unique_ptr<char[]> buffer;  // the text, copied with the zero padding the parser needs
    std::size_t bufferCapacity = 0;
    std::vector<std::string_view> keys;  // scratch for the duplicate-key check
};

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

const char* paddedCopy(ThreadState& s, std::string_view text) {
    const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (s.bufferCapacity < need) {
        s.buffer = std::make_unique_for_overwrite<char[]>(need);
        s.bufferCapacity = need;
    }
    if (!text.empty()) std::memcpy(s.buffer.get(), text.data(), text.size());
    std::memset(s.buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return s.buffer.get();
}

void releaseBuffers(ThreadState& s) {
    s.parser = dom::parser{};
    s.buffer.reset();
    s.bufferCapacity = 0;
    s.keys = {};
}

// Ends a read: the buffers stay unless a memory warning came since they were made.
void endRead(ThreadState& s) {
    const std::uint64_t now = releaseGeneration.load();
    if (s.generation == now) return;
    s.generation = now;
    releaseBuffers(s);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Integers beyond int64 (negative) or uint64 (positive) are read as reals: this gives such tokens
// a ".0" so the parser takes them as decimals. nullopt when the text has none.
std::optional<std::string> widenLongIntegers(std::string_view t) {
    static constexpr std::string_view kMaxNegative = "9223372036854775808";
    static constexpr std::string_view kMaxPositive = "18446744073709551615";
    std::string out;
    bool changed = false;
    bool inString = false;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !isDigit(c)) continue;
        std::size_t j = i;
        const bool negative = t[j] == '-';
        if (negative) ++j;
        const std::size_t digitsStart = j;
        while (j < t.size() && isDigit(t[j])) ++j;
        std::size_t end = j;
        while (end < t.size() && (isDigit(t[end]) || t[end] == '.' || t[end] == 'e' || t[end] == 'E' ||
                                  t[end] == '+' || t[end] == '-'))
            ++end;
        const std::string_view digits = t.substr(digitsStart, j - digitsStart);
        const std::string_view limit = negative ? kMaxNegative : kMaxPositive;
        const bool plainInteger = end == j && !digits.empty() && digits[0] != '0';
        if (plainInteger && (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))) {
            out.append(t.substr(copied, end - copied));
            out.append(".0");
            copied = end;
            changed = true;
        }
        i = end - 1;
    }
    if (!changed) return std::nullopt;
    out.append(t.substr(copied));
    return out;
}

struct ScanResult {
    bool truncated = false;
    std::optional<std::size_t> controlInString;
};

// A rough pass over a text the parser refused, to tell a truncated text from a malformed one.
ScanResult scan(std::string_view t) {
    ScanResult r;
    bool inString = false;
    std::size_t open = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            else if (static_cast<unsigned char>(c) < 0x20 && !r.controlInString) r.controlInString = i;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++open;
        else if ((c == ']' || c == '}') && open > 0) --open;
    }
    r.truncated = inString || open > 0;
    return r;
}

Error diagnose(simdjson::error_code err, std::string_view text, std::size_t maxDepth) {
    using simdjson::error_code;
    switch (err) {
    case error_code::EMPTY: return JSONError::make(JSONErrorCode::Empty, "No JSON value: the text is empty or blank");
    case error_code::UTF8_ERROR:
        return JSONError::make(JSONErrorCode::InvalidUTF8, "The text is not valid UTF-8", os::firstInvalidUtf8(text));
    case error_code::UNCLOSED_STRING:
        return JSONError::make(JSONErrorCode::Truncated, "The text ends inside a string", text.size());
    case error_code::STRING_ERROR:
        return JSONError::make(JSONErrorCode::InvalidString, "Invalid escape sequence or lone surrogate in a string");
    case error_code::UNESCAPED_CHARS:
        return JSONError::make(JSONErrorCode::InvalidString, "Unescaped control character in a string",
                               scan(text).controlInString);
    case error_code::NUMBER_ERROR:
    case error_code::NUMBER_OUT_OF_RANGE:
        return JSONError::make(JSONErrorCode::InvalidNumber, "Malformed number, or a number out of range");
    case error_code::DEPTH_ERROR:
        return JSONError::make(JSONErrorCode::TooDeep,
                               "Nesting deeper than " + std::to_string(maxDepth) + " arrays or objects");
    case error_code::CAPACITY:
    case error_code::MEMALLOC: return JSONError::make(JSONErrorCode::TooLarge, "The text is too large to read");
    default: break;
    }
    if (scan(text).truncated)
        return JSONError::make(JSONErrorCode::Truncated, "The text ends inside an array or object", text.size());
    return JSONError::make(JSONErrorCode::Syntax,
                           "Malformed JSON: a missing or extra comma, colon, bracket, brace or key, an invalid "
                           "literal, or text after the value");
}

simdjson::error_code parseText(ThreadState& s, std::string_view text, dom::element& root) {
    // The parser's own limit counts one level more than ours for scalars inside the deepest
    // container. It is set once at the cap; the builder applies the caller's limit.
    const std::size_t parserDepth = JSONReader::kMaxDepthCap + 1;
    if (s.parser.max_depth() != parserDepth) {
        if (auto err = s.parser.allocate(std::max<std::size_t>(text.size(), 4096), parserDepth)) return err;
    }
    const char* buf = paddedCopy(s, text);
    return s.parser.parse(buf, text.size(), false).get(root);
}

}  // namespace

JSONResult<Parsed> parse(std::string_view text, const JSONReader::Options& options) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    const std::size_t maxDepth = std::clamp<std::size_t>(options.maxDepth, 1, JSONReader::kMaxDepthCap);

    ThreadState& s = threadState();
    dom::element root;
    auto err = parseText(s, text, root);
    if (err == simdjson::NUMBER_ERROR) {
        if (auto widened = widenLongIntegers(text)) err = parseText(s, *widened, root);
    }
    if (err) {
        Error error = diagnose(err, text, maxDepth);
        endRead(s);
        return error;
    }
    if (!options.allowFragments && !root.is_array() && !root.is_object()) {
        endRead(s);
        return JSONError::make(JSONErrorCode::NotContainer, "The top level is not an object or an array");
    }
    return Parsed{s.parser.doc.tape.get(), s.parser.doc.string_buf.get(), maxDepth};
}

void release() { endRead(threadState()); }

void releaseKeptBuffers() {
    releaseGeneration.fetch_add(1);
    endRead(threadState());
}

Error tooDeep(std::size_t maxDepth) {
    return JSONError::make(JSONErrorCode::TooDeep, "Nesting deeper than " + std::to_string(maxDepth) + " arrays or objects");
}

std::vector<std::string_view>& keyScratch() { return threadState().keys; }

}  // namespace os::json_tape
