// The media gallery on a phone (375 x 667 points, scale 2): a completed page turn (the page made
// from its scene, its image from the image repository's memory cache, the title set), laid out
// and rendered, side by side in one run with Cairo and Pango drawing the same image, caption and
// title straight into a surface (target: at most 2x, under 8 ms). Each is the median of five
// repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr int kItems = 12;
constexpr const char* kBoard = "iPhone_Flexible";

// A photo of its own colours, so that no two pages draw the same picture.
os::Ref<os::Image> picture(int n) {
    return os::Image::filled(os::Size{700, 466}, os::Color::withRGBA(0.2 + 0.05 * n, 0.3, 0.5 - 0.03 * n), 1);
}

std::vector<os::Ref<ZVVehicleMedia>> items() {
    std::vector<os::Ref<ZVVehicleMedia>> out;
    for (int i = 0; i < kItems; ++i) {
        auto m = ZVVehicleMedia::vehicleMedia();
        std::string base = "/aurelia/solenne/2015/oem/2015_aurelia_solenne_bench_" + std::to_string(i);
        m->addPathAndWidths({base + "_350.jpg", base + "_700.jpg", base + "_1000.jpg"}, {"350", "700", "1000"});
        m->setCaption("2015 Aurelia Solenne Limited Sedan, view " + std::to_string(i + 1));
        m->setAuthorNames(std::vector<std::string>{"Staff Photographer"});
        out.push_back(m);
    }
    return out;
}

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZVMediaGalleryViewController> gallery;
    Screen() {
        auto config = os::Device::phoneConfiguration();
        config.screenSize = os::Size{kWidth, kHeight};
        config.screenScale = kScale;
        os::Device::currentDevice()->setConfiguration(config);
        ZVMediaNavigationViewController::registerScenes(kBoard);
        auto list = items();
        // Every page's image is in the memory cache at the page's size.
        auto repository = ZCImageRepository::sharedInstance();
        for (int i = 0; i < kItems; ++i) {
            auto path = list[i]->pathForSizeRetina(kWidth, false);
            repository->memCache().setObjectForKey(picture(i),
                                                   ZCImageRepository::memCacheKeyForPathSize(*path, os::Size{kWidth, kHeight}));
        }
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        auto nav = std::dynamic_pointer_cast<ZVMediaNavigationViewController>(
            os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("MediaGalleryNavigationController"));
        gallery = std::dynamic_pointer_cast<ZVMediaGalleryViewController>(nav->topViewController());
        gallery->setMediaList(list);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Forward to the end, then back to the start, and so on.
    void turn(bool& forward) {
        auto pager = gallery->pageViewController();
        auto direction = forward ? os::PageViewControllerNavigationDirection::Forward
                                 : os::PageViewControllerNavigationDirection::Reverse;
        if (!pager->swipe(direction)) {
            forward = !forward;
            turn(forward);
            return;
        }
        window->layoutIfNeeded();
    }
};

struct Floor {
    std::vector<os::Ref<os::Image>> images;
    std::vector<std::string> captions;
};

void drawFloor(const os::Image& image, const std::string& caption, const std::string& title,
               std::vector<std::uint32_t>& copy) {
    int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The picture, fitted into the page.
    struct {
        double width, height;
    } px{static_cast<double>(image.pixelWidth()), static_cast<double>(image.pixelHeight())};
    cairo_surface_t* src = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(image.pixels().data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
    double fit = std::min(kWidth / px.width, kHeight / px.height);
    cairo_save(cr);
    cairo_translate(cr, (kWidth - px.width * fit) / 2, (kHeight - px.height * fit) / 2);
    cairo_scale(cr, fit, fit);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(src);
    // The caption panel and the navigation bar with its title.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_rectangle(cr, 0, kHeight - 64, kWidth, 64);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_rectangle(cr, 0, 0, kWidth, 64);
    cairo_fill(cr);
    auto text = [&](const std::string& s, double x, double y, double w, double size, bool bold, double grey) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, "DejaVu Sans");
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, s.c_str(), -1);
        pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        cairo_move_to(cr, x, y);
        cairo_set_source_rgb(cr, grey, grey, grey);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(font);
        g_object_unref(layout);
    };
    text(title, kWidth / 2 - 60, 32, 120, 17, true, 0);
    text(caption, 10, kHeight - 56, kWidth - 20, 15, true, 1);
    text("Staff Photographer", 10, kHeight - 32, kWidth - 20, 13, false, 0.8);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    copy.resize(static_cast<std::size_t>(pw) * ph);
    std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
    cairo_surface_destroy(surface);
}

void BM_GalleryPageTurn(benchmark::State& state) {
    Screen screen;
    bool forward = true;
    for (auto _ : state) {
        screen.turn(forward);
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    // Each turn showed its picture from the memory cache, with its title.
    auto pages = screen.gallery->pageViewController()->viewControllers();
    auto page = pages.empty() ? nullptr : std::dynamic_pointer_cast<ZVMediaViewController>(pages.front());
    if (screen.gallery->title().empty() || !page || !page->mediaImage()->image()) std::abort();
}

void BM_GalleryPageTurnFloor(benchmark::State& state) {
    std::vector<os::Ref<os::Image>> images;
    for (int i = 0; i < kItems; ++i) images.push_back(picture(i));
    auto list = items();
    std::vector<std::uint32_t> copy;
    int i = 0;
    for (auto _ : state) {
        drawFloor(*images[i], *list[i]->caption(), std::to_string(i + 1) + " of " + std::to_string(kItems), copy);
        i = (i + 1) % kItems;
    }
}

BENCHMARK(BM_GalleryPageTurn)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GalleryPageTurnFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    // Page views go to a back end of the bench's own, never to the application's default port.
    backend::FixtureBackend backend;
    try {
        backend.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture back end: %s\n", e.what());
        return 1;
    }
    const std::string local = "http://127.0.0.1:" + std::to_string(backend.port());
    ::setenv(ZCNetworkConfiguration::kLocalURLVariable, local.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("a completed page turn / Cairo and Pango floor", "BM_GalleryPageTurn", "BM_GalleryPageTurnFloor", 2.0);
    reporter.absolute("a completed page turn", "BM_GalleryPageTurn", 8.0);
    std::fflush(stdout);
    std::_Exit(0);
}
