// Studio pictures of a car: the body's side profile is extruded across its width, seen through a
// perspective camera, and filled with anti-aliased polygons back to front.
#include "backend/src/CarPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "backend/src/PngEncoder.h"

namespace backend {

// Drawing internals in a named namespace: unity builds merge this file with others.
namespace car_art {

constexpr double kPi = 3.14159265358979323846;

// Holds canvas pixels, with y growing downward, but also window outlines in profile coordinates,
// where y is the height above the floor.
struct P2 {
    double x, y;
};
// As a position in the scene: x runs forward from the middle of the car, y runs across with the
// near side positive, and z is the height above the floor.
struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged, which avoids a division by zero.
V3 unit(V3 a) {
    double n = std::sqrt(dot(a, a));
    return n > 0 ? a * (1 / n) : a;
}

// Channels are on the 0-255 scale but may go past it during the arithmetic; png() brings them back
// into range.
struct Rgb {
    double r, g, b;
};
// t = 0 gives a and t = 1 gives b. Nothing is clamped here, so keep t within 0-1 to stay between
// the two colours.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
// Paint under light k with a white highlight of strength spec.
Rgb lit(Rgb paint, double k, double spec = 0) {
    // The paint is dimmed first and then moved toward white: a channel of 200 with k = 0.5 and
    // spec = 0.2 becomes 100 + 155 * 0.2 = 131.
    return {paint.r * k + (255 - paint.r * k) * spec, paint.g * k + (255 - paint.g * k) * spec,
            paint.b * k + (255 - paint.b * k) * spec};
}

using Contour = std::vector<P2>;
using Shader = std::function<Rgb(double, double)>;

// An RGB canvas filled with non-zero-winding polygons; coverage is exact across a row and
// sampled on kRows sub-rows.
class Canvas {
public:
    // The cast comes before the multiplication so that the pixel count is formed in size_t rather
    // than int. Pixels start out black.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Each pixel row is crossed by kRows sample lines. The crossings of a line with the contour
    // edges are sorted, and the stretches where the winding number is not zero are added to the
    // row's coverage. Afterwards the shader is asked once for each covered pixel, at its centre,
    // and the colour is blended in by coverage times alpha. Contours close by themselves, from the
    // last point to the first.
    void fill(const std::vector<Contour>& contours, const Shader& shade, double alpha = 1.0) {
        double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
        for (const Contour& c : contours) {
            for (P2 p : c) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
        // Without points the minimum stays above the maximum, and a flat shape has no area; both
        // end here.
        if (!(minX < maxX) || !(minY < maxY)) return;
        // Cutting the ranges to the canvas here keeps the pixel loops inside px_ for shapes that
        // stick out.
        int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(w_, static_cast<int>(std::ceil(maxX)) + 1);
        int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h_, static_cast<int>(std::ceil(maxY)) + 1);
        if (x0 >= x1 || y0 >= y1) return;
        int span = x1 - x0;
        // A span that reaches the right border writes at index `span`, one past the last pixel, so
        // the buffers must be longer than the row.
        std::vector<double> cover(static_cast<std::size_t>(span) + 2), run(static_cast<std::size_t>(span) + 2);
        std::vector<std::pair<double, int>> hits;
        for (int y = y0; y < y1; ++y) {
            std::fill(cover.begin(), cover.end(), 0.0);
            std::fill(run.begin(), run.end(), 0.0);
            bool any = false;
            for (int s = 0; s < kRows; ++s) {
                // With four sub-rows the sample lines lie at 0.125, 0.375, 0.625 and 0.875 of the
                // pixel's height.
                double sy = y + (s + 0.5) / kRows;
                hits.clear();
                for (const Contour& c : contours) {
                    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
                        P2 a = c[i], b = c[(i + 1) % n];
                        // A point exactly on the line counts as lying above it, so a contour
                        // passing through a vertex is crossed once and not twice. Horizontal edges
                        // are skipped, which keeps the division below from being by zero.
                        if ((a.y <= sy) == (b.y <= sy)) continue;
                        double x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
                        // Edges going down count +1 and edges going up -1. Two contours with
                        // opposite directions therefore cancel, which is how rings get their
                        // holes.
                        hits.push_back({x, b.y > a.y ? 1 : -1});
                    }
                }
                if (hits.size() < 2) continue;
                std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
                int winding = 0;
                for (std::size_t i = 0; i + 1 < hits.size(); ++i) {
                    winding += hits[i].second;
                    if (winding == 0) continue;
                    // Crossings outside the canvas still take part in the winding count; only the
                    // stretch to be drawn is clamped.
                    double a = std::clamp(hits[i].first, double(x0), double(x1));
                    double b = std::clamp(hits[i + 1].first, double(x0), double(x1));
                    if (b <= a) continue;
                    any = true;
                    addSpan(cover, run, a - x0, b - x0);
                }
            }
            if (!any) continue;
            double level = 0;
            for (int i = 0; i < span; ++i) {
                // `level` is the running sum of `run`: the number of sub-rows in which this pixel
                // belongs to the fully covered middle of a span.
                level += run[static_cast<std::size_t>(i)];
                // Two full sub-rows and half of a third give (0.5 + 2) / 4 = 0.625. The limit of 1
                // absorbs rounding errors.
                double c = std::min(1.0, (cover[static_cast<std::size_t>(i)] + level) / kRows) * alpha;
                if (c <= 0) continue;
                int x = x0 + i;
                Rgb col = shade(x + 0.5, y + 0.5);
                Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
                p = mix(p, col, c);
            }
        }
    }
    void fill(const Contour& contour, const Shader& shade, double alpha = 1.0) { fill(std::vector<Contour>{contour}, shade, alpha); }
    void fill(const Contour& contour, Rgb colour, double alpha = 1.0) {
        fill(std::vector<Contour>{contour}, [colour](double, double) { return colour; }, alpha);
    }
    void fill(const std::vector<Contour>& contours, Rgb colour, double alpha = 1.0) {
        fill(contours, [colour](double, double) { return colour; }, alpha);
    }

    // Replaces the pixels without blending, so it has to come before the fills or it would wipe
    // them out.
    void paint(const Shader& shade) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) px_[static_cast<std::size_t>(y) * w_ + x] = shade(x + 0.5, y + 0.5);
        }
    }

    std::string png() const {
        std::string rgb(px_.size() * 3, '\0');
        for (std::size_t i = 0; i < px_.size(); ++i) {
            // lit() with k above 1 can push a channel past 255. Without the clamp the conversion
            // to a byte would turn a very bright value into a dark one.
            rgb[i * 3] = static_cast<char>(std::clamp(static_cast<int>(std::lround(px_[i].r)), 0, 255));
            rgb[i * 3 + 1] = static_cast<char>(std::clamp(static_cast<int>(std::lround(px_[i].g)), 0, 255));
            rgb[i * 3 + 2] = static_cast<char>(std::clamp(static_cast<int>(std::lround(px_[i].b)), 0, 255));
        }
        return PngEncoder::encodeRgb(w_, h_, rgb);
    }

