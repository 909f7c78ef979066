#pragma once
// Text measurement and layout: single and multi-line, wrapping by word or character, head/tail/
// middle truncation with "…", alignment and a line limit. Results are in points at scale 1,
// exact (no rounding up), and the same on every machine.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Geometry.h"

namespace os {

// Where the text goes. A dimension of 0 or less (or 1e6 and more) is unbounded.
struct TextContainer {
    Size size;
    int maximumNumberOfLines = 0;  // 0: any number
    bool wraps = true;             // false: one line per paragraph, never wrapped
    // Override the paragraph style of the text when set.
    std::optional<LineBreakMode> lineBreakMode;
    std::optional<TextAlignment> alignment;
    bool operator==(const TextContainer&) const = default;
};

struct TextLine {
    TextRange range;  // UTF-16 units of the source text
    Rect rect;        // the line's logical rectangle, relative to the layout's top left
    double baseline = 0;
};

// A laid-out text. Layouts of the same text, attributes, container and default font are shared
// through TextLayoutCache, so making one for a text drawn before lays nothing out again; copies
// share the same layout.
class TextLayout {
public:
    // Runs without a font use `defaultFont`.
    TextLayout(const AttributedString& text, const TextContainer& container,
               const Font& defaultFont = Font::systemFont(12));
    TextLayout(const TextLayout&) = default;
    TextLayout& operator=(const TextLayout&) = default;
    TextLayout(TextLayout&&) noexcept = default;
    TextLayout& operator=(TextLayout&&) noexcept = default;
    ~TextLayout() = default;

    // The used size: the widest kept line by the sum of the kept lines' heights; zero for no text.
    Size size() const { return result().size; }
    const std::vector<TextLine>& lines() const { return result().lines; }
    // Lines were dropped or text was replaced by "…".
    bool isTruncated() const { return result().truncated; }
    const AttributedString& text() const { return result().text; }

    struct Impl;
    const Impl* impl() const { return result().impl.get(); }  // for the drawing context

    // What a layout holds; shared, never changed once made.
    struct Result {
        std::shared_ptr<const Impl> impl;
        AttributedString text;
        Size size;
        std::vector<TextLine> lines;
        bool truncated = false;
    };

private:
    std::shared_ptr<const Result> result_;
    const Result& result() const;
};

// The laid-out texts kept for reuse, by text, attributes, container and default font; shared by
// every label, button and cell. Bounded in entries and in (estimated) bytes, least recently used
// first out. Thread-safe.
class TextLayoutCache {
public:
    static TextLayoutCache& shared();

    // An entry limit of 0 keeps nothing (every layout is made afresh). Shrinking evicts at once.
    void setLimits(std::size_t entries, std::size_t bytes);
    std::size_t entryLimit() const;
    std::size_t byteLimit() const;

    std::size_t count() const;
    std::size_t bytes() const;
    std::size_t hits() const;
    std::size_t misses() const;
    void removeAll();  // also zeroes the counters

    struct State;

private:
    friend class TextLayout;
    using LayOut = std::shared_ptr<TextLayout::Result> (*)(const AttributedString&, const TextContainer&, const Font&);
    TextLayoutCache();
    // The kept layout of the same text, container and font, or a new one made by `layOut` (kept).
    std::shared_ptr<const TextLayout::Result> layout(const AttributedString& text, const TextContainer& container,
                                                     const Font& defaultFont, LayOut layOut);
    State* state_;
};

// Starts the font configuration and the layout engine on a thread of its own and returns at once,
// so the first text laid out later finds the fonts loaded. Once per process; later calls do nothing.
void warmUpTextLayout();

// One line per paragraph, never wrapped.
Size sizeWithFont(std::string_view text, const Font& font);
// Wrapped to `constrained.width`, cut to the lines that fit `constrained.height`.
Size sizeWithFont(std::string_view text, const Font& font, Size constrained,
                  LineBreakMode mode = LineBreakMode::WordWrap);

enum TextDrawingOptions : unsigned {
    UsesLineFragmentOrigin = 1u << 0,  // multi-line: wrap to the width
    UsesFontLeading = 1u << 1,
    TruncatesLastVisibleLine = 1u << 2,
};

// Without UsesLineFragmentOrigin the text is laid out one line per paragraph. The rectangle's
// origin is zero and its size exact.
Rect boundingRectWithSize(const AttributedString& text, Size maxSize, unsigned options,
                          const Font& defaultFont = Font::systemFont(12));

}  // namespace os
