/*
 * Turns attributed text and a container into positioned lines and a used size with Pango, and
 * offers measuring shortcuts on top of that. A TextLayout asks the shared cache for a result and
 * hands it layOut as the maker, so layOut runs when the cache has nothing to reuse. layOut builds
 * a Pango layout from the text's attributes, reads its lines, decides how many fit, may lay out
 * again with an ellipsis, then converts bytes and Pango units into UTF-16 ranges and points. Pango
 * work here runs under one shared text lock, including the release of a finished layout.
 */
#include "os/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "os/gfx/internal/PangoSupport.h"
#include "os/gfx/internal/TextLayoutImpl.h"

namespace os {

namespace {

constexpr double kUnbounded = 1e6;

// Must accept the same values as keyDimension in the cache, which turns everything rejected here
// into 0 before layOut sees it. NaN fails the comparisons and so counts as unbounded.
bool bounded(double v) { return v > 0 && v < kUnbounded && std::isfinite(v); }
int toPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
double fromPango(int units) { return units / double(PANGO_SCALE); }
// Pango takes colour channels as 16-bit values: 0.5 becomes 32768, and input outside 0..1 is
// clamped first so the cast cannot wrap.
guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }

bool isTruncating(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

PangoEllipsizeMode ellipsizeFor(LineBreakMode m) {
    switch (m) {
        case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
        case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
        case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

// The range is in UTF-8 bytes with an exclusive end. The list takes ownership of the attribute, so
// callers must not free it.
void insert(PangoAttrList* list, PangoAttribute* attr, guint start, guint end) {
    attr->start_index = start;
    attr->end_index = end;
    pango_attr_list_insert(list, attr);
}

// The caller owns the returned list. `attachments` receives a reference to each attached image and
// has to live as long as the layout, because the shape attributes hold bare pointers.
PangoAttrList* attributesFor(const AttributedString& text, std::vector<Ref<Image>>& attachments) {
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        guint start = static_cast<guint>(text.byteOffset(run.range.location));
        guint end = static_cast<guint>(text.byteOffset(run.range.end()));
        const TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* d = gfx_internal::describe(*a.font);
            insert(list, pango_attr_font_desc_new(d), start, end);
            pango_font_description_free(d);
        }
        if (a.color) {
            Color c = a.color->clamped();
            insert(list, pango_attr_foreground_new(channel(c.r()), channel(c.g()), channel(c.b())), start, end);
            insert(list, pango_attr_foreground_alpha_new(channel(c.a())), start, end);
        }
        // Unset leaves the underline alone, while an explicit false inserts a "none" attribute.
        if (a.underline)
            insert(list, pango_attr_underline_new(*a.underline ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE), start,
                   end);
        if (a.strikethrough) insert(list, pango_attr_strikethrough_new(*a.strikethrough), start, end);
        if (a.attachment) {
            // Each character of the run is one image box sitting on the baseline.
            Size size = a.attachment->size();
            // Pango's y grows downwards from the baseline, so a 16 point high image starts at -16
            // points and ends at 0.
            PangoRectangle box{0, -toPango(size.height), toPango(size.width), toPango(size.height)};
            attachments.push_back(a.attachment);
            const std::string& bytes = text.string();
            // Steps over whole UTF-8 characters: bytes of the form 10xxxxxx continue the one
            // before, so a three-byte character gets a single box instead of three.
            for (guint at = start; at < end;) {
                guint next = at + 1;
                while (next < end && (static_cast<unsigned char>(bytes[next]) & 0xC0) == 0x80) ++next;
                insert(list, pango_attr_shape_new_with_data(&box, &box, a.attachment.get(), nullptr, nullptr), at, next);
                at = next;
            }
        }
    }
    return list;
}

// One laid-out line in Pango's own terms: byte offsets into the UTF-8 text, and extents in Pango
// units relative to the layout's top left.
struct LineInfo {
    int start = 0, length = 0;  // bytes
    PangoRectangle logical{};
    int baseline = 0;
};

// Reads the lines from top to bottom. Pango yields one line even for empty text, so the result has
// at least one element.
std::vector<LineInfo> linesOf(PangoLayout* layout) {
    std::vector<LineInfo> out;
    const bool ellipsized = pango_layout_is_ellipsized(layout);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        LineInfo info;
        info.start = line->start_index;
        info.length = line->length;
        pango_layout_iter_get_line_extents(it, nullptr, &info.logical);
        info.baseline = pango_layout_iter_get_baseline(it);
        if (ellipsized) {
            // The layout engine widens the "…" glyph to fill the line; measure its own advance.
            int width = 0;
            for (GSList* r = line->runs; r; r = r->next) {
                auto* run = static_cast<PangoGlyphItem*>(r->data);
                if (!(run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)) {
                    width += pango_glyph_string_get_width(run->glyphs);
                    continue;
                }
                for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                    PangoRectangle glyph;
                    pango_font_get_glyph_extents(run->item->analysis.font, run->glyphs->glyphs[g].glyph, nullptr,
                                                 &glyph);
                    width += glyph.width;
                }
            }
            // The measured sum may only narrow the line, so size() reports the text with its "…"
            // and not the whole container width.
            info.logical.width = std::min(info.logical.width, width);
        }
        out.push_back(info);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

}  // namespace

// The last reference may be dropped on a different thread from the one that made the layout, hence
// the lock. Members are destroyed after this body, so the attached images outlive the Pango layout
// that points at them.
TextLayout::Impl::~Impl() {
    if (layout) {
        std::lock_guard lock(gfx_internal::textLock());
        g_object_unref(layout);
    }
}

namespace {

// Has the signature of TextLayoutCache::LayOut and is called without the cache's mutex held, since
// it can wait a while for the text lock.
std::shared_ptr<TextLayout::Result> layOut(const AttributedString& text, const TextContainer& container,
                                           const Font& defaultFont) {
    auto result = std::make_shared<TextLayout::Result>();
    auto impl = std::make_shared<TextLayout::Impl>();
    result->text = text;
    bool& truncated = result->truncated;
    // Declared after `impl`, so the lock is released first if something throws and ~Impl can then
    // take it.
    std::lock_guard lock(gfx_internal::textLock());
    PangoLayout* layout = pango_layout_new(gfx_internal::measureContext());
    impl->layout = layout;
    pango_layout_set_text(layout, text.string().data(), static_cast<int>(text.string().size()));
    PangoFontDescription* base = gfx_internal::describe(defaultFont);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    PangoAttrList* attrs = attributesFor(text, impl->attachments);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    // Tab characters go to the platform's default tab stops, every 28 points.
    if (text.string().find('\t') != std::string::npos) {
        constexpr int kTabStops = 32;
        PangoTabArray* tabs = pango_tab_array_new(kTabStops, TRUE);
        for (int i = 0; i < kTabStops; ++i) pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, 28 * (i + 1));
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }

