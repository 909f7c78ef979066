// Inventory replies read into models, side by side with the platform's JSON parse of the same
// bytes in one run:
// (a) a 25-listing page of the v1 API (one dealer's reply) read into listings, parse included
//     (target: at most 3x the parse, and under 1 ms);
// (b) a 25-listing SecondGo page read into a listing list, parse included (same targets);
// (c) facet counting of two pages of 500 partial items, parse included (target: at most 2x);
// (d) 100, 1,000 and 10,000 listings appended page by page into one list, each deduped by VIN
//     (target: growth at most n log n).
// (a) to (c) are from each read and its parse timed in alternation; (d) from the medians of fifteen
// repetitions, interleaved with the others'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/inventory/ZVGroupedStyleInventoryAssembler.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"

namespace {

// The facet checks rest on this list having exactly six distinct names: the partial pages pick by
// k % 6, so their trim facet must end with six entries. Adding a name here, or repeating one,
// means changing the 6 in both facet checks and the modulus in each page builder.
const char* kTrims[] = {"Base", "Sport", "Touring", "Limited", "EX", "LX"};
const char* kColours[] = {"Black", "White", "Silver", "Gray", "Dark Blue", "Red", "Gold", "Mauve"};
const char* kBodies[] = {"Sedan", "Coupe", "Wagon", "SUV"};

// Puts quotes around the text but escapes nothing, so a value holding a quote or a backslash would
// make the page invalid JSON.
std::string q(const std::string& text) { return "\"" + text + "\""; }
// Ends with a comma, so the last member of an object has to be written with q() instead; a closing
// pair() would leave a comma before the brace, which JSON forbids.
std::string pair(const char* key, const std::string& value) { return q(key) + ":" + q(value) + ","; }

// Builds one object per listing in text form. Prices step by 37 and mileages by 1, so listing 24
// costs 20888 and has 29 miles, and no two listings are equal.
std::string v1Page() {
    std::string out = R"({"totalCount":25,"vehicleInventoryItems":[)";
    for (int i = 0; i < 25; ++i) {
        // Starting at 100000 keeps the number at six digits, which with the eleven characters
        // before it gives each VIN the usual length of 17.
        std::string n = std::to_string(100000 + i);
        // The separator is made a std::string first because adding two string literals does not
        // compile. It is empty for the first listing, so no comma follows the opening bracket.
        out += std::string(i ? "," : "") + "{" + pair("id", "N-" + n) + pair("vin", "ZB2B67SA9GR" + n) +
               pair("make", "Brenholt") + pair("model", "Harbor") + pair("submodel", "Sedan") + pair("year", "2016") +
               pair("price", std::to_string(20000 + 37 * i)) + pair("mileage", std::to_string(5 + i)) +
               pair("photoUrl", "http://127.0.0.1:8080/photos/n" + n + "_1_300.jpg") + pair("type", "NEW") +
               pair("trim", kTrims[i % 6]) + pair("displayTrim", kTrims[i % 6]) + pair("styleId", "200100151") +
               pair("extColor", "Harbor Blue|28,58,112") + pair("intColor", "Sandstone Cloth|200,186,160") +
               pair("style", "Sport 4dr Sedan (2.4L 4cyl CVT)") + pair("guaranteedPrice", "22800") +
               pair("guaranteedPriceExpireDate", "2016-03-27") + pair("dealerDistance", "12.4") +
               pair("franchiseId", "1000102") + q("dealerName") + ":" + q("Prairie Brenholt") + "}";
    }
    return out + "]}";
}

// Larger objects than the v1 page's, with an array of photo addresses in each. The total of 143
// stands for more listings than the 25 sent, so the count checked after a read is that of the
// listings, not this total.
std::string secondGoPage() {
    std::string out = R"({"totalCount":143,"inventory":[)";
    for (int i = 0; i < 25; ++i) {
        std::string n = std::to_string(200000 + i);
        // Where i % 3 is 0 (0, 3, ... 24, nine of the 25) a listing is an anchor with a guaranteed
        // price and date; the other sixteen carry "N/A" in both, so one page takes the reader
        // through numeric and non-numeric text.
        out += std::string(i ? "," : "") + "{" + pair("inventoryId", "U-" + n) + pair("vin", "2HGFB2F50FH" + n) +
               pair("make", "Istrane") + pair("model", "Tavi") + pair("submodel", "Convertible") +
               pair("year", "2015") + pair("price", std::to_string(16000 + 41 * i)) +
               pair("mileage", std::to_string(20000 + 113 * i)) +
               q("largePhotoUrls") + ":[" + q("http://127.0.0.1:8080/photos/u" + n + "_1280.jpg") + "]," +
               pair("type", "USED") + pair("trim", kTrims[i % 6]) + pair("styleId", "200501234") +
               pair("styleName", "LX 2dr Convertible (1.8L 4cyl CVT)") + pair("extColor", "Alabaster Silver|190,190,190") +
               pair("intColor", "Black|0,0,0") + pair("stockId", "P" + n) + pair("driveTrain", "FWD") +
               pair("transmission", "Automatic") + pair("engineSize", "1.8") +
               pair("usedAnchorInventory", i % 3 ? "false" : "true") + pair("guaranteedPrice", i % 3 ? "N/A" : "15995") +
               pair("guaranteedPriceExpireDate", i % 3 ? "N/A" : "2015-07-31") + pair("sellersComments", "One owner.") +
               pair("dealerDistance", "8.7") + pair("franchiseId", "1234567") + pair("locationId", "77") +
               pair("dealerName", "Springfield Istrane") + pair("dealerTrackablePhone", "(217) 555-0100") +
               q("dealerRating") + ":" + q("4.5") + "}";
    }
    return out + "]}";
}

// Derives each field from k by a different modulus or divisor, so the facet values mix while the
// text stays the same in every run.
std::string partialPage(int page) {
    std::string out = R"({"inventoryPartialItemDtoList":[)";
    for (int i = 0; i < 500; ++i) {
        // Numbers the items across pages: page 1 starts at 500, so the two pages continue one
        // sequence instead of repeating the same items.
        int k = page * 500 + i;
        // The year is 2014 where k is a multiple of 7 and 2015 otherwise. The inner colour moves
        // on every third item and the outer on each one: k = 10 gives Silver outside (10 % 8 = 2)
        // and Gray inside (10 / 3 = 3).
        out += std::string(i ? "," : "") + "{" + pair("year", k % 7 ? "2015" : "2014") + pair("bodyType", kBodies[k % 4]) +
               pair("extColor", kColours[k % 8]) + pair("intColor", kColours[(k / 3) % 8]) +
               pair("transmission", k % 5 ? "Automatic" : "Manual") + pair("engineSize", k % 2 ? "1.8" : "2.4") +
               pair("driveTrain", k % 4 ? "FWD" : "AWD") + pair("trim", kTrims[k % 6]) +
               q("options") + ":[" + q("Bluetooth") + "," + q(k % 2 ? "Sunroof" : "Backup Camera") + "]," +
               pair("price", std::to_string(9000 + (k * 37) % 20000) + ".50") + q("mileage") + ":" +
               q(std::to_string((k * 91) % 90000)) + "}";
    }
    return out + "]}";
}

// Filled once in main before a benchmark runs and only read afterwards, so the timed loops build
// no text and a read and its parse see the same bytes.
std::string g_v1, g_secondGo;
std::vector<std::string> g_partial;

// Builds a new value on each call, which the caller then frees; the parse-only and the model
// benchmarks both go through here, so both pay for the same parse.
os::Value parse(const std::string& text) { return os::JSONReader::read(std::string_view(text)).value(); }

void BM_V1Parse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse(g_v1));
}
void BM_V1Models(benchmark::State& state) {
    // Made once outside the loop, so that setting up the assembler is not counted in the time of a
    // page.
    ZVGroupedStyleInventoryAssembler assembler;
    for (auto _ : state) {
        auto list = assembler.assembleInventoryList(parse(g_v1));
        // A reader that dropped listings would look fast, so a wrong count ends the whole run
        // rather than giving a figure.
        if (list->inventoryList->size() != 25) std::abort();
        benchmark::DoNotOptimize(list);
    }
}
void BM_SecondGoParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse(g_secondGo));
}
void BM_SecondGoModels(benchmark::State& state) {
    ZVSecondGoInventoryAssembler assembler;
    for (auto _ : state) {
        auto list = assembler.assembleSecondGoInventoryList(parse(g_secondGo));
        if (list->inventoryCount() != 25) std::abort();
        benchmark::DoNotOptimize(list);
    }
}
void BM_FacetPagesParse(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& page : g_partial) benchmark::DoNotOptimize(parse(page));
}
void BM_FacetPagesCounting(benchmark::State& state) {
    ZVSecondGoInventoryAssembler assembler;
    for (auto _ : state) {
        // A new dictionary for each iteration, shared by both pages: counts add up across the two
        // pages but not from one iteration to the next.
        ZVFacetDictionary facets;
        for (const auto& page : g_partial) assembler.assembleSecondGoFacets(parse(page), 2015, facets);
        if (facets["trim"].size() != 6) std::abort();
        benchmark::DoNotOptimize(facets);
    }
}

