// Reading a catalogue-shaped JSON text (~5 MB, generated here) into our Value, against the
// parser's own DOM (the floor) and against nlohmann::json; writing it back, against nlohmann.
// The read is also taken apart: the parse step alone (padded copy and parse, as the reader does it)
// and the freeing alone; building is the rest. The compact read-only document (os::CompactDocument)
// is read and walked the same way, to weigh it against os::Value, and both are read at sizes from
// 1 KB to 1 MB, to place the size from which replies are read compact (os::JSONContent).
// Two floors: the parser reusing one document (each of our reads also frees its value in the
// timing), and each parse keeping a document of its own, freed outside the timing (against our
// reads with the value freed outside the timing). After the runs it prints the ratios of the
// median times.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "os/json/CompactDocument.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"

namespace {

class Random {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 0x5eed;
};

const char* const kSyllables[] = {"ka", "ver", "lo", "min", "dra", "sel", "to", "ris", "qua", "nel", "bo", "zan"};
const char* const kBodies[] = {"Sedan", "Coupe", "SUV", "Wagon", "Hatchback", "Convertible", "Pickup", "Minivan"};
const char* const kTrims[] = {"Base", "S", "SE", "SEL", "Limited", "Sport", "Touring", "Platinum"};
const char* const kEngines[] = {"2.0L 4cyl 6M", "2.5L 4cyl CVT", "3.5L 6cyl 8A", "1.6L 4cyl Turbo 7AM", "Electric"};

std::string word(Random& r, int syllables) {
    std::string s;
    for (int i = 0; i < syllables; ++i) s += kSyllables[r.below(12)];
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string nice(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ') c = '-';
    }
    return s;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string style(Random& r, int id, int year, const std::string& model) {
    const std::string body = kBodies[r.below(8)];
    const std::string trim = kTrims[r.below(8)];
    const std::string engine = kEngines[r.below(5)];
    const int msrp = 18000 + r.below(60000);
    std::string s = "{";
    s += "\"id\":" + std::to_string(id);
    s += ",\"name\":" + quoted(trim + " 4dr " + body + " (" + engine + ")");
    s += ",\"trim\":" + quoted(trim);
    s += ",\"submodel\":{\"body\":" + quoted(body) + ",\"modelName\":" + quoted(model + " " + body) +
         ",\"niceName\":" + quoted(nice(body)) + "}";
    s += ",\"states\":[\"NEW\"" + std::string(year < 2016 ? ",\"USED\"" : "") + "]";
    s += ",\"price\":{\"baseMSRP\":" + std::to_string(msrp) + ",\"baseInvoice\":" + std::to_string(msrp - 1200) +
         ".5,\"deliveryCharges\":" + std::to_string(850 + r.below(400)) +
         ",\"usedTmvRetail\":" + (year < 2016 ? std::to_string(msrp * 0.71) : std::string("null")) +
         ",\"estimateTmv\":" + (r.below(2) ? "true" : "false") + "}";
    s += ",\"colors\":[";
    const int colors = 2 + r.below(4);
    for (int i = 0; i < colors; ++i) {
        if (i) s += ",";
        s += "{\"id\":" + std::to_string(id * 10 + i) + ",\"name\":" + quoted(word(r, 2) + " Metallic") +
             ",\"price\":" + std::to_string(r.below(3) * 395) + "}";
    }
    s += "]}";
    return s;
}

// A deterministic catalogue of about `bytes` bytes: makes, their models, their years, their styles.
std::string catalogue(std::size_t bytes) {
    Random r;
    std::string out = "[";
    int styleId = 200000000;
    for (int make = 0; out.size() < bytes; ++make) {
        const std::string makeName = word(r, 2 + r.below(2));
        if (make) out += ",";
        out += "{\"id\":" + std::to_string(200000 + make) + ",\"name\":" + quoted(makeName) +
               ",\"niceName\":" + quoted(nice(makeName)) + ",\"models\":[";
        const int models = 4 + r.below(10);
        for (int m = 0; m < models; ++m) {
            const std::string modelName = word(r, 2);
            if (m) out += ",";
            out += "{\"id\":" + quoted(makeName + "_" + modelName) + ",\"name\":" + quoted(modelName) +
                   ",\"niceName\":" + quoted(nice(modelName)) + ",\"years\":[";
            const int years = 1 + r.below(5);
            for (int y = 0; y < years; ++y) {
                const int year = 2012 + y;
                if (y) out += ",";
                out += "{\"id\":" + std::to_string(100000000 + styleId / 7) + ",\"year\":" + std::to_string(year) +
                       ",\"states\":[\"NEW\",\"USED\"],\"styles\":[";
                const int styles = 1 + r.below(6);
                for (int s = 0; s < styles; ++s) {
                    if (s) out += ",";
                    out += style(r, styleId++, year, modelName);
                }
                out += "]}";
            }
            out += "]}";
        }
        out += "]}";
    }
    out += "]";
    return out;
}

const std::string& text() {
    static const std::string t = catalogue(5u << 20);
    return t;
}

void BM_ReadOurs(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto r = os::JSONReader::read(t);
        if (!r.ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

// The same, with the value freed outside the timing; compared with BM_ReadSimdjsonDomKept, where
// each parse also gets a document of its own that is freed outside the timing.
void BM_ReadOursFreedUntimed(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto r = os::JSONReader::read(t);
        if (!r.ok()) state.SkipWithError("read failed");
        state.PauseTiming();
        { auto discard = std::move(r); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

void BM_ReadSimdjsonDom(benchmark::State& state) {
    const simdjson::padded_string padded(text());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
}

// The floor for results kept alive: the parser (and its index buffers) is reused as ours is, but each
// parse fills a new document, as each of our reads builds a new Value.
void BM_ReadSimdjsonDomKept(benchmark::State& state) {
    const simdjson::padded_string padded(text());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto doc = std::make_unique<simdjson::dom::document>();
        simdjson::dom::element root;
        if (parser.parse_into_document(*doc, padded.data(), padded.size(), false).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
}

// The reader's parse step alone: the text copied with its padding, parsed by a reused parser
// allocated for the reader's depth cap.
void BM_ReadOursParseStep(benchmark::State& state) {
    const std::string& t = text();
    simdjson::dom::parser parser;
    if (parser.allocate(t.size(), os::JSONReader::kMaxDepthCap + 1)) state.SkipWithError("allocate failed");
    std::vector<char> buffer(t.size() + simdjson::SIMDJSON_PADDING);
    for (auto _ : state) {
        std::memcpy(buffer.data(), t.data(), t.size());
        std::memset(buffer.data() + t.size(), 0, simdjson::SIMDJSON_PADDING);
        simdjson::dom::element root;
        if (parser.parse(buffer.data(), t.size(), false).get(root)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
}

// Freeing a read value alone.
void BM_FreeOurs(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        state.PauseTiming();
        auto r = os::JSONReader::read(t);
        state.ResumeTiming();
        { auto discard = std::move(r); }
    }
}

void BM_ReadCompact(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto doc = os::CompactDocument::read(t);
        if (!doc.ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc);
    }
}

void BM_FreeCompact(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<os::CompactDocument> doc = os::CompactDocument::read(t).value();
        state.ResumeTiming();
        doc.reset();
    }
}

// What an assembler does with the catalogue: every make, model, year, style and colour, read by key.
std::int64_t walk(const os::Value& root) {
    std::int64_t sum = 0;
    for (const os::Value& make : *root.array()) {
        sum += static_cast<std::int64_t>(make["name"].text()->size()) + make["id"].integerValue();
        for (const os::Value& model : *make["models"].array()) {
            sum += static_cast<std::int64_t>(model["niceName"].text()->size());
            for (const os::Value& year : *model["years"].array()) {
                sum += *year["year"].integer();
                for (const os::Value& style : *year["styles"].array()) {
                    sum += *style["id"].integer() + style["price"]["baseMSRP"].integerValue();
                    sum += static_cast<std::int64_t>(style["submodel"]["body"].text()->size());
                    sum += static_cast<std::int64_t>(style["price"]["baseInvoice"].doubleValue());
                    for (const os::Value& color : *style["colors"].array())
                        sum += static_cast<std::int64_t>(color["name"].text()->size());
                }
            }
        }
    }
    return sum;
}

std::int64_t walk(const os::CompactDocument& doc) {
    std::int64_t sum = 0;
    const os::CompactDocument::Node root = doc.root();
    for (std::size_t a = 0, na = root.size(); a < na; ++a) {
        const auto make = root.at(a);
        sum += static_cast<std::int64_t>(make["name"].text()->size()) + *make["id"].integer();
        const auto models = make["models"];
        for (std::size_t b = 0, nb = models.size(); b < nb; ++b) {
            const auto model = models.at(b);
            sum += static_cast<std::int64_t>(model["niceName"].text()->size());
            const auto years = model["years"];
            for (std::size_t c = 0, nc = years.size(); c < nc; ++c) {
                const auto year = years.at(c);
                sum += *year["year"].integer();
                const auto styles = year["styles"];
                for (std::size_t d = 0, nd = styles.size(); d < nd; ++d) {
                    const auto style = styles.at(d);
                    sum += *style["id"].integer() + *style["price"]["baseMSRP"].integer();
                    sum += static_cast<std::int64_t>(style["submodel"]["body"].text()->size());
                    sum += static_cast<std::int64_t>(*style["price"]["baseInvoice"].number());
                    const auto colors = style["colors"];
                    for (std::size_t e = 0, ne = colors.size(); e < ne; ++e)
                        sum += static_cast<std::int64_t>(colors.at(e)["name"].text()->size());
                }
            }
        }
    }
    return sum;
}

void BM_WalkOurs(benchmark::State& state) {
    const os::Value value = os::JSONReader::read(text()).value();
    for (auto _ : state) benchmark::DoNotOptimize(walk(value));
}

void BM_WalkCompact(benchmark::State& state) {
    const auto doc = os::CompactDocument::read(text());
    if (walk(doc.value()) != walk(os::JSONReader::read(text()).value())) state.SkipWithError("walks differ");
    for (auto _ : state) benchmark::DoNotOptimize(walk(doc.value()));
}

// Both readers at one size (the argument, in KB) of the same catalogue shape, results freed in
// the timing, as a reply's are when its reader is done.
const std::string& sizedText(std::int64_t kb) {
    static std::map<std::int64_t, std::string> texts;
    auto it = texts.find(kb);
    if (it == texts.end()) {
        // An array of styles, to come near small sizes too.
        Random r;
        std::string t = "[";
        for (int id = 0; t.size() < (static_cast<std::size_t>(kb) << 10); ++id) t += (id ? "," : "") + style(r, id, 2014, "Vela");
        it = texts.emplace(kb, t + "]").first;
    }
    return it->second;
}

void BM_ReadOursSized(benchmark::State& state) {
    const std::string& t = sizedText(state.range(0));
    for (auto _ : state) {
        auto r = os::JSONReader::read(t);
        if (!r.ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
}

void BM_ReadCompactSized(benchmark::State& state) {
    const std::string& t = sizedText(state.range(0));
    for (auto _ : state) {
        auto r = os::CompactDocument::read(t);
        if (!r.ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
}

// Large replies (the argument in KB: 2, 6, 10 and 16 MB) read compact, one after another on one
// thread, as the application reads them (target: the time grows at most as n log n does).
void BM_ReadCompactLarge(benchmark::State& state) { BM_ReadCompactSized(state); }

void BM_ReadNlohmann(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(t);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

void BM_WriteOurs(benchmark::State& state) {
    const os::Value value = os::JSONReader::read(text()).value();
    std::size_t size = 0;
    for (auto _ : state) {
        auto r = os::JSONWriter::write(value);
        size = r.value().size();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_WriteNlohmann(benchmark::State& state) {
    const nlohmann::ordered_json value = nlohmann::ordered_json::parse(text());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string s = value.dump();
        size = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOursFreedUntimed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSimdjsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSimdjsonDomKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOursParseStep)->Unit(benchmark::kMillisecond);
// Fixed counts: the untimed reads would otherwise run thousands of times to fill the minimum time.
BENCHMARK(BM_FreeOurs)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ReadCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeCompact)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_WalkOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOursSized)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_ReadCompactSized)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_ReadCompactLarge)->Unit(benchmark::kMillisecond)->Arg(2048)->Arg(6144)->Arg(10240)->Arg(16384);
BENCHMARK(BM_ReadNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNlohmann)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration && !times.count(name + "/median")) times[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                times[name + "/median"] = 1;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double time(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }

    void printRatio(const char* label, const std::string& a, const std::string& b) const {
        auto ia = times.find(a), ib = times.find(b);
        if (ia == times.end() || ib == times.end() || ib->second <= 0) return;
        std::printf("%-40s %.2f\n", label, ia->second / ib->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The machine is shared: by default each benchmark runs in repetitions interleaved at random with
    // the others', so a change of load weighs on all of them alike, and the ratios use the medians.
    // Flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleave});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("catalogue text: %zu bytes\n", text().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("read ours/simdjson", "BM_ReadOurs", "BM_ReadSimdjsonDom");
    reporter.printRatio("read ours/simdjson, results kept", "BM_ReadOursFreedUntimed", "BM_ReadSimdjsonDomKept");
    const double read = reporter.time("BM_ReadOurs"), parse = reporter.time("BM_ReadOursParseStep"),
                 freeing = reporter.time("BM_FreeOurs");
    if (read > 0 && parse > 0 && freeing > 0)
        std::printf("read ours %.2f ms: parse %.2f ms, build %.2f ms, free %.2f ms\n", read, parse,
                    read - parse - freeing, freeing);
    const double compact = reporter.time("BM_ReadCompact"), compactFree = reporter.time("BM_FreeCompact");
    if (compact > 0 && parse > 0)
        std::printf("read compact %.2f ms: parse %.2f ms, build %.2f ms, free %.2f ms\n", compact, parse,
                    compact - parse - compactFree, compactFree);
    reporter.printRatio("read compact/simdjson", "BM_ReadCompact", "BM_ReadSimdjsonDom");
    reporter.printRatio("read compact/ours", "BM_ReadCompact", "BM_ReadOurs");
    reporter.printRatio("walk compact/ours", "BM_WalkCompact", "BM_WalkOurs");
    reporter.printRatio("read ours/nlohmann", "BM_ReadOurs", "BM_ReadNlohmann");
    std::printf("by size (KB): ours us, compact us, compact/ours (replies of %zu KB and more read compact)\n",
                os::JSONContent::kCompactThreshold >> 10);
    for (int kb : {1, 4, 16, 64, 256, 1024}) {
        const double ours = reporter.time("BM_ReadOursSized/" + std::to_string(kb)),
                     compact = reporter.time("BM_ReadCompactSized/" + std::to_string(kb));
        if (ours > 0 && compact > 0) std::printf("  %5d %10.1f %10.1f %8.2f\n", kb, ours, compact, compact / ours);
    }
    std::printf("large replies read compact (KB): ms, growth from the size before beside n log n's\n");
    double lastMs = 0, lastKb = 0;
    for (int kb : {2048, 6144, 10240, 16384}) {
        const double ms = reporter.time("BM_ReadCompactLarge/" + std::to_string(kb));
        if (ms <= 0) continue;
        std::printf("  %6d %9.2f", kb, ms);
        if (lastMs > 0)
            std::printf("   %.2fx where n log n grows %.2fx (target: at most n log n)", ms / lastMs,
                        kb * std::log(kb * 1024.0) / (lastKb * std::log(lastKb * 1024.0)));
        std::printf("\n");
        lastMs = ms;
        lastKb = kb;
    }
    reporter.printRatio("write ours/nlohmann", "BM_WriteOurs", "BM_WriteNlohmann");
    benchmark::Shutdown();
    return 0;
}
