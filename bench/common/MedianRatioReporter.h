#pragma once
// Console reporter that keeps each benchmark's median real time over its repetitions and prints
// ratios against a floor and absolute times, each with its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zvbench {

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;  // nanoseconds, the median of the repetitions
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                realTime[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime() * 1e6;
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char* what, const char* ours, const char* floor, double target) {
        if (realTime[floor] > 0)
            std::printf("%s: %.2f (target: at most %.2f)\n", what, realTime[ours] / realTime[floor], target);
    }
    void absolute(const char* what, const char* ours, double limitMs) {
        std::printf("%s: %.3f ms (target: under %.1f ms)\n", what, realTime[ours] / 1e6, limitMs);
    }
};

}  // namespace zvbench
