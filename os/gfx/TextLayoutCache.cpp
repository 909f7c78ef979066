/*
 * Keeps finished text layouts for reuse and evicts the least recently used ones when an entry or
 * byte limit is passed. A lookup first tries an exact match on text, container and font, then a
 * layout measured without a height limit that would come out the same in the requested box. On a
 * miss the layout is made with the mutex released and stored afterwards. One list owns the entries
 * in order of use, and two hash maps point into it, so the three must change together under the
 * mutex.
 */
#include <cmath>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "os/gfx/TextLayout.h"

namespace os {

namespace {

constexpr std::size_t kDefaultEntries = 2048;
// At the default entry limit this allows 4096 estimated bytes per entry on average; longer texts
// reach the byte limit first.
constexpr std::size_t kDefaultBytes = 8u * 1024 * 1024;

// Holds full copies because the hash covers just part of the input, so equality has the final
// word.
struct Key {
    AttributedString text;
    TextContainer container;
    Font font;
    bool operator==(const Key&) const = default;
};

// Every unbounded dimension (0 or less, 1e6 and more) lays out alike: one key for them all.
double keyDimension(double v) { return v > 0 && v < 1e6 && std::isfinite(v) ? v : 0; }
// The normalised container serves both as key and as input to the layout. Heights of -5 and 2e6
// both become 0, which isMeasure relies on when it compares with 0.
TextContainer keyContainer(TextContainer c) {
    c.size = {keyDimension(c.size.width), keyDimension(c.size.height)};
    return c;
}

// Depends on the order of the calls, so swapping width and height generally gives another hash.
// Unsigned overflow simply wraps.
std::size_t mix(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

// Takes in the number of runs but not their attributes, and the font's size and style but not the
// rest of it. Texts differing in colour alone therefore collide and are told apart by comparing
// keys.
std::size_t hashOf(const AttributedString& text, const TextContainer& c, const Font& font) {
    std::size_t h = std::hash<std::string>{}(text.string());
    h = mix(h, text.runs().size());
    h = mix(h, std::hash<double>{}(c.size.width));
    h = mix(h, std::hash<double>{}(c.size.height));
    // Packs two settings into one number: a limit of 2 with wrapping gives 5, without wrapping 4.
    h = mix(h, static_cast<std::size_t>(c.maximumNumberOfLines) * 2 + (c.wraps ? 1 : 0));
    // Adding 1 keeps 0 free for "not set", so an unset mode differs from the first enumerator.
    h = mix(h, c.lineBreakMode ? static_cast<std::size_t>(*c.lineBreakMode) + 1 : 0);
    h = mix(h, c.alignment ? static_cast<std::size_t>(*c.alignment) + 1 : 0);
    h = mix(h, std::hash<double>{}(font.pointSize()));
    h = mix(h, (font.isBold() ? 1 : 0) + (font.isItalic() ? 2 : 0));
    return h;
}

// What an entry costs: its own records plus the layout engine's lines and glyphs, which grow with
// the text.
std::size_t estimatedBytes(const Key& key, const TextLayout::Result& r) {
    const std::size_t textBytes = key.text.string().size();
    // The factors of 2 stand for the two copies of the text an entry refers to, one in the key and
    // one in the result.
    return 1024 + 2 * textBytes * (1 + sizeof(AttributedString::Run) / 8) +
           2 * key.text.runs().size() * sizeof(AttributedString::Run) + r.lines.size() * sizeof(TextLine) +
           64 * textBytes;
}

}  // namespace

// Each entry is in `index` once, and in `measured` too if isMeasure accepts its container; `bytes`
// is the sum of the entries' estimates. The maps can store list iterators because those survive
// splicing and the erasure of other entries. The member functions expect the mutex to be held.
struct TextLayoutCache::State {
    struct Entry {
        std::size_t hash;
        Key key;
        std::shared_ptr<const TextLayout::Result> result;
        std::size_t bytes;
    };
    using List = std::list<Entry>;

