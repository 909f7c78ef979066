#pragma once
// The floor of the screen benchmarks: what a laid-out window shows, flattened into fills, texts and
// images in window points, drawn straight into a Cairo surface with Pango, with no view tree. A
// button is drawn as what it draws itself (its background image, the info kinds' mark as a rounded
// shape of its frame), and so are a map (its grid), a pin with an image, a segmented control, a
// text field and an activity indicator (its twelve stroked spokes); another view that draws
// itself (a colour chip, a banner) as a wash of its frame. A background is rounded by its layer's
// corner radius and a border stroked over the subviews; a clipping view with rounded corners clips
// its subviews to that shape; a layer's shadow is drawn as that shape in an alpha mask, blurred,
// and painted in the shadow's colour at its offset.
// Text is laid out with the fonts and font options the views use (the DejaVu folder and the
// fallback folder only, unhinted), so it measures and wraps the same.
// The floor keeps what the application keeps between frames: each text is laid out once when the
// frame is flattened, each picture resampled once to its drawn pixel size, each shadow's blurred
// mask made once, and the finished frame is not copied out. Like the window's renderer, it draws
// what a view that clips to its bounds paints itself, and any background, only where no opaque
// fill drawn later covers it, and nothing that such fills cover wholly.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "os/gfx/FontMap.h"
#include "os/gfx/Image.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/KeyboardView.h"
#include "os/ui/AnnotationView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/MapView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace zvbench {

struct DrawItem {
    enum Kind { Fill, Text, Picture, Shape, Shadow, Outline, Lines, Spokes } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
    long lines = 1;
    os::TextAlignment alignment = os::TextAlignment::Left;
    // A label's attributed text: its runs' fonts, colours, lines through and under, and pictures
    // in the text (each with its surface, owned by the Pictures the frame was flattened with).
    os::AttributedString attributed;
    std::vector<std::pair<const os::Image*, cairo_surface_t*>> attachments;
    cairo_surface_t* picture = nullptr;  // owned by the Pictures the frame was flattened with
    double pictureWidth = 0, pictureHeight = 0;  // points
    // Kept from flattening: the picture resampled to its drawn pixels (drawn one to one at
    // pictureX/Y in device pixels), and the text laid out with its height.
    cairo_surface_t* resampled = nullptr;  // owned by the same Pictures
    int pictureX = 0, pictureY = 0;
    std::shared_ptr<PangoLayout> layout;
    double textHeight = 0;
    // The clipping views' bounds above it, when they cut into it (the window's bounds aside).
    std::optional<os::Rect> clip;
    // The bounds of a clipping view with rounded corners above it (and their radius), when a
    // corner cuts into it.
    std::optional<os::Rect> rounded;
    double roundedRadius = 0;
    bool clips = false;  // of a view that clips to its bounds: drawn only where no later opaque fill covers it
    // A fill's corners rounded by `radius`. A shadow (`rect` is as far as it reaches): `shape`,
    // rounded by `radius`, blurred by `blur` points and moved by `offset`.
    os::Rect shape;
    double radius = 0, blur = 0;
    os::Size offset;
    // An outline strokes `shape` (rounded by `radius`); lines stroke each pair of `points` as one
    // path; both `lineWidth` wide.
    double lineWidth = 1;
    std::vector<os::Point> points;
    double alpha = 1;  // the view's opacity and its superviews' (a shadow's is in its colour)
};

// The half-width of each of the three box passes that stand for a Gaussian blur of `blur` points
// (a deviation of half of it) at `scale`, in pixels.
inline int shadowBox(double blur, double scale) {
    double sigma = std::max(0.0, blur) * scale / 2;
    return static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
}

// The shadow `v`'s layer casts, in window points (`r` is its bounds there), if it casts one.
// Only a layer whose opaque background casts it, with no shadow path, shows a shadow on the screen.
inline std::optional<DrawItem> shadowOf(const os::Ref<os::View>& v, const os::Rect& r, double scale) {
    const os::Layer& layer = *v->layer();
    if (layer.shadowOpacity() <= 0 || !layer.shadowColor() || layer.shadowColor()->a() <= 0) return std::nullopt;
    if (layer.shadowPath() || !layer.backgroundColor() || layer.backgroundColor()->a() <= 0) return std::nullopt;
    double alpha = 1;
    for (auto p = v; p; p = p->superview()) alpha *= std::clamp(p->alpha(), 0.0, 1.0);
    const os::Color c = *layer.shadowColor();
    DrawItem it{DrawItem::Shadow, r, c.colorWithAlpha(c.a() * std::min(1.0, layer.shadowOpacity()) * alpha)};
    it.shape = r;
    it.radius = std::min(layer.cornerRadius(), std::min(r.width(), r.height()) / 2);
    it.blur = std::clamp(layer.shadowRadius(), 0.0, 200.0);
    it.offset = layer.shadowOffset();
    const double reach = (3 * shadowBox(it.blur, scale) + 2) / scale;
    it.rect = it.shape.offsetBy(it.offset.width, it.offset.height).insetBy(-reach, -reach);
    return it;
}