    // A layout has a single paragraph style here: the first run that carries one decides for the
    // whole text, and the container's own settings override it.
    ParagraphStyle style;
    for (const auto& run : text.runs())
        if (run.attributes.paragraphStyle) {
            style = *run.attributes.paragraphStyle;
            break;
        }
    LineBreakMode mode = container.lineBreakMode.value_or(style.lineBreakMode);
    TextAlignment alignment = container.alignment.value_or(style.alignment);

    const bool widthBounded = bounded(container.size.width);
    const bool heightBounded = bounded(container.size.height);
    const bool wraps = container.wraps && widthBounded;
    const bool truncating = isTruncating(mode);
    const int width = widthBounded ? toPango(container.size.width) : -1;

    // Modes other than CharWrap break between words, and inside a word when it is too wide for a
    // line by itself.
    pango_layout_set_wrap(layout, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_spacing(layout, toPango(std::max(0.0, style.lineSpacing)));
    switch (alignment) {
        case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
        case TextAlignment::Justified: pango_layout_set_justify(layout, TRUE); [[fallthrough]];
        default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    if (wraps) {
        pango_layout_set_width(layout, width);
    } else if (widthBounded) {
        if (truncating) {
            pango_layout_set_width(layout, width);
            pango_layout_set_ellipsize(layout, ellipsizeFor(mode));  // one line per paragraph
        } else {
            // Setting a width makes Pango wrap, so it is set just when the unwrapped text already
            // fits. Wider text keeps its natural width and stays on one line per paragraph.
            PangoRectangle natural;
            pango_layout_get_extents(layout, nullptr, &natural);
            if (natural.width <= width) pango_layout_set_width(layout, width);  // only to align
        }
    }

    std::vector<LineInfo> lines = linesOf(layout);
    const int maxLines = container.maximumNumberOfLines > 0 ? container.maximumNumberOfLines : 0;
    // Counts the leading lines that fit the line limit and the height. The first line is kept even
    // when it is too tall, so `kept` is at least 1 and lines[kept - 1] exists. With 20 point lines
    // and a height of 50, the bottoms are 20, 40 and 60, so two are kept.
    auto keptCount = [&](const std::vector<LineInfo>& ls) {
        int kept = 0;
        for (const LineInfo& l : ls) {
            if (maxLines && kept >= maxLines) break;
            if (heightBounded && kept > 0 && l.logical.y + l.logical.height > toPango(container.size.height)) break;
            ++kept;
        }
        return kept;
    };
    int kept = keptCount(lines);
    if (kept < static_cast<int>(lines.size())) {
        truncated = true;
        if (truncating && wraps) {
            // Let the last kept line end in "…": limit the layout to the kept lines' height.
            const LineInfo& last = lines[kept - 1];
            pango_layout_set_ellipsize(layout, ellipsizeFor(mode));
            // A positive height is in Pango units and makes the ellipsis fall on the last line
            // that fits. The lines must be read again afterwards, as their ranges and widths have
            // changed.
            pango_layout_set_height(layout, last.logical.y + last.logical.height);
            lines = linesOf(layout);
            kept = std::min(kept, static_cast<int>(lines.size()));
        }
    }
    // Covers unwrapped text, where the ellipsis shortens a line without lowering the line count.
    if (pango_layout_is_ellipsized(layout)) truncated = true;

    impl->totalLines = static_cast<int>(lines.size());
    impl->keptLines = kept;
    result->impl = impl;
    // Empty text still has one Pango line with a height. Returning here leaves `lines` empty and
    // the size at zero, but with `impl` set.
    if (text.length() == 0) return result;

    int widest = 0, bottom = 0;
    for (int i = 0; i < kept; ++i) {
        const LineInfo& l = lines[static_cast<std::size_t>(i)];
        TextLine line;
        line.range.location = text.utf16Index(static_cast<std::size_t>(l.start));
        // Byte lengths don't map directly to UTF-16 lengths, so both ends are converted and
        // subtracted: "é!" is 3 bytes but 2 units.
        line.range.length = text.utf16Index(static_cast<std::size_t>(l.start + l.length)) - line.range.location;
        line.rect = Rect(fromPango(l.logical.x), fromPango(l.logical.y), fromPango(l.logical.width),
                         fromPango(l.logical.height));
        line.baseline = fromPango(l.baseline);
        result->lines.push_back(line);
        widest = std::max(widest, l.logical.width);
        // Lines run downwards, so the last kept one leaves the total height, spacing between lines
        // included.
        bottom = l.logical.y + l.logical.height;
    }
    result->size = Size{fromPango(widest), fromPango(bottom)};
    impl->keptHeight = result->size.height;
    return result;
}

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextContainer& container, const Font& defaultFont) {
    result_ = TextLayoutCache::shared().layout(text, container, defaultFont, layOut);
}

// A moved-from TextLayout has no result. The shared empty one keeps its accessors usable.
const TextLayout::Result& TextLayout::result() const {
    static const Result empty;
    return result_ ? *result_ : empty;
}

void warmUpTextLayout() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::thread([] {
            // Held for the whole warm-up, so a layout requested meanwhile waits for the fonts and
            // doesn't load them alongside.
            std::lock_guard lock(gfx_internal::textLock());
            // Every face the screens use, so each font file is opened here.
            for (const Font& font : {Font::systemFont(17), Font::boldSystemFont(17), Font::italicSystemFont(17)}) {
                PangoLayout* layout = pango_layout_new(gfx_internal::measureContext());
                PangoFontDescription* d = gfx_internal::describe(font);
                pango_layout_set_font_description(layout, d);
                pango_font_description_free(d);
                pango_layout_set_text(layout, "Aa0$", -1);
                PangoRectangle extents;
                // Pango lays out lazily; asking for the extents is what forces the font to be
                // loaded and the text shaped.
                pango_layout_get_extents(layout, nullptr, &extents);
                g_object_unref(layout);
            }
        }).detach();
    });
}

Size sizeWithFont(std::string_view text, const Font& font) {
    TextContainer c;
    c.wraps = false;
    return TextLayout(AttributedString(text), c, font).size();
}

Size sizeWithFont(std::string_view text, const Font& font, Size constrained, LineBreakMode mode) {
    TextContainer c;
    c.size = constrained;
    c.lineBreakMode = mode;
    return TextLayout(AttributedString(text), c, font).size();
}

Rect boundingRectWithSize(const AttributedString& text, Size maxSize, unsigned options, const Font& defaultFont) {
    TextContainer c;
    c.size = maxSize;
    c.wraps = (options & UsesLineFragmentOrigin) != 0;
    // A height of 0 is unbounded, so no paragraph is dropped when the text isn't wrapped. The
    // width stays in force for truncation and alignment.
    if (!c.wraps) c.size.height = 0;
    return Rect(Point{}, TextLayout(text, c, defaultFont).size());
}

}  // namespace os
