// A tablet window (1024 x 768 points, scale 2) with a wrapping-rows carousel of 50 tiles (an
// image and two labels), scrolled 40 points a frame through the whole content, recycling and
// filling at each step, and rendered; next to Cairo and Pango drawing what the window shows of the
// same tiles straight into a surface (the floor). Reports the tiles the data source had to make,
// and the ratio of the two (the median of five repetitions each; target: at most 2x).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2, kStep = 40;
constexpr int kTiles = 50;
const os::Size kTile{240, 200};

class Tiles : public ZCCarouselViewDataSource {
public:
    os::Ref<os::Image> image = os::Image::filled({224, 140}, os::Color::fromRGB255(40, 120, 200), kScale);
    int made = 0;
    unsigned numberOfTilesInCarousel(ZCCarouselView&) override { return kTiles; }
    os::Size carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) override { return kTile; }
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& c, unsigned index) override {
        auto tile = std::dynamic_pointer_cast<ZCCarouselViewTile>(c.dequeueResuableTile());
        if (!tile) {
            ++made;
            tile = os::make<ZCCarouselViewTile>(os::Rect({0, 0}, kTile));
            tile->setBackgroundColor(os::Color::white());
            auto iv = os::make<os::ImageView>(os::Rect(8, 8, 224, 140));
            auto title = os::make<os::Label>(os::Rect(8, 154, 224, 20));
            title->setFont(os::Font::boldSystemFont(15));
            auto sub = os::make<os::Label>(os::Rect(8, 176, 224, 16));
            sub->setFont(os::Font::systemFont(12));
            tile->addSubview(iv);
            tile->addSubview(title);
            tile->addSubview(sub);
            tile->setImageView(iv);
            tile->setTitleLabel(title);
            tile->setSubtitleLabel(sub);
        }
        tile->imageView()->setImage(image);
        tile->titleLabel()->setText("2016 Sedan Touring " + std::to_string(index));
        tile->subtitleLabel()->setText("From $24,510");
        return tile;
    }
};

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZCCarouselView> carousel;
    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
    Screen() {
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        carousel = os::make<ZCCarouselView>(os::Rect(0, 0, kWidth, kHeight));
        carousel->setStyle(1);
        carousel->setHorizontalContentPadding(11);
        carousel->setVerticalContentPadding(11);
        carousel->setCarouselDataSource(tiles);
        window->addSubview(carousel);
        window->makeKeyAndVisible();
        carousel->reload();
        carousel->layoutIfNeeded();
    }
    double lastOffset() const { return carousel->contentSize().height - kHeight; }
    void scrollTo(double y) {
        carousel->setContentOffset({0, y});
        carousel->layoutIfNeeded();
    }
};

struct Item {
    enum Kind { Fill, Picture, Text } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
};

// What the window shows: views (and their subviews) wholly outside it are left out.
void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, std::vector<Item>& out) {
    if (v->isHidden()) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (r.maxY() <= 0 || r.minY() >= kHeight || r.maxX() <= 0 || r.minX() >= kWidth) return;
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) out.push_back({Item::Fill, r, *bg, {}});
    if (auto iv = std::dynamic_pointer_cast<os::ImageView>(v); iv && iv->image()) out.push_back({Item::Picture, r, {}, {}});
    if (auto l = std::dynamic_pointer_cast<os::Label>(v); l && !l->text().empty())
        out.push_back({Item::Text, r, l->textColor(), l->text(), l->font().pointSize(), l->font().isBold()});
    for (auto& s : v->subviews()) flatten(s, w, out);
}

void BM_CarouselFrame(benchmark::State& state) {
    Screen screen;
    double y = 0;
    long frames = 0;
    for (auto _ : state) {
        screen.scrollTo(y);
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
        y = y + kStep > screen.lastOffset() ? 0 : y + kStep;
        ++frames;
    }
    state.counters["tiles_made"] = static_cast<double>(screen.tiles->made);
    state.counters["visible_tiles"] = static_cast<double>(screen.carousel->visibleTiles().size());
}

void BM_CairoFloor(benchmark::State& state) {
    // The same visible tiles at every offset of the walk, drawn directly.
    Screen screen;
    std::vector<std::vector<Item>> frames;
    for (double y = 0; y <= screen.lastOffset(); y += kStep) {
        screen.scrollTo(y);
        std::vector<Item> items;
        flatten(screen.window, screen.window, items);
        frames.push_back(std::move(items));
    }
    const int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 448, 280);
    {
        cairo_t* c = cairo_create(picture);
        cairo_set_source_rgb(c, 40 / 255.0, 120 / 255.0, 200 / 255.0);
        cairo_paint(c);
        cairo_destroy(c);
    }
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(pw) * ph);
    std::size_t f = 0;
    for (auto _ : state) {
        const auto& items = frames[f];
        f = (f + 1) % frames.size();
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
                cairo_scale(cr, it.rect.width() / 448.0, it.rect.height() / 280.0);
                cairo_set_source_surface(cr, picture, 0, 0);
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
        std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
        benchmark::DoNotOptimize(copy.data());
        cairo_surface_destroy(surface);
    }
    cairo_surface_destroy(picture);
    state.counters["frames_in_walk"] = static_cast<double>(frames.size());
    std::size_t texts = 0;
    for (const auto& items : frames)
        texts += static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const Item& it) { return it.kind == Item::Text; }));
    state.counters["texts_per_frame"] = static_cast<double>(texts) / static_cast<double>(frames.size());
}

BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("a scrolled frame of the 50-tile carousel / Cairo floor", "BM_CarouselFrame", "BM_CairoFloor", 2.0);
    benchmark::Shutdown();
    std::fflush(stdout);
    return 0;
}