private:
    // Coverage moves in quarter steps from top to bottom. More sub-rows make nearly level edges
    // smoother, but the crossings are worked out again for each one.
    static constexpr int kRows = 4;

    // Adds [a, b) of one sub-row: partial ends into cover, whole pixels as a run.
    static void addSpan(std::vector<double>& cover, std::vector<double>& run, double a, double b) {
        // Whole pixels are marked only at their start and end, so a long span costs no more than a
        // short one.
        int ia = static_cast<int>(std::floor(a)), ib = static_cast<int>(std::floor(b));
        if (ia == ib) {
            cover[static_cast<std::size_t>(ia)] += b - a;
            return;
        }
        // From a = 2.3 to b = 5.6, pixel 2 gets 0.7 and pixel 5 gets 0.6, while run[3] += 1 and
        // run[5] -= 1 mark pixels 3 and 4 as full: 3.3 pixels in total.
        cover[static_cast<std::size_t>(ia)] += ia + 1 - a;
        run[static_cast<std::size_t>(ia) + 1] += 1;
        run[static_cast<std::size_t>(ib)] -= 1;
        cover[static_cast<std::size_t>(ib)] += b - ib;
    }

    int w_, h_;
    std::vector<Rgb> px_;
};

// The points run clockwise on screen because y grows downward. Larger shapes need a higher n to
// hide the straight edges.
Contour ellipse2(double cx, double cy, double rx, double ry, int n = 48) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return c;
}

Contour roundRect(double x0, double y0, double x1, double y1, double r) {
    // A radius above half of the shorter side would make the corners overlap, so it is reduced.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    Contour c;
    const P2 corners[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 6; ++i) {
            // Each corner turns a quarter circle in six steps, starting straight up at the top
            // right and going round clockwise. The straight sides come from joining the end of one
            // corner to the start of the next.
            double a = -kPi / 2 + (k + i / 6.0) * kPi / 2;
            c.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    }
    return c;
}

// Filled together with an outer contour that runs the usual way, the reversed inner one brings the
// winding to 0 and so cuts a hole.
Contour reversed(Contour c) {
    std::reverse(c.begin(), c.end());
    return c;
}

// ---- The studio ----

// shadow(x, y): how much the car darkens the floor seen at that pixel, 0-1.
void backdrop(Canvas& cv, double horizon, const std::function<double(double, double)>& shadow) {
    const Rgb wallTop{196, 203, 211}, wallLow{226, 229, 233}, floorNear{172, 176, 182}, floorFar{214, 217, 221};
    const Rgb dark{62, 64, 68};
    double h = cv.height();
    cv.paint([&](double x, double y) {
        // The wall case divides by the horizon, which can't be zero there: horizons in the top
        // quarter of the picture, or above it, have already gone to the floor-only case.
        Rgb floor = horizon < h * 0.25 ? mix(floorFar, floorNear, y / h)  // looking down: floor only
                    : y < horizon      ? mix(wallTop, wallLow, y / horizon)
                                       : mix(floorFar, floorNear, std::min(1.0, (y - horizon) / std::max(1.0, h - horizon)));
        // Repeats the wall condition from above, since the wall takes no shadow. The two
        // conditions must change together.
        return y < horizon && horizon >= h * 0.25 ? floor : mix(floor, dark, shadow(x, y));
    });
}

// ---- Bodies: a side profile (x from the rear bumper forward, z up) with the edge kinds ----

enum class Edge { Bottom, RearLow, RearUp, Deck, BackGlass, Roof, Windshield, Hood, FrontUp, FrontLow, Bed, CabBack, Cabin, Frame };

// The bodies list their points from the low rear up over the roof to the low front, and the Bottom
// edge closes the outline. Lamps, plate, mirror and headrests are placed by edge kind, so a kind
// decides more than a colour.
struct ProfilePoint {
    double x, z;
    Edge next;  // the edge from this point to the next
};

// bodyFor fills these fields by position, so their order here is part of its tables. Lengths are
// measured from the rear end and heights from the floor. Up to `belt` the sides keep their full
// width, apart from a slight tuck near the floor; above it they lean in toward roofHalfWidth.
struct Body {
    double length, wheelRadius, rearWheel, frontWheel;
    double belt, halfWidth, roofHalfWidth;
    std::vector<ProfilePoint> profile;
    std::vector<std::vector<P2>> windows;  // side glass, profile coordinates
    std::vector<double> pillars;           // x of pillars across the side glass
    std::vector<double> doorLines;         // x of door cuts below the belt
    // Also gives the nose a bright frame round its grille.
    bool darkTrim = false;                 // unpainted bumpers and sills
};

