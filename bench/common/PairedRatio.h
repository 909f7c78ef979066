#pragma once
// A screen and its floor timed in alternation: round after round each does the same stretch of
// work (the same calls, by index), the one that goes first swapped every round, so that both meet
// the same state of the shared machine. The ratio is the median of the rounds' ratios; a change
// of load that lasts seconds weighs on both sides of a round alike.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace zvbench {

struct PairedRatio {
    double ours = 0, floor = 0;  // milliseconds a call, the medians over the rounds
    double ratio = 0;            // the median of the rounds' ratios
    double low = 0, high = 0;    // the middle half of the rounds' ratios
    int rounds = 0;
};

// Each side called `calls` times a round with the indices from r * calls on (modulo `cycle`, the
// length of a walk), after its side's `prepare` for that index (not timed); one round first as a
// warm-up.
inline PairedRatio pairedRatio(const std::function<void(std::size_t)>& ours, const std::function<void(std::size_t)>& floor,
                               std::size_t calls, std::size_t cycle, int rounds = 41,
                               const std::function<void(std::size_t)>& prepareOurs = nullptr,
                               const std::function<void(std::size_t)>& prepareFloor = nullptr) {
    using Clock = std::chrono::steady_clock;
    auto stretch = [&](const std::function<void(std::size_t)>& side, const std::function<void(std::size_t)>& prepare,
                       std::size_t first) {
        Clock::duration spent{};
        for (std::size_t j = 0; j < calls; ++j) {
            const std::size_t i = (first + j) % cycle;
            if (prepare) prepare(i);
            const auto start = Clock::now();
            side(i);
            spent += Clock::now() - start;
        }
        return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(calls);
    };
    stretch(ours, prepareOurs, 0);
    stretch(floor, prepareFloor, 0);
    std::vector<double> o, f, r;
    for (int round = 0; round < rounds; ++round) {
        const std::size_t first = static_cast<std::size_t>(round) * calls % cycle;
        double a = 0, b = 0;
        if (round % 2) {
            b = stretch(floor, prepareFloor, first);
            a = stretch(ours, prepareOurs, first);
        } else {
            a = stretch(ours, prepareOurs, first);
            b = stretch(floor, prepareFloor, first);
        }
        o.push_back(a);
        f.push_back(b);
        r.push_back(b > 0 ? a / b : 0);
    }
    auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
    };
    return {at(o, 0.5), at(f, 0.5), at(r, 0.5), at(r, 0.25), at(r, 0.75), rounds};
}

// "(n) what: ours ms, floor f ms, ratio r (target: at most ratio, under ms); timed in alternation,
// the middle half of N rounds' ratios from a to b".
inline void printPaired(int n, const char* what, const PairedRatio& p, double ratio, double ms) {
    std::printf("(%d) %s: %.3f ms, floor %.3f ms, ratio %.2f (target: at most %g, under %g ms); timed in "
                "alternation, the middle half of %d rounds' ratios %.2f to %.2f\n",
                n, what, p.ours, p.floor, p.ratio, ratio, ms, p.rounds, p.low, p.high);
}

}  // namespace zvbench
