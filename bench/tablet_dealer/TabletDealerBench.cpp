// The tablet dealer page on a landscape tablet window (1024 x 768 points, scale 2) holding 50 new
// listings of a premier dealer (two pages from the fixture back end), its listings segment scrolled
// one step a frame through the whole list (cards recycled, laid out and drawn), opened over the page
// it came from so that its see-through background draws, side by side in one run with Cairo and
// Pango drawing the same header and visible cards straight into a surface (target: at most 1.5x,
// under 16 ms a frame). Each is the median of five repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/InstallList.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/ScreenBench.h"
#include "os/testing/Testing.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2, kStep = 40;
constexpr long kListings = 50;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::ViewController> behind;
    os::Ref<ZHDealerDetailController_old> page;
    std::vector<std::vector<zvbench::DrawItem>> frames;  // each scroll step as drawn, flattened
    zvbench::Pictures pictures;
    std::vector<double> offsets;

    os::Ref<os::TableView> table() const { return page->table(); }
    void scrollTo(double y) {
        table()->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
};

Screen* g_screen = nullptr;

bool setUp(Screen& s) {
    zvbench::useTablet(kWidth, kHeight, kScale);
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("83702"));
    location->userLocation()->setLatitude(43.6135);
    location->userLocation()->setLongitude(-116.2035);
    zvInstallAll(ZVInstaller::shared());
    ZVInstaller::shared().registerScenes();
    s.window = zvbench::makeWindow(kWidth, kHeight, kScale);

    // The fixture's premier dealer around 83702; a vehicle without a submodel takes both of its
    // submodels' new listings.
    auto dealer = os::make<ZVDealer>();
    dealer->setDealerId(ZVDealerId("1009801"));
    dealer->setUsedDealerId(ZVDealerId("2009801"));
    dealer->setLocationId(ZVLocationId("9801"));
    dealer->setName(std::string("Treasure Valley Aurelia"));
    dealer->setMake(std::string("Aurelia"));
    dealer->setStreet(std::string("1200 Fairview Ave"));
    dealer->setCityStateZipcode(std::string("Boise, ID 83702"));
    dealer->setPhoneNumber(std::string("(208) 555-0101"));
    dealer->setSalesRating(std::string("4.6"));
    dealer->setSalesReviewsCount(23.0);
    dealer->setDistance(1.2);
    dealer->setPremierDealer(true);
    auto vehicle = os::make<ZVVehicle>();
    vehicle->setMake(std::string("Aurelia"));
    vehicle->setModel(std::string("Solenne"));

    s.page = std::dynamic_pointer_cast<ZHDealerDetailController_old>(
        os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier(
            ZHDealerDetailController_old::kSceneIdentifier));
    if (!s.page) return false;
    s.page->setDealer(dealer);
    s.page->setVehicle(vehicle);
    // Opened over the page it came from, whose background its see-through background shows.
    s.behind = os::make<os::ViewController>();
    s.window->setRootViewController(s.behind);
    s.behind->view()->setFrame(s.window->bounds());
    s.behind->view()->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    s.behind->addChildViewController(s.page);
    s.behind->view()->addSubview(s.page->view());
    s.page->view()->setFrame(s.window->bounds());
    if (!s.page->camouflageView()) return false;
    s.page->camouflageView()->setTarget(s.behind->view());
    s.window->layoutIfNeeded();
    os::testing::waitForIdle();
    s.page->selector()->setSelectedSegmentIndex(1);
    s.page->selector()->sendActionsForControlEvents(os::ControlEventValueChanged);
    os::testing::waitForIdle();
    s.page->loadMore();
    os::testing::waitForIdle();
    s.window->layoutIfNeeded();
    auto list = dealer->inventory();
    if (!list || list->inventoryCount() < kListings || s.table()->numberOfRowsInSection(0) < kListings) {
        std::fprintf(stderr, "listings held: %d\n", list ? list->inventoryCount() : -1);
        return false;
    }
    // Every step of the walk once, flattened for the floor.
    double last = s.table()->contentSize().height - s.table()->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    for (double y : s.offsets) {
        s.scrollTo(y);
        os::testing::waitForIdle();
        s.window->layoutIfNeeded();
        s.frames.emplace_back();
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
    }
    s.scrollTo(0);
    return true;
}

void BM_DealerListingsScrollFrame(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        s.scrollTo(s.offsets[i]);
        zvbench::drawFrame(*s.window);
        i = (i + 1) % s.offsets.size();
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

BENCHMARK(BM_DealerListingsScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DealerListingsScrollFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-tablet-dealer");
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the dealer page did not hold its 50 listings\n");
            status = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.ratio("a scrolled frame of the dealer page's 50 listings / Cairo and Pango floor",
                           "BM_DealerListingsScrollFrame", "BM_DealerListingsScrollFloor", 1.5);
            reporter.absolute("a scrolled frame of the dealer page, its background drawn", "BM_DealerListingsScrollFrame", 16.0);
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