// One box pass of half-width `r` down the `w` columns of `h` rows from `in` to `out` (strides
// apart), zeros beyond both ends, a row at a time with a running sum for each column; `mean` is
// sum * m >> 24 when `m` is set, else sum / d.
inline void boxColumns(const unsigned char* in, std::ptrdiff_t inStride, unsigned char* out, std::ptrdiff_t outStride,
                       std::size_t w, int h, int r, std::uint32_t d, std::uint32_t m, std::uint32_t* sums) {
    std::fill_n(sums, w, 0u);
    for (int y = 0; y <= r && y < h; ++y) {
        const unsigned char* __restrict row = in + y * inStride;
        for (std::size_t x = 0; x < w; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        unsigned char* __restrict dst = out + y * outStride;
        std::uint32_t* __restrict sum = sums;
        if (m)
            for (std::size_t x = 0; x < w; ++x) dst[x] = static_cast<unsigned char>((sum[x] * m) >> 24);
        else
            for (std::size_t x = 0; x < w; ++x) dst[x] = static_cast<unsigned char>(sum[x] / d);
        if (y >= r) {
            const unsigned char* __restrict gone = in + (y - r) * inStride;
            for (std::size_t x = 0; x < w; ++x) sum[x] -= gone[x];
        }
        if (y + r + 1 < h) {
            const unsigned char* __restrict come = in + (y + r + 1) * inStride;
            for (std::size_t x = 0; x < w; ++x) sum[x] += come[x];
        }
    }
}

// Three box passes of half-width `r` along the rows of the `w` x `h` alpha mask, then three down
// its columns, each rounding down: about a Gaussian, in linear time.
inline void boxBlur(unsigned char* data, int w, int h, int stride, int r) {
    if (r <= 0 || w <= 0 || h <= 0) return;
    const std::uint32_t d = 2 * static_cast<std::uint32_t>(r) + 1;
    // A sum of d levels over d, rounded down: a multiply and a shift while that is exact.
    const std::uint32_t m = 255ull * d * d < (1ull << 24) ? ((1u << 24) + d - 1) / d : 0;
    auto pass = [r, d, m](const unsigned char* __restrict in, unsigned char* __restrict out, int n) {
        std::uint32_t sum = 0;
        for (int i = 0; i <= r && i < n; ++i) sum += in[i];
        for (int i = 0; i < n; ++i) {
            out[i] = static_cast<unsigned char>(m ? (sum * m) >> 24 : sum / d);
            if (i >= r) sum -= in[i - r];
            if (i + r + 1 < n) sum += in[i + r + 1];
        }
    };
    std::vector<unsigned char> a(static_cast<std::size_t>(w)), b(a.size());
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        pass(row, a.data(), w);
        pass(a.data(), b.data(), w);
        pass(b.data(), row, w);
    }
    // Down the columns, between the mask and a copy of it.
    const std::size_t n = static_cast<std::size_t>(w);
    std::vector<unsigned char> copy(n * static_cast<std::size_t>(h));
    std::vector<std::uint32_t> sums(n);
    const auto cs = static_cast<std::ptrdiff_t>(n);
    boxColumns(data, stride, copy.data(), cs, n, h, r, d, m, sums.data());
    boxColumns(copy.data(), cs, data, stride, n, h, r, d, m, sums.data());
    boxColumns(data, stride, copy.data(), cs, n, h, r, d, m, sums.data());
    for (int y = 0; y < h; ++y) std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, copy.data() + y * cs, n);
}

inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The blurred mask of a shadow's shape, made the first time a shape of that size, corner radius,
// blur and place within a device pixel is drawn and kept for the frames after, as the window's
// renderer keeps its shadows' masks. Its first pixel lies `margin` pixels above and left of the
// shape's first device pixel.
struct ShadowMasks {
    // In device pixels: width, height, corner radius, the shape's place within its first pixel
    // (x, y), the box passes' half-width.
    using Key = std::array<double, 6>;
    std::map<Key, cairo_surface_t*> masks;
    ~ShadowMasks() {
        for (auto& [key, mask] : masks) cairo_surface_destroy(mask);
    }
    static ShadowMasks& shared() {
        static ShadowMasks kept;
        return kept;
    }
};

// A shadow item drawn on `cr` (window points at `scale`): its shape's alpha mask on the device
// pixels with the blur's reach around it, blurred (or kept from an earlier frame), and painted.
inline void drawShadow(cairo_t* cr, const DrawItem& it, double scale) {
    if (it.shape.isEmpty()) return;
    const int r = shadowBox(it.blur, scale);
    const int margin = 3 * r + 4;
    const double fx = std::floor(it.shape.minX() * scale), fy = std::floor(it.shape.minY() * scale);
    const int x0 = static_cast<int>(fx) - margin, y0 = static_cast<int>(fy) - margin;
    const ShadowMasks::Key key{it.shape.width() * scale, it.shape.height() * scale, it.radius * scale,
                               it.shape.minX() * scale - fx, it.shape.minY() * scale - fy, static_cast<double>(r)};
    cairo_surface_t*& mask = ShadowMasks::shared().masks[key];
    if (!mask) {
        const int w = static_cast<int>(std::ceil(key[3] + key[0])) + 2 * margin;
        const int h = static_cast<int>(std::ceil(key[4] + key[1])) + 2 * margin;
        mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_surface_set_device_scale(mask, scale, scale);
        cairo_surface_set_device_offset(mask, -x0, -y0);
        cairo_t* m = cairo_create(mask);
        if (it.radius > 0) roundedRect(m, it.shape.minX(), it.shape.minY(), it.shape.width(), it.shape.height(), it.radius);
        else cairo_rectangle(m, it.shape.minX(), it.shape.minY(), it.shape.width(), it.shape.height());
        cairo_fill(m);
        cairo_destroy(m);
        cairo_surface_flush(mask);
        boxBlur(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), r);
        cairo_surface_mark_dirty(mask);
    }
    cairo_surface_set_device_offset(mask, -x0, -y0);
    cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
    cairo_mask_surface(cr, mask, it.offset.width, it.offset.height);
}

// A picture in the text, drawn as the views draw one: its surface stretched over the box the
// layout gave it (the current point is on the baseline).
inline void drawTextPicture(cairo_t* cr, PangoAttrShape* shape, gboolean doPath, gpointer) {
    auto* surface = static_cast<cairo_surface_t*>(shape->data);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const PangoRectangle& box = shape->logical_rect;
    const double bx = x + box.x / double(PANGO_SCALE), by = y + box.y / double(PANGO_SCALE);
    const double bw = box.width / double(PANGO_SCALE), bh = box.height / double(PANGO_SCALE);
    if (doPath || !surface || bw <= 0 || bh <= 0) return;
    const int pw = cairo_image_surface_get_width(surface), ph = cairo_image_surface_get_height(surface);
    if (pw <= 0 || ph <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, bw / pw, bh / ph);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The Pango context the floor lays text out with: the views' fonts, unhinted, unrounded metrics
// at 72 dpi, US English left to right, as the views lay text out.
inline PangoContext* floorPangoContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(os::newFontMap());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(c, 72);
        pango_context_set_round_glyph_positions(c, FALSE);
        pango_context_set_language(c, pango_language_from_string("en-us"));
        pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
        pango_cairo_context_set_shape_renderer(c, drawTextPicture, nullptr, nullptr);
        return c;
    }();
    return context;
}

