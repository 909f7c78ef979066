// The lead form and the unlocked-prices card on a phone (375 x 667 points, scale 2), side by side
// in one run with Cairo and Pango drawing the same fills, texts and images straight into a surface
// (each frame flattened once, texts laid out and pictures resampled once):
// (1) one keystroke in the phone field (formatted, validated, the window with the field and the
// submit button drawn) against the form's frame after that keystroke drawn directly; (2) one frame
// of the card's balloon loop over the dimmed list against the card with that balloon drawn
// directly. Targets: at most 2x the floor and under 8 ms each. Each ratio is timed with the two in
// alternation (see PairedRatio.h); the repetitions, the median of five each, run interleaved.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"
#include "app/leads/forms/ZVLeadViewController.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
const std::string kDigits = "5551234567";
void usePhone() {
    auto config = os::Device::phoneConfiguration();
    config.screenSize = os::Size{kWidth, kHeight};
    config.screenScale = kScale;
    os::Device::currentDevice()->setConfiguration(config);
}

os::Ref<ZVVehicleInventory> benchListing() {
    auto l = os::make<ZVVehicleInventory>();
    l->setInventoryType(std::string("NEW"));
    l->vin = std::string("1ZV4A3BC5FS900123");
    l->year = std::string("2015");
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->setMsrpPrice(std::string("19500"));
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Main Street Motors"));
    dealer->setDealerId(ZVDealerId("1000101"));
    l->setDealer(dealer);
    return l;
}

struct Form {
    os::Ref<os::Window> window;
    os::Ref<ZVLeadViewController> form;
    os::Ref<os::TextField> phone;
    std::size_t typed = 0;
    Form() {
        usePhone();
        ZVLeadViewController::registerScene();
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("LeadFormNavigationController"));
        form = std::dynamic_pointer_cast<ZVLeadViewController>(nav->topViewController());
        form->setInventory(benchListing());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        phone = form->phoneNumberTextField();
        phone->becomeFirstResponder();
    }
    // Types the ten digits one by one, then deletes them, and so on.
    void keystroke() {
        if (typed < kDigits.size()) {
            phone->insertText(std::string(1, kDigits[typed]));
            ++typed;
        } else {
            phone->deleteBackward();
            if (phone->text().empty()) typed = 0;
        }
        benchmark::DoNotOptimize(form->validateForm());
        window->layoutIfNeeded();
    }
};

struct Card {
    os::Ref<os::Window> window;
    os::Ref<ZVUnlockedPricesAlertViewController> card;
    std::vector<os::Ref<os::Image>> frames;
    std::size_t frame = 0;
    Card() {
        usePhone();
        ZVUnlockedPricesAlertViewController::registerScene();
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        card = std::dynamic_pointer_cast<ZVUnlockedPricesAlertViewController>(
            os::Storyboard::named(ZVUnlockedPricesAlertViewController::kStoryboard)
                ->instantiateViewControllerWithIdentifier(ZVUnlockedPricesAlertViewController::kSceneIdentifier));
        card->setDealerName("Main Street Motors");
        window->setRootViewController(card);
        window->setBackgroundColor(os::Color::withWhite(0.4));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        frames = card->balloonImageView()->animationImages();
        card->balloonImageView()->stopAnimating();
    }
    void nextFrame() {
        card->balloonImageView()->setImage(frames.empty() ? nullptr : frames[frame % frames.size()]);
        ++frame;
        window->layoutIfNeeded();
    }
};

// ---- The floors ----

// The frames a screen shows, each flattened once as drawn, and how the first differs from the
// screen's.
struct Frames {
    zvbench::Pictures pictures;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    double differing = 1;
    void add(const os::Ref<os::Window>& window, const char* what) {
        auto frame = window->snapshot();
        frames.emplace_back();
        zvbench::flatten(window, window, pictures, frames.back());
        if (frames.size() == 1) {
            differing = zvbench::differingShare(frames.back(), *frame, kScale);
            zvbench::printFrameDifference(what, frames.back(), *frame, kScale);
        }
    }
    void draw(std::size_t i) const { zvbench::draw(frames[i % frames.size()], kWidth, kHeight, kScale); }
};

// The keystrokes from the empty field through the ten digits and back to the empty field.
Frames* g_form = nullptr;
Frames* g_card = nullptr;

void keystrokeFrames(Frames& out) {
    Form screen;
    do {
        screen.keystroke();
        out.add(screen.window, "(1) the lead form");
    } while (screen.typed != 0 && out.frames.size() < 100);
}

void balloonFrames(Frames& out) {
    Card screen;
    for (std::size_t i = 0; i < screen.frames.size(); ++i) {
        screen.nextFrame();
        out.add(screen.window, "(2) the unlocked-prices card");
    }
}

void BM_LeadFormKeystroke(benchmark::State& state) {
    Form screen;
    for (auto _ : state) {
        screen.keystroke();
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    if (screen.form->headerLabel()->attributedText().string().empty()) std::abort();
}

void BM_LeadFormKeystrokeFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) g_form->draw(i++);
    state.counters["pixels_differing_pct"] = g_form->differing * 100;
}

void BM_CardBalloonFrame(benchmark::State& state) {
    Card screen;
    for (auto _ : state) {
        screen.nextFrame();
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    if (screen.frames.size() != ZVUnlockedPricesAlertViewController::kBalloonFrames) std::abort();
}

void BM_CardBalloonFrameFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) g_card->draw(i++);
    state.counters["pixels_differing_pct"] = g_card->differing * 100;
}

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_LeadFormKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_LeadFormKeystrokeFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_CardBalloonFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_CardBalloonFrameFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    Frames form, card;
    keystrokeFrames(form);
    balloonFrames(card);
    g_form = &form;
    g_card = &card;
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio from the two timed in alternation, a cycle of keystrokes (twice) or of balloon
    // frames (twice) a round.
    {
        Form screen;
        const auto paired = zvbench::pairedRatio(
            [&](std::size_t) {
                screen.keystroke();
                auto image = screen.window->snapshot();
                benchmark::DoNotOptimize(image);
            },
            [&](std::size_t i) { form.draw(i); }, 2 * form.frames.size(), form.frames.size());
        zvbench::printPaired(1, "a phone-field keystroke / Cairo and Pango floor", paired, 2, 8);
        std::printf("    pixels_differing_pct %.3f\n", form.differing * 100);
    }
    {
        Card screen;
        const auto paired = zvbench::pairedRatio(
            [&](std::size_t) {
                screen.nextFrame();
                auto image = screen.window->snapshot();
                benchmark::DoNotOptimize(image);
            },
            [&](std::size_t i) { card.draw(i); }, 2 * card.frames.size(), card.frames.size());
        zvbench::printPaired(2, "a balloon frame of the card / Cairo and Pango floor", paired, 2, 8);
        std::printf("    pixels_differing_pct %.3f\n", card.differing * 100);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
