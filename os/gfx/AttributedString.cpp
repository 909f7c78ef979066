/*
 * Stores text as UTF-8 but addresses it in UTF-16 units, with attributes kept in a list of runs.
 * Constructors sanitize the text first, which lets the later index arithmetic trust lead bytes
 * without checking again. The runs are in text order, and neighbours with equal attributes are
 * merged. Edits keep to one pattern: clamp the range, split runs at its two ends, change the runs
 * inside, then coalesce.
 */
#include "os/gfx/AttributedString.h"

#include <algorithm>

namespace os {

namespace {

// Decodes one code point at `i` of valid-or-not UTF-8; returns its byte length (0 when invalid).
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    // Bytes are read as unsigned, because a negative char would break the comparisons and masks
    // below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up cannot begin a
        // character.
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the view.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value that needs n bytes, indexed by n. It rejects overlong forms: C0 AF
    // decodes to 0x2F, below the two-byte minimum of 0x80. Surrogates and values above 0x10FFFF
    // are refused as well.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Four-byte sequences encode code points from 0x10000 up, which take a surrogate pair in UTF-16;
// shorter ones take a single unit.
std::size_t unitsOf(unsigned char lead) { return (lead & 0xF8) == 0xF0 ? 2 : 1; }
std::size_t bytesOf(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

}  // namespace

std::string sanitizedUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t n = decode(s, i, cp);
        if (n == 0 || cp == 0) {
            out += "\xEF\xBF\xBD";  // NUL too: the layout engine takes C strings
            // An invalid sequence advances by one byte, so decoding resumes as early as possible:
            // a truncated E2 82 yields two replacement characters.
            i += n == 0 ? 1 : n;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Steps by lead byte alone, so the count is meaningful only for valid UTF-8, such as the output of
// sanitizedUtf8.
std::size_t utf16Length(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        units += unitsOf(c);
        i += bytesOf(c);
    }
    return units;
}

// Fields set in `o` win and unset ones keep the current value, so merging can add or replace an
// attribute but not clear one by leaving it unset.
TextAttributes TextAttributes::mergedWith(const TextAttributes& o) const {
    TextAttributes r = *this;
    if (o.font) r.font = o.font;
    if (o.color) r.color = o.color;
    if (o.underline) r.underline = o.underline;
    if (o.strikethrough) r.strikethrough = o.strikethrough;
    if (o.paragraphStyle) r.paragraphStyle = o.paragraphStyle;
    if (o.attachment) r.attachment = o.attachment;
    return r;
}

AttributedString::AttributedString(std::string_view text, TextAttributes attributes)
    : text_(sanitizedUtf8(text)), length_(utf16Length(text_)) {
    // An empty string has no runs, so the attributes passed with it are dropped.
    if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

AttributedString AttributedString::withAttachment(Ref<Image> image, TextAttributes attributes) {
    attributes.attachment = std::move(image);
    // U+FFFC, the object replacement character, stands in for the image: three bytes of text but
    // one UTF-16 unit, so the attachment run has length 1.
    return AttributedString("\uFFFC", std::move(attributes));
}

// An index inside a surrogate pair falls back to the start of that character. In "a😀b", index 2
// gives byte 1 and index 3 gives byte 5; an index past the end gives the text's size.
std::size_t AttributedString::byteOffset(std::size_t index) const {
    std::size_t units = 0, i = 0;
    while (i < text_.size()) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        std::size_t u = unitsOf(c);
        if (units + u > index) break;
        units += u;
        i += bytesOf(c);
    }
    return i;
}

// The opposite direction rounds up: a byte offset inside a character counts that character whole,
// so offset 2 in "a😀b" gives 3.
std::size_t AttributedString::utf16Index(std::size_t offset) const {
    std::size_t units = 0, i = 0;
    while (i < text_.size() && i < offset) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        units += unitsOf(c);
        i += bytesOf(c);
    }
    return units;
}

TextRange AttributedString::clampRange(TextRange r) const {
    std::size_t loc = std::min(r.location, length_);
    // Compares against the room left instead of adding location and length, so a huge length
    // cannot overflow. For a length of 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    std::size_t len = std::min(r.length, length_ - loc);
    return {loc, len};
}

TextAttributes AttributedString::attributesAt(std::size_t index, TextRange* effective) const {
    if (runs_.empty()) {
        if (effective) *effective = {0, 0};
        return {};
    }
    // An index at or past the end reports the last character's attributes. Runs exist only for
    // non-empty text, so the subtraction does not wrap.
    index = std::min(index, length_ - 1);
    for (const Run& run : runs_) {
        // Since runs are in order, the first one ending beyond the index is the one that holds it.
        if (index < run.range.end()) {
            if (effective) *effective = run.range;
            return run.attributes;
        }
    }
    if (effective) *effective = runs_.back().range;
    return runs_.back().attributes;
}

void AttributedString::splitAt(std::size_t index) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        // Strictly inside only: an index already on a run boundary needs no split, and cutting
        // there would create an empty run.
        if (index > run.range.location && index < run.range.end()) {
            // The tail is built and the head shortened before the insertion, which may reallocate
            // the vector and leave `run` dangling.
            Run tail{{index, run.range.end() - index}, run.attributes};
            run.range.length = index - run.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return;
        }
    }
}