    mutable std::mutex mutex;
    List entries;  // most recently used first
    std::unordered_multimap<std::size_t, List::iterator> index;
    std::size_t entryLimit = kDefaultEntries;
    std::size_t byteLimit = kDefaultBytes;
    std::size_t bytes = 0;
    std::size_t hits = 0;
    std::size_t misses = 0;

    List::iterator find(std::size_t hash, const AttributedString& text, const TextContainer& c, const Font& font) {
        auto [from, to] = index.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            const Key& k = it->second->key;
            if (k.text == text && k.container == c && k.font == font) return it->second;
        }
        return entries.end();
    }

    // Wrapped texts laid out with no height limit, by text, font and container but its size: the
    // ones a measure keeps.
    std::unordered_multimap<std::size_t, List::iterator> measured;

    static bool isMeasure(const TextContainer& c) {
        return c.size.width > 0 && c.size.height == 0 && c.wraps && c.maximumNumberOfLines == 0;
    }
    // Drops the size from the hash, so a lookup for a fixed box finds measures of the same text
    // made at other widths.
    static std::size_t measureHash(const AttributedString& text, TextContainer c, const Font& font) {
        c.size = {0, 0};
        return hashOf(text, c, font);
    }

    // Left-aligned text wrapped with no line limit into a box at least as large as the lines a
    // measure at a width at least as wide made: the box keeps every one of those lines, and as the
    // lines are filled greedily, each holds what it held, at the same place. The measure's layout
    // serves (a label drawing, at its text's size, the text it was measured for).
    List::iterator findFitting(const AttributedString& text, const TextContainer& c, const Font& font) {
        if (!(c.size.width > 0 && c.size.height > 0 && c.wraps && c.maximumNumberOfLines == 0)) return entries.end();
        // Resolves the alignment as layOut does: the container's first, then the first run with a
        // paragraph style. Other alignments place lines by the box width, so a layout made at
        // another width wouldn't match.
        std::optional<TextAlignment> alignment = c.alignment;
        for (const auto& run : text.runs())
            if (!alignment && run.attributes.paragraphStyle) alignment = run.attributes.paragraphStyle->alignment;
        if (alignment && *alignment != TextAlignment::Left && *alignment != TextAlignment::Natural) return entries.end();
        auto [from, to] = measured.equal_range(measureHash(text, c, font));
        for (auto it = from; it != to; ++it) {
            const Key& k = it->second->key;
            const TextLayout::Result& r = *it->second->result;
            // A measure at width 200 that came out as 150 by 40 serves a box of 150 by 40. A box
            // 140 wide would need new line breaks, and one 250 wide could fit more on a line, so
            // both are turned down.
            if (k.container.size.width >= c.size.width && r.size.width <= c.size.width && r.size.height <= c.size.height &&
                !r.truncated && k.container.maximumNumberOfLines == c.maximumNumberOfLines &&
                k.container.wraps == c.wraps && k.container.lineBreakMode == c.lineBreakMode &&
                k.container.alignment == c.alignment && k.font == font && k.text == text)
                return it->second;
        }
        return entries.end();
    }

    // Must run before the entry is erased or its key changed, as the measure hash is computed
    // again from the key. Iterators are compared because several entries can share a hash.
    void unindex(List::iterator e) {
        if (isMeasure(e->key.container)) {
            auto [from, to] = measured.equal_range(measureHash(e->key.text, e->key.container, e->key.font));
            for (auto it = from; it != to; ++it)
                if (it->second == e) {
                    measured.erase(it);
                    break;
                }
        }
        auto [from, to] = index.equal_range(e->hash);
        for (auto it = from; it != to; ++it)
            if (it->second == e) {
                index.erase(it);
                return;
            }
    }

