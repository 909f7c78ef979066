// The tablet dealer page on a landscape tablet window (1024 x 768 points, scale 2), opened as a
// shopper opens it: the style detail's carousel on its Inventory page (the 2015 Solenne around
// 62701), the Dealerships tab, a premier dealer's row tapped. The page comes up over the inventory
// page, so that its see-through background draws the carousel behind it. Its listings segment
// (every page of the dealer's listings loaded) is scrolled one step a frame through the whole list
// (cards recycled, laid out and drawn; between frames the photos they ask for arrive), side by
// side in one run with Cairo and Pango drawing the same header and visible cards straight into a
// surface (target: at most 1.5x, under 16 ms a frame); beside it the scroll's limit (the frame
// shown moved by the step, only the newly exposed strip drawn) and the ratio to it. Each is the
// median of nine repetitions, interleaved with the others'; the ratio to the floor is also timed
// in alternation, frame by frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/InstallList.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "os/gfx/Image.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/FixtureStyles.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "bench/common/ScreenBench.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2, kStep = 40;
constexpr long kRows = 20;  // at least a few screens of listings to scroll through

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZHStyleController> carousel;
    os::Ref<ZHInventoryPage> inventory;
    os::Ref<ZHDealerDetailController_old> page;
    std::vector<std::vector<zvbench::DrawItem>> frames;  // each scroll step as drawn, flattened
    zvbench::Pictures pictures;
    std::vector<double> offsets;
    std::unique_ptr<zvbench::ScrollLimit> limit;

    os::Ref<os::TableView> table() const { return page->table(); }
    void scrollTo(double y) {
        table()->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
};

Screen* g_screen = nullptr;

void settle(Screen& s) { os::testing::UIDriver(s.window).settle(6); }

bool fail(const char* what) {
    std::fprintf(stderr, "set-up: %s\n", what);
    return false;
}

// The page's background draws its kept strip where the views above it leave it to be seen: the
// floor draws that picture in place of the wash it gives a view that draws itself.
void showStrip(Screen& s, std::vector<zvbench::DrawItem>& frame) {
    auto camouflage = s.page->camouflageView();
    const auto& strip = camouflage->strip();
    if (!strip || strip->pixelWidth() <= 0) return;
    const os::Rect r = camouflage->convertRectToView(camouflage->bounds(), s.window);
    for (auto& it : frame) {
        // Its wash, not an opaque background of the same frame behind it.
        if (it.kind != zvbench::DrawItem::Fill || !it.clips || !(it.rect == r) || it.color.a() >= 1) continue;
        it.kind = zvbench::DrawItem::Picture;
        it.picture = s.pictures.surfaceFor(strip);
        it.pictureWidth = strip->size().width;
        it.pictureHeight = strip->size().height;
        it.resampled = s.pictures.resampled(it.picture, static_cast<int>(strip->pixelWidth()),
                                            static_cast<int>(strip->pixelHeight()));
        it.pictureX = static_cast<int>(std::floor(r.minX() * kScale));
        it.pictureY = static_cast<int>(std::floor(r.minY() * kScale));
        return;
    }
}

