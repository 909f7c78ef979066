#pragma once
// The limit of a scroll: each step the frame shown is moved once to the new offset (one copy of the
// scrolling area's rows, in place) and only the strip the move exposes is cleared and drawn,
// clipped to it, from the walk's flattened items with their texts laid out and pictures resampled
// as the floor keeps them. A step as long as the area (the walk's wrap back to the top) draws the
// whole area. What lies outside the area is drawn once and kept.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace zvbench {

// The part of the window `view` shows: its bounds in window points, clipped by the window.
inline os::Rect shownArea(const os::Ref<os::View>& view, const os::Ref<os::Window>& window) {
    return view->convertRectToView(view->bounds(), window).intersection(window->bounds());
}

// A scroll's frames and their floor timed in alternation (see pairedRatio): the window scrolled to
// step i by `scrollTo` and snapshotted against `frames[i]` drawn by the floor, `walks` whole walks a
// round, `prepare` (not timed) before each of the window's steps.
inline PairedRatio pairedScrollRatio(os::Window& window, const std::function<void(std::size_t)>& scrollTo,
                                     const std::vector<std::vector<DrawItem>>& frames, double width, double height,
                                     double scale, std::size_t walks = 1,
                                     const std::function<void(std::size_t)>& prepare = nullptr) {
    return pairedRatio(
        [&](std::size_t i) {
            scrollTo(i);
            auto image = window.snapshot();
            benchmark::DoNotOptimize(image);
        },
        [&](std::size_t i) { draw(frames[i], width, height, scale); }, walks * frames.size(), frames.size(), 41,
        prepare);
}

class ScrollLimit {
public:
    // `frames[i]` is the window flattened at vertical offset `offsets[i]` of a scroll view showing
    // `area` (window points); both outlive the limit.
    ScrollLimit(const std::vector<std::vector<DrawItem>>& frames, const std::vector<double>& offsets, os::Rect area,
                double width, double height, double scale)
        : frames_(frames), offsets_(offsets), area_(area), width_(width), height_(height), scale_(scale) {
        surface_ = draw(frames_.at(0), width_, height_, scale_, true);
        damage_.resize(frames_.size());
        for (std::size_t i = 1; i < frames_.size(); ++i) damage_[i] = fixedDamage(frames_[i - 1], frames_[i], offsets_[i] - offsets_[i - 1]);
    }
    ScrollLimit(const ScrollLimit&) = delete;
    ScrollLimit& operator=(const ScrollLimit&) = delete;
    ~ScrollLimit() { cairo_surface_destroy(surface_); }