    // Moves evicted layouts into `out`, to be let go once the lock is released.
    void trim(std::vector<std::shared_ptr<const TextLayout::Result>>& out) {
        // Works from the least recently used end. An entry limit of 0 empties the list.
        while (!entries.empty() && (entries.size() > entryLimit || bytes > byteLimit)) {
            auto last = std::prev(entries.end());
            unindex(last);
            bytes -= last->bytes;
            out.push_back(std::move(last->result));
            entries.erase(last);
        }
    }
};

TextLayoutCache::TextLayoutCache() : state_(new State) {}

TextLayoutCache& TextLayoutCache::shared() {
    static TextLayoutCache* cache = new TextLayoutCache;  // lives to the end of the process
    return *cache;
}

void TextLayoutCache::setLimits(std::size_t entries, std::size_t bytes) {
    std::vector<std::shared_ptr<const TextLayout::Result>> evicted;
    // Locked after `evicted` is declared, so the layouts are destroyed once the mutex is free.
    // Destroying one takes the text lock, which another thread may hold for a whole layout.
    std::lock_guard lock(state_->mutex);
    state_->entryLimit = entries;
    state_->byteLimit = bytes;
    state_->trim(evicted);
}

// The getters lock separately, so values read one after another may not belong to the same moment.
std::size_t TextLayoutCache::entryLimit() const {
    std::lock_guard lock(state_->mutex);
    return state_->entryLimit;
}

std::size_t TextLayoutCache::byteLimit() const {
    std::lock_guard lock(state_->mutex);
    return state_->byteLimit;
}

std::size_t TextLayoutCache::count() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
}

std::size_t TextLayoutCache::bytes() const {
    std::lock_guard lock(state_->mutex);
    return state_->bytes;
}

std::size_t TextLayoutCache::hits() const {
    std::lock_guard lock(state_->mutex);
    return state_->hits;
}

// Also counts lookups made while the entry limit is 0.
std::size_t TextLayoutCache::misses() const {
    std::lock_guard lock(state_->mutex);
    return state_->misses;
}

void TextLayoutCache::removeAll() {
    State::List dropped;
    std::lock_guard lock(state_->mutex);
    // The swapped-out entries are freed after the mutex is released. The maps still point at them
    // and must be cleared in the same locked section.
    dropped.swap(state_->entries);
    state_->index.clear();
    state_->measured.clear();
    state_->bytes = state_->hits = state_->misses = 0;
}

std::shared_ptr<const TextLayout::Result> TextLayoutCache::layout(const AttributedString& text,
                                                                  const TextContainer& laidOutIn,
                                                                  const Font& defaultFont, LayOut layOut) {
    State& s = *state_;
    const TextContainer container = keyContainer(laidOutIn);
    const std::size_t hash = hashOf(text, container, defaultFont);
    {
        std::lock_guard lock(s.mutex);
        if (s.entryLimit > 0) {
            auto it = s.find(hash, text, container, defaultFont);
            if (it == s.entries.end()) it = s.findFitting(text, container, defaultFont);
            if (it != s.entries.end()) {
                ++s.hits;
                // Moves the node to the front without copying, so the iterators in both maps stay
                // valid.
                s.entries.splice(s.entries.begin(), s.entries, it);
                return it->result;
            }
        }
        ++s.misses;
    }
    // Runs without the mutex so that other lookups don't wait for it. Two threads may therefore
    // lay out the same text at once.
    std::shared_ptr<const TextLayout::Result> made = layOut(text, container, defaultFont);
    std::vector<std::shared_ptr<const TextLayout::Result>> evicted;
    std::lock_guard lock(s.mutex);
    // Looks again, as the limit may have become 0 or another thread may have stored the same key
    // meanwhile. The caller still gets its own layout, which just isn't kept.
    if (s.entryLimit == 0 || s.find(hash, text, container, defaultFont) != s.entries.end()) return made;
    Key key{text, container, defaultFont};
    std::size_t bytes = estimatedBytes(key, *made);
    // Storing an entry larger than the whole limit would make trim evict everything, the new entry
    // included.
    if (bytes > s.byteLimit) return made;
    s.entries.push_front(State::Entry{hash, std::move(key), made, bytes});
    s.index.emplace(hash, s.entries.begin());
    if (State::isMeasure(container)) s.measured.emplace(State::measureHash(text, container, defaultFont), s.entries.begin());
    s.bytes += bytes;
    s.trim(evicted);
    return made;
}

}  // namespace os