// Drops empty runs and joins equal neighbours: {0, 3} and {3, 4} with the same attributes become
// {0, 7}.
void AttributedString::coalesce() {
    std::vector<Run> out;
    for (Run& run : runs_) {
        if (run.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes)
            out.back().range.length += run.range.length;
        else
            out.push_back(std::move(run));
    }
    runs_ = std::move(out);
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    range = clampRange(range);
    if (range.length == 0) return;
    // After both splits each run lies wholly inside or outside the range. A run {0, 10} with range
    // {3, 4} becomes {0, 3}, {3, 4} and {7, 3}, and only the middle one changes.
    splitAt(range.location);
    splitAt(range.end());
    for (Run& run : runs_)
        if (run.range.location >= range.location && run.range.end() <= range.end()) run.attributes = attributes;
    coalesce();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    range = clampRange(range);
    if (range.length == 0) return;
    // Splits as setAttributes does, but each run inside the range is merged separately, so
    // attributes not named in the argument keep their differences.
    splitAt(range.location);
    splitAt(range.end());
    for (Run& run : runs_)
        if (run.range.location >= range.location && run.range.end() <= range.end())
            run.attributes = run.attributes.mergedWith(attributes);
    coalesce();
}

void AttributedString::append(const AttributedString& other) {
    // The old length is saved before it grows, because the appended runs shift by it: a run {0, 2}
    // added to a text of length 3 becomes {3, 2}.
    std::size_t base = length_;
    text_ += other.text_;
    length_ += other.length_;
    for (Run run : other.runs_) {
        run.range.location += base;
        runs_.push_back(std::move(run));
    }
    // Joins the runs that meet at the seam when their attributes are equal.
    coalesce();
}

void AttributedString::append(std::string_view text, TextAttributes attributes) {
    append(AttributedString(text, std::move(attributes)));
}

std::string AttributedString::substringText(TextRange range) const {
    range = clampRange(range);
    std::size_t b0 = byteOffset(range.location), b1 = byteOffset(range.end());
    return text_.substr(b0, b1 - b0);
}

AttributedString AttributedString::substring(TextRange range) const {
    range = clampRange(range);
    AttributedString out;
    out.text_ = substringText(range);
    out.length_ = utf16Length(out.text_);
    for (const Run& run : runs_) {
        // Intersects the run with the range, then shifts it to the new start: run {2, 6} with
        // range {4, 10} overlaps from 4 to 8 and becomes {0, 4}.
        std::size_t s = std::max(run.range.location, range.location);
        std::size_t e = std::min(run.range.end(), range.end());
        if (s < e) out.runs_.push_back({{s - range.location, e - s}, run.attributes});
    }
    out.coalesce();
    return out;
}

}  // namespace os
