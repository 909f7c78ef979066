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

bool validUTF8(const std::string& s) { return simdjson::validate_utf8(s.data(), s.size()); }

// Checks without writing; shared by write() (so that nothing half-written is produced) and
// isValidJSONObject().
class Checker {
public:
    explicit Checker(std::size_t maxDepth) : maxDepth_(maxDepth) {}
    std::optional<Failure> failure;

    bool check(const Value& v, std::size_t depth) {
        switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::Bool:
        case Value::Type::Integer: return true;
        case Value::Type::Real:
            if (std::isfinite(*v.real())) return true;
            return fail(JSONErrorCode::NonFiniteNumber, "NaN or infinity cannot be written as JSON");
        case Value::Type::Text:
            if (validUTF8(*v.text())) return true;
            return fail(JSONErrorCode::InvalidText, "A text that is not UTF-8 cannot be written as JSON");
        case Value::Type::Data:
        case Value::Type::Date:
        case Value::Type::Object:
            return fail(JSONErrorCode::UnsupportedType,
                        std::string("Invalid type in JSON write: ") + typeName(v.type()) + " is not JSON");
        case Value::Type::Array: {
            if (depth + 1 > maxDepth_) return tooDeep();
            std::size_t i = 0;
            for (const Value& e : *v.array()) {
                if (!check(e, depth + 1)) {
                    failure->path.push_back(std::to_string(i));
                    return false;
                }
                ++i;
            }
            return true;
        }
        case Value::Type::Dictionary: {
            if (depth + 1 > maxDepth_) return tooDeep();
            for (const auto& [key, e] : *v.dictionary()) {
                if (!validUTF8(key)) {
                    fail(JSONErrorCode::InvalidText, "A key that is not UTF-8 cannot be written as JSON");
                    return false;
                }
                if (!check(e, depth + 1)) {
                    failure->path.push_back(key);
                    return false;
                }
            }
            return true;
        }
        }
        return true;
    }

private:
    std::size_t maxDepth_;
    bool fail(JSONErrorCode code, std::string message) {
        failure = Failure{code, std::move(message), {}};
        return false;
    }
    bool tooDeep() {
        return fail(JSONErrorCode::TooDeep, "Nesting deeper than " + std::to_string(maxDepth_) + " arrays or objects");
    }
};

class Emitter {
public:
    Emitter(std::string& out, bool pretty, bool sorted) : out_(out), pretty_(pretty), sorted_(sorted) {}

    void emit(const Value& v, std::size_t level) {
        switch (v.type()) {
        case Value::Type::Null: out_ += "null"; return;
        case Value::Type::Bool: out_ += *v.boolean() ? "true" : "false"; return;
        case Value::Type::Integer: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, *v.integer());
            out_.append(buf, r.ptr);
            return;
        }
        case Value::Type::Real: out_ += shortestDoubleText(*v.real()); return;
        case Value::Type::Text: emitString(*v.text()); return;
        case Value::Type::Array: emitArray(*v.array(), level); return;
        case Value::Type::Dictionary: emitDictionary(*v.dictionary(), level); return;
        default: return;  // refused by the checker before emitting
        }
    }

private:
    std::string& out_;
    bool pretty_;
    bool sorted_;

    void newline(std::size_t level) {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(level * 2, ' ');
    }

    void emitArray(const Array& a, std::size_t level) {
        out_ += '[';
        bool first = true;
        for (const Value& e : a) {
            if (!first) out_ += ',';
            first = false;
            newline(level + 1);
            emit(e, level + 1);
        }
        if (!a.empty()) newline(level);
        out_ += ']';
    }

    void emitMember(const std::string& key, const Value& value, bool first, std::size_t level) {
        if (!first) out_ += ',';
        newline(level + 1);
        emitString(key);
        out_ += pretty_ ? ": " : ":";
        emit(value, level + 1);
    }

    void emitDictionary(const Dictionary& d, std::size_t level) {
        out_ += '{';
        if (sorted_) {
            std::vector<const Dictionary::Entry*> entries;
            entries.reserve(d.size());
            for (const auto& entry : d) entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            bool first = true;
            for (const auto* entry : entries) {
                emitMember(entry->first, entry->second, first, level);
                first = false;
            }
        } else {
            bool first = true;
            for (const auto& [key, value] : d) {
                emitMember(key, value, first, level);
                first = false;
            }
        }
        if (!d.empty()) newline(level);
        out_ += '}';
    }

    void emitString(const std::string& s) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '"';
        std::size_t run = 0;  // start of the pending run of characters that need no escape
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(s, run, i - run);
            run = i + 1;
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                out_ += "\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xF];
            }
        }
        out_.append(s, run, s.size() - run);
        out_ += '"';
    }
};

bool isContainer(const Value& v) { return v.isArray() || v.isDictionary(); }

}  // namespace

JSONResult<std::string> JSONWriter::write(const Value& value, Options options) {
    if (!options.allowFragments && !isContainer(value))
        return JSONError::makeAtPath(JSONErrorCode::NotContainer,
                                     "Invalid top-level type in JSON write: not an array or dictionary", "");
    Checker checker(std::clamp<std::size_t>(options.maxDepth, 1, JSONReader::kMaxDepthCap));
    if (!checker.check(value, 0))
        return JSONError::makeAtPath(checker.failure->code, checker.failure->message, pathText(checker.failure->path));
    std::string out;
    Emitter(out, options.pretty, options.sortedKeys).emit(value, 0);
    return out;
}

bool JSONWriter::isValidJSONObject(const Value& value) {
    if (!isContainer(value)) return false;
    return Checker(Options{}.maxDepth).check(value, 0);
}

}  // namespace os
