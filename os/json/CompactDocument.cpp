#include "os/json/CompactDocument.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "os/json/JSONTape.h"

namespace os {

namespace {

// Buffers of this size and more are kept: the allocator returns them to the system when they are
// freed, smaller ones it keeps itself.
constexpr std::size_t kKeepFrom = std::size_t{4} << 20;

// The kept buffer when it fits `n` items without wasting more than half of it, else a new one.
template <class T>
std::unique_ptr<T[]> takeOrMake(std::unique_ptr<T[]>& kept, std::size_t& keptCapacity, std::size_t n,
                                std::size_t& capacity) {
    if (kept && n * sizeof(T) >= kKeepFrom && keptCapacity >= n && keptCapacity <= 2 * n) {
        capacity = keptCapacity;
        keptCapacity = 0;
        return std::move(kept);
    }
    capacity = n;
    return std::make_unique_for_overwrite<T[]>(n);
}

// Keeps a large buffer unless a larger one is kept already.
template <class T>
void keep(std::unique_ptr<T[]>& kept, std::size_t& keptCapacity, std::unique_ptr<T[]>& buffer, std::size_t capacity) {
    if (!buffer || capacity * sizeof(T) < kKeepFrom || (kept && keptCapacity >= capacity)) return;
    kept = std::move(buffer);
    keptCapacity = capacity;
}

}  // namespace

struct CompactDocument::Kept {
    std::mutex mutex;
    std::unique_ptr<Raw[]> nodes;
    std::size_t nodeCapacity = 0;
    std::unique_ptr<char[]> texts;
    std::size_t textCapacity = 0;
};

CompactDocument::Kept& CompactDocument::kept() {
    static Kept* const kept = new Kept;  // never destroyed: documents may go during exit
    return *kept;
}

CompactDocument::~CompactDocument() {
    if ((!nodes_ || nodeCapacity_ * sizeof(Raw) < kKeepFrom) && (!texts_ || textCapacity_ < kKeepFrom)) return;
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    keep(k.nodes, k.nodeCapacity, nodes_, nodeCapacity_);
    keep(k.texts, k.textCapacity, texts_, textCapacity_);
}

void CompactDocument::releaseKeptBuffers() {
    std::unique_ptr<Raw[]> nodes;
    std::unique_ptr<char[]> texts;
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    nodes = std::move(k.nodes);
    texts = std::move(k.texts);
    k.nodeCapacity = k.textCapacity = 0;
}

// Fills the nodes from the parser's tape (JSONTape.h). A container's children are laid out
// together when it is met, its nested containers after them, so every child slot is known before
// it is filled. An object with duplicate keys keeps fewer entries than it has slots: the later
// value is placed in the first occurrence's slot. Text nodes point into the parser's string
// buffer while building; the used part of that buffer is copied once at the end.
class CompactDocument::Builder {
public:
    Builder(const json_tape::Parsed& parsed, CompactDocument& out)
        : tape_(parsed.tape), strings_(parsed.strings), maxDepth_(parsed.maxDepth), out_(out) {
        // Every node stands for a word of the tape (the root's first word for node 0), so the
        // tape's length bounds their count. The nodes are written once, never cleared first.
        capacity_ = static_cast<std::size_t>(static_cast<std::uint32_t>(tape_[0])) + 1;
        if (capacity_ * sizeof(Raw) < kKeepFrom) {
            out_.nodes_ = std::make_unique_for_overwrite<Raw[]>(capacity_);
            out_.nodeCapacity_ = capacity_;
        } else {
            Kept& k = kept();
            std::lock_guard lock(k.mutex);
            out_.nodes_ = takeOrMake(k.nodes, k.nodeCapacity, capacity_, out_.nodeCapacity_);
        }
    }

    bool tooDeep() const { return tooDeep_; }