Body bodyFor(CarBody kind) {
    using E = Edge;
    switch (kind) {
        case CarBody::Coupe:
            // Read in field order: length 4.6, wheel radius 0.33, axles at 1.0 and 3.7, belt at
            // 0.95, half width 0.9 narrowing to 0.7. Then come the profile, one window outline,
            // one pillar and two door cuts.
            return {4.6, 0.33, 1.0, 3.7, 0.95, 0.9, 0.7,
                    {{0.06, 0.22, E::RearLow}, {0.0, 0.58, E::RearUp}, {0.06, 0.90, E::Deck}, {0.8, 0.95, E::BackGlass},
                     {1.75, 1.33, E::Roof}, {2.65, 1.35, E::Windshield}, {3.4, 0.95, E::Hood}, {4.45, 0.78, E::FrontUp},
                     {4.6, 0.55, E::FrontLow}, {4.55, 0.22, E::Bottom}},
                    {{{1.05, 0.99}, {1.8, 1.29}, {2.6, 1.31}, {3.25, 0.99}}},
                    {1.55},
                    {1.55, 3.3}};
        case CarBody::Convertible:
            // There is no Roof edge. Cabin is the open top from 1.2 to 2.75, and the two Frame
            // edges form the thin upright that carries the windshield. The empty list means no
            // pillars.
            return {4.6, 0.33, 1.0, 3.7, 0.95, 0.9, 0.7,
                    {{0.06, 0.22, E::RearLow}, {0.0, 0.58, E::RearUp}, {0.06, 0.90, E::Deck}, {1.2, 0.95, E::Cabin},
                     {2.75, 0.95, E::Frame}, {2.77, 1.27, E::Frame}, {2.84, 1.3, E::Windshield}, {3.4, 0.95, E::Hood},
                     {4.45, 0.78, E::FrontUp}, {4.6, 0.55, E::FrontLow}, {4.55, 0.22, E::Bottom}},
                    {{{2.85, 0.99}, {2.86, 1.22}, {3.26, 0.99}}},
                    {},
                    {1.55, 3.3}};
        case CarBody::Hatchback:
            // Without a Deck edge the back glass begins right at the top of the rear panel.
            return {4.2, 0.31, 0.75, 3.3, 0.98, 0.88, 0.72,
                    {{0.04, 0.22, E::RearLow}, {0.0, 0.62, E::RearUp}, {0.08, 0.98, E::BackGlass}, {0.55, 1.42, E::Roof},
                     {2.3, 1.47, E::Windshield}, {3.0, 1.0, E::Hood}, {4.05, 0.82, E::FrontUp}, {4.2, 0.56, E::FrontLow},
                     {4.15, 0.22, E::Bottom}},
                    {{{0.42, 1.03}, {0.74, 1.37}, {2.25, 1.41}, {2.86, 1.02}}},
                    {0.95, 1.6},
                    {1.6, 2.95}};
        case CarBody::Wagon:
            return {4.85, 0.33, 1.0, 3.8, 0.98, 0.9, 0.74,
                    {{0.05, 0.22, E::RearLow}, {0.0, 0.62, E::RearUp}, {0.06, 0.98, E::BackGlass}, {0.28, 1.44, E::Roof},
                     {2.75, 1.47, E::Windshield}, {3.45, 0.99, E::Hood}, {4.65, 0.80, E::FrontUp}, {4.85, 0.56, E::FrontLow},
                     {4.8, 0.22, E::Bottom}},
                    {{{0.32, 1.03}, {0.42, 1.39}, {2.72, 1.42}, {3.32, 1.03}}},
                    {1.0, 2.15},
                    {1.1, 2.15, 3.4}};
        case CarBody::Suv:
            return {4.75, 0.38, 0.95, 3.75, 1.12, 0.95, 0.8,
                    {{0.05, 0.32, E::RearLow}, {0.0, 0.75, E::RearUp}, {0.05, 1.15, E::BackGlass}, {0.22, 1.72, E::Roof},
                     {2.85, 1.78, E::Windshield}, {3.45, 1.18, E::Hood}, {4.6, 1.02, E::FrontUp}, {4.75, 0.72, E::FrontLow},
                     {4.7, 0.32, E::Bottom}},
                    {{{0.29, 1.18}, {0.37, 1.67}, {2.8, 1.72}, {3.27, 1.18}}},
                    {0.95, 2.12},
                    {1.1, 2.12, 3.35},
                    true};
        case CarBody::Minivan:
            return {5.1, 0.35, 0.95, 4.1, 1.05, 0.97, 0.82,
                    {{0.05, 0.26, E::RearLow}, {0.0, 0.7, E::RearUp}, {0.05, 1.08, E::BackGlass}, {0.16, 1.72, E::Roof},
                     {3.2, 1.78, E::Windshield}, {4.05, 1.08, E::Hood}, {4.95, 0.92, E::FrontUp}, {5.1, 0.66, E::FrontLow},
                     {5.05, 0.26, E::Bottom}},
                    {{{0.25, 1.1}, {0.31, 1.67}, {3.14, 1.72}, {3.88, 1.1}}},
                    {1.15, 2.7},
                    {1.15, 2.7, 3.9}};
        case CarBody::RegularCabTruck:
            // The profile opens with RearUp instead of RearLow, which surfaces() takes as the sign
            // of a tailgate. The bed ends at 2.35, where the cab's back wall rises straight up.
            return {5.4, 0.4, 1.0, 4.4, 1.2, 0.98, 0.82,
                    {{0.03, 0.42, E::RearUp}, {0.0, 1.2, E::Bed}, {2.35, 1.2, E::CabBack}, {2.35, 1.86, E::Roof},
                     {3.25, 1.9, E::Windshield}, {3.78, 1.3, E::Hood}, {5.25, 1.15, E::FrontUp}, {5.4, 0.8, E::FrontLow},
                     {5.35, 0.42, E::Bottom}},
                    {{{2.46, 1.25}, {2.46, 1.8}, {3.2, 1.83}, {3.62, 1.25}}},
                    {},
                    {2.35, 3.7},
                    true};
        case CarBody::CrewCabTruck:
            // The cab starts at 1.75 instead of 2.35, which leaves a shorter bed and room for a
            // pillar and a third door cut.
            return {5.8, 0.4, 1.0, 4.7, 1.2, 0.98, 0.82,
                    {{0.03, 0.42, E::RearUp}, {0.0, 1.2, E::Bed}, {1.75, 1.2, E::CabBack}, {1.75, 1.86, E::Roof},
                     {3.65, 1.9, E::Windshield}, {4.18, 1.3, E::Hood}, {5.65, 1.15, E::FrontUp}, {5.8, 0.8, E::FrontLow},
                     {5.75, 0.42, E::Bottom}},
                    {{{1.86, 1.25}, {1.86, 1.8}, {3.6, 1.83}, {4.02, 1.25}}},
                    {2.8},
                    {1.75, 2.8, 4.0},
                    true};
        // The sedan's table follows the switch, where it also serves a value that has no case of
        // its own.
        case CarBody::Sedan:
            break;
    }
    return {4.8, 0.33, 1.05, 3.8, 0.98, 0.9, 0.72,
            {{0.06, 0.22, E::RearLow}, {0.0, 0.58, E::RearUp}, {0.06, 0.92, E::Deck}, {0.95, 0.98, E::BackGlass},
             {1.6, 1.42, E::Roof}, {2.75, 1.45, E::Windshield}, {3.45, 0.99, E::Hood}, {4.62, 0.80, E::FrontUp},
             {4.8, 0.56, E::FrontLow}, {4.74, 0.22, E::Bottom}},
            {{{1.12, 1.02}, {1.62, 1.37}, {2.72, 1.40}, {3.32, 1.02}}},
            {2.2},
            {2.2, 3.4}};
}

// ---- The camera ----

class Camera {
public:
    // Azimuth 0 would look at the car from straight ahead and 90 from its near side; the elevation
    // lifts the camera. It faces a fixed point 0.75 above the floor at the middle of the car.
    Camera(double azimuthDeg, double elevationDeg, double distance) {
        double a = azimuthDeg * kPi / 180, e = elevationDeg * kPi / 180;
        V3 target{0, 0, 0.75};
        pos_ = target + V3{std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)} * distance;
        f_ = unit(target - pos_);
        // Right and up are derived from the viewing direction. A camera looking straight down
        // would leave r_ at zero, so the elevation must stay below 90 degrees.
        r_ = unit(cross(f_, {0, 0, 1}));
        u_ = cross(r_, f_);
    }
    // Dividing by depth makes distant parts smaller. The second coordinate is negated because
    // picture rows grow downward. The point must lie in front of the camera, as a depth of zero
    // would divide by zero.
    P2 raw(V3 p) const {
        V3 d = p - pos_;
        double depth = dot(d, f_);
        return {dot(d, r_) / depth, -dot(d, u_) / depth};
    }
    P2 operator()(V3 p) const {
        P2 q = raw(p);
        return {ox_ + q.x * k_, oy_ + q.y * k_};
    }
    // Until this is called the scale is 1 and the offset 0. The car is measured with raw() first,
    // and only then can the scale be set, so calls that need pixels have to follow it.
    void frame(double k, double ox, double oy) { k_ = k, ox_ = ox, oy_ = oy; }
    // Where the floor meets the wall: the height of a far point straight ahead at the camera's height.
    double horizon() const {
        V3 ahead = unit(V3{f_.x, f_.y, 0});
        return (*this)(pos_ + ahead * 1e4).y;
    }
    // The floor point (z = 0) seen at a pixel; false above the horizon.
    bool floorAt(double px, double py, double& x, double& y) const {
        // Reverses the projection: the viewing direction plus the pixel's share of right and up
        // gives the ray through that pixel.
        V3 d = f_ + r_ * ((px - ox_) / k_) - u_ * ((py - oy_) / k_);
        // A level or rising ray does not meet the floor ahead. x and y are then left untouched, so
        // the caller must test the result before using them.
        if (d.z >= -1e-9) return false;
        // The ray is followed until it has dropped by the camera's height: from height 2 with d.z
        // = -0.1, t is 20.
        double t = -pos_.z / d.z;
        x = pos_.x + d.x * t, y = pos_.y + d.y * t;
        return true;
    }
    // Distance along the line of sight, not straight to the point; surfaces() sorts its faces by
    // it.
    double depth(V3 p) const { return dot(p - pos_, f_); }
    V3 position() const { return pos_; }

