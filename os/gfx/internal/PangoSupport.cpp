#include "os/gfx/internal/PangoSupport.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>

#include "os/gfx/FontMap.h"
#include "os/gfx/internal/CairoSupport.h"
#include <string>

namespace os::gfx_internal {

namespace {

const char* fontDirectory() {
    const char* dir = std::getenv("ZV_FONT_DIR");
    return dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

// Faces for the scripts DejaVu lacks (Chinese, Japanese, Korean); fontconfig falls back to them
// glyph by glyph, so text DejaVu covers keeps its metrics.
const char* fallbackFontDirectory() {
    const char* dir = std::getenv("ZV_FALLBACK_FONT_DIR");
    return dir && *dir ? dir : "/usr/share/fonts/truetype/wqy";
}

cairo_font_options_t* makeFontOptions() {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return o;
}

// Draws an image attachment where the layout placed its box (the current point is on the baseline).
void drawAttachment(cairo_t* cr, PangoAttrShape* shape, gboolean doPath, gpointer) {
    const auto* image = static_cast<const Image*>(shape->data);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const PangoRectangle& box = shape->logical_rect;
    double bx = x + box.x / double(PANGO_SCALE), by = y + box.y / double(PANGO_SCALE);
    double bw = box.width / double(PANGO_SCALE), bh = box.height / double(PANGO_SCALE);
    if (doPath) {
        cairo_rectangle(cr, bx, by, bw, bh);
        return;
    }
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0 || bw <= 0 || bh <= 0) return;
    cairo_surface_t* surface = surfaceFor(*image);
    cairo_surface_set_device_scale(surface, 1, 1);
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, bw / image->pixelWidth(), bh / image->pixelHeight());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image->pixelWidth(), image->pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

std::recursive_mutex& textLock() {
    static std::recursive_mutex m;
    return m;
}

const cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = makeFontOptions();
    return options;
}

PangoContext* measureContext() {
    static PangoContext* context = [] {
        PangoFontMap* map = newFontMap();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_font_options(c, fontOptions());
        pango_cairo_context_set_resolution(c, 72);
        pango_context_set_round_glyph_positions(c, FALSE);
        pango_context_set_language(c, pango_language_from_string("en-us"));
        pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
        pango_cairo_context_set_shape_renderer(c, drawAttachment, nullptr, nullptr);
        return c;
    }();
    return context;
}

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, "DejaVu Sans");
    pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    double size = font.pointSize() > 0 ? font.pointSize() : 0.001;
    if (size > 10000) size = 10000;
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

}  // namespace os::gfx_internal

namespace os {

PangoFontMap* newFontMap() {
    // The system's font caches are read when they are current; a fresh one goes to the user's.
    std::string xml = std::string("<?xml version=\"1.0\"?><fontconfig><dir>") +
                      gfx_internal::fontDirectory() + "</dir><dir>" + gfx_internal::fallbackFontDirectory() +
                      "</dir><cachedir>/var/cache/fontconfig</cachedir>"
                      "<cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    FcConfigBuildFonts(config);
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) map = pango_cairo_font_map_new();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);
    return map;
}

}  // namespace os

// Fontconfig and Pango keep their font caches for the life of the process; the leak checker
// of sanitizer builds would report them at exit. Weak, so a binary may define its own list (it
// must then carry these entries too).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_GFX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_GFX_ASAN 1
#endif
#ifdef ZV_GFX_ASAN
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\nleak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\nleak:libcairo.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}
#endif
