// A tablet window (1024 x 768 points, scale 2) with a wrapping-rows carousel of 50 tiles (an
// image and two labels), scrolled 40 points a frame through the whole content, recycling and
// filling at each step, and rendered; next to Cairo and Pango drawing what the window shows of the
// same tiles straight into a surface (the floor: texts laid out and pictures resampled once, as the
// views keep them), and the scroll's limit (the frame shown moved by the step, only the newly
// exposed strip drawn). Reports the tiles the data source had to make, the ratio of the frame to
// the floor (target: at most 1.3x; the frame and the floor timed in alternation, see
// PairedRatio.h) and to the limit (the median of five repetitions each, interleaved at random).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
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

// The walk of the scroll, every step flattened once for the floor and the limit: the same visible
// tiles at every offset, texts laid out and pictures resampled once.
struct Walk {
    zvbench::Pictures pictures;
    std::vector<double> offsets;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    double differing = 0;  // the share of pixels where the floor's first frame differs from the screen's
    std::unique_ptr<zvbench::ScrollLimit> limit;
};

Walk* g_walk = nullptr;

void walkTheCarousel(Walk& walk) {
    Screen screen;
    for (double y = 0; y <= screen.lastOffset(); y += kStep) {
        screen.scrollTo(y);
        walk.offsets.push_back(y);
        walk.frames.emplace_back();
        zvbench::flatten(screen.window, screen.window, walk.pictures, walk.frames.back());
        if (walk.frames.size() == 1) {
            auto frame = screen.window->snapshot();
            walk.differing = zvbench::differingShare(walk.frames.back(), *frame, kScale);
            zvbench::printFrameDifference("the 50-tile carousel", walk.frames.back(), *frame, kScale);
        }
    }
    walk.limit = std::make_unique<zvbench::ScrollLimit>(walk.frames, walk.offsets,
                                                        zvbench::shownArea(screen.carousel, screen.window), kWidth,
                                                        kHeight, kScale);
}

void BM_CairoFloor(benchmark::State& state) {
    Walk& walk = *g_walk;
    std::size_t f = 0;
    for (auto _ : state) {
        zvbench::draw(walk.frames[f], kWidth, kHeight, kScale);
        f = (f + 1) % walk.frames.size();
    }
    state.counters["frames_in_walk"] = static_cast<double>(walk.frames.size());
    std::size_t texts = 0;
    for (const auto& items : walk.frames)
        texts += static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const zvbench::DrawItem& it) {
            return it.kind == zvbench::DrawItem::Text;
        }));
    state.counters["texts_per_frame"] = static_cast<double>(texts) / static_cast<double>(walk.frames.size());
    state.counters["pixels_differing_pct"] = walk.differing * 100;
}

void BM_CarouselScrollLimit(benchmark::State& state) { g_walk->limit->run(state); }

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_CarouselScrollLimit)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    zvbench::initializeInterleaved(&argc, argv);
    Walk walk;
    walkTheCarousel(walk);
    g_walk = &walk;
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio from the frame and its floor timed in alternation, a walk of the scroll a round.
    {
        Screen screen;
        const std::size_t n = walk.offsets.size();
        const auto paired = zvbench::pairedScrollRatio(
            *screen.window, [&](std::size_t i) { screen.scrollTo(walk.offsets[i]); }, walk.frames, kWidth, kHeight, kScale);
        std::printf("a scrolled frame of the 50-tile carousel / Cairo floor: %.3f ms, floor %.3f ms, ratio %.2f "
                    "(target: at most 1.3); timed in alternation, the middle half of %d rounds' ratios %.2f to %.2f; "
                    "pixels_differing_pct %.3f\n",
                    paired.ours, paired.floor, paired.ratio, paired.rounds, paired.low, paired.high, walk.differing * 100);
    }
    zvbench::printAgainstLimit(reporter, "the 50-tile carousel", "BM_CarouselFrame", "BM_CarouselScrollLimit");
    benchmark::Shutdown();
    std::fflush(stdout);
    return 0;
}