private:
    V3 pos_{}, f_{}, r_{}, u_{};
    double k_ = 1, ox_ = 0, oy_ = 0;
};

class CarScene {
public:
    // The camera stands at 38 degrees for the front quarter, at 142 for the rear quarter (38 from
    // the other end) and at 90 for the side. The side view is taken from lower down, at 3 degrees
    // instead of 11.
    CarScene(Canvas& cv, const Body& body, const CarLook& look, CarView view)
        : cv_(cv), b_(body), paint_{double(look.paint.r), double(look.paint.g), double(look.paint.b)},
          cabin_{double(look.cabin.r), double(look.cabin.g), double(look.cabin.b)},
          cam_(view == CarView::Side ? 90 : view == CarView::RearQuarter ? 142 : 38, view == CarView::Side ? 3 : 11, 11) {
        // Fit the car with its wheels into the middle of the picture.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const ProfilePoint& p : b_.profile) {
            for (double s : {1.0, -1.0}) {
                // The floor below each point is measured as well, because the wheels reach down to
                // z = 0 while the body ends above it.
                for (double z : {p.z, 0.0}) {
                    P2 q = cam_.raw(world(p.x, s * halfWidthAt(p.z), z));
                    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
                }
            }
        }
        double w = cv.width(), h = cv.height();
        // The tighter limit wins, so the car keeps its proportions. A measured extent of 0.4 by
        // 0.12 on 800 by 600 pixels allows 1720 for the width and 3300 for the height, so k is
        // 1720.
        double k = std::min(w * 0.86 / (maxX - minX), h * 0.66 / (maxY - minY));
        // Puts the middle of the measured box at half the width and at 56% of the height, a little
        // below centre.
        cam_.frame(k, w / 2 - k * (minX + maxX) / 2, h * 0.56 - k * (minY + maxY) / 2);
        // The light comes from above on the near side, and from the front except in the rear view,
        // where x is turned round so that the visible end is lit.
        light_ = unit(V3{view == CarView::RearQuarter ? -0.4 : 0.4, 0.5, 1.0});
    }

    double horizon() const { return cam_.horizon(); }
    // A soft shadow on the floor round the car's footprint.
    double shadow(double px, double py) const {
        double x, y;
        // Pixels at or above the horizon show no floor and get no shadow.
        if (!cam_.floorAt(px, py, x, y)) return 0;
        // Distance from the car's centre, measured so that 1 is the edge of an ellipse slightly
        // longer and wider than the car.
        double ex = x / (b_.length / 2 + 0.1), ey = y / (b_.halfWidth + 0.05);
        double e = std::sqrt(ex * ex + ey * ey);
        // The shadow is at full strength up to e = 0.9 and gone from 1.45 outward.
        double t = std::clamp((1.45 - e) / 0.55, 0.0, 1.0);
        // A smooth step without a visible edge at either end: e = 1.175 gives t = 0.5 and half of
        // the maximum, 0.31.
        return 0.62 * t * t * (3 - 2 * t);
    }

    // Later fills cover earlier ones, so the order is from far to near: the far wheels, then the
    // swept faces, then the near side with its dark arches, and last the near wheels inside those
    // arches.
    void draw() {
        wheel(b_.rearWheel, -1), wheel(b_.frontWheel, -1);
        surfaces();
        side();
        wheel(b_.rearWheel, 1), wheel(b_.frontWheel, 1);
    }

