#pragma once
// Text measurement and layout: single and multi-line, wrapping by word or character, head/tail/
// middle truncation with "…", alignment and a line limit. Results are in points at scale 1,
// exact (no rounding up), and the same on every machine.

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
};

struct TextLine {
    TextRange range;  // UTF-16 units of the source text
    Rect rect;        // the line's logical rectangle, relative to the layout's top left
    double baseline = 0;
};

class TextLayout {
public:
    // Runs without a font use `defaultFont`.
    TextLayout(const AttributedString& text, const TextContainer& container,
               const Font& defaultFont = Font::systemFont(12));
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;
    ~TextLayout();

    // The used size: the widest kept line by the sum of the kept lines' heights; zero for no text.
    Size size() const { return size_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // Lines were dropped or text was replaced by "…".
    bool isTruncated() const { return truncated_; }
    const AttributedString& text() const { return text_; }

    struct Impl;
    Impl* impl() const { return impl_.get(); }  // for the drawing context

private:
    std::unique_ptr<Impl> impl_;
    AttributedString text_;
    Size size_;
    std::vector<TextLine> lines_;
    bool truncated_ = false;
};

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
