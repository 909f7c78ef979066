// The tablet owner-review list (1024 x 768 points, scale 2) with 100 and with 1,000 fixture
// reviews, side by side in one run with the floor:
//   (1) a rotation: the list takes the other orientation's width, the rows it shows are measured
//       again on the sizing cell (the others estimated from their texts' lengths) and drawn; the
//       floor has Pango measure the same rows' texts at the new width (each review's title, author
//       line and body, and the notes of the expanded row), row after row from the top until the
//       rows reach the list's bottom, and Cairo draw the visible rows (target: at most 2x, under
//       16 ms; from 100 to 1,000 reviews a growth of at most n log n). Beforehand the turn is
//       checked against a list that measures every row: the same rows show, pixel for pixel, with
//       the list at its top and scrolled into its middle, and the floor measures the rows the list
//       measures;
//   (2) an expand tap: one row reloaded with the other sizes cached, then the frame drawn; the
//       floor measures that row's texts and draws the frame (target: at most 2x, under 8 ms).
// Each ratio is timed with the list and its floor in alternation (see PairedRatio.h); the
// repetitions, the median of five each, run interleaved at random.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/finder/model/ZHConsumerReview.h"
#include "app/finder/model/ZHConsumerReviews.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/owners/ZHConsumerReviewCell.h"
#include "app/research/owners/ZHConsumerReviewTableController.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScreenBench.h"
#include "bench/common/ScratchSandbox.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/TextLayout.h"
#include "os/json/JSONReader.h"
#include "os/storage/Sandbox.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2;
constexpr int kReviews = 100;        // the list the expand tap is timed on
constexpr int kManyReviews = 1000;   // and the rotation's second size
// The list's frame in each orientation: the right-hand column of the owner-ratings page.
const os::Rect kLandscapeList{{400, 120}, {600, 600}};
const os::Rect kPortraitList{{360, 120}, {384, 856}};

// The cell's text inset and the width its star rating takes from the title.
constexpr double kTextX = 20, kStarWidth = 100;

// A text the list measures for a row, in its label's font, at the list's width less `inset`.
struct Measured {
    std::string text;
    int font;  // index into Measurer::layouts
    double inset;
};

// Pango measuring a text at a width: one layout for each of the cell's fonts, in the context
// the views lay text out with (unhinted, 72 dpi).
struct Measurer {
    enum Font { Title, Author, Body, Count };
    PangoLayout* layouts[Count];
    Measurer() {
        const std::pair<double, bool> fonts[Count] = {{16, true}, {13, false}, {14, false}};
        for (int i = 0; i < Count; ++i) {
            layouts[i] = pango_layout_new(zvbench::floorPangoContext());
            PangoFontDescription* font = pango_font_description_new();
            pango_font_description_set_family(font, "DejaVu Sans");
            pango_font_description_set_weight(font, fonts[i].second ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_absolute_size(font, fonts[i].first * PANGO_SCALE);
            pango_layout_set_font_description(layouts[i], font);
            pango_font_description_free(font);
            pango_layout_set_wrap(layouts[i], PANGO_WRAP_WORD_CHAR);
        }
    }
    ~Measurer() {
        for (auto* l : layouts) g_object_unref(l);
    }
    // A new layout a text, copied from the font's, as the views make one for each text they lay
    // out: its height in points (none for no text).
    double measure(const Measured& m, double listWidth) {
        if (m.text.empty()) return 0;
        PangoLayout* layout = pango_layout_copy(layouts[m.font]);
        pango_layout_set_text(layout, m.text.c_str(), -1);
        pango_layout_set_width(layout, static_cast<int>(std::lround((listWidth - m.inset) * PANGO_SCALE)));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return logical.height / double(PANGO_SCALE);
    }
};

// A row's texts (title, author line, body and, expanded, favourite features and suggested
// improvements) and how the cell stacks them.
struct Row {
    std::vector<Measured> texts;
    bool expanded = false;
    double height(Measurer& m, double listWidth) const {
        double h[5] = {};
        for (std::size_t i = 0; i < texts.size(); ++i) h[i] = m.measure(texts[i], listWidth);
        double total = 12 + h[0] + 15 + h[1] + h[2] + 10;
        if (expanded) total += (18 + 10) + (h[3] + 5) + (18 + 10) + (h[4] + 5);
        return total;
    }
};

// The rows a turn measures: from the top, each row measured, until the rows reach the bottom.
std::size_t measureRowsFromTop(Measurer& m, const std::vector<Row>& rows, double listWidth, double listHeight) {
    double y = 0;
    std::size_t n = 0;
    while (n < rows.size() && y < listHeight) y += rows[n++].height(m, listWidth);
    return n;
}

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZHConsumerReviewTableController> controller;
    os::Ref<ZHStyle> style;
    std::vector<Row> rows;               // each review's texts, row 0 expanded
    std::vector<Measured> expandedRow1;  // the texts the expand tap measures
    bool landscape = true;
};
std::map<long, Screen> g_screens;  // by number of reviews
std::string g_turnFault;           // how a turn differs from a list measuring every row, if it does