private:
    // Shifts the profile so that the middle of the car lies at x = 0, the point round which the
    // camera is placed.
    V3 world(double x, double y, double z) const { return {x - b_.length / 2, y, z}; }
    double halfWidthAt(double z) const {
        // Below 0.3 the side tucks in slightly: at z = 0.2 by 0.02.
        if (z <= b_.belt) return b_.halfWidth - std::max(0.0, 0.3 - z) * 0.2;
        double top = 0;
        for (const ProfilePoint& p : b_.profile) top = std::max(top, p.z);
        // From the belt to the profile's highest point the width shrinks evenly. For the Suv, z =
        // 1.45 is halfway between 1.12 and 1.78, so the half width is 0.875, between 0.95 and 0.8.
        double t = std::clamp((z - b_.belt) / std::max(0.01, top - b_.belt), 0.0, 1.0);
        return b_.halfWidth + (b_.roofHalfWidth - b_.halfWidth) * t;
    }
    // The highest point of the profile above x.
    double topAt(double x) const {
        double top = 0;
        const auto& pr = b_.profile;
        for (std::size_t i = 0; i < pr.size(); ++i) {
            const ProfilePoint& a = pr[i];
            const ProfilePoint& b = pr[(i + 1) % pr.size()];
            // Only edges that span x count. A vertical one, such as the back of a truck's cab, is
            // passed over, so the division below can't be by zero. An x outside the profile
            // returns 0.
            if ((a.x <= x) == (b.x <= x) || a.x == b.x) continue;
            top = std::max(top, a.z + (x - a.x) * (b.z - a.z) / (b.x - a.x));
        }
        return top;
    }
    // `out` moves the point away from the body, which sets the mirror off from the door.
    P2 onSide(double x, double z, double out = 0) const { return cam_(world(x, halfWidthAt(z) + out, z)); }
    Contour sidePolygon(const std::vector<P2>& pts, double out = 0) const {
        Contour c;
        for (P2 p : pts) c.push_back(onSide(p.x, p.y, out));
        return c;
    }

    // A wheel on the near (side 1) or far (side -1) side.
    void wheel(double x, int side) {
        // The sign of `side` selects the side of the car, and the extra 0.01 puts the wheel just
        // outside the body at hub height.
        double r = b_.wheelRadius, y = side * (halfWidthAt(r) + 0.01);
        auto disc = [&](double cx, double cz, double radius) {
            Contour c;
            for (int k = 0; k < 40; ++k) {
                // The circle is built in the scene and projected point by point, so a wheel seen
                // at an angle becomes an oval.
                double a = 2 * kPi * k / 40;
                c.push_back(cam_(world(cx + radius * std::cos(a), y, cz + radius * std::sin(a))));
            }
            return c;
        };
        cv_.fill(disc(x, r, r), Rgb{26, 26, 28});
        // The camera sees a far wheel from its inner side, so it gets no rim.
        if (side < 0) return;
        const Rgb rim{168, 172, 178}, rimDark{108, 112, 118};
        cv_.fill(disc(x, r, r * 0.66), rimDark);
        cv_.fill(disc(x, r, r * 0.6), rim);
        // Five dark openings, 72 degrees apart, are what make the plain disc look like spokes.
        for (int k = 0; k < 5; ++k) {
            double a = 2 * kPi * k / 5 + 0.3;
            cv_.fill(disc(x + r * 0.37 * std::cos(a), r + r * 0.37 * std::sin(a), r * 0.13), Rgb{58, 60, 64});
        }
        cv_.fill(disc(x, r, r * 0.14), rimDark);
    }

    Rgb surfaceColour(Edge e, V3 normal) const {
        // The brightness runs from 0.62 for a face turned away from the light to 1.04 for one
        // facing it directly.
        double k = 0.62 + 0.42 * std::max(0.0, dot(normal, light_));
        switch (e) {
            case Edge::BackGlass:
            case Edge::Windshield: {
                // Glass that leans back shows more of the bright tone, while upright glass stays
                // dark.
                double sky = std::max(0.0, normal.z);
                return mix(Rgb{34, 40, 48}, Rgb{120, 134, 150}, sky * 0.7);
            }
            case Edge::Bed: return Rgb{48, 49, 52};
            case Edge::Cabin: return lit(cabin_, 0.55);
            case Edge::Frame: return Rgb{48, 55, 64};
            case Edge::FrontLow:
            case Edge::RearLow:
                return b_.darkTrim ? Rgb{52, 53, 56} : lit(paint_, k * 0.9);
            case Edge::Roof: return lit(paint_, std::min(1.05, k + 0.08), 0.14);
            case Edge::Hood:
            case Edge::Deck: return lit(paint_, k, 0.08);
            default: return lit(paint_, k);
        }
    }

    // The faces swept across the width by each profile edge, far ones first, those turned away left out.
    void surfaces() {
        const auto& pr = b_.profile;
        // Outward normals from the profile's turning sense (signed area).
        double area = 0;
        for (std::size_t i = 0; i < pr.size(); ++i) {
            const ProfilePoint& a = pr[i];
            const ProfilePoint& b = pr[(i + 1) % pr.size()];
            area += a.x * b.z - b.x * a.z;
        }
        // bodyFor's profiles climb the rear and run forward, which makes the sum negative and
        // `turn` 1, so the roof's normal points up. A profile listed the other way round would be
        // handled by the -1. Only the sign of the sum matters.
        double turn = area < 0 ? 1 : -1;
        struct Face {
            std::array<V3, 4> corner;  // near start, near end, far end, far start
            Edge edge;
            V3 normal;
            double depth;
        };
        std::vector<Face> faces;
        for (std::size_t i = 0; i < pr.size(); ++i) {
            const ProfilePoint& a = pr[i];
            const ProfilePoint& b = pr[(i + 1) % pr.size()];
            // The underside can't be seen from a camera above the floor.
            if (a.next == Edge::Bottom) continue;
            V3 n = unit(V3{-(b.z - a.z), 0, b.x - a.x}) * turn;
            double wa = halfWidthAt(a.z), wb = halfWidthAt(b.z);
            Face f{{world(a.x, wa, a.z), world(b.x, wb, b.z), world(b.x, -wb, b.z), world(a.x, -wa, a.z)}, a.next, n, 0};
            // The middle of the diagonal stands for the whole face, both in the test for facing
            // the camera and in the sorting.
            V3 mid = (f.corner[0] + f.corner[2]) * 0.5;
            if (dot(n, cam_.position() - mid) <= 0) continue;
            f.depth = cam_.depth(mid);
            faces.push_back(f);
        }
        // Nearer faces are painted over farther ones; faces of equal depth keep their order in the
        // profile.
        std::stable_sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.depth > r.depth; });
        for (const Face& f : faces) {
            auto at = [&](double u, double v) {  // u across from the near side, v along the edge
                // Positions are interpolated in the scene and projected only afterwards, so lamps
                // and plates follow the perspective of their face.
                V3 nearSide = f.corner[0] + (f.corner[1] - f.corner[0]) * v;
                V3 farSide = f.corner[3] + (f.corner[2] - f.corner[3]) * v;
                return cam_(nearSide + (farSide - nearSide) * u);
            };
            auto part = [&](double u0, double u1, double v0, double v1) { return Contour{at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)}; };
            cv_.fill(part(0, 1, 0, 1), surfaceColour(f.edge, f.normal));
            const Rgb lamp{236, 238, 240}, lampRim{70, 72, 76}, red{176, 22, 28}, plate{226, 226, 220}, grille{30, 32, 35};
            switch (f.edge) {
                // v follows the profile's direction: on the front faces 0 is the upper edge, on
                // the rear faces it is the lower one. The lamps span 0.04-0.26 and 0.74-0.96
                // across, mirror images of each other.
                case Edge::FrontUp:
                    for (double u : {0.04, 0.74}) {
                        cv_.fill(part(u - 0.01, u + 0.23, 0.1, 0.78), lampRim);
                        cv_.fill(part(u, u + 0.22, 0.16, 0.7), lamp);
                    }
                    // With dark trim this is a bright frame that the next line fills with the
                    // grille; otherwise it is the grille itself, set lower on the face.
                    cv_.fill(part(0.34, 0.66, b_.darkTrim ? 0.15 : 0.45, 0.95), b_.darkTrim ? Rgb{150, 154, 160} : grille);
                    if (b_.darkTrim) cv_.fill(part(0.36, 0.64, 0.25, 0.85), grille);
                    break;
                case Edge::FrontLow:
                    cv_.fill(part(0.28, 0.72, 0.2, 0.6), grille);
                    break;
                case Edge::RearUp:
                    // The trucks have no RearLow face to carry the plate, so it goes on the
                    // tailgate here, between narrower lights at the outer edges.
                    if (pr[0].next == Edge::RearUp) {  // a tailgate
                        for (double u : {0.01, 0.91}) cv_.fill(part(u, u + 0.08, 0.45, 0.95), red);
                        cv_.fill(part(0.4, 0.6, 0.15, 0.32), plate);
                    } else {
                        for (double u : {0.03, 0.75}) cv_.fill(part(u, u + 0.22, 0.35, 0.8), red);
                    }
                    break;
                case Edge::RearLow:
                    cv_.fill(part(0.4, 0.6, 0.2, 0.6), plate);
                    break;
                case Edge::Cabin:
                    // Drawn together with the Cabin face, so that nearer faces, which come later
                    // in the sorting, can still cover the headrests.
                    headrests();
                    break;
                case Edge::CabBack:
                    cv_.fill(part(0.25, 0.75, 0.35, 0.85), Rgb{40, 46, 54});
                    break;
                default:
                    break;
            }
        }
    }

    void headrests() {
        // The fixed x of 2.15 fits the Convertible, the only body with a Cabin edge, whose opening
        // runs from 1.2 to 2.75.
        for (double y : {0.42, -0.42}) {
            Contour c;
            for (int k = 0; k < 24; ++k) {
                double a = 2 * kPi * k / 24;
                c.push_back(cam_(world(2.15 + 0.11 * std::cos(a), y, 1.08 + 0.1 * std::sin(a))));
            }
            cv_.fill(c, lit(cabin_, 0.5));
        }
    }

    // The near side: the panel with its gradient, glass, pillars, door cuts, lights and mirror.
    void side() {
        const auto& pr = b_.profile;
        Contour panel;
        for (const ProfilePoint& p : pr) panel.push_back(onSide(p.x, p.z));
        double bottom = 1e9;
        for (const ProfilePoint& p : pr) bottom = std::min(bottom, p.z);
        // The belt line and the lower edge, each projected at both ends of the car, give the
        // shader two slanted lines to measure between, so the shading follows the perspective.
        P2 beltA = onSide(0, b_.belt), beltB = onSide(b_.length, b_.belt);
        P2 lowA = onSide(0, bottom), lowB = onSide(b_.length, bottom);
        Rgb paint = paint_;
        // Dark paint needs a stronger highlight to show its shape.
        double gloss = 0.22 + 0.16 * (1 - (0.3 * paint.r + 0.59 * paint.g + 0.11 * paint.b) / 255);
        Shader shade = [=](double x, double y) {
            // The car's front points left on screen, so both differences are negative and the
            // quotient still runs from 0 at the rear to 1 at the front.
            double t = (beltB.x != beltA.x) ? std::clamp((x - beltA.x) / (beltB.x - beltA.x), 0.0, 1.0) : 0.0;
            double top = beltA.y + (beltB.y - beltA.y) * t, low = lowA.y + (lowB.y - lowA.y) * t;
            // v is 0 at the belt and 1 at the lower edge. The minimum of one pixel keeps tiny
            // pictures from dividing by almost nothing.
            double v = (y - top) / std::max(1.0, low - top);
            if (v < 0) return lit(paint, 0.92, 0.06);
            // The highlight is strongest at the belt, 0.22 for white paint and 0.38 for black, and
            // fades out over the upper 18%. Below that the light falls from 0.97 to 0.59.
            if (v < 0.18) return lit(paint, 1.0, gloss * (1 - v / 0.18));
            return lit(paint, 0.97 - 0.38 * std::min(1.0, (v - 0.18) / 0.82));
        };
        cv_.fill(panel, shade);
        const Rgb dark{24, 25, 28};
        // Width of a door cut in profile units: 0.4% of the length, but at least 1.2 pixels on
        // screen so that it doesn't vanish. For a 4.6 long car drawn 100 pixels long this gives
        // about 0.055 instead of 0.018. std::abs is needed because the belt runs from right to
        // left.
        double px = std::max(0.004 * b_.length, 1.2 / std::max(1.0, std::abs(beltB.x - beltA.x)) * b_.length);
        // Sills and arches.
        if (b_.darkTrim) {
            // The sill runs from axle to axle, and the arches drawn next cover its ends.
            cv_.fill(sidePolygon({{b_.rearWheel, bottom}, {b_.rearWheel, bottom + 0.12}, {b_.frontWheel, bottom + 0.12}, {b_.frontWheel, bottom}}),
                     Rgb{50, 51, 54});
        }
        for (double wx : {b_.rearWheel, b_.frontWheel}) {
            std::vector<P2> arch;
            // 13% more than the wheel, which leaves a dark gap round the tyre once the wheel is
            // drawn.
            double r = b_.wheelRadius * 1.13;
            for (int k = 0; k <= 24; ++k) {
                // Slightly more than half a circle, so that the arch ends just below the hub.
                double a = -0.15 + (kPi + 0.3) * k / 24;
                arch.push_back({wx + r * std::cos(a), b_.wheelRadius + r * std::sin(a)});
            }
            cv_.fill(sidePolygon(arch), b_.darkTrim ? Rgb{44, 45, 48} : dark);
        }
        // Door cuts and handles.
        for (double x : b_.doorLines) {
            cv_.fill(sidePolygon({{x, bottom + 0.06}, {x, b_.belt - 0.02}, {x + px, b_.belt - 0.02}, {x + px, bottom + 0.06}}), scale(paint, 0.45));
            double hx = x + 0.22, hz = b_.belt - 0.14;
            if (x + 0.5 < b_.frontWheel + 0.2 && x > b_.rearWheel - 0.2)
                cv_.fill(sidePolygon({{hx, hz}, {hx, hz + 0.04}, {hx + 0.2, hz + 0.04}, {hx + 0.2, hz}}), scale(paint, 0.55));
        }
        // Glass and pillars.
        for (const auto& w : b_.windows) {
            Contour glass = sidePolygon(w);
            double top = 0;
            for (P2 p : w) top = std::max(top, p.y);
            // The gradient depends on the pixel row alone, with its limits taken at mid-length
            // between the window's top and the belt.
            P2 gTop = onSide(b_.length / 2, top), gLow = onSide(b_.length / 2, b_.belt);
            cv_.fill(glass, [=](double, double y) {
                double v = std::clamp((y - gTop.y) / std::max(1.0, gLow.y - gTop.y), 0.0, 1.0);
                return mix(Rgb{92, 104, 118}, Rgb{30, 35, 42}, v);
            });
        }
        for (double x : b_.pillars) {
            // Ends 0.02 below the roof line, so that a strip of paint remains above the pillar.
            double top = topAt(x) - 0.02;
            cv_.fill(sidePolygon({{x - 0.05, b_.belt}, {x - 0.05, top}, {x + 0.05, top}, {x + 0.05, b_.belt}}), Rgb{28, 29, 32});
        }
        // A bright strip under the side glass.
        if (!b_.windows.empty()) {
            // The limits start reversed, so the first window point replaces both. The strip then
            // reaches from the rearmost to the foremost glass.
            double from = 1e9, to = -1e9;
            for (const auto& w : b_.windows) {
                for (P2 p : w) from = std::min(from, p.x), to = std::max(to, p.x);
            }
            cv_.fill(sidePolygon({{from, b_.belt + 0.005}, {from, b_.belt + 0.035}, {to, b_.belt + 0.035}, {to, b_.belt + 0.005}}), Rgb{176, 180, 186});
        }
        // Lights wrapping round the corners.
        const Rgb lamp{232, 234, 236}, red{172, 20, 26};
        double front = b_.length;
        // Will point to the front end of the hood, where the FrontUp edge begins; the head lamp is
        // placed relative to it.
        const ProfilePoint* hood = nullptr;
        for (const ProfilePoint& p : pr) {
            if (p.next == Edge::FrontUp) hood = &p;
        }
        if (hood) {
            double z = hood->z;
            cv_.fill(sidePolygon({{hood->x - 0.3, z - 0.05}, {hood->x + 0.02, z - 0.02}, {front - 0.04, z - 0.16}, {hood->x - 0.25, z - 0.15}}),
                     lamp);
        }
        for (std::size_t i = 0; i < pr.size(); ++i) {
            if (pr[i].next != Edge::RearUp) continue;
            const ProfilePoint& a = pr[i];
            const ProfilePoint& b = pr[(i + 1) % pr.size()];
            // The lamp sits 70% of the way up the rear panel: for the Sedan, between 0.58 and
            // 0.92, that is a height of about 0.82.
            double tx = a.x + (b.x - a.x) * 0.7, tz = a.z + (b.z - a.z) * 0.7;
            cv_.fill(sidePolygon({{tx + 0.01, tz - 0.07}, {tx + 0.01, tz + 0.06}, {tx + 0.28, tz + 0.05}, {tx + 0.28, tz - 0.06}}), red);
        }
        // Mirror at the foot of the windshield.
        for (const ProfilePoint& p : pr) {
            if (p.next == Edge::Hood) {
                // The Hood edge starts where the windshield ends. The mirror goes 0.28 behind that
                // point and 0.1 out from the body.
                double mx = p.x - 0.28, mz = p.z + 0.05;
                cv_.fill(sidePolygon({{mx, mz}, {mx + 0.02, mz + 0.14}, {mx + 0.2, mz + 0.12}, {mx + 0.22, mz}}, 0.1), scale(paint, 0.8));
                break;
            }
        }
    }

    // Only a reference, so the canvas must outlive the scene. The body is a copy because drawCar
    // passes in a temporary.
    Canvas& cv_;
    Body b_;
    Rgb paint_, cabin_;
    Camera cam_;
    V3 light_{};
};