// n listings of distinct VINs arriving page by page (25 a page) into one list, each deduped.
void BM_ListGrowth(benchmark::State& state) {
    const long n = state.range(0);
    // The pages are built before the timed loop and reused by every iteration, so only the
    // appending, and the life of the combined list, is measured.
    std::vector<os::Ref<ZVVehicleInventoryList>> pages;
    for (long i = 0; i < n; i += 25) {
        auto page = ZVVehicleInventoryList::inventoryList();
        // The min cuts the last page short when n is not a multiple of 25; the sizes registered
        // below all divide evenly, 10000 giving 400 pages.
        for (long j = i; j < std::min(n, i + 25); ++j) {
            auto l = os::make<ZVVehicleInventory>();
            l->vin = "ZB2B67SA9GR" + std::to_string(100000 + j);
            l->inventoryId = "N-" + std::to_string(j);
            page->addInventory(l);
        }
        // Each page carries the total of the whole list, as a paged reply would, not its own 25.
        page->totalInventoryCount = n;
        pages.push_back(page);
    }
    for (auto _ : state) {
        auto all = ZVVehicleInventoryList::inventoryList();
        for (const auto& page : pages) all->appendInventoryList(*page);
        // Since all VINs differ, deduplication must drop nothing; any other count means that
        // listings were lost or wrongly taken as equal.
        if (all->inventoryCount() != n) std::abort();
        benchmark::DoNotOptimize(all);
    }
}

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up, so that a change of load meets a read and its parse alike.
constexpr int kRepetitions = 15;
// Both times are in seconds. The minimum time applies to each repetition, so raising it lengthens
// the run about fifteenfold for each benchmark.
constexpr double kWarmUp = 0.05;
constexpr double kMinTime = 0.1;