// A turn to the other orientation. Each turn's list is a point narrower than the last one of
// that orientation (for 40 turns), and the kept text layouts are dropped before each turn, so that
// every text is measured anew, as the floor measures it.
int g_turn = 0;
double turnWidth(bool landscape, int turn) {
    return (landscape ? kLandscapeList : kPortraitList).size.width - (turn / 2) % 40;
}

void turnTo(Screen& s, bool landscape, double width) {
    s.landscape = landscape;
    s.window->setFrame(landscape ? os::Rect(0, 0, kWidth, kHeight) : os::Rect(0, 0, kHeight, kWidth));
    os::Rect list = landscape ? kLandscapeList : kPortraitList;
    list.size.width = width;
    s.table->setFrame(list);
    s.controller->didRotate();
    s.window->layoutIfNeeded();
}

double listWidth(const Screen& s) { return s.table->frame().size.width; }

void orient(Screen& s, bool landscape) { turnTo(s, landscape, turnWidth(landscape, g_turn++)); }

// The frames a turn shows, flattened once: by orientation (landscape first) and by the width's
// step down (turnWidth), with how the first differs from the screen's.
struct TurnFrames {
    zvbench::Pictures pictures;
    std::vector<std::vector<zvbench::DrawItem>> frames[2];
    double differing = 1;
    const std::vector<zvbench::DrawItem>& at(bool landscape, int turn) const {
        return frames[landscape ? 0 : 1][static_cast<std::size_t>((turn / 2) % 40)];
    }
};
std::map<long, TurnFrames> g_turnFrames;  // by number of reviews

// Every orientation and width a turn takes, flattened as drawn; the list left as it was.
void flattenTurns(Screen& s, TurnFrames& out, const char* what) {
    const bool was = s.landscape;
    const double width = listWidth(s);
    for (bool landscape : {true, false})
        for (int step = 0; step < 40; ++step) {
            os::TextLayoutCache::shared().removeAll();
            turnTo(s, landscape, turnWidth(landscape, 2 * step));
            auto shown = s.window->snapshot();
            auto& frames = out.frames[landscape ? 0 : 1];
            frames.emplace_back();
            zvbench::flatten(s.window, s.window, out.pictures, frames.back());
            if (landscape && step == 0) {
                out.differing = zvbench::differingShare(frames.back(), *shown, kScale);
                zvbench::printFrameDifference(what, frames.back(), *shown, kScale);
            }
        }
    os::TextLayoutCache::shared().removeAll();
    turnTo(s, was, width);
}

// A turn's floor: the rows measured from the top at the turn's width, and its frame drawn.
std::size_t floorTurn(Screen& s, const TurnFrames& frames, Measurer& m, bool landscape, int turn) {
    double width = turnWidth(landscape, turn);
    std::size_t rows = measureRowsFromTop(m, s.rows, width, (landscape ? kLandscapeList : kPortraitList).size.height);
    zvbench::draw(frames.at(landscape, turn), landscape ? kWidth : kHeight, landscape ? kHeight : kWidth, kScale);
    return rows;
}


