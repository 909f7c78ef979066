#include "os/json/JSONReader.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Utf8Check.h"
#include "os/json/JSONError.h"

namespace os {
namespace {

namespace dom = simdjson::dom;

static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "Builder below reads the tape layout of simdjson 3");

// Parser buffers for texts above this size are released after the read instead of kept for the next.
constexpr std::size_t kKeptCapacity = std::size_t{8} << 20;

struct ThreadState {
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

void releaseLargeBuffers(ThreadState& s) {
    if (s.parser.capacity() > kKeptCapacity) s.parser = dom::parser{};
    if (s.bufferCapacity > kKeptCapacity) {
        s.buffer.reset();
        s.bufferCapacity = 0;
    }
    if (s.keys.capacity() > 4096) s.keys = {};
}

// Builds Values from the parser's tape (the layout of simdjson 3: one 64-bit word per element, the
// type in the top byte; containers hold the index after their end and their element count, texts
// an offset into the string buffer, numbers take the next word). Values are made in place in
// their parent, so nothing is moved or copied after it is built, and every container is reserved
// at its exact size. The caller's depth limit is applied here ("containers nested at most
// maxDepth deep"); the parser itself only stops texts beyond the cap.
class Builder {
public:
    Builder(const dom::document& doc, std::size_t maxDepth, std::vector<std::string_view>& keys)
        : tape_(doc.tape.get()), strings_(doc.string_buf.get()), maxDepth_(maxDepth), keys_(keys) {}

    bool tooDeep() const { return tooDeep_; }

    // The document's root value (the parser puts it at index 1).
    Value root() {
        Value value;
        place(1, 0, [&](auto&&... args) -> Value& {
            value = Value(std::forward<decltype(args)>(args)...);
            return value;
        });
        return value;
    }

private:
    static constexpr std::uint64_t kPayloadMask = 0x00FF'FFFF'FFFF'FFFF;
    static constexpr std::size_t kCountSaturated = 0xFF'FFFF;
    static constexpr std::size_t kLinearKeyCheck = 16;

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t maxDepth_;
    std::vector<std::string_view>& keys_;
    bool tooDeep_ = false;

    static char typeOf(std::uint64_t word) { return static_cast<char>(word >> 56); }
    // For '[' and '{': the index after the matching ']' or '}'.
    static std::size_t after(std::uint64_t word) { return static_cast<std::uint32_t>(word); }

    std::string_view text(std::uint64_t word) const {
        const std::uint8_t* p = strings_ + (word & kPayloadMask);
        std::uint32_t length;
        std::memcpy(&length, p, sizeof length);
        return {reinterpret_cast<const char*>(p + sizeof length), length};
    }

    // The index after the element at `i`.
    std::size_t skip(std::size_t i) const {
        const std::uint64_t word = tape_[i];
        switch (typeOf(word)) {
        case '[':
        case '{': return after(word);
        case 'l':
        case 'u':
        case 'd': return i + 2;
        default: return i + 1;
        }
    }

    // Number of elements of the container at `i` (of fields for an object); exact past the
    // parser's saturated count too.
    std::size_t count(std::size_t i) const {
        const std::uint64_t word = tape_[i];
        const std::size_t n = (word >> 32) & kCountSaturated;
        if (n < kCountSaturated) return n;
        const bool object = typeOf(word) == '{';
        std::size_t total = 0;
        for (std::size_t j = i + 1, end = after(word) - 1; j < end; ++total) j = skip(object ? j + 1 : j);
        return total;
    }

    // Builds the element at `i` through `emplace` (Value constructor arguments -> the new Value)
    // and returns the index after it. Containers are made empty, then filled where they stand.
    template <class Emplace>
    std::size_t place(std::size_t i, std::size_t depth, Emplace&& emplace) {
        const std::uint64_t word = tape_[i];
        switch (typeOf(word)) {
        case '"': emplace(text(word)); return i + 1;
        case 'l': emplace(static_cast<std::int64_t>(tape_[i + 1])); return i + 2;
        case 'u':  // only values above the int64 range arrive here
            emplace(static_cast<double>(tape_[i + 1]));
            return i + 2;
        case 'd': emplace(std::bit_cast<double>(tape_[i + 1])); return i + 2;
        case 't': emplace(true); return i + 1;
        case 'f': emplace(false); return i + 1;
        case '[':
            if (depth + 1 > maxDepth_) {
                tooDeep_ = true;
                return after(word);
            }
            fillArray(*emplace(Array()).array(), i, depth + 1);
            return after(word);
        case '{':
            if (depth + 1 > maxDepth_) {
                tooDeep_ = true;
                return after(word);
            }
            fillObject(*emplace(Dictionary()).dictionary(), i, depth + 1);
            return after(word);
        default: emplace(); return i + 1;
        }
    }