    void build() {
        out_.nodes_[0] = {Type::Null, 0, 0};
        out_.nodeCount_ = 1;
        place(1, 0, 0);
        if (textsEnd_ + 1 < kKeepFrom) {
            out_.texts_ = std::make_unique_for_overwrite<char[]>(textsEnd_ + 1);
            out_.textCapacity_ = textsEnd_ + 1;
        } else {
            Kept& k = kept();
            std::lock_guard lock(k.mutex);
            out_.texts_ = takeOrMake(k.texts, k.textCapacity, textsEnd_ + 1, out_.textCapacity_);
        }
        if (textsEnd_) std::memcpy(out_.texts_.get(), strings_, textsEnd_);
    }

private:
    static constexpr std::size_t kLinearKeyCheck = 16;

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t maxDepth_;
    CompactDocument& out_;
    std::size_t capacity_ = 0;
    std::size_t textsEnd_ = 0;  // the end of the last text used in the parser's string buffer
    bool tooDeep_ = false;

    Raw text(std::uint64_t word) {
        const std::string_view t = json_tape::text(strings_, word);
        const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(t.data()) - strings_);
        textsEnd_ = std::max(textsEnd_, offset + t.size());
        return Raw{Type::Text, static_cast<std::uint32_t>(t.size()), offset};
    }

    // The first of `n` more nodes.
    std::size_t take(std::size_t n) {
        const std::size_t first = out_.nodeCount_;
        out_.nodeCount_ += n;
        assert(out_.nodeCount_ <= capacity_);
        return first;
    }

    std::string_view textOf(const Raw& r) const {
        return {reinterpret_cast<const char*>(strings_) + r.payload, r.count};
    }
    // A bit per key for a quick "certainly not seen yet" in small objects.
    static std::uint64_t keyBit(std::string_view key) {
        const unsigned mix = key.empty() ? 0u
                                         : static_cast<unsigned char>(key.front()) * 31u +
                                               static_cast<unsigned char>(key.back()) * 7u;
        return std::uint64_t{1} << ((mix + static_cast<unsigned>(key.size())) & 63u);
    }

    // The element at tape index `i` into node `slot`; returns the tape index after it.
    std::size_t place(std::size_t i, std::size_t slot, std::size_t depth) {
        const std::uint64_t word = tape_[i];
        switch (json_tape::typeOf(word)) {
        case '"': out_.nodes_[slot] = text(word); return i + 1;
        case 'l': out_.nodes_[slot] = {Type::Integer, 0, tape_[i + 1]}; return i + 2;
        case 'u':  // only values above the int64 range arrive here
            out_.nodes_[slot] = {Type::Real, 0, std::bit_cast<std::uint64_t>(static_cast<double>(tape_[i + 1]))};
            return i + 2;
        case 'd': out_.nodes_[slot] = {Type::Real, 0, tape_[i + 1]}; return i + 2;
        case 't': out_.nodes_[slot] = {Type::Bool, 0, 1}; return i + 1;
        case 'f': out_.nodes_[slot] = {Type::Bool, 0, 0}; return i + 1;
        case '[':
            if (depth + 1 > maxDepth_) {
                tooDeep_ = true;
                return json_tape::after(word);
            }
            fillArray(i, slot, depth + 1);
            return json_tape::after(word);
        case '{':
            if (depth + 1 > maxDepth_) {
                tooDeep_ = true;
                return json_tape::after(word);
            }
            fillObject(i, slot, depth + 1);
            return json_tape::after(word);
        default: out_.nodes_[slot] = {Type::Null, 0, 0}; return i + 1;
        }
    }

    void fillArray(std::size_t i, std::size_t slot, std::size_t depth) {
        const std::size_t n = json_tape::count(tape_, i);
        const std::size_t first = take(n);
        out_.nodes_[slot] = {Type::Array, static_cast<std::uint32_t>(n), first};
        std::size_t j = i + 1;
        for (std::size_t k = 0; k < n && !tooDeep_; ++k) j = place(j, first + k, depth);
    }

