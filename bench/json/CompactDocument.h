#pragma once
// A measuring prototype, not used by the application: a read-only JSON document of fixed 16-byte
// nodes over one copy of the unescaped texts, read through accessors shaped like os::Value's.
// Each container's children sit side by side (an object's as key, value pairs), so an element or
// a key is found without walking the nodes between.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CompactDocument {
public:
    enum class Type : std::uint32_t { Null, Bool, Integer, Real, Text, Array, Dictionary };

private:
    struct Raw {
        Type type;
        std::uint32_t count;    // texts: length; containers: elements (entries for objects)
        std::uint64_t payload;  // texts: offset; containers: first child; numbers: their bits
    };
    static_assert(sizeof(Raw) == 16);

public:

    class Node {
    public:
        Node() = default;  // null
        Type type() const { return raw_ ? raw_->type : Type::Null; }
        bool isNull() const { return type() == Type::Null; }
        std::optional<std::string_view> text() const {
            if (type() != Type::Text) return std::nullopt;
            return std::string_view(texts_ + raw_->payload, raw_->count);
        }
        std::optional<std::int64_t> integer() const {
            if (type() != Type::Integer) return std::nullopt;
            return static_cast<std::int64_t>(raw_->payload);
        }
        std::optional<double> number() const;
        std::optional<bool> boolean() const {
            if (type() != Type::Bool) return std::nullopt;
            return raw_->payload != 0;
        }
        // Arrays and dictionaries: their count; 0 for anything else.
        std::size_t size() const {
            return type() == Type::Array || type() == Type::Dictionary ? raw_->count : 0;
        }
        // Array element; a null node out of range or for a non-array.
        Node at(std::size_t i) const {
            if (type() != Type::Array || i >= raw_->count) return Node();
            return Node(nodes_, nodes_ + raw_->payload + i, texts_);
        }
        // Dictionary entry by key; a null node when absent (find() tells absent from null).
        Node operator[](std::string_view key) const {
            auto n = find(key);
            return n ? *n : Node();
        }
        std::optional<Node> find(std::string_view key) const {
            if (type() != Type::Dictionary) return std::nullopt;
            const Raw* entries = nodes_ + raw_->payload;
            for (std::uint32_t k = 0, n = raw_->count; k < n; ++k) {
                const Raw& name = entries[2 * k];
                if (name.count == key.size() &&
                    (key.empty() || std::memcmp(texts_ + name.payload, key.data(), key.size()) == 0))
                    return Node(nodes_, entries + 2 * k + 1, texts_);
            }
            return std::nullopt;
        }
        // Dictionary entry i: its key and value.
        std::string_view keyAt(std::size_t i) const;
        Node valueAt(std::size_t i) const;

    private:
        friend class CompactDocument;
        Node(const Raw* nodes, const Raw* raw, const char* texts) : nodes_(nodes), raw_(raw), texts_(texts) {}
        const Raw* nodes_ = nullptr;
        const Raw* raw_ = nullptr;
        const char* texts_ = nullptr;
    };

    // nullptr when the text does not parse. (A prototype: duplicate keys are kept, not merged.)
    static std::unique_ptr<CompactDocument> read(std::string_view text);
    Node root() const { return Node(nodes_.data(), nodes_.data(), texts_.get()); }
    std::size_t nodeCount() const { return nodes_.size(); }

private:

    class Builder;
    std::vector<Raw> nodes_;
    std::unique_ptr<char[]> texts_;
};