// The Pango attributes of an attributed text's runs, as the views give them.
inline PangoAttrList* runAttributes(const DrawItem& it) {
    const os::AttributedString& text = it.attributed;
    PangoAttrList* list = pango_attr_list_new();
    auto insert = [list](PangoAttribute* attr, std::size_t start, std::size_t end) {
        attr->start_index = static_cast<guint>(start);
        attr->end_index = static_cast<guint>(end);
        pango_attr_list_insert(list, attr);
    };
    auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); };
    for (const auto& run : text.runs()) {
        const std::size_t start = text.byteOffset(run.range.location), end = text.byteOffset(run.range.end());
        const os::TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* font = pango_font_description_new();
            pango_font_description_set_family(font, "DejaVu Sans");
            pango_font_description_set_weight(font, a.font->isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_style(font, a.font->isItalic() ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
            pango_font_description_set_absolute_size(font, a.font->pointSize() * PANGO_SCALE);
            insert(pango_attr_font_desc_new(font), start, end);
            pango_font_description_free(font);
        }
        if (a.color) {
            const os::Color c = a.color->clamped();
            insert(pango_attr_foreground_new(channel(c.r()), channel(c.g()), channel(c.b())), start, end);
            insert(pango_attr_foreground_alpha_new(channel(c.a())), start, end);
        }
        if (a.underline)
            insert(pango_attr_underline_new(*a.underline ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE), start, end);
        if (a.strikethrough) insert(pango_attr_strikethrough_new(*a.strikethrough), start, end);
        if (a.attachment) {
            cairo_surface_t* surface = nullptr;
            for (const auto& [image, s] : it.attachments)
                if (image == a.attachment.get()) surface = s;
            const os::Size size = a.attachment->size();
            const int w = static_cast<int>(std::lround(size.width * PANGO_SCALE));
            const int h = static_cast<int>(std::lround(size.height * PANGO_SCALE));
            PangoRectangle box{0, -h, w, h};
            const std::string& bytes = text.string();
            for (std::size_t at = start; at < end;) {
                std::size_t next = at + 1;
                while (next < end && (static_cast<unsigned char>(bytes[next]) & 0xC0) == 0x80) ++next;
                insert(pango_attr_shape_new_with_data(&box, &box, surface, nullptr, nullptr), at, next);
                at = next;
            }
        }
    }
    return list;
}

// Lays out a text item once, for every frame that draws it.
inline void layOut(DrawItem& it) {
    PangoLayout* layout = pango_layout_new(floorPangoContext());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans");
    pango_font_description_set_weight(font, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, it.fontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, it.text.c_str(), -1);
    if (!it.attributed.runs().empty()) {
        PangoAttrList* attributes = runAttributes(it);
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        // The paragraph style's extra points between lines (a label's text is one paragraph).
        for (const auto& run : it.attributed.runs())
            if (const auto& style = run.attributes.paragraphStyle; style && style->lineSpacing > 0) {
                pango_layout_set_spacing(layout, static_cast<int>(std::lround(style->lineSpacing * PANGO_SCALE)));
                break;
            }
    }
    // Tabs go to stops every 28 points, as the views set them.
    if (it.text.find('\t') != std::string::npos) {
        constexpr int kTabStops = 32;
        PangoTabArray* tabs = pango_tab_array_new(kTabStops, TRUE);
        for (int i = 0; i < kTabStops; ++i) pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, 28 * (i + 1));
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }
    pango_layout_set_width(layout, static_cast<int>(it.rect.width() * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    if (it.lines != 1) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_height(layout, it.lines > 1 ? -static_cast<int>(it.lines)
                                                     : static_cast<int>(it.rect.height() * PANGO_SCALE));
    }
    if (it.alignment == os::TextAlignment::Center) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    else if (it.alignment == os::TextAlignment::Right) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    // The lines' height to the point's fraction, as the views centre text by it.
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    it.textHeight = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
    it.layout.reset(layout, [](PangoLayout* l) { g_object_unref(l); });
}

// Cairo surfaces of the images a frame shows, made once outside the timed loop.
class Pictures {
public:
    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures() {
        for (auto& [image, surface] : surfaces_) cairo_surface_destroy(surface);
        for (auto& [key, surface] : resampled_) cairo_surface_destroy(surface);
    }
    cairo_surface_t* surfaceFor(const os::Ref<os::Image>& image) {
        auto& s = surfaces_[image.get()];
        if (!s) {
            keep_.push_back(image);
            // The pixels are premultiplied native-endian ARGB32, as Cairo keeps them.
            s = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image->pixels().data())), CAIRO_FORMAT_ARGB32,
                image->pixelWidth(), image->pixelHeight(), image->pixelWidth() * 4);
        }
        return s;
    }
    // `source` sampled once into `pw` x `ph` device pixels, with the filter the views use; with
    // `size`, placed `at` within the first pixel and `size` device pixels large, as the views
    // sample a picture that does not start or end on a whole pixel.
    cairo_surface_t* resampled(cairo_surface_t* source, int pw, int ph, os::Point at = {},
                               std::optional<os::Size> size = std::nullopt) {
        const os::Size drawn = size.value_or(os::Size{double(pw), double(ph)});
        auto& s = resampled_[{source, pw, ph, at.x, at.y, drawn.width, drawn.height}];
        if (!s) {
            s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
            cairo_t* cr = cairo_create(s);
            cairo_translate(cr, at.x, at.y);
            cairo_scale(cr, drawn.width / cairo_image_surface_get_width(source),
                        drawn.height / cairo_image_surface_get_height(source));
            cairo_set_source_surface(cr, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(s);
        }
        return s;
    }

private:
    std::map<const os::Image*, cairo_surface_t*> surfaces_;
    std::map<std::tuple<cairo_surface_t*, int, int, double, double, double, double>, cairo_surface_t*> resampled_;
    std::vector<os::Ref<os::Image>> keep_;
};

// A text item of one line in `frame` (window points), centred in it vertically as the views draw.
inline DrawItem textItem(const std::string& text, const os::Rect& frame, const os::Font& font, const os::Color& color,
                         os::TextAlignment alignment) {
    DrawItem item{DrawItem::Text, frame, color, text, font.pointSize(), font.isBold()};
    item.alignment = alignment;
    layOut(item);
    return item;
}

// A map's light grid (`r` is the map in window points): eight cells across its region's shorter side.
inline void mapGrid(const os::MapView& map, const os::Rect& r, std::vector<DrawItem>& out) {
    const os::CoordinateRegion& region = map.region();
    const double step = std::min(region.span.latitudeDelta, region.span.longitudeDelta) / 8;
    if (!(step > 0) || !std::isfinite(step)) return;
    DrawItem grid{DrawItem::Lines, r, os::Color::withWhite(1, 0.8)};
    const double west = region.center.longitude - region.span.longitudeDelta / 2;
    const double south = region.center.latitude - region.span.latitudeDelta / 2;
    for (double lon = std::ceil(west / step) * step; lon <= west + region.span.longitudeDelta; lon += step) {
        const double x = r.minX() + (lon - west) / region.span.longitudeDelta * r.width();
        grid.points.insert(grid.points.end(), {{x, r.minY()}, {x, r.maxY()}});
    }
    for (double lat = std::ceil(south / step) * step; lat <= south + region.span.latitudeDelta; lat += step) {
        const double y = r.maxY() - (lat - south) / region.span.latitudeDelta * r.height();
        grid.points.insert(grid.points.end(), {{r.minX(), y}, {r.maxX(), y}});
    }
    out.push_back(std::move(grid));
}

