#pragma once
// A read-only JSON document for large texts: fixed 16-byte nodes over one copy of the unescaped
// texts, read through accessors shaped like Value's, without a Value per element. Each
// container's children sit side by side (an object's as key, value pairs), so an element or an
// entry is reached without walking the nodes between.
//
// Reading follows JSONReader's rules exactly, with the same Options and the same errors:
// - objects keep document order; a null is present, apart from an absent key;
// - duplicate keys: the last value wins and the key keeps the position of its first occurrence;
// - texts and keys are the unescaped UTF-8 (a "\u0000" stays in the text);
// - integers within int64 stay integers; longer integers, fractions and exponents are reals;
// - a leading byte order mark is skipped; the top level must be an object or an array unless
//   Options::allowFragments; nesting is limited by Options::maxDepth.
// toValue() of the root is equal, in types and key order, to JSONReader::read of the same text.
//
// Nodes point into their document: they are valid while it lives (moving the document keeps
// them valid). Finding a key is linear in the object's size. Take toValue() of the parts a
// caller keeps beyond the document.
//
// Thread-safe to read from any thread once made; reading a text uses the thread's parser.

#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "os/base/Value.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONResult.h"

namespace os {

class CompactDocument {
public:
    enum class Type : std::uint32_t { Null, Bool, Integer, Real, Text, Array, Dictionary };

private:
    struct Raw {
        Type type;
        std::uint32_t count;    // texts: length; containers: elements (entries for objects)
        std::uint64_t payload;  // texts: offset; containers: first child; numbers and bools: their bits
    };
    static_assert(sizeof(Raw) == 16);

public:
    class Node {
    public:
        Node() = default;  // null

        Type type() const { return raw_ ? raw_->type : Type::Null; }
        bool isNull() const { return type() == Type::Null; }
        bool isBool() const { return type() == Type::Bool; }
        bool isInteger() const { return type() == Type::Integer; }
        bool isReal() const { return type() == Type::Real; }
        bool isNumber() const { return isInteger() || isReal(); }  // bool is not a number
        bool isText() const { return type() == Type::Text; }
        bool isArray() const { return type() == Type::Array; }
        bool isDictionary() const { return type() == Type::Dictionary; }

        // Of the node's own kind only, as Value's accessors.
        std::optional<bool> boolean() const;
        std::optional<std::int64_t> integer() const;
        std::optional<double> real() const;
        std::optional<double> number() const;  // an integer or a real, as a double
        std::optional<std::string_view> text() const;

        // Value's conversions (integerValue, intValue, doubleValue, boolValue, stringValue), by
        // the same rules; containers convert as Value's do.
        std::int64_t integerValue() const;
        std::int32_t intValue() const;
        double doubleValue() const;
        bool boolValue() const;
        std::string stringValue() const;

        // Arrays and dictionaries: their count; 0 for anything else.
        std::size_t size() const { return isArray() || isDictionary() ? raw_->count : 0; }
        // Array element; a null node out of range or for a non-array.
        Node at(std::size_t i) const;
        // Dictionary entry by key: nullopt when absent or not a dictionary (a present null is a
        // null node).
        std::optional<Node> find(std::string_view key) const;
        // The entry's node, a null node when absent.
        Node operator[](std::string_view key) const;
        // Dictionary entry i: its key and value (empty and null out of range).
        std::string_view keyAt(std::size_t i) const;
        Node valueAt(std::size_t i) const;

        // The node as a Value of its own.
        Value toValue() const;

        // Elements of an array, in order; nothing for anything else.
        class Elements;
        Elements elements() const;

    private:
        friend class CompactDocument;
        Node(const Raw* nodes, const Raw* raw, const char* texts) : nodes_(nodes), raw_(raw), texts_(texts) {}
        Value scalarValue() const;

        const Raw* nodes_ = nullptr;
        const Raw* raw_ = nullptr;
        const char* texts_ = nullptr;
    };

    static JSONResult<CompactDocument> read(std::string_view text, JSONReader::Options options);
    static JSONResult<CompactDocument> read(std::string_view text) { return read(text, JSONReader::Options{}); }
    static JSONResult<CompactDocument> read(const Data& data, JSONReader::Options options);
    static JSONResult<CompactDocument> read(const Data& data) { return read(data, JSONReader::Options{}); }

    CompactDocument(CompactDocument&&) noexcept = default;
    CompactDocument& operator=(CompactDocument&&) noexcept = default;
    CompactDocument(const CompactDocument&) = delete;
    CompactDocument& operator=(const CompactDocument&) = delete;
    ~CompactDocument();

