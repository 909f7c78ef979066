#include "os/json/JSONWriter.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "os/json/JSONError.h"
#include "os/json/JSONReader.h"

namespace os {
namespace {

struct Failure {
    JSONErrorCode code;
    std::string message;
    std::vector<std::string> path;  // innermost component first
};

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

// Output into a string, or nowhere (to check a value without writing it).
struct StringSink {
    std::string& out;
    void put(char c) { out += c; }
    void put(std::string_view s) { out.append(s); }
    void indent(std::size_t spaces) { out.append(spaces, ' '); }
};
struct NullSink {
    void put(char) {}
    void put(std::string_view) {}
    void indent(std::size_t) {}
};

// Writes (or only checks) a value; stops at the first part that is not JSON, recording where.
template <class Sink> class Emitter {
public:
    Emitter(Sink sink, const JSONWriter::Options& options)
        : sink_(sink),
          pretty_(options.pretty),
          sorted_(options.sortedKeys),
          maxDepth_(std::clamp<std::size_t>(options.maxDepth, 1, JSONReader::kMaxDepthCap)) {}

    std::optional<Failure> failure;

    bool emit(const Value& v, std::size_t depth) {
        switch (v.type()) {
        case Value::Type::Null: sink_.put("null"); return true;
        case Value::Type::Bool: sink_.put(*v.boolean() ? "true" : "false"); return true;
        case Value::Type::Integer: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, *v.integer());
            sink_.put(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
            return true;
        }
        case Value::Type::Real: {
            const double d = *v.real();
            if (!std::isfinite(d)) return fail(JSONErrorCode::NonFiniteNumber, "NaN or infinity cannot be written as JSON");
            if constexpr (!std::is_same_v<Sink, NullSink>) sink_.put(shortestDoubleText(d));
            return true;
        }
        case Value::Type::Text:
            if (emitString(*v.text())) return true;
            return fail(JSONErrorCode::InvalidText, "A text that is not UTF-8 cannot be written as JSON");
        case Value::Type::Array: return emitArray(*v.array(), depth + 1);
        case Value::Type::Dictionary: return emitDictionary(*v.dictionary(), depth + 1);
        case Value::Type::Data:
        case Value::Type::Date:
        case Value::Type::Object: break;
        }
        return fail(JSONErrorCode::UnsupportedType,
                    std::string("Invalid type in JSON write: ") + typeName(v.type()) + " is not JSON");
    }

    // A container written as the top level, as emit() writes one held in a value.
    bool emitTop(const Dictionary& d) { return emitDictionary(d, 1); }
    bool emitTop(const Array& a) { return emitArray(a, 1); }

private:
    Sink sink_;
    bool pretty_;
    bool sorted_;
    std::size_t maxDepth_;

    bool fail(JSONErrorCode code, std::string message) {
        failure = Failure{code, std::move(message), {}};
        return false;
    }

    bool tooDeep() {
        return fail(JSONErrorCode::TooDeep, "Nesting deeper than " + std::to_string(maxDepth_) + " arrays or objects");
    }

    void newline(std::size_t depth) {
        if (!pretty_) return;
        sink_.put('\n');
        sink_.indent(depth * 2);
    }

    bool emitArray(const Array& a, std::size_t depth) {
        if (depth > maxDepth_) return tooDeep();
        sink_.put('[');
        std::size_t i = 0;
        for (const Value& e : a) {
            if (i) sink_.put(',');
            newline(depth);
            if (!emit(e, depth)) {
                failure->path.push_back(std::to_string(i));
                return false;
            }
            ++i;
        }
        if (!a.empty()) newline(depth - 1);
        sink_.put(']');
        return true;
    }

    bool emitMember(const std::string& key, const Value& value, bool first, std::size_t depth) {
        if (!first) sink_.put(',');
        newline(depth);
        if (!emitString(key)) return fail(JSONErrorCode::InvalidText, "A key that is not UTF-8 cannot be written as JSON");
        sink_.put(pretty_ ? std::string_view(": ") : std::string_view(":"));
        if (!emit(value, depth)) {
            failure->path.push_back(key);
            return false;
        }
        return true;
    }

    bool emitDictionary(const Dictionary& d, std::size_t depth) {
        if (depth > maxDepth_) return tooDeep();
        sink_.put('{');
        bool first = true;
        if (sorted_) {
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
        sink_.put('}');
        return true;
    }

    // False (and nothing written) when the text is not UTF-8.
    bool emitString(const std::string& s) {
        static constexpr char kHex[] = "0123456789abcdef";
        unsigned char high = 0;
        for (unsigned char c : s) high |= c;
        if ((high & 0x80) && !simdjson::validate_utf8(s.data(), s.size())) return false;
        sink_.put('"');
        std::size_t run = 0;  // start of the pending characters that need no escape
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            sink_.put(std::string_view(s).substr(run, i - run));
            run = i + 1;
            switch (c) {
            case '"': sink_.put("\\\""); break;
            case '\\': sink_.put("\\\\"); break;
            case '\b': sink_.put("\\b"); break;
            case '\f': sink_.put("\\f"); break;
            case '\n': sink_.put("\\n"); break;
            case '\r': sink_.put("\\r"); break;
            case '\t': sink_.put("\\t"); break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                sink_.put(std::string_view(escape, sizeof escape));
            }
            }
        }
        sink_.put(std::string_view(s).substr(run));
        sink_.put('"');
        return true;
    }
};

bool isContainer(const Value& v) { return v.isArray() || v.isDictionary(); }

Error errorFrom(const Failure& f) { return JSONError::makeAtPath(f.code, f.message, pathText(f.path)); }

}  // namespace

JSONResult<std::string> JSONWriter::write(const Value& value, Options options) {
    if (!options.allowFragments && !isContainer(value))
        return JSONError::makeAtPath(JSONErrorCode::NotContainer,
                                     "Invalid top-level type in JSON write: not an array or dictionary", "");
    std::string out;
    Emitter<StringSink> emitter(StringSink{out}, options);
    if (!emitter.emit(value, 0)) return errorFrom(*emitter.failure);
    return out;
}

namespace {
template <class Container> JSONResult<std::string> writeContainer(const Container& container, JSONWriter::Options options) {
    std::string out;
    Emitter<StringSink> emitter(StringSink{out}, options);
    if (!emitter.emitTop(container)) return errorFrom(*emitter.failure);
    return out;
}
}  // namespace

JSONResult<std::string> JSONWriter::write(const Dictionary& dictionary, Options options) {
    return writeContainer(dictionary, options);
}

JSONResult<std::string> JSONWriter::write(const Array& array, Options options) { return writeContainer(array, options); }

bool JSONWriter::isValidJSONObject(const Value& value) {
    if (!isContainer(value)) return false;
    return Emitter<NullSink>(NullSink{}, Options{}).emit(value, 0);
}

}  // namespace os
