// One frame of a navigation screen with a 25-row table of image-and-two-label cells at 375x667
// points, scale 2: layout and rendering through os/ui, next to Cairo and Pango drawing the same
// rectangles, images and text straight into a surface (the floor: texts laid out and pictures resampled
// once, as the views keep them). Target: at most 1.3x. The ratio is timed with the two in
// alternation (see PairedRatio.h); the repetitions run interleaved at random.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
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
    auto frame = screen.window->snapshot();
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> items;
    zvbench::flatten(screen.window, screen.window, pictures, items);
    double differing = zvbench::differingShare(items, *frame, kScale);
    for (auto _ : state) zvbench::draw(items, kWidth, kHeight, kScale);
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["pixels_differing_pct"] = differing * 100;
}

// A table of n rows scrolled 40 points a frame and laid out (not drawn): the rows leaving and
// entering the viewport are found each frame (target: growth at most n log n; a frame's work
// does not depend on n).
class Rows : public os::TableViewController {
public:
    long rows = 0;
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return rows; }
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 44; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const os::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "Row");
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
};

void BM_TableScrollLayout(benchmark::State& state) {
    auto window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    window->setScreenScale(kScale);
    auto rows = os::make<Rows>();
    rows->rows = state.range(0);
    window->setRootViewController(rows);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    auto table = rows->tableView();
    const double last = table->contentSize().height - table->bounds().height();
    double y = 0;
    for (auto _ : state) {
        y = y + 40 > last ? 0 : y + 40;
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
    state.counters["visible_rows"] = static_cast<double>(table->visibleCells().size());
}

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_TableScrollLayout)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio from the frame and its floor timed in alternation, 20 frames a round.
    Screen screen;
    auto table = screen.listing->tableView();
    auto first = screen.window->snapshot();
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> items;
    zvbench::flatten(screen.window, screen.window, pictures, items);
    const double differing = zvbench::differingShare(items, *first, kScale);
    zvbench::printFrameDifference("the 25-row table", items, *first, kScale);
    const auto paired = zvbench::pairedRatio(
        [&](std::size_t) {
            table->reloadData();
            screen.window->setNeedsLayout();
            auto image = screen.window->snapshot();
            benchmark::DoNotOptimize(image);
        },
        [&](std::size_t) { zvbench::draw(items, kWidth, kHeight, kScale); }, 20, 1);
    std::printf("a frame of the 25-row table / Cairo floor: %.3f ms, floor %.3f ms, ratio %.2f (target: at most 1.3); "
                "timed in alternation, the middle half of %d rounds' ratios %.2f to %.2f; pixels_differing_pct %.3f\n",
                paired.ours, paired.floor, paired.ratio, paired.rounds, paired.low, paired.high, differing * 100);
    reporter.growth("a scrolled table's layout with that many rows", "BM_TableScrollLayout");
    benchmark::Shutdown();
    return 0;
}
