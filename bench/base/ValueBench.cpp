// Building and reading large Values, the way the JSON reader and its callers do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "os/base/Value.h"

namespace {

// The keys come out distinct and in index order, field_0 up to field_(n-1). Callers build them
// before their timed loops, so string formatting stays out of the results.
std::vector<std::string> makeKeys(std::size_t n) {
    std::vector<std::string> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back("field_" + std::to_string(i));
    return keys;
}

// A listing-like record: a dozen fields of mixed kinds.
os::Value makeRecord(int i) {
    // Fields that use i differ between records, the others repeat: record 3 gets price 18998.5,
    // isNew false and mileage 42003.
    os::Dictionary d;
    // Matches the twelve appends below; keep the two in step when adding a field.
    d.reserve(12);
    d.append("id", i);
    d.append("vin", "1HGCM82633A" + std::to_string(i));
    d.append("price", 18995.5 + i);
    d.append("isNew", i % 2 == 0);
    d.append("make", "Make");
    d.append("model", "Model");
    d.append("year", 2015);
    d.append("mileage", 42000 + i);
    d.append("dealer", os::Dictionary{{"name", "Dealer"}, {"zip", "92101"}});
    d.append("photos", os::Array{"a.jpg", "b.jpg"});
    d.append("options", os::Value());
    d.append("rating", 4.5);
    return os::Value(std::move(d));
}

void BM_AppendRecords(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        os::Array listings;
        listings.reserve(static_cast<std::size_t>(n));
        // Building each record is timed along with the push_back, and so is freeing the whole
        // array when the iteration ends.
        for (int i = 0; i < n; ++i) listings.push_back(makeRecord(i));
        benchmark::DoNotOptimize(listings.data());
    }
    // Counts records rather than iterations, so 5 iterations at 10000 report 50000 items.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendRecords)->Arg(10000);

void BM_AppendLargeDictionary(benchmark::State& state) {
    const auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        os::Dictionary d;
        d.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) d.append(keys[i], static_cast<std::int64_t>(i));
        benchmark::DoNotOptimize(d.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendLargeDictionary)->Arg(16)->Arg(1000)->Arg(100000);

// Unlike the append benchmark there is no reserve here, so any growth of the dictionary is timed
// together with the set calls.
void BM_SetLargeDictionary(benchmark::State& state) {
    const auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        os::Dictionary d;
        for (std::size_t i = 0; i < keys.size(); ++i) d.set(keys[i], static_cast<std::int64_t>(i));
        benchmark::DoNotOptimize(d.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetLargeDictionary)->Arg(16)->Arg(1000)->Arg(100000);

void BM_Lookup(benchmark::State& state) {
    const auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    os::Dictionary d;
    for (std::size_t i = 0; i < keys.size(); ++i) d.append(keys[i], static_cast<std::int64_t>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        // The key is one that was appended above, so this times successful lookups only.
        benchmark::DoNotOptimize(d.find(keys[i]));
        // Cycles through the keys, for four of them 0, 1, 2, 3, 0. The index is used before this
        // check, so an Arg must be at least 1.
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_Lookup)->Arg(4)->Arg(8)->Arg(16)->Arg(1000)->Arg(100000);

void BM_CopyAndMove(benchmark::State& state) {
    os::Array listings;
    for (int i = 0; i < 1000; ++i) listings.push_back(makeRecord(i));
    const os::Value doc(std::move(listings));
    for (auto _ : state) {
        // A new copy is needed each time because the next line moves from it; doc is const and
        // stays intact.
        os::Value copy = doc;
        os::Value moved = std::move(copy);
        benchmark::DoNotOptimize(moved.array());
    }
}
BENCHMARK(BM_CopyAndMove);

void BM_DeepEquality(benchmark::State& state) {
    os::Array listings;
    for (int i = 0; i < 1000; ++i) listings.push_back(makeRecord(i));
    // Both are built from the same array, so no differing element can end the comparison early.
    const os::Value a(listings), b(listings);
    for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_DeepEquality);

}  // namespace

// Stays outside the unnamed namespace, since it defines main, which needs external linkage.
BENCHMARK_MAIN();