// A segmented control's segments (the selected one filled with the tint, or each its background
// image), titles or images, its rounded outline and the lines between the segments.
template <class PictureFn>
void segmentsOf(const os::SegmentedControl& control, const os::Rect& r, std::vector<DrawItem>& out, PictureFn& picture) {
    const os::Color tint = control.tintColor();
    const os::Rect b = control.bounds();
    auto place = [&](const os::Rect& local) { return local.offsetBy(r.minX() - b.minX(), r.minY() - b.minY()); };
    const os::Size offset = control.contentPositionAdjustment(os::SegmentedControlSegment::Any);
    for (long i = 0; i < control.numberOfSegments(); ++i) {
        const os::Rect s = place(control.rectForSegmentAtIndex(i));
        const bool selected = i == control.selectedSegmentIndex();
        const unsigned state = selected ? os::ControlStateSelected : os::ControlStateNormal;
        if (auto bg = control.backgroundImageForState(state)) picture(bg, s, s);
        else if (selected) out.push_back({DrawItem::Fill, s, tint});
        if (auto image = control.imageForSegmentAtIndex(i)) {
            const os::Size size = image->size();
            const os::Rect at(s.midX() - size.width / 2 + offset.width, s.midY() - size.height / 2 + offset.height,
                              size.width, size.height);
            picture(image, at, at);
        } else if (auto title = control.titleForSegmentAtIndex(i)) {
            os::TextAttributes a;
            a.font = os::Font::systemFont(13);
            a.color = selected ? os::Color::white() : tint;
            if (auto over = control.titleTextAttributesForState(state)) a = a.mergedWith(*over);
            else if (selected)
                if (auto normal = control.titleTextAttributesForState(os::ControlStateNormal)) {
                    a = a.mergedWith(*normal);
                    a.color = os::Color::white();
                }
            out.push_back(textItem(*title, s.offsetBy(offset.width, offset.height), *a.font, *a.color,
                                   os::TextAlignment::Center));
            if (control.wrapsTitles()) out.back().lines = 2, layOut(out.back());
        }
    }
    DrawItem outline{DrawItem::Outline, r, tint};
    outline.shape = r.insetBy(0.5, 0.5);
    outline.radius = 4;
    out.push_back(outline);
    for (long i = 1; i < control.numberOfSegments(); ++i) {
        const double x = place(control.rectForSegmentAtIndex(i)).minX();
        DrawItem line{DrawItem::Lines, os::Rect(x - 0.5, r.minY(), 1, r.height()), tint};
        line.points = {{x, r.minY()}, {x, r.maxY()}};
        out.push_back(line);
    }
}

// A text field's background or border and its text (or placeholder), centred in its text rectangle.
template <class PictureFn>
void fieldOf(const os::TextField& field, const os::Rect& r, std::vector<DrawItem>& out, PictureFn& picture) {
    const os::Rect b = field.bounds();
    auto place = [&](const os::Rect& local) { return local.offsetBy(r.minX() - b.minX(), r.minY() - b.minY()); };
    if (auto bg = field.background()) {
        picture(bg, r, r);
    } else if (field.borderStyle() == os::TextBorderStyle::RoundedRect) {
        DrawItem fill{DrawItem::Fill, r.insetBy(0.5, 0.5), os::Color::white()};
        fill.radius = 5;
        out.push_back(fill);
        DrawItem outline{DrawItem::Outline, r, os::Color::withWhite(0.8, 1)};
        outline.shape = r.insetBy(0.5, 0.5);
        outline.radius = 5;
        out.push_back(outline);
    } else if (field.borderStyle() == os::TextBorderStyle::Line || field.borderStyle() == os::TextBorderStyle::Bezel) {
        DrawItem outline{DrawItem::Outline, r,
                         field.borderStyle() == os::TextBorderStyle::Line ? os::Color::black() : os::Color::withWhite(0.6, 1)};
        outline.shape = r.insetBy(0.5, 0.5);
        out.push_back(outline);
    }
    if (!field.text().empty())
        out.push_back(textItem(field.displayText(),
                               place(field.isEditing() ? field.editingRectForBounds(b) : field.textRectForBounds(b)),
                               field.font(), field.textColor(), field.textAlignment()));
    else if (!field.placeholder().empty())
        out.push_back(textItem(field.placeholder(), place(field.placeholderRectForBounds(b)), field.font(),
                               os::Color::withWhite(0.7, 1), field.textAlignment()));
}

// What a bench knows a view of a kind the floor does not know draws (its frame in window points):
// true when it added that, else the floor lays a wash over the view's frame.
using ViewDrawing = bool (*)(const os::View& view, const os::Rect& r, std::vector<DrawItem>& out);
inline std::vector<ViewDrawing>& viewDrawings() {
    static std::vector<ViewDrawing> drawings;
    return drawings;
}

// A toolbar's bar (its background image, else its tint unless it has a background colour) and the
// hairline along its top.
template <class PictureFn>
void toolbarOf(const os::Toolbar& bar, const os::Rect& r, std::vector<DrawItem>& out, PictureFn& picture) {
    if (const auto& image = bar.backgroundImage()) {
        picture(image, r, r);
        return;
    }
    os::Color fill = bar.barTintColor().value_or(bar.barStyle() == os::BarStyle::Default ? os::Color::withWhite(0.97, 1)
                                                                                          : os::Color::withWhite(0.1, 1));
    if (bar.isTranslucent()) fill = fill.colorWithAlpha(fill.a() * 0.94);
    if (!bar.backgroundColor()) out.push_back({DrawItem::Fill, r, fill});
    out.push_back({DrawItem::Fill, os::Rect(r.minX(), r.minY(), r.width(), 0.5), os::Color::withWhite(0, 0.3)});
}

