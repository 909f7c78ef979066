// The Yard Mate saved-cars carousel on a phone window (375 x 667 points, scale 2) with 20 cards
// whose pictures come from the memory cache: each frame a drag step of 60 points and, every sixth
// frame, the snap to the next card, laid out and rendered; side by side in one run with Cairo and
// Pango drawing the same visible cards and label straight into a surface (target: at most 2x,
// under 8 ms a frame). Each is the median of five repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
#include "os/gfx/Image.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2, kStep = 60;

os::Ref<ZVVehicleInventory> benchListing(int i) {
    auto l = os::make<ZVVehicleInventory>();
    l->inventoryId = "N-" + std::to_string(500000 + i);
    l->vin = "ZA1C15LA2FL" + std::to_string(500000 + i);
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->year = std::string("2015");
    l->trim = std::string(i % 2 ? "Touring" : "Limited");
    l->setInventoryType(std::string("NEW"));
    l->setStyleName(std::string("Touring 4dr Sedan (2.5L 4cyl 6A)"));
    l->setMsrpPrice(std::to_string(27000 + 150 * i));
    l->setInventoryPrice(std::to_string(26000 + 150 * i));
    auto d = ZVDealer::dealer();
    d->setDealerId(ZVDealerId("1000101"));
    d->setLocationId(ZVLocationId("71"));
    d->setName(std::string("Springfield Aurelia"));
    l->setDealer(d);
    return l;
}

struct Carousel {
    os::Ref<os::Window> window;
    os::Ref<ZVSavedCarsViewController> screen;
    Carousel() {
        ZVSavedCarsViewController::registerScene();
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        screen = std::dynamic_pointer_cast<ZVSavedCarsViewController>(
            os::Storyboard::named(ZVSavedCarsViewController::kStoryboard)
                ->instantiateViewControllerWithIdentifier(ZVSavedCarsViewController::kSceneIdentifier));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->setFrame(window->bounds());
        for (int i = 0; i < 20; ++i) {
            auto m = os::make<ZVYardMateViewModel>();
            m->inventory = benchListing(i);
            m->loan = ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(26000 + 150 * i, 0.049, 0.0625);
            m->lease = ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(26000 + 150 * i, 0.0019, 0.0625);
            m->onLotInventoryCount = 12;
            m->order = static_cast<std::uint64_t>(i);
            screen->yardMateViewModels[*m->inventory->inventoryId] = m;
        }
        screen->collectionView->reloadData();
        screen->collectionView->layoutIfNeeded();
    }
    double lastOffset() const {
        return screen->collectionView->collectionViewLayout()->collectionViewContentSize().width - kWidth;
    }
    // One frame: the drag moves on, and every sixth frame the carousel comes to rest on a card.
    void frame(long n) {
        auto cv = screen->collectionView;
        double x = cv->contentOffset().x + kStep;
        if (x > lastOffset()) x = 0;
        if (n % 6 == 5)
            x = cv->collectionViewLayout()->targetContentOffsetForProposedContentOffsetWithScrollingVelocity({x, 0}, {0, 0}).x;
        cv->setContentOffset({x, 0});
        window->layoutIfNeeded();
    }
};

// What a frame shows, flattened: fills and texts in window points.
struct Item {
    enum Kind { Fill, Text } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
};

void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, std::vector<Item>& out) {
    if (v->isHidden()) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (r.maxY() < 0 || r.minY() > kHeight || r.maxX() < 0 || r.minX() > kWidth) return;
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) out.push_back({Item::Fill, r, *bg, {}});
    if (auto l = std::dynamic_pointer_cast<os::Label>(v)) {
        std::string text = l->hasAttributedText() ? l->attributedText().string() : l->text();
        if (!text.empty()) out.push_back({Item::Text, r, l->textColor(), text, l->font().pointSize(), l->font().isBold()});
    }
    for (auto& s : v->subviews()) flatten(s, w, out);
}

void draw(const std::vector<Item>& items, std::vector<std::uint32_t>& copy) {
    int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    for (const auto& it : items) {
        if (it.kind == Item::Fill) {
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_fill(cr);
            continue;
        }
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
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    copy.resize(static_cast<std::size_t>(pw) * ph);
    std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
    cairo_surface_destroy(surface);
}

void BM_CarouselFrame(benchmark::State& state) {
    Carousel carousel;
    long n = 0;
    for (auto _ : state) {
        carousel.frame(n++);
        auto image = carousel.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    state.counters["cards"] = static_cast<double>(carousel.screen->yardMateViewModels.size());
}

void BM_CarouselFloor(benchmark::State& state) {
    Carousel carousel;
    std::vector<std::vector<Item>> frames;
    for (long n = 0; n < 60; ++n) {
        carousel.frame(n);
        frames.emplace_back();
        flatten(carousel.window, carousel.window, frames.back());
    }
    std::vector<std::uint32_t> copy;
    std::size_t i = 0;
    for (auto _ : state) {
        draw(frames[i], copy);
        i = (i + 1) % frames.size();
    }
}

BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CarouselFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    // The rates the screen asks for go to a back end of the bench's own.
    backend::FixtureBackend backend;
    try {
        backend.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture back end: %s\n", e.what());
        return 1;
    }
    const std::string local = "http://127.0.0.1:" + std::to_string(backend.port());
    ::setenv(ZCNetworkConfiguration::kLocalURLVariable, local.c_str(), 1);
    initializeNamedColors();
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("a carousel frame of 20 saved cars / Cairo floor", "BM_CarouselFrame", "BM_CarouselFloor", 2.0);
    reporter.absolute("a carousel frame", "BM_CarouselFrame", 8.0);
    std::fflush(stdout);
    std::_Exit(0);
}
