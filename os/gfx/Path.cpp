/*
 * Records shapes as a list of move, line, curve and close elements, and answers geometric
 * questions about them. The shape builders go through the basic operations moveTo, lineTo,
 * addCurveTo and closePath, which alone keep the current point and the start of the sub-path in
 * step with the list. Those operations drop non-finite input and ensure that the first element is
 * a move, which contains() depends on. Rounded shapes are approximated by cubic curves of at most
 * a quarter turn, and hit-testing flattens curves into short segments.
 */
#include "os/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace os {

namespace {

constexpr double kPi = std::numbers::pi;

// Tested before a point is stored, because a NaN would upset the comparisons in boundingBox() and
// contains().
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::ellipseInRect(const Rect& r) {
    Path p;
    p.addEllipseInRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

void Path::moveTo(Point p) {
    if (!finite(p)) return;
    elements_.push_back({ElementType::MoveTo, {p}});
    // Both are set together, so whenever there is a current point there is also a sub-path start
    // for closePath to return to.
    current_ = subpathStart_ = p;
}

void Path::lineTo(Point p) {
    if (!finite(p)) return;
    if (!current_) return moveTo(p);
    elements_.push_back({ElementType::LineTo, {p}});
    current_ = p;
}

void Path::addQuadCurveTo(Point c, Point e) {
    if (!finite(c) || !finite(e)) return;
    // With no current point the curve starts at its own control point, so that a move still comes
    // first in the list.
    if (!current_) moveTo(c);
    elements_.push_back({ElementType::QuadCurveTo, {c, e}});
    current_ = e;
}

void Path::addCurveTo(Point c1, Point c2, Point e) {
    if (!finite(c1) || !finite(c2) || !finite(e)) return;
    // As with quadratic curves, a missing start is replaced by the first control point.
    if (!current_) moveTo(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, e}});
    current_ = e;
}

// Turns the angles into a signed sweep of at most one full turn, joins the arc to the current
// point with a line, then adds one cubic curve per quarter turn or part of one.
void Path::addArc(Point c, double radius, double a0, double a1, bool clockwise) {
    if (!finite(c) || !std::isfinite(radius) || !std::isfinite(a0) || !std::isfinite(a1)) return;
    radius = std::abs(radius);
    double sweep = a1 - a0;
    if (clockwise) {
        // A sweep against the requested direction is wrapped round to the other side: from 0 to
        // -pi/2 clockwise becomes 3 * pi / 2. A sweep that already runs the right way is only
        // limited to a full circle.
        if (sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
        sweep = std::min(sweep, 2 * kPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
        sweep = std::max(sweep, -2 * kPi);
    }
    Point start{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
    current_ ? lineTo(start) : moveTo(start);
    // The small subtraction keeps rounding errors from adding a segment: a quarter turn computed
    // slightly too large still gives 1 and not 2. A zero sweep also gets one segment, so the
    // division below is defined.
    int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / segments;
    // Handle length for a cubic that follows a circular arc. For a quarter turn it is 4/3 *
    // tan(pi/8) = 0.5523 times the radius. It takes the sign of step, so the same handle formulas
    // serve both directions.
    double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double a = a0;
    for (int i = 0; i < segments; ++i) {
        double b = a + step;
        Point p0{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        Point p3{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
        // The handles lie along the tangents at the two ends, which makes neighbouring segments
        // join smoothly.
        Point c1{p0.x - k * std::sin(a), p0.y + k * std::cos(a)};
        Point c2{p3.x + k * std::sin(b), p3.y - k * std::cos(b)};
        addCurveTo(c1, c2, p3);
        a = b;
    }
}

void Path::closePath() {
    if (!current_) return;
    elements_.push_back({ElementType::Close, {}});
    // Drawing after a close continues from the start of the closed sub-path, without a new move;
    // contains() follows the same rule.
    current_ = subpathStart_;
}

void Path::addRect(const Rect& rect) {
    // A null rectangle adds nothing, while one that is merely empty still adds its four corners.
    if (rect.isNull()) return;
    Rect r = rect.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    closePath();
}

void Path::addEllipseInRect(const Rect& rect) {
    if (rect.isNull()) return;
    Rect r = rect.standardized();
    double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1);  // quarter-circle handle length
    // Starts at the right-hand middle and passes through maximum y, the left and minimum y, which
    // is clockwise on a y-down screen, the same direction as addRect. Matching directions matter
    // when shapes are combined under the non-zero rule.
    moveTo({cx + rx, cy});
    addCurveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    addCurveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    addCurveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    addCurveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    closePath();
}

void Path::addRoundedRect(const Rect& rect, double radius) {
    if (rect.isNull() || !std::isfinite(radius)) return;
    Rect r = rect.standardized();
    // Limited to half the shorter side so that corners cannot overlap: a 100 x 20 rectangle with
    // radius 50 gets 10. Negative radii become 0 and give a plain rectangle.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius == 0) return addRect(r);
    // Starts at the left end of the top edge. Each addArc first draws a line to its own start, and
    // those lines form the straight sides, so the arcs must stay in this order.
    moveTo({r.minX() + radius, r.minY()});
    addArc({r.maxX() - radius, r.minY() + radius}, radius, -kPi / 2, 0, true);
    addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, kPi / 2, true);
    addArc({r.minX() + radius, r.maxY() - radius}, radius, kPi / 2, kPi, true);
    addArc({r.minX() + radius, r.minY() + radius}, radius, kPi, 3 * kPi / 2, true);
    closePath();
}

void Path::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? moveTo(points[i]) : lineTo(points[i]);
}

// Replays the elements through the public operations instead of copying them, so the current point
// and sub-path start end up right and points that become non-finite are dropped.
void Path::addPath(const Path& other, const AffineTransform& t) {
    for (const Element& e : other.elements_) {
        switch (e.type) {
            case ElementType::MoveTo: moveTo(t.apply(e.points[0])); break;
            case ElementType::LineTo: lineTo(t.apply(e.points[0])); break;
            case ElementType::QuadCurveTo: addQuadCurveTo(t.apply(e.points[0]), t.apply(e.points[1])); break;
            case ElementType::CurveTo:
                addCurveTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2]));
                break;
            case ElementType::Close: closePath(); break;
        }
    }
}