// A drawn number pad: three columns of four rows, white key faces with their digits, the delete
// key's tag and cross (its panel is the view's background colour).
inline void numberPadOf(const os::Rect& r, std::vector<DrawItem>& out) {
    const double colW = r.width() / 3, rowH = r.height() / 4;
    const os::Font font = os::Font::systemFont(std::clamp(rowH * 0.45, 16.0, 30.0));
    const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
    for (int i = 0; i < 12; ++i) {
        os::Rect key(r.minX() + colW * (i % 3), r.minY() + rowH * (i / 3), colW, rowH);
        if (labels[i][0]) {
            out.push_back({DrawItem::Fill, key.insetBy(0.5, 0.5), os::Color::white()});
            out.push_back(textItem(labels[i], key, font, os::Color::black(), os::TextAlignment::Center));
        } else if (i == 11) {
            const double cx = key.midX(), cy = key.midY(), h = std::min(colW, rowH) * 0.18, w = h * 2.4;
            const double left = cx - w / 2, right = cx + w / 2, tip = left + h, xc = (tip + right) / 2, d = h * 0.45;
            DrawItem glyph{DrawItem::Lines, key, os::Color::black()};
            glyph.lineWidth = 1.2;
            const os::Point tag[] = {{left, cy}, {tip, cy - h}, {right, cy - h}, {right, cy + h}, {tip, cy + h}};
            for (int k = 0; k < 5; ++k) glyph.points.insert(glyph.points.end(), {tag[k], tag[(k + 1) % 5]});
            glyph.points.insert(glyph.points.end(), {{xc - d, cy - d}, {xc + d, cy + d}, {xc - d, cy + d}, {xc + d, cy - d}});
            out.push_back(std::move(glyph));
        }
    }
}

// Every visible fill, text and image under `v` that reaches the window's bounds and the bounds of
// the clipping views above it.
inline void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, Pictures& pictures,
                    std::vector<DrawItem>& out, std::optional<os::Rect> clip = std::nullopt,
                    std::optional<std::pair<os::Rect, double>> rounded = std::nullopt) {
    if (v->isHidden() || v->alpha() <= 0) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (!clip) clip = w->bounds();
    // Outside the clip a view draws nothing, but its subviews (a scroll view's content) may reach it.
    bool visible = r.intersects(*clip);
    os::Rect inner = v->clipsToBounds() ? r.intersection(*clip) : *clip;
    // The innermost clipping view with rounded corners clips its subviews to their shape.
    auto innerRounded = rounded;
    if (v->clipsToBounds() && v->layer()->cornerRadius() > 0)
        innerRounded = std::pair{r, std::min(v->layer()->cornerRadius(), std::min(r.width(), r.height()) / 2)};
    // The clips that cut into `item`: the rectangle where it reaches beyond it, the rounded shape
    // where it reaches into a corner.
    auto cut = [&](DrawItem& item) {
        if (!(*clip == w->bounds()) && !clip->contains(item.rect)) item.clip = *clip;
        if (!rounded) return;
        const auto& [shape, radius] = *rounded;
        if (!shape.insetBy(radius, 0).contains(item.rect) && !shape.insetBy(0, radius).contains(item.rect))
            item.rounded = shape, item.roundedRadius = radius;
    };
    // A shadow falls outside the bounds, before what the view draws.
    auto shadow = [&] {
        if (auto it = shadowOf(v, r, w->screenScale()); it && it->rect.intersects(*clip)) {
            cut(*it);
            out.push_back(*it);
        }
    };
    if (!visible) {
        shadow();
        if (!v->clipsToBounds())
            for (auto& s : v->subviews()) flatten(s, w, pictures, out, inner, innerRounded);
        return;
    }
    shadow();
    const std::size_t first = out.size();
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) {
        out.push_back({DrawItem::Fill, r, *bg});
        out.back().radius = std::min(v->layer()->cornerRadius(), std::min(r.width(), r.height()) / 2);
        out.back().clips = true;  // a background stays within its frame: filled only where it shows
    }
    // `image` stretched over `in` (window points), resampled once to its drawn pixels, shown
    // within `shown`.
    auto picture = [&](const os::Ref<os::Image>& image, const os::Rect& in, const os::Rect& shown) {
        DrawItem item{DrawItem::Picture, in.intersection(shown)};
        if (item.rect.isNull()) return;
        item.picture = pictures.surfaceFor(image);
        item.pictureWidth = image->size().width;
        item.pictureHeight = image->size().height;
        double scale = w->screenScale();
        int x0 = static_cast<int>(std::floor(in.minX() * scale)), y0 = static_cast<int>(std::floor(in.minY() * scale));
        int x1 = static_cast<int>(std::ceil(in.maxX() * scale)), y1 = static_cast<int>(std::ceil(in.maxY() * scale));
        if (x1 > x0 && y1 > y0 && item.pictureWidth > 0 && item.pictureHeight > 0) {
            item.resampled = pictures.resampled(item.picture, x1 - x0, y1 - y0,
                                                {in.minX() * scale - x0, in.minY() * scale - y0},
                                                os::Size{in.width() * scale, in.height() * scale});
            item.pictureX = x0;
            item.pictureY = y0;
        }
        out.push_back(item);
    };
    // An image view's picture placed by its content mode, within its frame when it clips.
    if (auto image = std::dynamic_pointer_cast<os::ImageView>(v); image && image->displayedImage()) {
        os::Rect drawn = v->convertRectToView(image->displayedImageRect(), w);
        picture(image->displayedImage(), drawn, v->clipsToBounds() ? r : drawn);
    }
    auto l = std::dynamic_pointer_cast<os::Label>(v);
    if (auto button = std::dynamic_pointer_cast<os::Button>(v)) {
        // A button draws its background image and, of the info and disclosure kinds, a ringed
        // mark; its title and image are subviews.
        if (auto bg = button->currentBackgroundImage()) {
            os::Rect drawn = v->convertRectToView(button->backgroundRectForBounds(v->bounds()), w);
            picture(bg, drawn, drawn);
        }
        auto type = button->buttonType();
        if (type == os::ButtonType::DetailDisclosure || type == os::ButtonType::InfoLight || type == os::ButtonType::InfoDark)
            out.push_back({DrawItem::Shape, r, button->tintColor()});
    } else if (auto map = std::dynamic_pointer_cast<os::MapView>(v)) {
        mapGrid(*map, r, out);
    } else if (auto pin = std::dynamic_pointer_cast<os::AnnotationView>(v); pin && pin->image()) {
        picture(pin->image(), r, r);
    } else if (auto segments = std::dynamic_pointer_cast<os::SegmentedControl>(v)) {
        segmentsOf(*segments, r, out, picture);
    } else if (auto field = std::dynamic_pointer_cast<os::TextField>(v)) {
        fieldOf(*field, r, out, picture);
    } else if (auto spinner = std::dynamic_pointer_cast<os::ActivityIndicatorView>(v)) {
        // An activity indicator's twelve spokes, stroked as it strokes them.
        out.push_back({DrawItem::Spokes, r, spinner->color()});
    } else if (auto bar = std::dynamic_pointer_cast<os::Toolbar>(v)) {
        toolbarOf(*bar, r, out, picture);
    } else if (auto keys = std::dynamic_pointer_cast<os::KeyboardView>(v); keys && keys->layout() == os::KeyboardView::Layout::NumberPad) {
        numberPadOf(r, out);
    } else if (!l && !std::dynamic_pointer_cast<os::ImageView>(v) && v->drawsContent()) {
        // Of what it draws only where: a wash over its frame, at most the work it does itself.
        const auto& known = viewDrawings();
        if (std::none_of(known.begin(), known.end(), [&](ViewDrawing d) { return d(*v, r, out); }))
            out.push_back({DrawItem::Fill, r, os::Color::withRGBA(0.2, 0.45, 0.8, 0.3)});
    }
    if (l) {
        std::string text = l->hasAttributedText() ? l->attributedText().string() : l->text();
        if (!text.empty()) {
            // In the colour the label draws in: highlighted, or dimmed when disabled.
            os::Color color = l->isHighlighted() && l->highlightedTextColor() ? *l->highlightedTextColor() : l->textColor();
            if (!l->isEnabled()) color = color.colorWithAlpha(color.a() * 0.5);
            DrawItem item{DrawItem::Text, r, color, text, l->font().pointSize(), l->font().isBold()};
            item.lines = l->numberOfLines();
            item.alignment = l->textAlignment();
            if (l->hasAttributedText()) {
                item.attributed = l->attributedText();
                for (const auto& run : item.attributed.runs())
                    if (const auto& image = run.attributes.attachment; image && image->pixelWidth() > 0)
                        item.attachments.emplace_back(image.get(), pictures.surfaceFor(image));
            }
            layOut(item);
            out.push_back(item);
        }
    }
    // What the view draws is cut by the clipping views above it, as the screen cuts it.
    double alpha = 1;
    for (auto p = v; p; p = p->superview()) alpha *= std::clamp(p->alpha(), 0.0, 1.0);
    for (std::size_t i = first; i < out.size(); ++i) {
        cut(out[i]);
        out[i].alpha = alpha;
    }
    if (v->clipsToBounds())
        for (std::size_t i = first; i < out.size(); ++i) out[i].clips = true;
    for (auto& s : v->subviews()) flatten(s, w, pictures, out, inner, innerRounded);
    // The layer's border, over its subviews and outside its own clip.
    const os::Layer& layer = *v->layer();
    if (layer.borderWidth() > 0 && layer.borderColor().a() > 0) {
        const double inset = layer.borderWidth() / 2;
        DrawItem border{DrawItem::Outline, r, layer.borderColor()};
        border.alpha = alpha;
        border.shape = r.insetBy(inset, inset);
        border.radius = std::max(0.0, layer.cornerRadius() - inset);
        border.lineWidth = layer.borderWidth();
        cut(border);
        out.push_back(border);
    }
}