// ---- Inside ----

void dashboard(Canvas& cv, Rgb trim) {
    double w = cv.width(), h = cv.height();
    // Positions are fractions of the picture, so the layout stretches with its size. Values below
    // 0 or above 1 run over the border and are clipped by fill.
    auto P = [&](double x, double y) { return P2{x * w, y * h}; };
    // The road ahead through the windshield.
    cv.paint([&](double, double y) {
        // Sky above 42% of the height, ground below it. The ground reaches its darkest tone at
        // 72%.
        double v = y / h;
        if (v < 0.42) return mix(Rgb{150, 178, 205}, Rgb{214, 224, 232}, v / 0.42);
        return mix(Rgb{132, 140, 128}, Rgb{96, 102, 94}, std::min(1.0, (v - 0.42) / 0.3));
    });
    cv.fill(Contour{P(0.44, 0.42), P(0.56, 0.42), P(0.9, 0.8), P(0.1, 0.8)}, Rgb{88, 90, 94});
    Rgb dash = lit(trim, 0.55), dashTop = lit(trim, 0.42), dark{28, 29, 32};
    // Pillars and roof lining.
    cv.fill(Contour{P(0, 0), P(1, 0), P(1, 0.08), P(0, 0.1)}, lit(trim, 0.8));
    cv.fill(Contour{P(0, 0.08), P(0.1, 0.08), P(0.0, 0.7)}, dashTop);
    cv.fill(Contour{P(1, 0.08), P(0.9, 0.08), P(1, 0.7)}, dashTop);
    // The dashboard.
    Contour top{P(-0.05, 0.62), P(0.2, 0.5), P(0.5, 0.47), P(0.8, 0.5), P(1.05, 0.62), P(1.05, 1.05), P(-0.05, 1.05)};
    cv.fill(top, [&](double, double y) { return mix(dashTop, dash, std::clamp((y / h - 0.47) / 0.25, 0.0, 1.0)); });
    // Instruments behind the wheel.
    cv.fill(roundRect(0.14 * w, 0.52 * h, 0.44 * w, 0.7 * h, 0.06 * h), dark);
    for (double cx : {0.22, 0.36}) {
        cv.fill(ellipse2(cx * w, 0.61 * h, 0.055 * w, 0.075 * h), Rgb{12, 14, 18});
        // The reversed inner ellipse leaves only a thin ring, with the dark dial drawn before it
        // still showing in the middle.
        cv.fill({ellipse2(cx * w, 0.61 * h, 0.05 * w, 0.068 * h), reversed(ellipse2(cx * w, 0.61 * h, 0.046 * w, 0.062 * h))}, Rgb{90, 160, 220});
        cv.fill(Contour{P(cx, 0.61), P(cx - 0.035, 0.57), P(cx - 0.037, 0.575)}, Rgb{230, 90, 40});
    }
    // The centre screen and vents.
    cv.fill(roundRect(0.54 * w, 0.55 * h, 0.74 * w, 0.72 * h, 0.015 * w), Rgb{18, 20, 24});
    cv.fill(roundRect(0.555 * w, 0.57 * h, 0.725 * w, 0.70 * h, 0.008 * w), [&](double, double y) {
        return mix(Rgb{40, 90, 140}, Rgb{16, 40, 70}, std::clamp((y / h - 0.57) / 0.13, 0.0, 1.0));
    });
    for (double x : {0.56, 0.66}) cv.fill(roundRect(x * w, 0.76 * h, (x + 0.08) * w, 0.81 * h, 0.01 * w), dark);
    cv.fill(roundRect(0.84 * w, 0.58 * h, 0.95 * w, 0.64 * h, 0.01 * w), dark);
    // The steering wheel.
    double cx = 0.29 * w, cy = 0.82 * h, rx = 0.2 * w, ry = 0.27 * h;
    // Drawn after the instruments so that the rim passes in front of them. The ring is 14% of the
    // radius thick, and its lower part runs out of the picture.
    cv.fill({ellipse2(cx, cy, rx, ry, 72), reversed(ellipse2(cx, cy, rx * 0.86, ry * 0.86, 72))}, Rgb{22, 22, 24});
    cv.fill(Contour{{cx - rx * 0.88, cy - ry * 0.04}, {cx + rx * 0.88, cy - ry * 0.04}, {cx + rx * 0.88, cy + ry * 0.14}, {cx - rx * 0.88, cy + ry * 0.14}},
            Rgb{34, 34, 37});
    cv.fill(ellipse2(cx, cy + ry * 0.05, rx * 0.3, ry * 0.26), Rgb{40, 40, 44});
    cv.fill(ellipse2(cx, cy + ry * 0.05, rx * 0.08, ry * 0.07), Rgb{150, 154, 160});
}

