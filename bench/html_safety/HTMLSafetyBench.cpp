// Reading and sanitising service HTML grows linearly with its length, also for input made to be
// slow: a run of "<", repeated script or style pairs, references without ";", deep nesting.
// Each case runs at 20 KB, 200 KB and 2 MB; the fitted complexity and the bytes per second show
// the growth.
#include <benchmark/benchmark.h>

#include <string>

#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLSanitizer.h"

namespace {

enum Input { LessThans, ScriptPairs, StylePairs, Ampersands, Nesting, UnclosedTags, Review };

std::string make(Input input, std::size_t size) {
    const char* unit = "";
    switch (input) {
        case LessThans: unit = "<"; break;
        case ScriptPairs: unit = "<script></script>"; break;
        case StylePairs: unit = "<style></style>"; break;
        case Ampersands: unit = "&#106&amp&copy&x"; break;
        case Nesting: unit = "<b onclick=x()><i>"; break;
        case UnclosedTags: unit = "<a href=\"x"; break;
        case Review:
            unit = "<p>A <b>roomy</b>, <i>quiet</i> sedan with a <a href=\"http://www.zemvale.test/a?b=1&amp;c=2\">"
                   "smooth</a> ride&hellip;</p><ul><li>Easy controls</li></ul>";
            break;
    }
    std::string out;
    out.reserve(size + 200);
    while (out.size() < size) out += unit;
    return out;
}

void sanitise(benchmark::State& state, Input input) {
    std::string html = make(input, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(os::HTMLSanitizer::sanitized(html));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
    state.SetComplexityN(static_cast<int64_t>(html.size()));
}

void read(benchmark::State& state, Input input) {
    std::string html = make(input, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(os::HTMLDocument::parse(html));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
    state.SetComplexityN(static_cast<int64_t>(html.size()));
}

#define HTML_CASE(fn, input)                                                                         \
    BENCHMARK_CAPTURE(fn, input, input)->Arg(20 << 10)->Arg(200 << 10)->Arg(2000 << 10)->Complexity() \
        ->Unit(benchmark::kMillisecond)

HTML_CASE(sanitise, LessThans);
HTML_CASE(sanitise, ScriptPairs);
HTML_CASE(sanitise, StylePairs);
HTML_CASE(sanitise, Ampersands);
HTML_CASE(sanitise, Nesting);
HTML_CASE(sanitise, UnclosedTags);
HTML_CASE(sanitise, Review);
HTML_CASE(read, LessThans);
HTML_CASE(read, ScriptPairs);
HTML_CASE(read, StylePairs);
HTML_CASE(read, Ampersands);
HTML_CASE(read, Nesting);
HTML_CASE(read, UnclosedTags);
HTML_CASE(read, Review);

}  // namespace

BENCHMARK_MAIN();
