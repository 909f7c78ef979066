/*
 * Parses JSON text with simdjson and copies the result into a flat array of nodes plus one block
 * of text. A read pads the text in a buffer kept per thread, parses it, and lets the builder walk
 * the parser's tape recursively from the root. Parser and buffer are reused by the next read on
 * that thread, so the builder copies everything it needs before the read returns. The finished
 * document depends on neither, while the nodes handed out point into the document and are valid
 * only as long as it lives.
 */
#include "CompactDocument.h"

#include <simdjson.h>

#include <bit>
#include <cstring>

namespace {

namespace dom = simdjson::dom;

struct ThreadState {
    dom::parser parser;
    std::unique_ptr<char[]> buffer;  // the text with the parser's zero padding
    std::size_t capacity = 0;
};

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

}  // namespace

// Fills the nodes from the parser's tape (simdjson 3: one 64-bit word per element, type in the
// top byte; containers hold the index after their end and their element count, saturated).
class CompactDocument::Builder {
public:
    // One allocation each is enough. Every node, keys included, takes at least one tape word, so
    // the tape's length, held in its first word, bounds the node count; unescaping never lengthens
    // a text, so all texts together fit in the size of the source.
    Builder(const dom::document& doc, CompactDocument& out, std::size_t textSize)
        : tape_(doc.tape.get()), strings_(doc.string_buf.get()), out_(out) {
        out_.nodes_.reserve(static_cast<std::uint32_t>(tape_[0]) + 1);
        out_.texts_ = std::make_unique_for_overwrite<char[]>(textSize + 1);
    }

    void build() {
        // Node 0 is the root and must exist before place() writes to it. The walk starts at tape
        // index 1 because word 0 describes the tape itself.
        out_.nodes_.emplace_back();
        place(1, 0);
    }

private:
    static constexpr std::uint64_t kPayloadMask = 0x00FF'FFFF'FFFF'FFFF;
    static constexpr std::size_t kCountSaturated = 0xFF'FFFF;

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    CompactDocument& out_;
    std::size_t textUsed_ = 0;

    static char typeOf(std::uint64_t w) { return static_cast<char>(w >> 56); }
    static std::size_t after(std::uint64_t w) { return static_cast<std::uint32_t>(w); }

    // Numbers take two words, the tag and then the value; a container is jumped over whole through
    // its stored end.
    std::size_t skip(std::size_t i) const {
        switch (typeOf(tape_[i])) {
        case '[':
        case '{': return after(tape_[i]);
        case 'l':
        case 'u':
        case 'd': return i + 2;
        default: return i + 1;
        }
    }

    std::size_t count(std::size_t i) const {
        const std::size_t n = (tape_[i] >> 32) & kCountSaturated;
        // The 24-bit count stops at 16,777,215, so that value may mean more and the elements are
        // counted by walking them. The last word before the end index is the closing bracket,
        // hence the - 1; in an object each step passes a key and its value.
        if (n < kCountSaturated) return n;
        const bool object = typeOf(tape_[i]) == '{';
        std::size_t total = 0;
        for (std::size_t j = i + 1, end = after(tape_[i]) - 1; j < end; ++total) j = skip(object ? j + 1 : j);
        return total;
    }

    Raw text(std::uint64_t w) {
        const std::uint8_t* p = strings_ + (w & kPayloadMask);
        std::uint32_t length;
        // The length precedes the bytes at an address that need not be aligned, so it is copied
        // out rather than read through a pointer.
        std::memcpy(&length, p, sizeof length);
        std::memcpy(out_.texts_.get() + textUsed_, p + sizeof length, length);
        Raw r{Type::Text, length, textUsed_};
        textUsed_ += length;
        return r;
    }

    // The element at tape index `i` into node `slot`; returns the tape index after it.
    std::size_t place(std::size_t i, std::size_t slot) {
        const std::uint64_t w = tape_[i];
        switch (typeOf(w)) {
        case '"': out_.nodes_[slot] = text(w); return i + 1;
        case 'l': out_.nodes_[slot] = {Type::Integer, 0, tape_[i + 1]}; return i + 2;
        // The parser uses this tag only for integers above the signed 64-bit range. They become
        // doubles and may be rounded: 18446744073709551615 turns into 18446744073709551616.
        case 'u': out_.nodes_[slot] = {Type::Real, 0, std::bit_cast<std::uint64_t>(static_cast<double>(tape_[i + 1]))}; return i + 2;
        case 'd': out_.nodes_[slot] = {Type::Real, 0, tape_[i + 1]}; return i + 2;
        case 't': out_.nodes_[slot] = {Type::Bool, 0, 1}; return i + 1;
        case 'f': out_.nodes_[slot] = {Type::Bool, 0, 0}; return i + 1;
        case '[':
        case '{': {
            const bool object = typeOf(w) == '{';
            const std::size_t n = count(i);
            const std::size_t first = out_.nodes_.size();
            // All child slots are taken before any child is filled, so grandchildren land behind
            // them and siblings stay adjacent. For {"a":[7]} node 0 is the object, 1 the key, 2
            // the array and 3 the number.
            out_.nodes_.resize(first + (object ? 2 * n : n));
            out_.nodes_[slot] = {object ? Type::Dictionary : Type::Array, static_cast<std::uint32_t>(n), first};
            std::size_t j = i + 1;
            for (std::size_t k = 0; k < n; ++k) {
                if (object) {
                    out_.nodes_[first + 2 * k] = text(tape_[j]);
                    j = place(j + 1, first + 2 * k + 1);
                } else {
                    j = place(j, first + k);
                }
            }
            return after(w);
        }
        default: out_.nodes_[slot] = {Type::Null, 0, 0}; return i + 1;
        }
    }
};

std::unique_ptr<CompactDocument> CompactDocument::read(std::string_view text) {
    ThreadState& s = threadState();
    const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (s.capacity < need) {
        s.buffer = std::make_unique_for_overwrite<char[]>(need);
        s.capacity = need;
    }
    std::memcpy(s.buffer.get(), text.data(), text.size());
    // simdjson may read past the end of the text, and the reused buffer can still hold bytes of an
    // earlier, longer one there.
    std::memset(s.buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    dom::element root;
    // The false tells the parser that the padding is already present, so it makes no copy of its
    // own. Its default depth limit also bounds the recursion in place().
    if (s.parser.parse(s.buffer.get(), text.size(), false).get(root)) return nullptr;
    auto doc = std::make_unique<CompactDocument>();
    Builder(s.parser.doc, *doc, text.size()).build();
    return doc;
}

std::optional<double> CompactDocument::Node::number() const {
    // The payload is raw bits whose meaning depends on the type: integers are converted, and may
    // round above 2^53, while reals are only reinterpreted.
    if (type() == Type::Integer) return static_cast<double>(static_cast<std::int64_t>(raw_->payload));
    if (type() == Type::Real) return std::bit_cast<double>(raw_->payload);
    return std::nullopt;
}

std::string_view CompactDocument::Node::keyAt(std::size_t i) const {
    // An index out of range gives the same empty view as an empty key, so callers should bound i
    // by size().
    if (type() != Type::Dictionary || i >= raw_->count) return {};
    const Raw& name = nodes_[raw_->payload + 2 * i];
    return std::string_view(texts_ + name.payload, name.count);
}

CompactDocument::Node CompactDocument::Node::valueAt(std::size_t i) const {
    if (type() != Type::Dictionary || i >= raw_->count) return Node();
    return Node(nodes_, nodes_ + raw_->payload + 2 * i + 1, texts_);
}