void BM_Rotation(benchmark::State& state) {
    if (!g_turnFault.empty()) {
        state.SkipWithError(("a turn differs from a list measuring every row: " + g_turnFault).c_str());
        return;
    }
    Screen& s = g_screens.at(state.range(0));
    for (auto _ : state) {
        // The widths come round again after 40 turns: no layout kept from an earlier turn is used.
        state.PauseTiming();
        os::TextLayoutCache::shared().removeAll();
        state.ResumeTiming();
        orient(s, !s.landscape);
        zvbench::drawFrame(*s.window);
    }
    // The rows measured at the last turn's width.
    state.counters["rows_measured"] = static_cast<double>(s.controller->cellSizes().size());
}

void BM_RotationFloor(benchmark::State& state) {
    Screen& s = g_screens.at(state.range(0));
    const TurnFrames& frames = g_turnFrames.at(state.range(0));
    Measurer m;
    bool landscape = s.landscape;
    int turn = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        landscape = !landscape;
        rows = floorTurn(s, frames, m, landscape, turn++);
    }
    state.counters["rows_measured"] = static_cast<double>(rows);
    state.counters["pixels_differing_pct"] = frames.differing * 100;
}

void BM_Expand(benchmark::State& state) {
    Screen& s = g_screens.at(kReviews);
    for (auto _ : state) {
        s.controller->tableViewDidSelectRowAtIndexPath(*s.table, os::IndexPath::forRowInSection(1, 0));
        s.window->layoutIfNeeded();
        zvbench::drawFrame(*s.window);
    }
}

// The list's frame as it is and after one expand tap, flattened once; the list left as it was
// (two taps).
struct ExpandFrames {
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> frames[2];
    double differing = 1;
    explicit ExpandFrames(Screen& s) {
        auto shown = s.window->snapshot();
        zvbench::flatten(s.window, s.window, pictures, frames[0]);
        differing = zvbench::differingShare(frames[0], *shown, kScale);
        for (int tap = 0; tap < 2; ++tap) {
            s.controller->tableViewDidSelectRowAtIndexPath(*s.table, os::IndexPath::forRowInSection(1, 0));
            s.window->layoutIfNeeded();
            s.window->snapshot();
            if (tap == 0) zvbench::flatten(s.window, s.window, pictures, frames[1]);
        }
    }
    // The floor of the expand tap after `taps` taps: that row's texts measured, the frame drawn.
    void run(Screen& s, Measurer& m, std::size_t taps) const {
        for (const auto& text : s.expandedRow1) m.measure(text, listWidth(s));
        zvbench::draw(frames[(taps + 1) % 2], s.window->bounds().size.width, s.window->bounds().size.height, kScale);
    }
};

void BM_ExpandFloor(benchmark::State& state) {
    Screen& s = g_screens.at(kReviews);
    Measurer m;
    ExpandFrames frames(s);
    std::size_t taps = 0;
    for (auto _ : state) frames.run(s, m, taps++);
    state.counters["pixels_differing_pct"] = frames.differing * 100;
}

// The first `count` owner reviews of the fixture back end's data, as one list (taken again from
// the start when the data holds fewer).
std::optional<os::Value> fixtureReviews(int count) {
    std::ifstream in(ZV_REVIEWS_FILE);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto parsed = os::JSONReader::read(bytes.str());
    if (!parsed || !parsed.value().dictionary()) return std::nullopt;
    os::Array list;
    for (int pass = 0; pass < 4 && static_cast<int>(list.size()) < count; ++pass)
        for (const auto& [key, reviews] : *parsed.value().dictionary()) {
            if (!reviews.array()) continue;
            for (const auto& review : *reviews.array()) {
                if (static_cast<int>(list.size()) == count) break;
                list.push_back(review);
            }
        }
    if (static_cast<int>(list.size()) < count) return std::nullopt;
    return os::Value(os::Dictionary{{"reviews", os::Value(std::move(list))}, {"moreComing", os::Value(false)}});
}