BENCHMARK(BM_V1Parse)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_V1Models)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SecondGoParse)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SecondGoModels)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FacetPagesParse)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FacetPagesCounting)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListGrowth)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Discards log messages, so they neither mix with the report nor add output time to the reads.
    os::setLogSink([](os::LogLevel, const std::string&) {});
    // The texts must be in place before the benchmarks run: registration happens earlier, during
    // static initialisation, but the benchmark bodies read these globals only when run.
    g_v1 = v1Page();
    g_secondGo = secondGoPage();
    g_partial = {partialPage(0), partialPage(1)};

    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // (a) to (c) from each read timed in alternation with its parse, about 20 ms of each a round.
    ZVGroupedStyleInventoryAssembler v1;
    // Serves both (b) and (c); the lambdas hold it by reference, so it has to outlive both calls.
    ZVSecondGoInventoryAssembler secondGo;
    // The first callable is the read and the second its parse, the order in which the printed
    // ratio is named. Both ignore their index argument because every call works on the same page.
    const auto a = zvbench::pairedRatio(
        [&v1](std::size_t) {
            auto list = v1.assembleInventoryList(parse(g_v1));
            if (list->inventoryList->size() != 25) std::abort();
            benchmark::DoNotOptimize(list);
        },
        [](std::size_t) { benchmark::DoNotOptimize(parse(g_v1)); }, 200, 1);
    zvbench::printPaired(1, "(a) v1 page into listings / parse", a, 3, 1);
    const auto b = zvbench::pairedRatio(
        [&secondGo](std::size_t) {
            auto list = secondGo.assembleSecondGoInventoryList(parse(g_secondGo));
            if (list->inventoryCount() != 25) std::abort();
            benchmark::DoNotOptimize(list);
        },
        [](std::size_t) { benchmark::DoNotOptimize(parse(g_secondGo)); }, 200, 1);
    zvbench::printPaired(2, "(b) SecondGo page into listings / parse", b, 3, 1);
    // Both callables cover the two pages, so the ratio compares equal amounts of text.
    const auto c = zvbench::pairedRatio(
        [&secondGo](std::size_t) {
            ZVFacetDictionary facets;
            for (const auto& page : g_partial) secondGo.assembleSecondGoFacets(parse(page), 2015, facets);
            if (facets["trim"].size() != 6) std::abort();
            benchmark::DoNotOptimize(facets);
        },
        [](std::size_t) {
            for (const auto& page : g_partial) benchmark::DoNotOptimize(parse(page));
        },
        20, 1);
    // The 2 is the target for (c), tighter than the 3 given for (a) and (b).
    zvbench::printPaired(3, "(c) facet counting of two pages of 500 / parse", c, 2, 1);
    // Needs the figures the reporter gathered during the run above, and finds them by name, so the
    // string must follow any renaming of the benchmark function.
    reporter.growth("(d) listings appended page by page into one list", "BM_ListGrowth");
    // std::_Exit runs no destructors or exit handlers and may leave buffered output unwritten, so
    // without this flush the last lines could be lost when the output goes to a pipe or a file.
    std::fflush(stdout);
    std::_Exit(0);
}
