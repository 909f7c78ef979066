#include "os/json/JSONReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "os/json/CompactDocument.h"
#include "os/json/JSONTape.h"

namespace os {
namespace {

// Builds Values from the parser's tape (JSONTape.h). Values are made in place in
// their parent, so nothing is moved or copied after it is built, and every container is reserved
// at its exact size. The caller's depth limit is applied here ("containers nested at most
// maxDepth deep"); the parser itself only stops texts beyond the cap.
class Builder {
public:
    Builder(const json_tape::Parsed& parsed, std::vector<std::string_view>& keys)
        : tape_(parsed.tape), strings_(parsed.strings), maxDepth_(parsed.maxDepth), keys_(keys) {}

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
    static constexpr std::size_t kLinearKeyCheck = 16;

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t maxDepth_;
    std::vector<std::string_view>& keys_;
    bool tooDeep_ = false;

    static char typeOf(std::uint64_t word) { return json_tape::typeOf(word); }
    static std::size_t after(std::uint64_t word) { return json_tape::after(word); }
    std::string_view text(std::uint64_t word) const { return json_tape::text(strings_, word); }
    std::size_t skip(std::size_t i) const { return json_tape::skip(tape_, i); }
    std::size_t count(std::size_t i) const { return json_tape::count(tape_, i); }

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

}  // namespace

JSONResult<Value> JSONReader::read(std::string_view text, Options options) {
    auto parsed = json_tape::parse(text, options);
    if (!parsed) return parsed.error();
    Builder builder(parsed.value(), json_tape::keyScratch());
    Value value = builder.root();
    json_tape::release();
    if (builder.tooDeep()) return json_tape::tooDeep(parsed.value().maxDepth);
    return value;
}

void JSONReader::releaseBuffers() {
    json_tape::releaseKeptBuffers();
    CompactDocument::releaseKeptBuffers();
}

JSONResult<Value> JSONReader::read(const Data& data, Options options) {
    return read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
}

}  // namespace os
