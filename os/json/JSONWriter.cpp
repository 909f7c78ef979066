/*
 * Turns a tree of values into JSON text with one recursive walk. The walk appends to a growing
 * cursor buffer whose storage is lent by the calling thread, and the finished text is copied out
 * before that storage is given back. A step that cannot be written returns false, and each
 * container on the way out adds its index or key, so the error names the place. The same walk
 * compiled without output answers whether a value could be written, so both apply the same rules.
 */
#include "os/json/JSONWriter.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "os/json/JSONError.h"
#include "os/json/JSONReader.h"

namespace os {
namespace {

// The path fills as the recursion unwinds, which is why the component nearest the failure comes
// first.
struct Failure {
    JSONErrorCode code;
    std::string message;
    std::vector<std::string> path;  // innermost component first
};

// Reversed components "0", "items" give "/items/0". An empty path, meaning the top level itself,
// gives an empty text.
std::string pathText(const std::vector<std::string>& reversed) {
    std::string out;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        out += '/';
        out += *it;
    }
    return out;
}

const char* typeName(Value::Type t) {
    switch (t) {
    case Value::Type::Data: return "data";
    case Value::Type::Date: return "a date";
    case Value::Type::Object: return "an object reference";
    default: return "a value";
    }
}

// Characters of a text that cannot be copied as they are: 1 for those written escaped, 2 for the
// bytes of multi-byte UTF-8 sequences (copied, but the text is checked to be UTF-8).
constexpr std::array<std::uint8_t, 256> kTextClass = [] {
    // Entries left at 0, 0x7F among them, are copied with no further check. The two classes are
    // separate bits, so the classes of a whole text can be ORed together and tested once.
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 1;
    t['"'] = t['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
    return t;
}();

// The text being written: a cursor into a buffer that grows by doubling, so that room is made
// once for each token rather than once for each character.
class Buffer {
public:
    // The size of the storage, not its capacity, is the writable room, and what an earlier text
    // left there is simply overwritten. The storage must outlive the buffer.
    explicit Buffer(std::string& storage) : storage_(storage) {
        if (storage_.size() < kInitialSize) storage_.resize(kInitialSize);
        cursor_ = storage_.data();
        end_ = cursor_ + storage_.size();
    }

    // At least `n` writable bytes at the cursor; write them, then advance().
    char* room(std::size_t n) {
        // Growing may move the storage, so a pointer from an earlier call must not be used after
        // this one.
        if (static_cast<std::size_t>(end_ - cursor_) < n) grow(n);
        return cursor_;
    }
    void advance(char* to) { cursor_ = to; }
    // The comma fixes the order: room() may replace the cursor, so the increment has to come after
    // it.
    void put(char c) { *room(1) = c, ++cursor_; }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        cursor_ += s.size();
    }
    void indent(std::size_t spaces) {
        std::memset(room(spaces), ' ', spaces);
        cursor_ += spaces;
    }
    // Covers only what was advanced over, and holds until the buffer next grows or the storage is
    // changed.
    std::string_view text() const { return {storage_.data(), static_cast<std::size_t>(cursor_ - storage_.data())}; }

private:
    static constexpr std::size_t kInitialSize = 4096;
    std::string& storage_;
    char* cursor_;
    char* end_;

    void grow(std::size_t n) {
        const std::size_t used = static_cast<std::size_t>(cursor_ - storage_.data());
        // Doubling alone may not be enough for one long token: with 4096 bytes, 4000 of them used
        // and 10000 wanted, the new size is 14000, not 8192.
        storage_.resize(std::max(storage_.size() * 2, used + n));
        // The offset was taken before the resize because both old pointers may dangle after it.
        cursor_ = storage_.data() + used;
        end_ = storage_.data() + storage_.size();
    }
};

// Each thread writes into a buffer of its own that it keeps for the next text, unless it grew
// large; the result is copied out at its exact size.
class ScratchText {
public:
    // Two of these alive on one thread would share the same storage and overwrite each other, so a
    // write must not start another inside it.
    ScratchText() : storage_(threadStorage()) {}
    ~ScratchText() {
        // The size here is the room grown to, not the length of the text. Swapping with an empty
        // string gives the memory back, which clear() need not do. A buffer doubled to exactly
        // 262144 bytes is kept; one of 524288 is freed.
        if (storage_.size() > kKeptSize) std::string().swap(storage_);
    }
    std::string& storage() { return storage_; }

private:
    static constexpr std::size_t kKeptSize = 256 * 1024;
    std::string& storage_;
    static std::string& threadStorage() {
        thread_local std::string storage;
        return storage;
    }
};

// Writes (Write = true) or only checks a value; stops at the first part that is not JSON,
// recording where.
template <bool Write> class Emitter {
public:
    // The buffer may be null when Write is false, since each use of it is compiled only for
    // writing. A maxDepth of 0 counts as 1, and one of 5000 as 4096.
    Emitter(Buffer* out, const JSONWriter::Options& options)
        : out_(out),
          pretty_(options.pretty),
          sorted_(options.sortedKeys),
          maxDepth_(std::clamp<std::size_t>(options.maxDepth, 1, JSONReader::kMaxDepthCap)) {}

    std::optional<Failure> failure;

    // Here depth is the number of containers around the value, 0 at the top. When this returns
    // false, failure is set.
    bool emit(const Value& v, std::size_t depth) {
        switch (v.type()) {
        case Value::Type::Null: put("null"); return true;
        case Value::Type::Bool: put(*v.boolean() ? std::string_view("true") : std::string_view("false")); return true;
        case Value::Type::Integer:
            if constexpr (Write) {
                // The result of to_chars is not checked, so the room must always suffice: the
                // longest int64, -9223372036854775808, takes 20 characters.
                char* p = out_->room(24);
                out_->advance(std::to_chars(p, p + 24, *v.integer()).ptr);
            }
            return true;
        case Value::Type::Real: {
            const double d = *v.real();
            // Tested in both modes, so that a check refuses what a write would refuse.
            if (!std::isfinite(d)) return fail(JSONErrorCode::NonFiniteNumber, "NaN or infinity cannot be written as JSON");
            // The shortest text that reads back as the same double (shortestDoubleText's).
            if constexpr (Write) {
                // The longest shortest form of a double has 24 characters, as in
                // -2.2250738585072014e-308. A whole real such as 1.0 comes out as "1", with no
                // fraction.
                char* p = out_->room(32);
                out_->advance(std::to_chars(p, p + 32, d).ptr);
            }
            return true;
        }
        case Value::Type::Text:
            if (emitString(*v.text())) return true;
            return fail(JSONErrorCode::InvalidText, "A text that is not UTF-8 cannot be written as JSON");
        // The added level is the array itself: at the top it is written at depth 1, the number
        // compared with the limit.
        case Value::Type::Array: return emitArray(*v.array(), depth + 1);
        case Value::Type::Dictionary: return emitDictionary(*v.dictionary(), depth + 1);
        case Value::Type::Data:
        case Value::Type::Date:
        case Value::Type::Object: break;
        }
        // Reached only by the types that break out of the switch; a date gives "Invalid type in
        // JSON write: a date is not JSON".
        return fail(JSONErrorCode::UnsupportedType,
                    std::string("Invalid type in JSON write: ") + typeName(v.type()) + " is not JSON");
    }

    // A container written as the top level, as emit() writes one held in a value.
    bool emitTop(const Dictionary& d) { return emitDictionary(d, 1); }
    bool emitTop(const Array& a) { return emitArray(a, 1); }

private:
    Buffer* out_;
    bool pretty_;
    bool sorted_;
    std::size_t maxDepth_;

    void put(char c) {
        if constexpr (Write) out_->put(c);
    }
    void put(std::string_view s) {
        if constexpr (Write) out_->put(s);
    }

    // Starts with an empty path; the callers add their components as they return false.
    bool fail(JSONErrorCode code, std::string message) {
        failure = Failure{code, std::move(message), {}};
        return false;
    }

    bool tooDeep() {
        return fail(JSONErrorCode::TooDeep, "Nesting deeper than " + std::to_string(maxDepth_) + " arrays or objects");
    }

    // Two spaces for each level; compact output gets nothing.
    void newline(std::size_t depth) {
        if constexpr (Write) {
            if (!pretty_) return;
            out_->put('\n');
            out_->indent(depth * 2);
        }
    }

    bool emitArray(const Array& a, std::size_t depth) {
        // With a limit of 1, [1] passes and [[1]] fails when the inner array arrives at depth 2.
        if (depth > maxDepth_) return tooDeep();
        put('[');
        std::size_t i = 0;
        for (const Value& e : a) {
            if (i) put(',');
            newline(depth);
            if (!emit(e, depth)) {
                failure->path.push_back(std::to_string(i));
                return false;
            }
            ++i;
        }
        // The closing bracket lines up with the line that opened the array. An empty array skips
        // this and stays "[]" in pretty output too.
        if (!a.empty()) newline(depth - 1);
        put(']');
        return true;
    }

    bool emitMember(const std::string& key, const Value& value, bool first, std::size_t depth) {
        if (!first) put(',');
        newline(depth);
        // The bad key is not added to the path, so the error points at the dictionary that holds
        // it.
        if (!emitString(key)) return fail(JSONErrorCode::InvalidText, "A key that is not UTF-8 cannot be written as JSON");
        put(pretty_ ? std::string_view(": ") : std::string_view(":"));
        if (!emit(value, depth)) {
            failure->path.push_back(key);
            return false;
        }
        return true;
    }

    bool emitDictionary(const Dictionary& d, std::size_t depth) {
        if (depth > maxDepth_) return tooDeep();
        put('{');
        bool first = true;
        if (sorted_) {
            // Sorting pointers leaves the dictionary's own order alone and copies no entry. Keys
            // compare byte by byte, so "B" comes before "a" and "10" before "9".
            std::vector<const Dictionary::Entry*> entries;
            entries.reserve(d.size());
            for (const auto& entry : d) entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            for (const auto* entry : entries) {
                if (!emitMember(entry->first, entry->second, first, depth)) return false;
                first = false;
            }
        } else {
            for (const auto& [key, value] : d) {
                if (!emitMember(key, value, first, depth)) return false;
                first = false;
            }
        }
        if (!d.empty()) newline(depth - 1);
        put('}');
        return true;
    }

    // False when the text is not UTF-8 (the write then fails as a whole).
    bool emitString(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        const std::size_t n = s.size();
        unsigned multiByte = 0;
        if constexpr (!Write) {
            for (unsigned char c : s) multiByte |= kTextClass[c];
            // A text of ASCII bytes alone is always valid UTF-8, so the validator runs only when
            // some byte is 0x80 or above.
            return !(multiByte & 2) || simdjson::validate_utf8(s.data(), n);
        } else {
            // Room for the text as it is and the quotes; an escape makes room for itself and
            // the rest.
            char* p = out_->room(n + 2);
            *p++ = '"';
            for (std::size_t i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(s[i]);
                const unsigned cls = kTextClass[c];
                if (cls != 1) {
                    multiByte |= cls;
                    *p++ = static_cast<char>(c);
                    continue;
                }
                // room() measures from the cursor, so the bytes written through p must be counted
                // first, or the escape would overwrite them. p is then reloaded in case the
                // storage moved.
                out_->advance(p);
                // Six for the longest escape, the bytes still to come, and the closing quote. For
                // a, newline, b the newline is at index 1 of 3, so this asks for 6 + 1 + 1 = 8.
                // The loop can then copy plain bytes without asking again.
                p = out_->room(6 + (n - i - 1) + 1);
                *p++ = '\\';
                switch (c) {
                case '"': *p++ = '"'; break;
                case '\\': *p++ = '\\'; break;
                case '\b': *p++ = 'b'; break;
                case '\f': *p++ = 'f'; break;
                case '\n': *p++ = 'n'; break;
                case '\r': *p++ = 'r'; break;
                case '\t': *p++ = 't'; break;
                default:
                    p[0] = 'u', p[1] = '0', p[2] = '0', p[3] = kHex[c >> 4], p[4] = kHex[c & 0xF];
                    p += 5;
                }
            }
            *p++ = '"';
            // Checked after copying, to read the text once in the common case. Output already in
            // the buffer does no harm, as a failed write returns no text.
            if ((multiByte & 2) && !simdjson::validate_utf8(s.data(), n)) return false;
            out_->advance(p);
            return true;
        }
    }
};

bool isContainer(const Value& v) { return v.isArray() || v.isDictionary(); }

Error errorFrom(const Failure& f) { return JSONError::makeAtPath(f.code, f.message, pathText(f.path)); }


// The scratch is declared first so that it outlives the buffer using it, and the result is built
// before its destructor can free the storage.
template <class Result, class Top> JSONResult<Result> writeTop(const Top& top, const JSONWriter::Options& options) {
    ScratchText scratch;
    Buffer out(scratch.storage());
    Emitter<true> emitter(&out, options);
    bool ok;
    if constexpr (std::is_same_v<Top, Value>)
        ok = emitter.emit(top, 0);
    else
        ok = emitter.emitTop(top);
    if (!ok) return errorFrom(*emitter.failure);
    const std::string_view text = out.text();
    // The cast to the result's own element type lets the same code build a string or a Data.
    const auto* bytes = reinterpret_cast<const typename Result::value_type*>(text.data());
    return Result(bytes, bytes + text.size());
}

// The empty path stands for the top level.
Error notContainer() {
    return JSONError::makeAtPath(JSONErrorCode::NotContainer,
                                 "Invalid top-level type in JSON write: not an array or dictionary", "");
}

}  // namespace

JSONResult<std::string> JSONWriter::write(const Value& value, Options options) {
    // Refused before the walk, so no buffer is touched. With allowFragments a bare value goes
    // through the same emit() as a nested one.
    if (!options.allowFragments && !isContainer(value)) return notContainer();
    return writeTop<std::string>(value, options);
}

JSONResult<Data> JSONWriter::writeData(const Value& value, Options options) {
    if (!options.allowFragments && !isContainer(value)) return notContainer();
    return writeTop<Data>(value, options);
}

JSONResult<std::string> JSONWriter::write(const Dictionary& dictionary, Options options) {
    // A dictionary is a container by its type, so allowFragments is not consulted.
    return writeTop<std::string>(dictionary, options);
}

JSONResult<std::string> JSONWriter::write(const Array& array, Options options) {
    return writeTop<std::string>(array, options);
}

bool JSONWriter::isValidJSONObject(const Value& value) {
    if (!isContainer(value)) return false;
    // Runs under the default options, so a write given another maxDepth may accept or refuse a
    // value differently.
    return Emitter<false>(nullptr, Options{}).emit(value, 0);
}

}  // namespace os
