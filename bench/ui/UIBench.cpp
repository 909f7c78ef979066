// One frame of a navigation screen with a 25-row table of image-and-two-label cells at 375x667
// points, scale 2: layout and rendering through os/ui, next to Cairo and Pango drawing the same
// rectangles, images and text straight into a surface (the floor).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>


#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr int kRows = 25;

class Listing : public os::TableViewController {
public:
    os::Ref<os::Image> thumb = os::Image::filled({40, 40}, os::Color::fromRGB255(40, 120, 200), kScale);
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return kRows; }
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 60; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const os::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Subtitle, "Row");
        cell->imageView()->setImage(thumb);
        cell->textLabel()->setText("2016 Sedan Touring " + std::to_string(p.row));
        cell->detailTextLabel()->setText("$24,510 · 12 miles away");
        return cell;
    }
};

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<Listing> listing;
    Screen() {
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        listing = os::make<Listing>();
        listing->setTitle("Results");
        auto nav = os::NavigationController::withRootViewController(listing);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
};

// What the screen shows, flattened to window coordinates, for the floor to draw.
struct Item {
    enum Kind { Fill, Picture, Text } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
};

void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, std::vector<Item>& out) {
    if (v->isHidden()) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) out.push_back({Item::Fill, r, *bg, {}});
    if (auto iv = std::dynamic_pointer_cast<os::ImageView>(v); iv && iv->image())
        out.push_back({Item::Picture, r, os::Color::fromRGB255(40, 120, 200), {}});
    if (auto l = std::dynamic_pointer_cast<os::Label>(v); l && !l->text().empty())
        out.push_back({Item::Text, r, l->textColor(), l->text(), l->font().pointSize(), l->font().isBold()});
    for (auto& s : v->subviews()) flatten(s, w, out);
}

void BM_UIFrame(benchmark::State& state) {
    Screen screen;
    auto table = screen.listing->tableView();
    for (auto _ : state) {
        table->reloadData();
        screen.window->setNeedsLayout();
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    state.counters["visible_rows"] = static_cast<double>(table->visibleCells().size());
}

void BM_CairoFloor(benchmark::State& state) {
    Screen screen;
    screen.window->snapshot();
    std::vector<Item> items;
    flatten(screen.window, screen.window, items);
    const int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
    {
        cairo_t* c = cairo_create(thumb);
        cairo_set_source_rgb(c, 40 / 255.0, 120 / 255.0, 200 / 255.0);
        cairo_paint(c);
        cairo_destroy(c);
    }
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(pw) * ph);
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        for (const auto& it : items) {
            switch (it.kind) {
            case Item::Fill:
                cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
                cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
                cairo_fill(cr);
                break;
            case Item::Picture:
                cairo_save(cr);
                cairo_translate(cr, it.rect.minX(), it.rect.minY());
                cairo_scale(cr, it.rect.width() / 80.0, it.rect.height() / 80.0);
                cairo_set_source_surface(cr, thumb, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                break;
            case Item::Text: {
                PangoLayout* layout = pango_cairo_create_layout(cr);
                PangoFontDescription* font = pango_font_description_new();
                pango_font_description_set_family(font, "DejaVu Sans");
                pango_font_description_set_weight(font, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                pango_font_description_set_absolute_size(font, it.fontSize * PANGO_SCALE);
                pango_layout_set_font_description(layout, font);
                pango_layout_set_text(layout, it.text.c_str(), -1);
                pango_layout_set_width(layout, static_cast<int>(it.rect.width() * PANGO_SCALE));
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
                cairo_save(cr);
                cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
                cairo_clip(cr);
                cairo_move_to(cr, it.rect.minX(), it.rect.minY());
                cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
                pango_cairo_show_layout(cr, layout);
                cairo_restore(cr);
                pango_font_description_free(font);
                g_object_unref(layout);
                break;
            }
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // The UI frame ends in an image of its own; so does the floor.
        std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
        benchmark::DoNotOptimize(copy.data());
        cairo_surface_destroy(surface);
    }
    cairo_surface_destroy(thumb);
    state.counters["items"] = static_cast<double>(items.size());
}

BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
