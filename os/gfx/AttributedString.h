#pragma once
// Text with attribute runs. Indices and ranges count UTF-16 units, as the platform's do; the
// text itself is kept as UTF-8 (invalid bytes become U+FFFD on the way in).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"

namespace os {

class Image;

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

enum class TextAlignment { Natural, Left, Center, Right, Justified };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double lineSpacing = 0;  // extra points between lines
    bool operator==(const ParagraphStyle&) const = default;
};

// Unset attributes fall back to the drawer's defaults (a label's font and colour, the context's
// fill colour).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<bool> underline;
    std::optional<bool> strikethrough;
    std::optional<ParagraphStyle> paragraphStyle;
    // An image drawn in place of the run's character, at its own size, its bottom on the baseline.
    Ref<Image> attachment;

    bool empty() const {
        return !font && !color && !underline && !strikethrough && !paragraphStyle && !attachment;
    }
    // These attributes with every attribute set in `over` replaced by it.
    TextAttributes mergedWith(const TextAttributes& over) const;
    bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string_view text, TextAttributes attributes = {});
    // One object replacement character (U+FFFC) carrying the image.
    static AttributedString withAttachment(Ref<Image> image, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }  // UTF-16 units

    // Contiguous runs covering the whole text; neighbours always differ. Empty text has none.
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a UTF-16 index (clamped into the text); `effective` gets the run's range.
    TextAttributes attributesAt(std::size_t index, TextRange* effective = nullptr) const;

    // Ranges reaching past the end are cut at the end.
    void setAttributes(const TextAttributes& attributes, TextRange range);  // replaces
    void addAttributes(const TextAttributes& attributes, TextRange range);  // merges
    void append(const AttributedString& other);
    void append(std::string_view text, TextAttributes attributes = {});
    AttributedString substring(TextRange range) const;
    std::string substringText(TextRange range) const;

    // Byte offset in string() of a UTF-16 index (an index inside a surrogate pair gives the
    // character's start), and back.
    std::size_t byteOffset(std::size_t utf16Index) const;
    std::size_t utf16Index(std::size_t byteOffset) const;

    bool operator==(const AttributedString& o) const { return text_ == o.text_ && runs_ == o.runs_; }

private:
    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;

    TextRange clampRange(TextRange r) const;
    void splitAt(std::size_t index);
    void coalesce();
};

// Valid UTF-8 (invalid sequences replaced by U+FFFD) and its length in UTF-16 units.
std::string sanitizedUtf8(std::string_view text);
std::size_t utf16Length(std::string_view validUtf8);

}  // namespace os
