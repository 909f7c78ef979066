#pragma once
// The floor of the screen benchmarks: what a laid-out window shows, flattened into fills, texts and
// images in window points, drawn straight into a Cairo surface with Pango, with no view tree. A
// view that draws itself (a colour chip, an info button) is drawn as a rounded shape of its frame.
// Text is laid out with the font options the views use, so it measures and wraps the same.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace zvbench {

struct DrawItem {
    enum Kind { Fill, Text, Picture, Shape } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
    long lines = 1;
    os::TextAlignment alignment = os::TextAlignment::Left;
    cairo_surface_t* picture = nullptr;  // owned by the Pictures the frame was flattened with
    double pictureWidth = 0, pictureHeight = 0;  // points
};

// Cairo surfaces of the images a frame shows, made once outside the timed loop.
class Pictures {
public:
    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures() {
        for (auto& [image, surface] : surfaces_) cairo_surface_destroy(surface);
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

private:
    std::map<const os::Image*, cairo_surface_t*> surfaces_;
    std::vector<os::Ref<os::Image>> keep_;
};

// Every visible fill, text and image under `v` that reaches the window's bounds and the bounds of
// the clipping views above it.
inline void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, Pictures& pictures,
                    std::vector<DrawItem>& out, std::optional<os::Rect> clip = std::nullopt) {
    if (v->isHidden() || v->alpha() <= 0) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (!clip) clip = w->bounds();
    // Outside the clip a view draws nothing, but its subviews (a scroll view's content) may reach it.
    bool visible = r.intersects(*clip);
    os::Rect inner = v->clipsToBounds() ? r.intersection(*clip) : *clip;
    if (!visible) {
        if (!v->clipsToBounds())
            for (auto& s : v->subviews()) flatten(s, w, pictures, out, inner);
        return;
    }
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) out.push_back({DrawItem::Fill, r, *bg});
    if (auto image = std::dynamic_pointer_cast<os::ImageView>(v); image && image->image()) {
        DrawItem item{DrawItem::Picture, r};
        item.picture = pictures.surfaceFor(image->image());
        item.pictureWidth = image->image()->size().width;
        item.pictureHeight = image->image()->size().height;
        out.push_back(item);
    }
    auto l = std::dynamic_pointer_cast<os::Label>(v);
    if (!l && !std::dynamic_pointer_cast<os::ImageView>(v) && v->drawsContent())
        out.push_back({DrawItem::Shape, r, os::Color::withRGBA(0.2, 0.45, 0.8)});
    if (l) {
        std::string text = l->hasAttributedText() ? l->attributedText().string() : l->text();
        if (!text.empty()) {
            DrawItem item{DrawItem::Text, r, l->textColor(), text, l->font().pointSize(), l->font().isBold()};
            item.lines = l->numberOfLines();
            item.alignment = l->textAlignment();
            out.push_back(item);
        }
    }
    for (auto& s : v->subviews()) flatten(s, w, pictures, out, inner);
}

// Draws the items into a fresh surface of the window's size at `scale` and copies the pixels out,
// as a snapshot does.
inline void draw(const std::vector<DrawItem>& items, double width, double height, double scale,
                 std::vector<std::uint32_t>& copy) {
    int pw = static_cast<int>(width * scale), ph = static_cast<int>(height * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // One Pango context for the frame, with unhinted, unrounded metrics as the views lay text out.
    PangoContext* pango = pango_cairo_create_context(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(pango, 72);
    pango_context_set_round_glyph_positions(pango, FALSE);
    for (const auto& it : items) {
        switch (it.kind) {
        case DrawItem::Fill:
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_fill(cr);
            break;
        case DrawItem::Shape: {
            double radius = std::min(it.rect.width(), it.rect.height()) / 4;
            double x = it.rect.minX() + 1, y = it.rect.minY() + 1, w = it.rect.width() - 2, h = it.rect.height() - 2;
            if (w <= 0 || h <= 0) break;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
            cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
            cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
            cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), 0.3);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        }
        case DrawItem::Picture: {
            if (it.pictureWidth <= 0 || it.pictureHeight <= 0) break;
            cairo_save(cr);
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_clip(cr);
            cairo_translate(cr, it.rect.minX(), it.rect.minY());
            int sw = cairo_image_surface_get_width(it.picture), sh = cairo_image_surface_get_height(it.picture);
            cairo_scale(cr, it.rect.width() / sw, it.rect.height() / sh);
            cairo_set_source_surface(cr, it.picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            break;
        }
        case DrawItem::Text: {
            PangoLayout* layout = pango_layout_new(pango);
            PangoFontDescription* font = pango_font_description_new();
            pango_font_description_set_family(font, "DejaVu Sans");
            pango_font_description_set_weight(font, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_absolute_size(font, it.fontSize * PANGO_SCALE);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, it.text.c_str(), -1);
            pango_layout_set_width(layout, static_cast<int>(it.rect.width() * PANGO_SCALE));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            if (it.lines != 1) {
                pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
                pango_layout_set_height(layout, it.lines > 1 ? -static_cast<int>(it.lines)
                                                             : static_cast<int>(it.rect.height() * PANGO_SCALE));
            }
            if (it.alignment == os::TextAlignment::Center) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            else if (it.alignment == os::TextAlignment::Right) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
            // Centred vertically in its frame, as a label draws.
            int tw = 0, th = 0;
            pango_layout_get_pixel_size(layout, &tw, &th);
            cairo_save(cr);
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_clip(cr);
            cairo_move_to(cr, it.rect.minX(), it.rect.minY() + (it.rect.height() - th) / 2);
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
            pango_font_description_free(font);
            g_object_unref(layout);
            break;
        }
        }
    }
    g_object_unref(pango);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    copy.resize(static_cast<std::size_t>(pw) * ph);
    std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
    cairo_surface_destroy(surface);
}

}  // namespace zvbench