// As the window's renderer does: the device pixels of each clipping item that no opaque fill
// drawn after it wholly covers, as a few boxes (x0, y0, x1, y1); none for an item wholly covered.
// Items that do not clip have no entry.
inline std::vector<std::optional<std::vector<std::array<int, 4>>>> openPixels(const std::vector<DrawItem>& items,
                                                                              double scale) {
    using Box = std::array<int, 4>;
    std::vector<std::optional<std::vector<Box>>> open(items.size());
    constexpr double slack = 1.0 / 1024;
    std::vector<std::pair<std::size_t, Box>> covers;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        if (it.kind != DrawItem::Fill || it.color.a() < 1 || it.radius > 0 || it.rounded) continue;
        // A fill covers only what its clipping views let it draw.
        const os::Rect r = it.clip ? it.rect.intersection(*it.clip) : it.rect;
        if (r.isNull() || r.isEmpty()) continue;
        Box b{static_cast<int>(std::ceil(r.minX() * scale - slack)), static_cast<int>(std::ceil(r.minY() * scale - slack)),
              static_cast<int>(std::floor(r.maxX() * scale + slack)), static_cast<int>(std::floor(r.maxY() * scale + slack))};
        if (b[2] > b[0] && b[3] > b[1]) covers.push_back({i, b});
    }
    // What of `box` no opaque fill drawn after item `i` covers.
    auto uncovered = [&covers](std::size_t i, const Box& box) {
        std::vector<Box> left{box}, next;
        for (const auto& [at, c] : covers) {
            if (at <= i) continue;
            next.clear();
            for (const Box& p : left) {
                Box in{std::max(p[0], c[0]), std::max(p[1], c[1]), std::min(p[2], c[2]), std::min(p[3], c[3])};
                if (in[2] <= in[0] || in[3] <= in[1]) {
                    next.push_back(p);
                    continue;
                }
                if (p[1] < in[1]) next.push_back({p[0], p[1], p[2], in[1]});
                if (in[3] < p[3]) next.push_back({p[0], in[3], p[2], p[3]});
                if (p[0] < in[0]) next.push_back({p[0], in[1], in[0], in[3]});
                if (in[2] < p[2]) next.push_back({in[2], in[1], p[2], in[3]});
            }
            left.swap(next);
            if (left.empty() || left.size() > 64) break;
        }
        return left;
    };
    auto outer = [scale](const os::Rect& r) {
        return Box{static_cast<int>(std::floor(r.minX() * scale + slack)), static_cast<int>(std::floor(r.minY() * scale + slack)),
                   static_cast<int>(std::ceil(r.maxX() * scale - slack)), static_cast<int>(std::ceil(r.maxY() * scale - slack))};
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        if (!it.clips) {
            // Drawn wholly under later opaque fills: not drawn, as the window skips such a subtree.
            const os::Rect r = it.clip ? it.rect.intersection(*it.clip) : it.rect;
            if (!r.isNull() && !r.isEmpty() && uncovered(i, outer(r)).empty()) open[i].emplace();
            continue;
        }
        std::vector<Box> left = uncovered(i, outer(it.rect));
        if (left.size() > 8) {
            Box all = left.front();
            for (const Box& p : left)
                all = {std::min(all[0], p[0]), std::min(all[1], p[1]), std::max(all[2], p[2]), std::max(all[3], p[3])};
            left = {all};
        }
        open[i] = std::move(left);
    }
    return open;
}

