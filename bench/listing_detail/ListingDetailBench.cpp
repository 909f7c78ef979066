// A row tap on the cars-for-sale results list to the listing detail on a phone (375 x 667 points,
// scale 2): the detail made from its scene and pushed, its contact-dealer panel embedded and laid
// out, the photo taken from the image repository's memory cache, the window laid out and drawn,
// side by side in one run with Cairo and Pango drawing the same texts, photo and boxes straight
// into a surface (target: at most 3x, under 16 ms). The listings are made in process; the dealer
// rating and texting lookups and the tracking the detail starts run on their own threads (the
// lookups against the fixture back end in process) and are answered between taps, outside the
// timing, as a shopper's main thread never waits for them. The row is scrolled into view before
// the tap, as the shopper scrolled to it. The ratio is from the taps and the floor timed in
// alternation; the floor's first frame is checked against the screen's pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/InstallList.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ImageView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr int kListings = 8;

os::testing::FixtureServer* g_server = nullptr;
// The lookups the detail starts, held until the tap is drawn: the first frame shows them pending.
constexpr const char* kLookups[] = {"/api/dealerreviews/*", "/v1/zemvale/dealer-rooftops/*"};

os::Ref<ZVVehicleInventory> benchListing(int n) {
    auto l = os::make<ZVVehicleInventory>();
    std::string id = std::to_string(700100 + n);
    l->setInventoryType(std::string(n % 2 ? "USED" : "NEW"));
    l->hasDetails = true;
    l->vin = "1ZA0S15F0FS" + id;
    l->inventoryId = "U-" + id;
    l->year = std::string("2015");
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->trim = std::string("Limited");
    l->setStyleName(std::string("Limited 4dr Sedan (2.4L 4cyl 6A)"));
    l->engineSize = std::string("4");
    l->engineValvegear = std::string("dohc");
    l->transmission = std::string("automatic");
    l->driveTrain = std::string("front wheel drive");
    l->stockNumber = std::string("P" + id);
    l->setMsrpPrice(std::to_string(26000 + 250 * n));
    l->setInventoryPrice(std::to_string(24500 + 250 * n));
    l->setMileage(std::to_string(n % 2 ? 21000 + 1300 * n : 12));
    l->enlargedUrl = g_server->baseUrl() + "/photos/bench" + id + "_1_300.jpg";
    l->thumbnailUrl = g_server->baseUrl() + "/photos/bench" + id + "_1_175.jpg";
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Springfield Aurelia"));
    dealer->setDealerId(ZVDealerId("1000101"));
    dealer->setLocationId(ZVLocationId("71"));
    dealer->setStreet(std::string("1200 Main St"));
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    dealer->setSalesRating(std::string("4.5"));
    dealer->setSalesReviewsCount(42);
    l->setDealer(dealer);
    return l;
}

os::Ref<os::Image> photo(int n) {
    return os::Image::filled(os::Size{600, 400}, os::Color::withRGBA(0.25 + 0.05 * n, 0.35, 0.55 - 0.04 * n), 1);
}

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVInventoryListViewController> list;
    os::Ref<ZVVehicleInventoryList> listings;
    std::vector<std::vector<zvbench::DrawItem>> frames;  // each detail as drawn, flattened
    zvbench::Pictures pictures;
    double differing = 1;  // the share of pixels where the floor's first frame differs from the screen's
    os::testing::UIDriver ui{nullptr};

    os::Ref<ZVInventoryDetailViewController> top() const {
        return std::dynamic_pointer_cast<ZVInventoryDetailViewController>(nav->topViewController());
    }
    // The shopper's tap on row `n`, the push run to its end, the detail laid out and drawn.
    os::Ref<os::Image> tap(int n) {
        ui.selectRow(list->tableView(), os::IndexPath::forRowInSection(n, 0));
        finishPush();
        window->layoutIfNeeded();
        return window->snapshot();
    }
    // The push's transition run to its end on the main thread: the virtual clock moved through
    // the main loop's timers and the delayed blocks in time order, the main loop run dry at each.
    // Unlike os::testing::advance, it does not wait for the other threads' work (the lookups and
    // tracking) to settle between them.
    static void finishPush() {
        const double end = os::Clock::now() + os::ViewController::kTransitionDuration + 0.05;
        for (;;) {
            os::testing::runUntilIdle();
            std::optional<double> next = os::RunLoop::main()->nextFireTime();
            if (auto d = os::DelayedScheduler::shared().nextTime(); d && (!next || *d < *next)) next = d;
            if (!next || *next > end) break;
            os::Clock::setVirtualNow(std::max(*next, os::Clock::now()));
            os::DelayedScheduler::shared().fireDue();
        }
        os::Clock::setVirtualNow(end);
        os::DelayedScheduler::shared().fireDue();
        os::testing::runUntilIdle();
    }
    // Back to the list without a transition; the lookups and tracking the detail started are
    // answered, and row `next` is scrolled into view for the next tap.
    void back(int next) {
        nav->popToRootViewControllerAnimated(false);
        for (const char* path : kLookups) g_server->backend().release(path);
        os::testing::waitForIdle();
        for (const char* path : kLookups) g_server->backend().hold(path);
        os::testing::runUntilIdle();
        window->layoutIfNeeded();
        auto path = os::IndexPath::forRowInSection(next, 0);
        if (!list->tableView()->cellForRowAtIndexPath(path)) {
            list->tableView()->scrollToRowAtIndexPath(path, os::TableViewScrollPosition::None, false);
            os::testing::waitForIdle();
            window->layoutIfNeeded();
        }
    }
};