    void fillArray(Array& array, std::size_t i, std::size_t depth) {
        array.reserve(count(i));
        const std::size_t end = after(tape_[i]) - 1;
        auto emplace = [&array](auto&&... args) -> Value& {
            return array.emplace_back(std::forward<decltype(args)>(args)...);
        };
        for (std::size_t j = i + 1; j < end && !tooDeep_;) j = place(j, depth, emplace);
    }

    void fillObject(Dictionary& dictionary, std::size_t i, std::size_t depth) {
        const std::size_t n = count(i);
        const std::size_t end = after(tape_[i]) - 1;
        dictionary.reserve(n);
        // Small objects look for an earlier equal key as they go; large ones check once up front.
        const bool small = n <= kLinearKeyCheck;
        const bool largeWithDuplicates = !small && hasDuplicateKeys(i, end);
        for (std::size_t j = i + 1; j < end && !tooDeep_;) {
            const std::string_view key = text(tape_[j]);
            Value* existing = nullptr;
            if (small) {
                // Length and first byte settle nearly every pair before the texts are compared.
                for (auto& entry : dictionary) {
                    const std::string& k = entry.first;
                    if (k.size() == key.size() &&
                        (key.empty() || (k[0] == key[0] && std::memcmp(k.data(), key.data(), key.size()) == 0))) {
                        existing = &entry.second;
                        break;
                    }
                }
            } else if (largeWithDuplicates) {
                existing = dictionary.find(key);
            }
            if (existing) {
                // The last value wins; the key keeps its first position.
                j = place(j + 1, depth, [existing](auto&&... args) -> Value& {
                    *existing = Value(std::forward<decltype(args)>(args)...);
                    return *existing;
                });
            } else {
                j = place(j + 1, depth, [&dictionary, key](auto&&... args) -> Value& {
                    return dictionary.emplaceBack(key, std::forward<decltype(args)>(args)...);
                });
            }
        }
    }

    bool hasDuplicateKeys(std::size_t i, std::size_t end) {
        keys_.clear();
        for (std::size_t j = i + 1; j < end; j = skip(j + 1)) keys_.push_back(text(tape_[j]));
        std::sort(keys_.begin(), keys_.end());
        return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
    }
};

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

simdjson::error_code parse(ThreadState& s, std::string_view text, dom::element& root) {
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

JSONResult<Value> JSONReader::read(std::string_view text, Options options) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    const std::size_t maxDepth = std::clamp<std::size_t>(options.maxDepth, 1, kMaxDepthCap);

    ThreadState& s = threadState();
    dom::element root;
    auto err = parse(s, text, root);
    std::optional<std::string> widened;
    if (err == simdjson::NUMBER_ERROR) {
        widened = widenLongIntegers(text);
        if (widened) err = parse(s, *widened, root);
    }
    if (err) {
        Error error = diagnose(err, text, maxDepth);
        releaseLargeBuffers(s);
        return error;
    }
    if (!options.allowFragments && !root.is_array() && !root.is_object()) {
        releaseLargeBuffers(s);
        return JSONError::make(JSONErrorCode::NotContainer, "The top level is not an object or an array");
    }
    Builder builder(s.parser.doc, maxDepth, s.keys);
    Value value = builder.root();
    releaseLargeBuffers(s);
    if (builder.tooDeep())
        return JSONError::make(JSONErrorCode::TooDeep,
                               "Nesting deeper than " + std::to_string(maxDepth) + " arrays or objects");
    return value;
}

JSONResult<Value> JSONReader::read(const Data& data, Options options) {
    return read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
}

}  // namespace os