void seats(Canvas& cv, Rgb trim) {
    double w = cv.width(), h = cv.height();
    auto P = [&](double x, double y) { return P2{x * w, y * h}; };
    Rgb lining = lit(trim, 0.85);
    // Painted first as the background; the shapes then follow from the windshield back to the
    // seats nearest the viewer.
    cv.paint([&](double, double y) { return mix(lit(trim, 0.9), lit(trim, 0.5), std::clamp(y / h, 0.0, 1.0)); });
    // Windshield and dashboard beyond the seats.
    cv.fill(Contour{P(0.12, 0.1), P(0.88, 0.1), P(0.96, 0.42), P(0.04, 0.42)}, [&](double, double y) {
        return mix(Rgb{160, 186, 210}, Rgb{210, 220, 226}, std::clamp(y / h / 0.42, 0.0, 1.0));
    });
    cv.fill(Contour{P(0, 0), P(1, 0), P(1, 0.1), P(0, 0.1)}, lining);
    cv.fill(Contour{P(0.0, 0.42), P(0.3, 0.37), P(0.7, 0.37), P(1.0, 0.42), P(1.0, 0.6), P(0, 0.6)}, lit(trim, 0.45));
    cv.fill(roundRect(0.44 * w, 0.42 * h, 0.56 * w, 0.52 * h, 0.01 * w), Rgb{18, 20, 24});
    // The centre console.
    cv.fill(Contour{P(0.42, 0.6), P(0.58, 0.6), P(0.62, 1.0), P(0.38, 1.0)}, lit(trim, 0.35));
    // The two front seats from behind.
    for (double cx : {0.25, 0.75}) {
        // The seat back runs on to 1.1, beyond the lower border, so that its end is not seen.
        Contour back = roundRect((cx - 0.17) * w, 0.46 * h, (cx + 0.17) * w, 1.1 * h, 0.07 * w);
        cv.fill(back, [&](double x, double) {
            // d is 0 at the middle of the seat and 1 at its sides, where the light has dropped
            // from 0.95 to 0.6. Squaring it makes the back look rounded.
            double d = std::abs(x / w - cx) / 0.17;
            return lit(trim, 0.95 - 0.35 * d * d);
        });
        cv.fill(roundRect((cx - 0.13) * w, 0.56 * h, (cx + 0.13) * w, 0.6 * h, 0.01 * w), lit(trim, 0.62));
        cv.fill(roundRect((cx - 0.09) * w, 0.28 * h, (cx + 0.09) * w, 0.42 * h, 0.04 * w), lit(trim, 0.85));
        for (double px : {cx - 0.04, cx + 0.04}) cv.fill(roundRect((px - 0.006) * w, 0.42 * h, (px + 0.006) * w, 0.47 * h, 0.004 * w), Rgb{150, 150, 152});
    }
}

