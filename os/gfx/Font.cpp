/*
 * Describes fonts and measures them in points. The factories only record a name, a size and style
 * flags. The metric getters share one path: metricsFor looks the style and size up in a
 * process-wide cache and runs computeMetrics on a miss, which lays out a sample with Pango and
 * asks HarfBuzz for the cap and x heights. Cache and measuring both run under the text lock.
 */
#include "os/gfx/Font.h"

#include <hb-ot.h>

#include <map>
#include <tuple>

#include "os/base/Value.h"
#include "os/gfx/internal/PangoSupport.h"

namespace os {

namespace {

struct Metrics {
    double ascender = 0, descender = 0, lineHeight = 0, capHeight = 0, xHeight = 0;
};

Metrics computeMetrics(const Font& font) {
    using namespace gfx_internal;
    Metrics m;
    PangoContext* ctx = measureContext();
    PangoFontDescription* desc = describe(font);
    PangoLayout* layout = pango_layout_new(ctx);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "Xg", -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    m.lineHeight = logical.height / double(PANGO_SCALE);
    m.ascender = baseline;
    m.descender = -(m.lineHeight - baseline);

    if (PangoFont* pf = pango_context_load_font(ctx, desc)) {
        if (hb_font_t* hb = pango_font_get_hb_font(pf)) {
            int xs = 0, ys = 0;
            hb_font_get_scale(hb, &xs, &ys);
            hb_position_t pos = 0;
            if (ys != 0) {
                // HarfBuzz positions are in units of the font's scale; this factor turns them into
                // points. A zero scale would divide by zero, so both heights then stay 0.
                double unit = font.pointSize() / ys;
                // The OS/2 values when the face has them, else the heights of "H" and "x".
                auto height = [&](hb_ot_metrics_tag_t tag, hb_codepoint_t ch) {
                    if (hb_ot_metrics_get_position(hb, tag, &pos) && pos > 0) return pos * unit;
                    hb_codepoint_t glyph = 0;
                    hb_glyph_extents_t ext{};
                    if (hb_font_get_nominal_glyph(hb, ch, &glyph) && hb_font_get_glyph_extents(hb, glyph, &ext))
                        return ext.y_bearing * unit;
                    // Neither a positive table value nor a glyph to measure: the height is
                    // reported as 0.
                    return 0.0;
                };
                m.capHeight = height(HB_OT_METRICS_TAG_CAP_HEIGHT, 'H');
                m.xHeight = height(HB_OT_METRICS_TAG_X_HEIGHT, 'x');
            }
        }
        g_object_unref(pf);
    }
    g_object_unref(layout);
    pango_font_description_free(desc);
    return m;
}

// The key leaves the name out, so fonts that differ only in name share an entry. The reference
// outlives the lock because map nodes don't move and no entry is erased or changed here.
const Metrics& metricsFor(const Font& font) {
    std::lock_guard lock(gfx_internal::textLock());
    static std::map<std::tuple<bool, bool, double>, Metrics> cache;
    auto key = std::make_tuple(font.isBold(), font.isItalic(), font.pointSize());
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, computeMetrics(font)).first;
    return it->second;
}

bool containsWord(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

}  // namespace

Font::Font() : name_("DejaVuSans") {}

Font Font::systemFont(double size) {
    Font f;
    f.size_ = size;
    return f;
}

Font Font::boldSystemFont(double size) {
    Font f;
    f.name_ = "DejaVuSans-Bold";
    f.size_ = size;
    f.bold_ = true;
    return f;
}

Font Font::italicSystemFont(double size) {
    Font f;
    f.name_ = "DejaVuSans-Oblique";
    f.size_ = size;
    f.italic_ = true;
    return f;
}

Font Font::fontWithName(const std::string& name, double size) {
    Font f;
    f.name_ = name;
    f.size_ = size;
    f.system_ = false;
    // The match is case-sensitive and finds the word anywhere: "Helvetica-Bold" and "SemiBold" are
    // bold, "helvetica-bold" is not.
    f.bold_ = containsWord(name, "Bold");
    f.italic_ = containsWord(name, "Italic") || containsWord(name, "Oblique");
    return f;
}

std::string Font::familyName() const { return "DejaVu Sans"; }

Font Font::fontWithSize(double size) const {
    Font f = *this;
    f.size_ = size;
    return f;
}

double Font::ascender() const { return metricsFor(*this).ascender; }
double Font::descender() const { return metricsFor(*this).descender; }
double Font::lineHeight() const { return metricsFor(*this).lineHeight; }
double Font::capHeight() const { return metricsFor(*this).capHeight; }
double Font::xHeight() const { return metricsFor(*this).xHeight; }

std::string Font::description() const { return "<Font: " + name_ + " " + shortestDoubleText(size_) + "pt>"; }

}  // namespace os
