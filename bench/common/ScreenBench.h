#pragma once
// What the screen benches share: the device as a tablet of the bench's size, a key window at the
// bench's scale, one timed frame (laid out and drawn into a new bitmap, as the window shows it),
// and the line each prints for a frame and its floor.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/common/MedianRatioReporter.h"
#include "os/device/Device.h"
#include "os/ui/Window.h"

namespace zvbench {

inline void useTablet(double width, double height, double scale) {
    auto config = os::Device::tabletConfiguration();
    config.screenSize = os::Size{width, height};
    config.screenScale = scale;
    os::Device::currentDevice()->setConfiguration(config);
}

inline os::Ref<os::Window> makeWindow(double width, double height, double scale) {
    auto window = os::make<os::Window>(os::Rect(0, 0, width, height));
    window->setScreenScale(scale);
    window->makeKeyAndVisible();
    return window;
}

inline void drawFrame(os::Window& window) {
    auto image = window.snapshot();
    benchmark::DoNotOptimize(image);
}

// "(n) what: ours ms, floor f ms, ratio r (target: at most ratio, under ms)".
inline void printAgainstFloor(MedianRatioReporter& reporter, int n, const char* what, const char* ours,
                              const char* floor, double ratio, double ms) {
    double o = reporter.realTime[ours] / 1e6, f = reporter.realTime[floor] / 1e6;
    std::printf("(%d) %s: %.3f ms, floor %.3f ms, ratio %.2f (target: at most %g, under %g ms)\n", n, what, o, f,
                f > 0 ? o / f : 0.0, ratio, ms);
}

}  // namespace zvbench