    // From the frame shown to frame `i`.
    void stepTo(std::size_t i) {
        const double delta = (offsets_[i] - offsets_[shown_]) * scale_;
        const bool next = i > 0 && shown_ == i - 1;
        shown_ = i;
        // In device pixels: the rows and columns the area covers wholly move; the rows the move
        // exposes and any row or column the area covers only in part are drawn again.
        const int top = edge(area_.minY(), true), bottom = edge(area_.maxY(), false);
        const int d = static_cast<int>(std::lround(delta));
        if (!next || std::abs(delta - d) > 1e-9 || std::abs(d) >= bottom - top || coversArea(damage_[i])) {
            redraw(edge(area_.minX(), false), edge(area_.minY(), false), edge(area_.maxX(), true),
                   edge(area_.maxY(), true), frames_[i]);
        } else {
            move(d, top, bottom);
            int x0 = edge(area_.minX(), false), x1 = edge(area_.maxX(), true);
            if (d > 0) redraw(x0, bottom - d, x1, bottom, frames_[i]);
            if (d < 0) redraw(x0, top, x1, top - d, frames_[i]);
            if (edge(area_.minY(), false) < top) redraw(x0, edge(area_.minY(), false), x1, top, frames_[i]);
            if (edge(area_.maxY(), true) > bottom) redraw(x0, bottom, x1, edge(area_.maxY(), true), frames_[i]);
            if (edge(area_.minX(), true) > x0) redraw(x0, top, edge(area_.minX(), true), bottom, frames_[i]);
            if (edge(area_.maxX(), false) < x1) redraw(edge(area_.maxX(), false), top, x1, bottom, frames_[i]);
            for (const auto& b : damage_[i]) redraw(b.x0, b.y0, b.x1, b.y1, frames_[i]);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface_));
    }

    // The walk stepped through once, each step against the full drawing of its frame: the largest
    // share of pixels (0 to 1) that differ at all. 0 when every step is pixel-identical.
    double check() {
        double worst = 0;
        std::size_t boxes = 0, whole = 0;
        for (std::size_t i = 1; i < damage_.size(); ++i) boxes += damage_[i].size(), whole += coversArea(damage_[i]);
        std::fprintf(stderr, "the scroll's limit: %zu steps, %zu drawn whole, %zu boxes besides the exposed rows\n",
                     damage_.size(), whole, boxes);
        for (std::size_t n = 1; n <= frames_.size(); ++n) {
            std::size_t i = n % frames_.size();
            stepTo(i);
            cairo_surface_t* whole = draw(frames_[i], width_, height_, scale_, true);
            PixelBox where{};
            double share = differingShare(surface_, whole, 0, &where);
            if (share > 0 && worst == 0)
                std::fprintf(stderr, "the scroll's limit: the step to offset %g differs from a full drawing within "
                             "pixels (%d, %d)-(%d, %d); the area is %s\n",
                             offsets_[i], where.x0, where.y0, where.x1, where.y1, area_.description().c_str());
            worst = std::max(worst, share);
            cairo_surface_destroy(whole);
        }
        return worst;
    }

    // The timed walk, checked once beforehand; a limit whose steps are not pixel-identical to
    // full drawings is reported as an error.
    void run(benchmark::State& state) {
        if (!checked_) {
            differing_ = check();
            checked_ = true;
        }
        if (differing_ > 0) {
            state.SkipWithError("a step of the scroll's limit differs from a full drawing of its frame");
            return;
        }
        for (auto _ : state) stepTo((shown_ + 1) % frames_.size());
        state.counters["frames_in_walk"] = static_cast<double>(frames_.size());
        state.counters["pixels_differing_pct"] = differing_ * 100;
    }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    // Whether drawing `boxes` again leaves little of the area to move: then the area is drawn whole.
    bool coversArea(const std::vector<Box>& boxes) const {
        double drawn = 0;
        for (const auto& b : boxes) drawn += static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0);
        return drawn >= 0.5 * area_.width() * area_.height() * scale_ * scale_;
    }
    // Where a step from `before` to `after` (the offset grown by `delta` points) changes more than
    // the move and the exposed rows: what does not scroll with the content (a header pinned over
    // it, a bar over the area, a thing shown or hidden), in device pixels.
    std::vector<Box> fixedDamage(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, double delta) const {
        const os::Rect window(0, 0, width_, height_);
        auto shown = [&](const DrawItem& it) {
            return (it.clip ? it.rect.intersection(*it.clip) : it.rect).intersection(window);
        };
        // The rows the move exposes, drawn again anyway.
        const os::Rect exposed = delta > 0 ? os::Rect(area_.minX(), area_.maxY() - delta, area_.width(), delta)
                                           : os::Rect(area_.minX(), area_.minY(), area_.width(), -delta);
        auto scrolls = [&](const DrawItem& it) {
            os::Rect r = shown(it);
            return !r.isNull() && r.intersects(area_) && !(it.kind == DrawItem::Fill && it.rect.contains(area_));
        };
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        // `b` is `a` moved down by `dy`.
        auto same = [&](const DrawItem& a, const DrawItem& b, double dy) {
            return a.kind == b.kind && near(a.rect.minX(), b.rect.minX()) && near(a.rect.minY() + dy, b.rect.minY()) &&
                   near(a.rect.width(), b.rect.width()) && near(a.rect.height(), b.rect.height()) &&
                   a.color.r() == b.color.r() && a.color.g() == b.color.g() && a.color.b() == b.color.b() &&
                   a.color.a() == b.color.a() && a.text == b.text && a.fontSize == b.fontSize && a.bold == b.bold &&
                   a.lines == b.lines && a.alignment == b.alignment && a.resampled == b.resampled &&
                   a.radius == b.radius &&
                   (a.kind != DrawItem::Shadow ||
                    (near(a.shape.minX(), b.shape.minX()) && near(a.shape.minY() + dy, b.shape.minY()) &&
                     near(a.shape.width(), b.shape.width()) && near(a.shape.height(), b.shape.height()) &&
                     a.blur == b.blur && a.offset.width == b.offset.width && a.offset.height == b.offset.height));
        };
        auto found = [&](const DrawItem& it, const std::vector<DrawItem>& in, double dy) {
            return std::any_of(in.begin(), in.end(), [&](const DrawItem& o) { return same(it, o, dy); });
        };
        std::vector<Box> boxes;
        auto add = [&](const os::Rect& r) {
            if (r.isNull() || r.isEmpty() || exposed.contains(r)) return;
            boxes.push_back({edge(r.minX(), false), edge(r.minY(), false), edge(r.maxX(), true), edge(r.maxY(), true)});
        };
        for (const auto& it : after)
            if (!found(it, before, scrolls(it) ? delta : 0)) add(shown(it));
        for (const auto& it : before) {
            const bool moves = scrolls(it);
            if (found(it, after, moves ? -delta : 0)) continue;
            if (!moves) {
                add(shown(it));
                continue;
            }
            // Its pixels in the area moved with it; any outside stayed.
            add(shown(it).offsetBy(0, -delta).intersection(area_));
            if (!area_.contains(shown(it))) add(shown(it));
        }
        // Overlapping boxes drawn once, as their union.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t a = 0; a < boxes.size() && !merged; ++a)
                for (std::size_t b = a + 1; b < boxes.size() && !merged; ++b)
                    if (boxes[a].x0 < boxes[b].x1 && boxes[b].x0 < boxes[a].x1 && boxes[a].y0 < boxes[b].y1 &&
                        boxes[b].y0 < boxes[a].y1) {
                        boxes[a] = {std::min(boxes[a].x0, boxes[b].x0), std::min(boxes[a].y0, boxes[b].y0),
                                    std::max(boxes[a].x1, boxes[b].x1), std::max(boxes[a].y1, boxes[b].y1)};
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                        merged = true;
                    }
        }
        return boxes;
    }
    // Rows `top` to `bottom` (device pixels) moved up by `d` rows (down when negative), in place,
    // within the columns the area covers.
    void move(int d, int top, int bottom) {
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        const int x0 = edge(area_.minX(), false), x1 = edge(area_.maxX(), true);
        const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
        auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride + x0 * 4; };
        if (d > 0)
            for (int y = top; y + d < bottom; ++y) std::memcpy(row(y), row(y + d), bytes);
        else
            for (int y = bottom - 1; y + d >= top; --y) std::memcpy(row(y), row(y + d), bytes);
        cairo_surface_mark_dirty(surface_);
    }
    // The pixels from (x0, y0) to (x1, y1) cleared and drawn again from `items`.
    void redraw(int x0, int y0, int x1, int y1, const std::vector<DrawItem>& items) {
        if (x1 <= x0 || y1 <= y0) return;
        cairo_t* cr = cairo_create(surface_);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale_, scale_);
        drawItems(cr, items, scale_, os::Rect(x0 / scale_, y0 / scale_, (x1 - x0) / scale_, (y1 - y0) / scale_));
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    // A coordinate in points as a pixel edge: the next one up or down.
    int edge(double points, bool up) const {
        return static_cast<int>(up ? std::ceil(points * scale_ - 1e-9) : std::floor(points * scale_ + 1e-9));
    }

    const std::vector<std::vector<DrawItem>>& frames_;
    const std::vector<double>& offsets_;
    os::Rect area_;
    double width_, height_, scale_;
    cairo_surface_t* surface_ = nullptr;
    std::size_t shown_ = 0;
    std::vector<std::vector<Box>> damage_;  // for the step to each frame from the one before
    bool checked_ = false;
    double differing_ = 0;
};

// "<what>: a scrolled frame / the scroll's limit: R (N ms vs M ms)".
inline void printAgainstLimit(MedianRatioReporter& reporter, const char* what, const char* frame, const char* limit) {
    double f = reporter.realTime[frame] / 1e6, l = reporter.realTime[limit] / 1e6;
    if (l > 0) std::printf("%s: a scrolled frame / the scroll's limit: %.2f (%.3f ms vs %.3f ms)\n", what, f / l, f, l);
}

}  // namespace zvbench
