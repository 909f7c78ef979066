#pragma once
// Console reporter that keeps each benchmark's median real time over its repetitions and prints
// ratios against a floor and absolute times, each with its target, and the growth of a benchmark
// taking its input's size as its argument.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace zvbench {

// Initializes the library with each benchmark's repetitions interleaved at random with the other
// benchmarks' (the machine is shared: a change of load then weighs on a screen and its floor
// alike, and the ratios use the medians). Flags given on the command line come later and win.
inline void initializeInterleaved(int* argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    *argc = 1;
}

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;  // nanoseconds, the median of the repetitions
    // By function name and size argument: nanoseconds, the median of the repetitions.
    std::map<std::string, std::map<long, double>> bySize;
    // By benchmark name: each user counter's median over the repetitions.
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                double ns = r.GetAdjustedRealTime() * nanosecondsPer(r.time_unit);
                realTime[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = ns;
                for (const auto& [name, counter] : r.counters)
                    counters[r.benchmark_name().substr(0, r.benchmark_name().find('/'))][name] = counter.value;
                if (!r.run_name.args.empty()) bySize[r.run_name.function_name][std::atol(r.run_name.args.c_str())] = ns;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char* what, const char* ours, const char* floor, double target) {
        if (realTime[floor] > 0)
            std::printf("%s: %.2f (target: at most %.2f)\n", what, realTime[ours] / realTime[floor], target);
    }
    void absolute(const char* what, const char* ours, double limitMs) {
        std::printf("%s: %.3f ms (target: under %.1f ms)\n", what, realTime[ours] / 1e6, limitMs);
    }
    // Each size's time, and from each size to the next the time's growth beside n log n's (target:
    // the time grows at most as n log n does, within noise).
    void growth(const char* what, const char* function) {
        const auto& sizes = bySize[function];
        const std::pair<const long, double>* last = nullptr;
        for (const auto& entry : sizes) {
            std::printf("%s at %ld: %.3f ms", what, entry.first, entry.second / 1e6);
            if (last && last->second > 0 && last->first > 1) {
                double n0 = static_cast<double>(last->first), n1 = static_cast<double>(entry.first);
                std::printf(", %.1fx the time at %ld where n log n grows %.1fx (target: at most n log n)",
                            entry.second / last->second, last->first, n1 * std::log(n1) / (n0 * std::log(n0)));
            }
            std::printf("\n");
            last = &entry;
        }
    }

private:
    static double nanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        default: return 1e9;
        }
    }
};

}  // namespace zvbench