// The list measuring every row's height on each reload, as a list without estimates lays out.
class FullLayoutController : public ZHConsumerReviewTableController {
public:
    std::optional<double> tableViewEstimatedHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override {
        return std::nullopt;
    }
};

bool setUp(Screen& s, int count, bool fullLayout = false) {
    zvbench::useTablet(kWidth, kHeight, kScale);
    auto reply = fixtureReviews(count);
    if (!reply) return false;
    s.style = os::make<ZHStyle>();
    s.style->setConsumerReviews(ZHConsumerReviews::consumerReviewsWithDictionary(&*reply));
    if (!s.style->consumerReviews() || s.style->consumerReviews()->reviewCount() != count) return false;
    // Row 0 starts expanded; the others show title, author line and body.
    const auto& reviews = s.style->consumerReviews()->reviews();
    auto rowTexts = [](const ZHConsumerReview& review, bool expanded) {
        std::vector<Measured> texts{
            {review.title().value_or(""), Measurer::Title, 2 * kTextX + kStarWidth + 10},
            {ZHConsumerReviewCell::authorLine(review), Measurer::Author, 2 * kTextX},
            {review.body() ? *review.body() : review.userReviewBody().value_or(""), Measurer::Body, 2 * kTextX}};
        if (expanded) {
            texts.push_back({review.favoriteFeatures().value_or(""), Measurer::Body, 2 * kTextX});
            texts.push_back({review.suggestImprovements().value_or(""), Measurer::Body, 2 * kTextX});
        }
        return texts;
    };
    for (std::size_t i = 0; i < reviews.size(); ++i) s.rows.push_back({rowTexts(*reviews[i], i == 0), i == 0});
    s.expandedRow1 = rowTexts(*reviews[1], true);
    s.window = zvbench::makeWindow(kWidth, kHeight, kScale);
    s.window->setRootViewController(os::make<os::ViewController>());
    s.table = os::make<os::TableView>(kLandscapeList);
    s.window->rootViewController()->view()->addSubview(s.table);
    s.controller = fullLayout ? os::make<FullLayoutController>() : os::make<ZHConsumerReviewTableController>();
    s.controller->setStyle(s.style);
    s.controller->setTable(s.table);
    s.controller->refresh();
    s.window->layoutIfNeeded();
    os::testing::runUntilIdle();
    return s.controller->table()->numberOfRowsInSection(0) == count && !s.controller->cellSizes().empty();
}