    void fillObject(std::size_t i, std::size_t slot, std::size_t depth) {
        const std::size_t n = json_tape::count(tape_, i);
        const std::size_t end = json_tape::after(tape_[i]) - 1;
        const std::size_t first = take(2 * n);
        const bool small = n <= kLinearKeyCheck;
        // Large objects check once for duplicates and index their keys only when there are some.
        const bool indexed = !small && hasDuplicateKeys(i, end);
        std::unordered_map<std::string_view, std::size_t> index;
        if (indexed) index.reserve(n);
        std::size_t kept = 0;
        std::uint64_t seen = 0;
        for (std::size_t j = i + 1; j < end && !tooDeep_;) {
            const std::string_view key = json_tape::text(strings_, tape_[j]);
            std::size_t at = kept;
            if (small) {
                const std::uint64_t bit = keyBit(key);
                if (seen & bit) {
                    for (std::size_t k = 0; k < kept; ++k) {
                        if (textOf(out_.nodes_[first + 2 * k]) == key) {
                            at = k;
                            break;
                        }
                    }
                }
                seen |= bit;
            } else if (indexed) {
                auto [it, added] = index.try_emplace(key, kept);
                at = it->second;
            }
            if (at == kept) {
                out_.nodes_[first + 2 * kept] = text(tape_[j]);
                ++kept;
            }
            // The last value wins; the key keeps its first position.
            j = place(j + 1, first + 2 * at + 1, depth);
        }
        out_.nodes_[slot] = {Type::Dictionary, static_cast<std::uint32_t>(kept), first};
    }

    bool hasDuplicateKeys(std::size_t i, std::size_t end) const {
        auto& keys = json_tape::keyScratch();
        keys.clear();
        for (std::size_t j = i + 1; j < end; j = json_tape::skip(tape_, j + 1))
            keys.push_back(json_tape::text(strings_, tape_[j]));
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
    }
};

JSONResult<CompactDocument> CompactDocument::read(std::string_view text, JSONReader::Options options) {
    auto parsed = json_tape::parse(text, options);
    if (!parsed) return parsed.error();
    CompactDocument document;
    Builder builder(parsed.value(), document);
    builder.build();
    json_tape::release();
    if (builder.tooDeep()) return json_tape::tooDeep(parsed.value().maxDepth);
    return document;
}

JSONResult<CompactDocument> CompactDocument::read(const Data& data, JSONReader::Options options) {
    return read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
}

Value CompactDocument::Node::scalarValue() const {
    switch (type()) {
    case Type::Bool: return Value(raw_->payload != 0);
    case Type::Integer: return Value(static_cast<std::int64_t>(raw_->payload));
    case Type::Real: return Value(std::bit_cast<double>(raw_->payload));
    case Type::Text: return Value(std::string(*text()));
    default: return Value();
    }
}

Value CompactDocument::Node::toValue() const {
    if (isArray()) {
        Array array;
        array.reserve(raw_->count);
        for (Node element : elements()) array.push_back(element.toValue());
        return Value(std::move(array));
    }
    if (isDictionary()) {
        Dictionary dictionary;
        dictionary.reserve(raw_->count);
        for (std::size_t k = 0; k < raw_->count; ++k) dictionary.emplaceBack(keyAt(k), valueAt(k).toValue());
        return Value(std::move(dictionary));
    }
    return scalarValue();
}

// As Value's: containers read as 0 and false, as the null their scalarValue() is.
std::int64_t CompactDocument::Node::integerValue() const { return scalarValue().integerValue(); }
std::int32_t CompactDocument::Node::intValue() const { return scalarValue().intValue(); }
double CompactDocument::Node::doubleValue() const { return scalarValue().doubleValue(); }
bool CompactDocument::Node::boolValue() const { return scalarValue().boolValue(); }
std::string CompactDocument::Node::stringValue() const { return isText() ? std::string(*text()) : toValue().stringValue(); }

}  // namespace os