// Draws the items into a fresh surface of the window's size at `scale` (as the window makes a new
// bitmap for each frame) with the texts and pictures kept from flattening. The surface is returned
// when `keep` is set (for comparing pixels), else destroyed.
// The items drawn on `cr` (in window points, at `scale`); with `only`, just those that reach into
// that rectangle.
inline void drawItems(cairo_t* cr, const std::vector<DrawItem>& items, double scale,
                      const std::optional<os::Rect>& only = std::nullopt) {
    const auto open = openPixels(items, scale);
    // Items in a row under the same clip (the children of one clipping view) share one clip, as
    // the window clips once for a view's subtree.
    std::optional<std::optional<os::Rect>> shared;
    std::optional<os::Rect> sharedRounded;
    double sharedRadius = 0;
    auto clipTo = [cr](const DrawItem& it) {
        if (it.clip) {
            cairo_rectangle(cr, it.clip->minX(), it.clip->minY(), it.clip->width(), it.clip->height());
            cairo_clip(cr);
        }
        if (it.rounded) {
            roundedRect(cr, it.rounded->minX(), it.rounded->minY(), it.rounded->width(), it.rounded->height(),
                        it.roundedRadius);
            cairo_clip(cr);
        }
    };
    auto endShared = [&] {
        if (shared) cairo_restore(cr);
        shared.reset();
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        if (only && !it.rect.intersects(*only)) continue;
        if (open[i] && open[i]->empty()) continue;
        const bool cutIn = it.clip || it.rounded;
        if (open[i] || !cutIn || !shared || !(*shared == it.clip) || !(sharedRounded == it.rounded) ||
            sharedRadius != it.roundedRadius)
            endShared();
        if (cutIn && !open[i] && !shared) {
            cairo_save(cr);
            clipTo(it);
            shared = it.clip;
            sharedRounded = it.rounded;
            sharedRadius = it.roundedRadius;
        }
        const bool clipped = bool(open[i]);
        // A fill is drawn once for each of its open boxes, each its own clip: through a clip of
        // several boxes Cairo rounds a fractional edge's coverage otherwise than through one, so a
        // drawing clipped further (to a strip drawn again) would differ from a whole one.
        const bool each = clipped && it.kind == DrawItem::Fill;
        for (std::size_t pass = 0; pass < (each ? open[i]->size() : 1); ++pass) {
        if (each && only) {
            const auto& b = (*open[i])[pass];
            if (!os::Rect(b[0] / scale, b[1] / scale, (b[2] - b[0]) / scale, (b[3] - b[1]) / scale).intersects(*only))
                continue;
        }
        if (clipped) cairo_save(cr);
        if (cutIn && open[i]) clipTo(it);
        if (open[i]) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            for (std::size_t k = each ? pass : 0; k < (each ? pass + 1 : open[i]->size()); ++k) {
                const auto& b = (*open[i])[k];
                cairo_rectangle(cr, b[0], b[1], b[2] - b[0], b[3] - b[1]);
            }
            cairo_restore(cr);
            cairo_clip(cr);
        }
        switch (it.kind) {
        case DrawItem::Fill:
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a() * it.alpha);
            if (it.radius > 0) roundedRect(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height(), it.radius);
            else cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_fill(cr);
            break;
        case DrawItem::Shadow: drawShadow(cr, it, scale); break;
        case DrawItem::Outline:
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a() * it.alpha);
            cairo_set_line_width(cr, it.lineWidth);
            if (it.radius > 0)
                roundedRect(cr, it.shape.minX(), it.shape.minY(), it.shape.width(), it.shape.height(),
                            std::min(it.radius, std::min(it.shape.width(), it.shape.height()) / 2));
            else cairo_rectangle(cr, it.shape.minX(), it.shape.minY(), it.shape.width(), it.shape.height());
            cairo_stroke(cr);
            break;
        case DrawItem::Lines:
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a() * it.alpha);
            cairo_set_line_width(cr, it.lineWidth);
            for (std::size_t p = 0; p + 1 < it.points.size(); p += 2) {
                cairo_move_to(cr, it.points[p].x, it.points[p].y);
                cairo_line_to(cr, it.points[p + 1].x, it.points[p + 1].y);
            }
            cairo_stroke(cr);
            break;
        case DrawItem::Spokes: {
            const double radius = std::min(it.rect.width(), it.rect.height()) / 2;
            const double cx = it.rect.minX() + it.rect.width() / 2, cy = it.rect.minY() + it.rect.height() / 2;
            cairo_set_line_width(cr, std::max(1.5, radius / 5));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int k = 0; k < 12; ++k) {
                const double a = k * M_PI / 6;
                cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), (0.25 + 0.75 * k / 11.0) * it.alpha);
                cairo_move_to(cr, cx + std::cos(a) * radius * 0.5, cy + std::sin(a) * radius * 0.5);
                cairo_line_to(cr, cx + std::cos(a) * radius * 0.9, cy + std::sin(a) * radius * 0.9);
                cairo_stroke(cr);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        }
        case DrawItem::Shape: {
            // The ringed mark of an info button: a circle stroked within its frame, the stem and
            // the dot of an "i" filled.
            const double w = it.rect.width() - 2, h = it.rect.height() - 2, side = std::min(w, h);
            if (side <= 0) break;
            const double cx = it.rect.minX() + 1 + w / 2, cy = it.rect.minY() + 1 + h / 2;
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a() * it.alpha);
            cairo_set_line_width(cr, 1);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, side / 2, 0, 2 * M_PI);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - 1, cy - side * 0.1, 2, side * 0.35);
            cairo_rectangle(cr, cx - 1, cy - side * 0.3, 2, 2);
            cairo_fill(cr);
            break;
        }
        case DrawItem::Picture: {
            if (!it.resampled) break;
            // Already sampled for its drawn pixels: copied one to one, clipped to the frame.
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, it.rect.minX() * scale, it.rect.minY() * scale, it.rect.width() * scale,
                            it.rect.height() * scale);
            cairo_clip(cr);
            cairo_set_source_surface(cr, it.resampled, it.pictureX, it.pictureY);
            if (it.alpha < 1) cairo_paint_with_alpha(cr, it.alpha);
            else cairo_paint(cr);
            cairo_restore(cr);
            break;
        }
        case DrawItem::Text: {
            if (!it.layout) break;
            // Centred vertically in its frame, as a label draws.
            cairo_save(cr);
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_clip(cr);
            // Less than opaque: drawn apart and painted at that opacity, as the views draw text.
            if (it.alpha < 1) cairo_push_group(cr);
            cairo_move_to(cr, it.rect.minX(), it.rect.minY() + (it.rect.height() - it.textHeight) / 2);
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            pango_cairo_show_layout(cr, it.layout.get());
            if (it.alpha < 1) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, it.alpha);
            }
            cairo_restore(cr);
            break;
        }
        }
        if (clipped) cairo_restore(cr);
        }
    }
    endShared();
}