bool setUp(Screen& s) {
    zvbench::useTablet(kWidth, kHeight, kScale);
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    zvInstallAll(ZVInstaller::shared());
    ZVInstaller::shared().registerScenes();
    s.window = zvbench::makeWindow(kWidth, kHeight, kScale);
    auto root = os::make<os::ViewController>();
    s.window->setRootViewController(root);
    root->view()->setFrame(s.window->bounds());

    // The style detail's carousel, opened on its Inventory page.
    s.carousel = os::cast<ZHStyleController>(
        os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
    auto style = zvbench::fixtureStyle("Solenne", 2015);
    if (!s.carousel || !style) return fail("no style detail for the 2015 Solenne");
    s.carousel->setStyle(style);
    s.carousel->setStartIndex(98);
    root->addChildViewController(s.carousel);
    s.carousel->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(s.carousel->view());
    s.carousel->didMoveToParentViewController(root.get());
    settle(s);
    s.carousel->helpOverlayTapped();
    os::testing::advance(0.4);
    settle(s);
    for (const auto& page : s.carousel->visiblePages())
        if (auto inventory = os::cast<ZHInventoryPage>(page)) s.inventory = inventory;
    if (!s.inventory || !s.inventory->inventoryDetailController()) return fail("the carousel shows no inventory page");
    auto child = s.inventory->inventoryDetailController();

    // The Dealerships tab, the first premier dealer's row tapped.
    child->segmentedControl()->setSelectedSegmentIndex(1);
    child->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(s);
    auto dealers = s.inventory->currentVehicle()->dealers();
    if (!dealers) return fail("no dealerships");
    long row = -1;
    for (long i = 0; i < static_cast<long>(dealers->dealers().size()) && row < 0; ++i)
        if (dealers->dealerAtIndex(i)->premierDealer()) row = i;
    if (row < 0) return fail("no premier dealer among the dealerships");
    child->tableViewDidSelectRowAtIndexPath(*child->table(), os::IndexPath{0, row});
    settle(s);
    s.page = std::dynamic_pointer_cast<ZHDealerDetailController_old>(child->presentedViewController());
    if (!s.page) return fail("the dealer page did not open");
    if (!s.page->camouflageView() || !s.page->camouflageView()->target() || s.page->camouflageView()->isHidden())
        return fail("the dealer page's background shows nothing behind it");

    // Its listings, every page of them.
    s.page->selector()->setSelectedSegmentIndex(1);
    s.page->selector()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(s);
    auto list = s.page->dealer()->inventory();
    for (int i = 0; i < 10 && list && list->totalInventoryCount && list->inventoryCount() < *list->totalInventoryCount; ++i) {
        s.page->loadMore();
        settle(s);
    }
    if (!list || s.table()->numberOfRowsInSection(0) < kRows) {
        std::fprintf(stderr, "listings held: %d\n", list ? list->inventoryCount() : -1);
        return fail("the dealer page holds too few listings");
    }
    // Every step of the walk once, flattened for the floor (a frame drawn first, so that the
    // background holds its strip).
    s.window->snapshot();
    double last = s.table()->contentSize().height - s.table()->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    for (double y : s.offsets) {
        s.scrollTo(y);
        os::testing::waitForIdle();
        s.window->layoutIfNeeded();
        s.frames.emplace_back();
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
        showStrip(s, s.frames.back());
    }
    s.limit = std::make_unique<zvbench::ScrollLimit>(s.frames, s.offsets, zvbench::shownArea(s.table(), s.window), kWidth,
                                                     kHeight, kScale);
    s.scrollTo(0);
    os::testing::waitForIdle();  // the first cards' photos in, as when the floor's frame was flattened
    zvbench::printFrameDifference("the dealer page", s.frames[0], *s.window->snapshot(), kScale);
    return true;
}

void BM_DealerListingsScrollFrame(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        s.scrollTo(s.offsets[i]);
        zvbench::drawFrame(*s.window);
        i = (i + 1) % s.offsets.size();
        // Between frames the photos the new cards asked for arrive, as the run loop lets them.
        state.PauseTiming();
        os::testing::waitForIdle();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(s.table()->numberOfRowsInSection(0));
    state.counters["frames_in_walk"] = static_cast<double>(s.offsets.size());
}

void BM_DealerListingsScrollFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(s.frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % s.frames.size();
    }
    state.counters["items"] = static_cast<double>(s.frames[0].size());
}

void BM_DealerListingsScrollLimit(benchmark::State& state) { g_screen->limit->run(state); }

BENCHMARK(BM_DealerListingsScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DealerListingsScrollFloor)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DealerListingsScrollLimit)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-tablet-dealer");
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the dealer page could not be opened with its listings\n");
            status = 1;
        } else {
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            std::printf("the dealer page of %s over the inventory page: %ld listings, %zu frames in the walk\n",
                        screen.page->dealer()->name().value_or("?").c_str(), screen.table()->numberOfRowsInSection(0),
                        screen.offsets.size());
            reporter.ratio("a scrolled frame of the dealer page's listings / Cairo and Pango floor",
                           "BM_DealerListingsScrollFrame", "BM_DealerListingsScrollFloor", 1.5);
            reporter.absolute("a scrolled frame of the dealer page, its background drawn", "BM_DealerListingsScrollFrame", 16.0);
            // The frame and its floor in alternation over the same steps of the walk, a tenth of it a round
            // (the photos arriving before each frame, untimed, as in the timed walk above).
            Screen& s = screen;
            const auto paired = zvbench::pairedRatio(
                [&s](std::size_t i) {
                    s.scrollTo(s.offsets[i]);
                    zvbench::drawFrame(*s.window);
                },
                [&s](std::size_t i) { zvbench::draw(s.frames[i], kWidth, kHeight, kScale); },
                std::max<std::size_t>(1, s.offsets.size() / 10), s.offsets.size(), 41, [](std::size_t) { os::testing::waitForIdle(); });
            zvbench::printPaired(1, "a scrolled frame of the dealer page's listings / Cairo and Pango floor", paired, 1.5, 16);
            zvbench::printAgainstLimit(reporter, "the dealer page's listings", "BM_DealerListingsScrollFrame",
                                       "BM_DealerListingsScrollLimit");
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
