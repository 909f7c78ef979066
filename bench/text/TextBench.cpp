// Costs of the text services that run per cell, per request or per parsed record.
#include <benchmark/benchmark.h>

#include "os/text/DateFormatter.h"
#include "os/text/NumberFormatter.h"
#include "os/text/PercentEncoding.h"
#include "os/text/RegularExpression.h"
#include "os/text/StringFormat.h"
#include "os/text/Text.h"

namespace {

// The é is spelled as its two UTF-8 bytes, so the input holds non-ASCII bytes as well as spaces
// and a slash.
const std::string kQuery = "make=Aurelia&model=Solenne Hybrid&zip=90210&sort=dealer_tier:desc&q=caf\xC3\xA9 & more/less";

// Since & and = are in the allowed set, the query's separators pass through; three spaces, the two
// bytes of é and the slash remain to be escaped. Throughput counts input bytes, not the longer
// output.
void percentEncodeQuery(benchmark::State& state) {
    const auto allowed = os::AsciiSet::unreserved().adding("!$&'()*+,;=:[]");
    for (auto _ : state) benchmark::DoNotOptimize(os::percentEncode(kQuery, allowed));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kQuery.size()));
}
BENCHMARK(percentEncodeQuery);

// The price grows by 1 before each call, from 20000.5, so no two calls format the same value and
// each has a half to round away.
void formatPrice(benchmark::State& state) {
    auto f = os::make<os::NumberFormatter>();
    f->setLocale(os::Locale("en_US"));
    f->setNumberStyle(os::NumberFormatter::Style::Currency);
    f->setMaximumFractionDigits(0);
    double price = 19999.5;
    for (auto _ : state) benchmark::DoNotOptimize(f->stringFromNumber(price += 1));
}
BENCHMARK(formatPrice);

// Fixed locale and time zone keep the host's settings out of the parse.
void parseDay(benchmark::State& state) {
    auto f = os::make<os::DateFormatter>();
    f->setLocale(os::Locale::posix());
    f->setTimeZone(os::TimeZone::utc());
    f->setDateFormat("yyyy-MM-dd");
    for (auto _ : state) benchmark::DoNotOptimize(f->dateFromString("2015-01-05"));
}
BENCHMARK(parseDay);

// The pattern has no quantifier, so adjacent characters match separately: " (" counts twice,
// making eight replacements in this title.
void regexSlug(benchmark::State& state) {
    auto re = os::RegularExpression::create("([^a-zA-Z0-9])");
    for (auto _ : state) benchmark::DoNotOptimize(re->replacingMatches("Aurelia Solenne Hybrid 4dr Sedan (1.5L)", ""));
}
BENCHMARK(regexSlug);

void capitalize(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(os::text::capitalized("MANUFACTURER DIRECT off white/cream"));
}
BENCHMARK(capitalize);

void stringWithFormat(benchmark::State& state) {
    const std::string path = "http://img.example/car.png";
    for (auto _ : state) benchmark::DoNotOptimize(os::stringWithFormat("%@||%fx%f", path, 300.0, 200.0));
}
BENCHMARK(stringWithFormat);

}  // namespace

BENCHMARK_MAIN();