    // The buffers of a large document are kept when it goes, for the next large read (the
    // allocator would hand them back to the system and the next read fault them in anew); this
    // frees them (JSONReader::releaseBuffers, on a memory warning).
    static void releaseKeptBuffers();

    Node root() const { return Node(nodes_.get(), nodes_.get(), texts_.get()); }
    Value toValue() const { return root().toValue(); }
    std::size_t nodeCount() const { return nodeCount_; }

private:
    CompactDocument() = default;
    class Builder;
    struct Kept;
    static Kept& kept();
    std::unique_ptr<Raw[]> nodes_;
    std::size_t nodeCount_ = 0;
    std::size_t nodeCapacity_ = 0;
    std::unique_ptr<char[]> texts_;
    std::size_t textCapacity_ = 0;
};

class CompactDocument::Node::Elements {
public:
    class iterator {
    public:
        using value_type = Node;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        Node operator*() const { return Node(nodes_, raw_, texts_); }
        iterator& operator++() { ++raw_; return *this; }
        iterator operator++(int) { iterator before = *this; ++raw_; return before; }
        bool operator==(const iterator& o) const { return raw_ == o.raw_; }

    private:
        friend class Elements;
        iterator(const Raw* nodes, const Raw* raw, const char* texts) : nodes_(nodes), raw_(raw), texts_(texts) {}
        const Raw* nodes_ = nullptr;
        const Raw* raw_ = nullptr;
        const char* texts_ = nullptr;
    };

    iterator begin() const { return iterator(nodes_, first_, texts_); }
    iterator end() const { return iterator(nodes_, first_ + count_, texts_); }
    std::size_t size() const { return count_; }

private:
    friend class Node;
    Elements(const Raw* nodes, const Raw* first, std::size_t count, const char* texts)
        : nodes_(nodes), first_(first), count_(count), texts_(texts) {}
    const Raw* nodes_;
    const Raw* first_;
    std::size_t count_;
    const char* texts_;
};

inline CompactDocument::Node::Elements CompactDocument::Node::elements() const {
    if (!isArray()) return Elements(nodes_, nullptr, 0, texts_);
    return Elements(nodes_, nodes_ + raw_->payload, raw_->count, texts_);
}

inline CompactDocument::Node CompactDocument::Node::at(std::size_t i) const {
    if (!isArray() || i >= raw_->count) return Node();
    return Node(nodes_, nodes_ + raw_->payload + i, texts_);
}

inline std::optional<bool> CompactDocument::Node::boolean() const {
    if (!isBool()) return std::nullopt;
    return raw_->payload != 0;
}

inline std::optional<std::int64_t> CompactDocument::Node::integer() const {
    if (!isInteger()) return std::nullopt;
    return static_cast<std::int64_t>(raw_->payload);
}

inline std::optional<double> CompactDocument::Node::real() const {
    if (!isReal()) return std::nullopt;
    return std::bit_cast<double>(raw_->payload);
}

inline std::optional<double> CompactDocument::Node::number() const {
    if (isInteger()) return static_cast<double>(static_cast<std::int64_t>(raw_->payload));
    return real();
}

inline std::optional<CompactDocument::Node> CompactDocument::Node::find(std::string_view key) const {
    if (!isDictionary()) return std::nullopt;
    const Raw* entries = nodes_ + raw_->payload;
    for (std::uint32_t k = 0, n = raw_->count; k < n; ++k) {
        const Raw& name = entries[2 * k];
        if (name.count == key.size() && (key.empty() || std::memcmp(texts_ + name.payload, key.data(), key.size()) == 0))
            return Node(nodes_, entries + 2 * k + 1, texts_);
    }
    return std::nullopt;
}

inline CompactDocument::Node CompactDocument::Node::operator[](std::string_view key) const {
    auto n = find(key);
    return n ? *n : Node();
}

inline std::string_view CompactDocument::Node::keyAt(std::size_t i) const {
    if (!isDictionary() || i >= raw_->count) return {};
    const Raw& name = nodes_[raw_->payload + 2 * i];
    return std::string_view(texts_ + name.payload, name.count);
}

inline CompactDocument::Node CompactDocument::Node::valueAt(std::size_t i) const {
    if (!isDictionary() || i >= raw_->count) return Node();
    return Node(nodes_, nodes_ + raw_->payload + 2 * i + 1, texts_);
}

inline std::optional<std::string_view> CompactDocument::Node::text() const {
    if (!isText()) return std::nullopt;
    return std::string_view(texts_ + raw_->payload, raw_->count);
}

}  // namespace os
