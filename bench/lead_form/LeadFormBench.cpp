// The lead form and the unlocked-prices card on a phone (375 x 667 points, scale 2), side by side
// in one run with Cairo and Pango drawing the same texts and image straight into a surface:
// (1) one keystroke in the phone field (formatted, validated, the window with the field and the
// submit button drawn) against the form's texts drawn directly; (2) one frame of the card's
// balloon loop over the dimmed list against the card's image and message drawn directly. Targets:
// at most 2x the floor and under 8 ms each. Each is the median of five repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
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
const std::string kDisclaimer =
    "Note: Information about each vehicle listed for sale is supplied to Zemvale by the dealer indicated. Zemvale "
    "does not verify that information or guarantee that it is accurate, or that each vehicle continues to be offered "
    "for sale on the terms displayed. Zemvale provides these vehicle listings subject to the terms of our Visitor "
    "Agreement.";
const std::string kMessage =
    "By contacting Main Street Motors, you've gained access to discounted prices for ALL of their inventory. See what "
    "other Deal Anchor offers might interest you.";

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

// Each text laid out once, on its first frame, and kept for the frames that show it again.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double size, bool bold, double grey) {
    static std::map<std::tuple<std::string, double, double, bool>, std::shared_ptr<PangoLayout>> kept;
    auto& layout = kept[{s, w, size, bold}];
    if (!layout) {
        PangoLayout* l = pango_layout_new(zvbench::floorPangoContext());
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, "DejaVu Sans");
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(l, font);
        pango_font_description_free(font);
        pango_layout_set_text(l, s.c_str(), -1);
        pango_layout_set_width(l, static_cast<int>(w * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
        layout.reset(l, [](PangoLayout* p) { g_object_unref(p); });
    }
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, grey, grey, grey);
    pango_cairo_show_layout(cr, layout.get());
}

// A fresh surface a frame, as the window makes one; the finished frame is not copied out.
template <class Draw> void drawFloor(Draw draw) {
    int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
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
    std::string typed;
    for (auto _ : state) {
        typed = typed.size() < 14 ? typed + "5" : "";
        drawFloor([&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
            cairo_rectangle(cr, 0, 0, kWidth, 64);
            cairo_fill(cr);
            text(cr, "Price Quote", kWidth / 2 - 50, 32, 120, 17, true, 0);
            text(cr, "Get a Price Quote on this:\n2015 Aurelia Solenne\nVIN: 1ZV4A3BC5FS900123\nMain Street Motors", 16,
                 76, kWidth - 32, 14, false, 0.2);
            const char* fields[] = {"First Name", "Last Name", "E-mail Address"};
            for (int i = 0; i < 4; ++i) {
                cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
                cairo_rectangle(cr, 16.5, 210.5 + i * 48, kWidth - 33, 40);
                cairo_stroke(cr);
                text(cr, i < 3 ? fields[i] : typed, 26, 220 + i * 48, kWidth - 52, 16, false, i < 3 ? 0.7 : 0);
            }
            cairo_set_source_rgb(cr, 0, 114 / 255.0, 188 / 255.0);
            cairo_rectangle(cr, 16, 408, kWidth - 32, 44);
            cairo_fill(cr);
            text(cr, "Get Your Price Quote", kWidth / 2 - 90, 420, 200, 17, true, 1);
            text(cr, kDisclaimer, 16, 464, kWidth - 32, 10, false, 0.33);
        });
    }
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
    std::vector<os::Ref<os::Image>> frames;
    for (int i = 1; i <= ZVUnlockedPricesAlertViewController::kBalloonFrames; ++i)
        frames.push_back(os::ImageRegistry::imageNamed("Balloons" + std::to_string(i)));
    // Each balloon frame resampled once to its 120-point square at its place on the card.
    zvbench::Pictures pictures;
    const double cw = 300, ch = 340, x = (kWidth - cw) / 2, y = (kHeight - ch) / 2;
    const int bx = static_cast<int>(std::floor((x + (cw - 120) / 2) * kScale)), by = static_cast<int>(std::floor((y + 16) * kScale));
    std::vector<cairo_surface_t*> balloons;
    for (const auto& f : frames)
        balloons.push_back(pictures.resampled(pictures.surfaceFor(f), static_cast<int>(120 * kScale), static_cast<int>(120 * kScale)));
    std::size_t n = 0;
    for (auto _ : state) {
        cairo_surface_t* balloon = balloons[n++ % balloons.size()];
        drawFloor([&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, x, y, cw, ch);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, balloon, bx, by);
            cairo_paint(cr);
            cairo_restore(cr);
            text(cr, kMessage, x + 16, y + 146, cw - 32, 16, false, 0.2);
            cairo_set_source_rgb(cr, 1.0, 0.4, 52 / 255.0);
            cairo_rectangle(cr, x + 16, y + ch - 60, cw - 32, 44);
            cairo_fill(cr);
            text(cr, "Got It", x + cw / 2 - 24, y + ch - 50, 80, 17, true, 1);
        });
    }
}

BENCHMARK(BM_LeadFormKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LeadFormKeystrokeFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CardBalloonFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CardBalloonFrameFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("a phone-field keystroke / Cairo and Pango floor", "BM_LeadFormKeystroke", "BM_LeadFormKeystrokeFloor", 2.0);
    reporter.absolute("a phone-field keystroke", "BM_LeadFormKeystroke", 8.0);
    reporter.ratio("a balloon frame of the card / Cairo and Pango floor", "BM_CardBalloonFrame", "BM_CardBalloonFrameFloor", 2.0);
    reporter.absolute("a balloon frame of the card", "BM_CardBalloonFrame", 8.0);
    std::fflush(stdout);
    std::_Exit(0);
}