std::string drawCar(int width, int height, const CarLook& look) {
    // A width or height of zero or less becomes 1, so there is at least one pixel to encode.
    Canvas cv(std::max(width, 1), std::max(height, 1));
    Rgb trim{double(look.cabin.r), double(look.cabin.g), double(look.cabin.b)};
    switch (look.view) {
        case CarView::Dashboard: dashboard(cv, trim); break;
        case CarView::Interior: seats(cv, trim); break;
        default: {
            // The scene comes first because its camera supplies the horizon and the shadow for the
            // backdrop. The car is drawn last, as the backdrop overwrites the entire canvas.
            CarScene scene(cv, bodyFor(look.body), look, look.view);
            backdrop(cv, scene.horizon(), [&](double x, double y) { return scene.shadow(x, y); });
            scene.draw();
        }
    }
    return cv.png();
}

}  // namespace car_art

// Looks for parts of words without regard to case, and the first match wins, so the order of the
// tests matters. "Truck" with "Crew Cab" gives the crew cab. "Sedan" with "Hatchback" gives the
// hatchback, because the sedan is only the answer when nothing else fits, empty texts included.
CarBody carBodyFor(const std::string& bodyType, const std::string& submodel) {
    auto lower = [](std::string s) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // cast.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string body = lower(bodyType), sub = lower(submodel);
    auto has = [](const std::string& text, const char* word) { return text.find(word) != std::string::npos; };
    if (has(body, "truck") || has(sub, "cab")) return has(sub, "crew") ? CarBody::CrewCabTruck : CarBody::RegularCabTruck;
    if (has(body, "convertible") || has(sub, "convertible")) return CarBody::Convertible;
    if (has(body, "coupe") || has(sub, "coupe")) return CarBody::Coupe;
    if (has(body, "hatch") || has(sub, "hatch")) return CarBody::Hatchback;
    if (has(body, "wagon") || has(sub, "wagon")) return CarBody::Wagon;
    if (has(body, "van") || has(sub, "van")) return CarBody::Minivan;
    if (has(body, "suv") || has(sub, "suv") || has(sub, "crossover")) return CarBody::Suv;
    return CarBody::Sedan;
}

// Codes are compared without regard to case. An unknown or empty one gives the front quarter view.
CarView carViewForShot(const std::string& shot) {
    std::string s;
    for (char c : shot) s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (s == "S") return CarView::Side;
    if (s == "RQ" || s == "R") return CarView::RearQuarter;
    if (s == "D") return CarView::Dashboard;
    if (s == "I") return CarView::Interior;
    return CarView::FrontQuarter;
}

// Accepts three numbers separated by commas, optionally after a label and a bar: "Blue|12,40,90"
// gives 12, 40, 90. Anything that doesn't fit this form returns the fallback as a whole, never a
// partly read colour.
CarRgb carRgbFrom(const std::string& text, CarRgb fallback) {
    std::string s = text.substr(text.find('|') == std::string::npos ? 0 : text.find('|') + 1);
    int v[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t start = at;
        int n = 0;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && at - start < 3) n = n * 10 + (s[at++] - '0');
        // At most three digits are read, so n stays below 1000 and can't overflow. A fourth digit
        // remains in the text and fails the check for a comma or the end.
        if (at == start || n > 255) return fallback;
        v[i] = n;
        if (i < 2) {
            if (at >= s.size() || s[at] != ',') return fallback;
            ++at;
        }
    }
    // Text left after the third number, even a single space, leads to the fallback.
    if (at != s.size()) return fallback;
    return {v[0], v[1], v[2]};
}

std::string carPicture(int width, int height, const CarLook& look) {
    // Screens ask for the same few pictures again and again: keep the latest ones.
    static std::mutex lock;
    // Shared by the calling threads, so it may be touched only while `lock` is held, as may
    // keptBytes.
    static std::map<std::string, std::string> kept;
    static std::size_t keptBytes = 0;
    std::string key;
    for (int v : {width, height, static_cast<int>(look.body), static_cast<int>(look.view), look.paint.r, look.paint.g, look.paint.b,
                  look.cabin.r, look.cabin.g, look.cabin.b}) {
        // The comma keeps 1 and 23 apart from 12 and 3. A new input that changes the picture has
        // to go into this key as well, or callers would get the wrong one.
        key += std::to_string(v) + ",";
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        // The copy for the caller is made before the lock is released, so a later clear() can't
        // affect it.
        if (auto it = kept.find(key); it != kept.end()) return it->second;
    }
    // Drawing happens without the lock, so other callers don't have to wait for it. Two threads
    // may then draw the same picture at the same time.
    std::string png = car_art::drawCar(width, height, look);
    std::lock_guard<std::mutex> hold(lock);
    // When the new picture would take the total past 48 MiB, everything kept is dropped at once.
    // The picture is then added even if it is larger than the limit by itself.
    if (keptBytes + png.size() > (48u << 20)) kept.clear(), keptBytes = 0;
    // If another thread has stored the same key in the meantime, emplace adds nothing and the
    // bytes are not counted twice.
    if (kept.emplace(key, png).second) keptBytes += png.size();
    return png;
}

}  // namespace backend