// Bounds the control points, so it encloses the curves but can be larger than them. A quadratic
// from (0, 0) to (10, 0) with control (5, 10) only reaches y = 5, yet its box is 10 high.
Rect Path::boundingBox() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : elements_) {
        int n = e.type == ElementType::Close ? 0 : e.type == ElementType::CurveTo ? 3 : e.type == ElementType::QuadCurveTo ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            Point p = e.points[static_cast<std::size_t>(i)];
            // The first point sets all four limits; starting from zero would wrongly pull the
            // origin into the box.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect::null();
}

// Transforming the control points is enough, because an affine map of a Bezier curve is the curve
// of the mapped points.
Path Path::transformed(const AffineTransform& t) const {
    Path p;
    p.addPath(*this, t);
    return p;
}

bool Path::contains(Point p, FillRule rule) const {
    // Flatten into closed polygons and count crossings of a ray to the right.
    int winding = 0, crossings = 0;
    auto edge = [&](Point a, Point b) {
        // An end exactly at p.y counts as above in y-down terms, so a vertex shared by two edges
        // is not counted twice. Horizontal edges always stop here, which also keeps b.y - a.y from
        // being zero below.
        if ((a.y <= p.y) == (b.y <= p.y)) return;
        double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        // Only crossings strictly to the right count. For the point (5, 5) in a rectangle from 0
        // to 10, the edge at x = 10 counts and the one at x = 0 does not, giving one crossing and
        // a winding of 1.
        if (x > p.x) {
            ++crossings;
            // Edges towards larger y add one and the others subtract one, so nested outlines in
            // opposite directions cancel out under the non-zero rule.
            winding += b.y > a.y ? 1 : -1;
        }
    };
    Point start{}, cur{};
    bool open = false;
    constexpr int kSteps = 16;
    for (const Element& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
                // Filling treats an unclosed sub-path as closed, so its missing last edge is
                // supplied before the next one starts.
                if (open) edge(cur, start);
                start = cur = e.points[0];
                open = true;
                break;
            case ElementType::LineTo:
                edge(cur, e.points[0]);
                cur = e.points[0];
                break;
            case ElementType::QuadCurveTo: {
                Point prev = cur;
                for (int i = 1; i <= kSteps; ++i) {
                    double t = double(i) / kSteps;
                    // Repeated interpolation gives the curve point at t. `cur` must remain the
                    // start of the curve for the whole loop, so `prev` follows the segments
                    // instead.
                    Point q = lerp(lerp(cur, e.points[0], t), lerp(e.points[0], e.points[1], t), t);
                    edge(prev, q);
                    prev = q;
                }
                cur = e.points[1];
                break;
            }
            case ElementType::CurveTo: {
                Point prev = cur;
                for (int i = 1; i <= kSteps; ++i) {
                    double t = double(i) / kSteps;
                    Point a = lerp(cur, e.points[0], t), b = lerp(e.points[0], e.points[1], t),
                          c = lerp(e.points[1], e.points[2], t);
                    Point q = lerp(lerp(a, b, t), lerp(b, c, t), t);
                    edge(prev, q);
                    prev = q;
                }
                cur = e.points[2];
                break;
            }
            case ElementType::Close:
                edge(cur, start);
                // Returning to the start makes any later implicit closing edge zero-length, so it
                // adds no crossing.
                cur = start;
                break;
        }
    }
    // The last sub-path has no following move to close it, so its closing edge is added here.
    if (open) edge(cur, start);
    return rule == FillRule::EvenOdd ? (crossings % 2) == 1 : winding != 0;
}

}  // namespace os