inline cairo_surface_t* draw(const std::vector<DrawItem>& items, double width, double height, double scale,
                             bool keep = false) {
    int pw = static_cast<int>(width * scale), ph = static_cast<int>(height * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    drawItems(cr, items, scale);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    if (keep) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

// Device pixels from (x0, y0) to (x1, y1), both inclusive.
struct PixelBox {
    int x0, y0, x1, y1;
};

// The share of pixels (0 to 1) where two surfaces of one size differ by more than `tolerance` in
// any channel; 1 when the sizes differ. With `where`, the box around the differing pixels.
inline double differingShare(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 2, PixelBox* where = nullptr) {
    int pw = cairo_image_surface_get_width(a), ph = cairo_image_surface_get_height(a);
    if (pw != cairo_image_surface_get_width(b) || ph != cairo_image_surface_get_height(b)) return 1;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    std::size_t differing = 0;
    for (int y = 0; y < ph; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                                static_cast<std::size_t>(y) * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                                static_cast<std::size_t>(y) * cairo_image_surface_get_stride(b));
        for (int x = 0; x < pw; ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                int d = static_cast<int>((ra[x] >> shift) & 0xFF) - static_cast<int>((rb[x] >> shift) & 0xFF);
                if (d > tolerance || d < -tolerance) {
                    if (where && !differing) *where = {x, y, x, y};
                    if (where) *where = {std::min(where->x0, x), std::min(where->y0, y), std::max(where->x1, x), y};
                    ++differing;
                    break;
                }
            }
    }
    return static_cast<double>(differing) / (static_cast<double>(pw) * ph);
}

// How the floor's drawing of `items` differs from the screen's `frame`: the share of pixels (0 to 1)
// differing by more than `tolerance` in any channel and the largest difference in a channel, over
// the frame and over the pixels the shadows reach. The shares are 1 when the sizes differ.
struct FrameDifference {
    double share = 1;
    int largest = 255;
    double shadowShare = 1;
    int shadowLargest = 255;
};

// The shadows' reach is that of `shadows` when given, else of `items`.
inline FrameDifference frameDifference(const std::vector<DrawItem>& items, const os::Image& frame, double scale,
                                       int tolerance = 0, const std::vector<DrawItem>* shadows = nullptr) {
    FrameDifference out;
    cairo_surface_t* s = draw(items, frame.size().width, frame.size().height, scale, true);
    const int pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
    if (pw == static_cast<int>(frame.pixelWidth()) && ph == static_cast<int>(frame.pixelHeight())) {
        std::vector<char> shadowed(static_cast<std::size_t>(pw) * ph);
        for (const auto& it : shadows ? *shadows : items) {
            if (it.kind != DrawItem::Shadow) continue;
            os::Rect r = it.clip ? it.rect.intersection(*it.clip) : it.rect;
            const int x0 = std::max(0, static_cast<int>(std::floor(r.minX() * scale)));
            const int y0 = std::max(0, static_cast<int>(std::floor(r.minY() * scale)));
            const int x1 = std::min(pw, static_cast<int>(std::ceil(r.maxX() * scale)));
            const int y1 = std::min(ph, static_cast<int>(std::ceil(r.maxY() * scale)));
            for (int y = y0; y < y1; ++y)
                std::fill_n(shadowed.begin() + static_cast<std::ptrdiff_t>(y) * pw + x0, std::max(0, x1 - x0), 1);
        }
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        std::size_t differing = 0, shadowPixels = 0, shadowDiffering = 0;
        out.largest = out.shadowLargest = 0;
        for (int y = 0; y < ph; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < pw; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * pw + x;
                const std::uint32_t a = row[x], b = frame.pixels()[at];
                int most = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
                out.largest = std::max(out.largest, most);
                differing += most > tolerance;
                if (shadowed[at]) {
                    ++shadowPixels;
                    shadowDiffering += most > tolerance;
                    out.shadowLargest = std::max(out.shadowLargest, most);
                }
            }
        }
        out.share = static_cast<double>(differing) / (static_cast<double>(pw) * ph);
        out.shadowShare = shadowPixels ? static_cast<double>(shadowDiffering) / static_cast<double>(shadowPixels) : 0;
    }
    cairo_surface_destroy(s);
    return out;
}

// The share of pixels (0 to 1) where the floor's drawing of `items` and the screen's `frame` differ
// by more than `tolerance` in any channel; 1 when the sizes differ.
inline double differingShare(const std::vector<DrawItem>& items, const os::Image& frame, double scale,
                             int tolerance = 2) {
    return frameDifference(items, frame, scale, tolerance).share;
}

// Layer shadows alone (rounded and square, two blurs, one offset sideways), drawn by a window of
// `scale` and by the floor: how they differ. A shadow the screen covers cannot show this.
inline FrameDifference shadowsAgainstScreen(double scale) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 160));
    window->setScreenScale(scale);
    window->setBackgroundColor(os::Color::white());
    struct Card {
        os::Rect frame;
        double corner, blur;
        os::Size offset;
    };
    for (const Card& c : {Card{{20, 20, 120, 60}, 8, 3, {0, 5}}, Card{{170, 30, 110, 50}, 0, 6, {-3, 2}},
                          Card{{40, 110, 240, 30.5}, 4, 1.5, {0, -3}}}) {
        auto card = os::make<os::View>(c.frame);
        card->setBackgroundColor(os::Color::withWhite(0.95));
        card->layer()->setCornerRadius(c.corner);
        card->layer()->setShadowOpacity(0.5);
        card->layer()->setShadowRadius(c.blur);
        card->layer()->setShadowOffset(c.offset);
        window->addSubview(card);
    }
    window->layoutIfNeeded();
    auto frame = window->snapshot();
    Pictures pictures;
    std::vector<DrawItem> items;
    flatten(window, window, pictures, items);
    return frameDifference(items, *frame, scale);
}

// "<what>: the floor against the screen: P% of pixels differ (at most D a channel); within the
// shadows' reach Q% (at most E)", the same without the shadows, and shadows alone, on stderr.
inline void printFrameDifference(const char* what, const std::vector<DrawItem>& items, const os::Image& frame,
                                 double scale) {
    FrameDifference d = frameDifference(items, frame, scale);
    std::vector<DrawItem> unshadowed;
    for (const auto& it : items)
        if (it.kind != DrawItem::Shadow) unshadowed.push_back(it);
    FrameDifference without = frameDifference(unshadowed, frame, scale, 0, &items);
    FrameDifference alone = shadowsAgainstScreen(scale);
    std::fprintf(stderr, "%s: the floor against the screen: %.3f%% of pixels differ (at most %d a channel); "
                 "%zu shadows, within their reach %.3f%% (at most %d); without them %.3f%% and %.3f%%; "
                 "shadows alone %.3f%% (at most %d)\n",
                 what, d.share * 100, d.largest, items.size() - unshadowed.size(), d.shadowShare * 100,
                 d.shadowLargest, without.share * 100, without.shadowShare * 100, alone.share * 100, alone.largest);
}


}  // namespace zvbench
