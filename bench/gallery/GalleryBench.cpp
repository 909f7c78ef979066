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
#include <string>
#include <vector>

#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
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

// One page as the floor draws it: the picture fitted into the page on black (resampled once to its
// drawn pixels), the caption panel and the navigation bar with their texts (laid out once).
std::vector<zvbench::DrawItem> floorPage(const os::Ref<os::Image>& image, zvbench::Pictures& pictures,
                                         const std::string& caption, const std::string& title) {
    using zvbench::DrawItem;
    std::vector<DrawItem> page;
    page.push_back({DrawItem::Fill, os::Rect(0, 0, kWidth, kHeight), os::Color::black()});
    double fit = std::min(kWidth / image->size().width, kHeight / image->size().height);
    double w = image->size().width * fit, h = image->size().height * fit;
    DrawItem picture{DrawItem::Picture, os::Rect((kWidth - w) / 2, (kHeight - h) / 2, w, h)};
    picture.picture = pictures.surfaceFor(image);
    picture.pictureX = static_cast<int>(std::floor(picture.rect.minX() * kScale));
    picture.pictureY = static_cast<int>(std::floor(picture.rect.minY() * kScale));
    picture.resampled = pictures.resampled(
        picture.picture, static_cast<int>(std::ceil(picture.rect.maxX() * kScale)) - picture.pictureX,
        static_cast<int>(std::ceil(picture.rect.maxY() * kScale)) - picture.pictureY);
    page.push_back(picture);
    page.push_back({DrawItem::Fill, os::Rect(0, kHeight - 64, kWidth, 64), os::Color::withRGBA(0, 0, 0, 0.6)});
    page.push_back({DrawItem::Fill, os::Rect(0, 0, kWidth, 64), os::Color::withRGBA(0.97, 0.97, 0.97, 1)});
    auto text = [&](const std::string& t, os::Rect r, double size, bool bold, double grey) {
        DrawItem item{DrawItem::Text, r, os::Color::withRGBA(grey, grey, grey, 1), t, size, bold};
        zvbench::layOut(item);
        page.push_back(item);
    };
    text(title, os::Rect(kWidth / 2 - 60, 32, 120, 22), 17, true, 0);
    text(caption, os::Rect(10, kHeight - 56, kWidth - 20, 20), 15, true, 1);
    text("Staff Photographer", os::Rect(10, kHeight - 32, kWidth - 20, 18), 13, false, 0.8);
    return page;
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
    zvbench::Pictures pictures;
    std::vector<std::vector<zvbench::DrawItem>> pages;
    for (int i = 0; i < kItems; ++i)
        pages.push_back(floorPage(images[i], pictures, *list[i]->caption(),
                                  std::to_string(i + 1) + " of " + std::to_string(kItems)));
    int i = 0;
    for (auto _ : state) {
        zvbench::draw(pages[i], kWidth, kHeight, kScale);
        i = (i + 1) % kItems;
    }
}

BENCHMARK(BM_GalleryPageTurn)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GalleryPageTurnFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Page views go to a back end of the bench's own, never to the application's default port.
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("a completed page turn / Cairo and Pango floor", "BM_GalleryPageTurn", "BM_GalleryPageTurnFloor", 2.0);
    reporter.absolute("a completed page turn", "BM_GalleryPageTurn", 8.0);
    std::fflush(stdout);
    std::_Exit(0);
}