Screen* g_screen = nullptr;

bool setUp(Screen& s) {
    auto config = os::Device::phoneConfiguration();
    config.screenSize = os::Size{kWidth, kHeight};
    config.screenScale = kScale;
    os::Device::currentDevice()->setConfiguration(config);
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    zvInstallAll(ZVInstaller::shared());
    ZVInstaller::shared().registerScenes();
    s.window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    s.window->setScreenScale(kScale);
    s.list = os::make<ZVInventoryListViewController>();
    auto vehicle = os::make<ZVVehicle>();
    vehicle->setPublicationState(1);
    s.list->setVehicle(vehicle);
    s.nav = os::make<os::NavigationController>(s.list);
    s.window->setRootViewController(s.nav);
    s.window->makeKeyAndVisible();
    for (const char* path : kLookups) g_server->backend().hold(path);
    s.listings = ZVVehicleInventoryList::inventoryList();
    for (int i = 0; i < kListings; ++i) s.listings->addInventory(benchListing(i));
    s.list->setInventoryList(s.listings);
    s.list->tableView()->reloadData();
    s.window->layoutIfNeeded();
    os::testing::waitForIdle();
    // Each listing's photo goes into the memory cache at the size the detail asks for; then each
    // detail is drawn once and flattened for the floor.
    auto repository = ZCImageRepository::sharedInstance();
    // The detail asks for its photo while its view loads, at the photo view's size in the scene.
    auto probe = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
    if (!probe || !probe->view() || !probe->vehicleImageView()) return false;
    os::Size size = probe->vehicleImageView()->bounds().size;
    for (int i = 0; i < kListings; ++i) {
        repository->memCache().setObjectForKey(
            photo(i), ZCImageRepository::memCacheKeyForPathSize(*s.listings->inventoryAtIndex(i)->enlargedUrl, size));
        s.tap(i);
        auto detail = s.top();
        if (!detail || !detail->vehicleImageView() || !detail->contactDealerViewController()) return false;
        s.back(i);
        auto frame = s.tap(i);
        auto shown = s.top();
        // The photo from the cache, not the placeholder.
        if (!shown || !shown->vehicleImageView()->image() || shown->vehicleImageView()->image()->pixelWidth() != 600)
            return false;
        s.frames.emplace_back();
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
        if (i == 0) {
            s.differing = zvbench::differingShare(s.frames.back(), *frame, kScale);
            zvbench::printFrameDifference("the listing detail", s.frames.back(), *frame, kScale);
        }
        s.back((i + 1) % kListings);
    }
    return true;
}

// The detail the tap showed has the photo from the cache.
void checkShown(const Screen& s) {
    auto detail = s.top();
    if (!detail || !detail->vehicleImageView()->image() || detail->vehicleImageView()->image()->pixelWidth() != 600)
        std::abort();
}

void BM_RowTapToDetail(benchmark::State& state) {
    Screen& s = *g_screen;
    int n = 0;
    for (auto _ : state) {
        auto image = s.tap(n);
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        checkShown(s);
        n = (n + 1) % kListings;
        s.back(n);
        state.ResumeTiming();
    }
}

void BM_RowTapToDetailFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t n = 0;
    for (auto _ : state) {
        zvbench::draw(s.frames[n], kWidth, kHeight, kScale);
        n = (n + 1) % s.frames.size();
    }
    state.counters["items"] = static_cast<double>(s.frames[0].size());
    state.counters["pixels_differing_pct"] = s.differing * 100;
}

// Each benchmark's repetitions run interleaved with the other's (see initializeInterleaved), each
// after the same warm-up.
BENCHMARK(BM_RowTapToDetail)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.05)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RowTapToDetailFloor)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.05)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        // The texting lookup goes to the fixture back end too, to be held like the rating's.
        zvbench::FixtureSession session("bench-listing-detail", {{ZVTalkrowSMSRepository::kBaseURLSetting, ""}});
        g_server = &session.server();
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the listing detail did not open with its panel and photo\n");
            status = 1;
        } else {
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // The taps and their floor timed in alternation, each of the listings once a round; the
            // way back to the list before each tap is not timed, as above.
            Screen& s = screen;
            s.back(0);
            const auto paired = zvbench::pairedRatio(
                [&s](std::size_t i) {
                    auto image = s.tap(static_cast<int>(i));
                    benchmark::DoNotOptimize(image);
                },
                [&s](std::size_t i) { zvbench::draw(s.frames[i], kWidth, kHeight, kScale); }, kListings, kListings, 41,
                [&s](std::size_t i) {
                    if (!s.top()) return;
                    checkShown(s);
                    s.back(static_cast<int>(i));
                });
            zvbench::printPaired(1, "a row tap to the listing detail / Cairo and Pango floor", paired, 3, 16);
            std::printf("    the floor's first frame differs from the screen's in %.3f%% of pixels\n", s.differing * 100);
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