// Turns of the list against turns of the list measuring every row, at widths the timed turns never
// take: with the list at its top and with row 500 at its top, 13 points of it scrolled off, each
// turn shows the same rows at the same places, pixel for pixel; at the top the floor measures as
// many rows as the list does. An empty text when all agree, else what differs.
std::string checkTurns() {
    Screen list, full;
    if (!setUp(list, kManyReviews) || !setUp(full, kManyReviews, true)) return "the lists did not load";
    Measurer m;
    const auto row500 = os::IndexPath::forRowInSection(500, 0);
    auto sameScreens = [&](const char* where, bool landscape) -> std::string {
        list.window->layoutIfNeeded();
        full.window->layoutIfNeeded();
        std::string at = std::string(where) + (landscape ? " in landscape" : " in portrait");
        if (list.table->indexPathsForVisibleRows() != full.table->indexPathsForVisibleRows())
            return "other rows show " + at;
        if (!list.window->snapshot()->samePixels(*full.window->snapshot())) return "the pixels differ " + at;
        return "";
    };
    double shift = 41;
    for (bool landscape : {false, true, false}) {
        double width = (landscape ? kLandscapeList : kPortraitList).size.width - shift++;
        turnTo(list, landscape, width);
        turnTo(full, landscape, width);
        if (auto e = sameScreens("at the top", landscape); !e.empty()) return e;
        std::size_t floorRows = measureRowsFromTop(m, list.rows, width, list.table->bounds().size.height);
        if (list.controller->cellSizes().size() != floorRows)
            return "the list measures " + std::to_string(list.controller->cellSizes().size()) + " rows, the floor " +
                   std::to_string(floorRows);
    }
    list.table->scrollToRowAtIndexPath(row500, os::TableViewScrollPosition::Top, false);
    list.table->setContentOffset({0, list.table->contentOffset().y + 13});
    for (bool landscape : {true, false, true}) {
        double width = (landscape ? kLandscapeList : kPortraitList).size.width - shift++;
        turnTo(list, landscape, width);
        turnTo(full, landscape, width);
        auto top = list.table->rectForRowAtIndexPath(row500).minY() - list.table->contentOffset().y;
        if (std::abs(top + 13) > 1e-9) return "row 500 moved to " + std::to_string(top) + " on a turn";
        full.table->setContentOffset({0, full.table->rectForRowAtIndexPath(row500).minY() + 13});
        if (auto e = sameScreens("with row 500 at the top", landscape); !e.empty()) return e;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    os::testing::TestEnvironment::prepareProcess();
    zvbench::ScratchSandbox sandbox("bench-owner-reviews");
    g_turnFault = checkTurns();
    if (!g_turnFault.empty()) std::fprintf(stderr, "a turn differs from a list measuring every row: %s\n", g_turnFault.c_str());
    for (int count : {kReviews, kManyReviews})
        if (!setUp(g_screens[count], count)) {
            std::fprintf(stderr, "the owner-review list did not take %d fixture reviews\n", count);
            return 1;
        }
    for (int count : {kReviews, kManyReviews})
        flattenTurns(g_screens[count], g_turnFrames[count],
                     count == kReviews ? "(1) a turn of 100 reviews" : "(1) a turn of 1,000 reviews");
    // Each repetition after the same warm-up, interleaved at random with the others'.
    constexpr double kWarmUp = 0.05;
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Rotation", BM_Rotation}, {"BM_RotationFloor", BM_RotationFloor}})
        benchmark::RegisterBenchmark(name, fn)->Arg(kReviews)->Arg(kManyReviews)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Expand", BM_Expand}, {"BM_ExpandFloor", BM_ExpandFloor}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio from the list and its floor timed in alternation: eight turns a round (the kept
    // text layouts dropped before each turn, untimed), ten expand taps a round.
    for (int count : {kReviews, kManyReviews}) {
        Screen& s = g_screens.at(count);
        const TurnFrames& frames = g_turnFrames.at(count);
        Measurer m;
        bool landscape = s.landscape;
        int turn = g_turn;
        const auto paired = zvbench::pairedRatio(
            [&s](std::size_t) {
                orient(s, !s.landscape);
                zvbench::drawFrame(*s.window);
            },
            [&](std::size_t) {
                landscape = !landscape;
                floorTurn(s, frames, m, landscape, turn++);
            },
            8, 1, 41, [](std::size_t) { os::TextLayoutCache::shared().removeAll(); });
        const std::string what = "rotation of " + std::to_string(count) +
                                 " reviews, the rows in view measured, visible rows drawn / Pango and Cairo floor";
        zvbench::printPaired(1, what.c_str(), paired, 2, 16);
        std::printf("    pixels_differing_pct %.3f\n", frames.differing * 100);
    }
    reporter.growth("(1) rotation with that many reviews", "BM_Rotation");
    reporter.growth("(1) its floor with that many reviews", "BM_RotationFloor");
    {
        Screen& s = g_screens.at(kReviews);
        Measurer m;
        ExpandFrames frames(s);
        std::size_t taps = 0;
        const auto paired = zvbench::pairedRatio(
            [&s](std::size_t) {
                s.controller->tableViewDidSelectRowAtIndexPath(*s.table, os::IndexPath::forRowInSection(1, 0));
                s.window->layoutIfNeeded();
                zvbench::drawFrame(*s.window);
            },
            [&](std::size_t) { frames.run(s, m, taps++); }, 10, 1);
        zvbench::printPaired(2, "expand tap, one row reloaded, frame drawn / Pango and Cairo floor", paired, 2, 8);
        std::printf("    pixels_differing_pct %.3f\n", frames.differing * 100);
    }
    std::fflush(stdout);
    return 0;
}
