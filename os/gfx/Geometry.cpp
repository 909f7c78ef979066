/*
 * Implements the value arithmetic for points, sizes, rectangles and affine transforms. Rectangle
 * operations first deal with null, which is marked by an infinite origin, then work on the
 * standardized form, so a negative width or height is accepted as input. Null passes through most
 * of them as "no area", while a union ignores it. Transforms treat points as row vectors, and the
 * translate, scale and rotate steps are all built on concat.
 */
#include "os/gfx/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "os/base/Value.h"

namespace os {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
std::string num(double v) { return shortestDoubleText(v); }

std::string pair(double a, double b) {
    std::string s = "{";
    s.append(num(a)).append(", ").append(num(b)).append("}");
    return s;
}
}  // namespace

std::string Point::description() const { return pair(x, y); }
std::string Size::description() const { return pair(width, height); }

Rect Rect::null() { return Rect(kInf, kInf, 0, 0); }
// Centred on zero with finite edges at plus and minus half the largest double, so isNull doesn't
// take it for a null rectangle.
Rect Rect::infinite() {
    constexpr double big = std::numeric_limits<double>::max();
    return Rect(-big / 2, -big / 2, big, big);
}

// One infinite coordinate is enough, and the size isn't looked at.
bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
bool Rect::isInfinite() const { return *this == infinite(); }
// A negative side doesn't count as empty, since it still covers an area once standardized.
bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

// Moves the origin to the smaller corner: {{10, 0}, {-4, 5}} becomes {{6, 0}, {4, 5}}. A null
// input comes back as the canonical null().
Rect Rect::standardized() const {
    if (isNull()) return null();
    Rect r = *this;
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double Rect::minX() const { return standardized().origin.x; }
double Rect::minY() const { return standardized().origin.y; }
double Rect::maxX() const {
    Rect s = standardized();
    return s.origin.x + s.size.width;
}
double Rect::maxY() const {
    Rect s = standardized();
    return s.origin.y + s.size.height;
}
double Rect::midX() const {
    Rect s = standardized();
    return s.origin.x + s.size.width / 2;
}
double Rect::midY() const {
    Rect s = standardized();
    return s.origin.y + s.size.height / 2;
}
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

// Rounds the edges outward rather than the size: x 0.5 with width 1 spans 0.5 to 1.5 and becomes 0
// to 2, a width of 2.
Rect Rect::integral() const {
    if (isNull()) return null();
    Rect s = standardized();
    double x0 = std::floor(s.minX()), y0 = std::floor(s.minY());
    double x1 = std::ceil(s.maxX()), y1 = std::ceil(s.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) return null();
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Insetting a width of 10 by 5 a side leaves a zero-width rectangle, which is empty but not
    // null; by 6 a side it gives null.
    if (s.size.width < 0 || s.size.height < 0) return null();
    return s;
}

Rect Rect::insetBy(const EdgeInsets& in) const {
    if (isNull()) return null();
    // Standardizing first makes left and top refer to the smaller x and y even when the size was
    // negative.
    Rect s = standardized();
    s.origin.x += in.left;
    s.origin.y += in.top;
    s.size.width -= in.left + in.right;
    s.size.height -= in.top + in.bottom;
    if (s.size.width < 0 || s.size.height < 0) return null();
    return s;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) return null();
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

// Null is the neutral element, but an empty rectangle still counts by its position: {{0, 0}, {1,
// 1}} with {{5, 5}, {0, 0}} gives {{0, 0}, {5, 5}}.
Rect Rect::unionWith(const Rect& o) const {
    if (isNull()) return o.standardized();
    if (o.isNull()) return standardized();
    double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersection(const Rect& o) const {
    if (isNull() || o.isNull()) return null();
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    if (x0 >= x1 || y0 >= y1) return null();  // touching edges or an empty side: no overlap
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The amount is clamped to the side, so slice and remainder together always cover the rectangle.
// With width 10, taking 3 from MaxX gives a slice at x + 7 and a remainder 7 wide at x; taking 20
// gives the whole and an empty remainder. Standardizing keeps the upper bound from going below 0,
// which std::clamp requires.
std::pair<Rect, Rect> Rect::divided(double amount, RectEdge edge) const {
    if (isNull()) return {null(), null()};
    Rect s = standardized();
    double w = s.size.width, h = s.size.height;
    double x = s.origin.x, y = s.origin.y;
    switch (edge) {
        case RectEdge::MinX: {
            double a = std::clamp(amount, 0.0, w);
            return {Rect(x, y, a, h), Rect(x + a, y, w - a, h)};
        }
        case RectEdge::MaxX: {
            double a = std::clamp(amount, 0.0, w);
            return {Rect(x + w - a, y, a, h), Rect(x, y, w - a, h)};
        }
        case RectEdge::MinY: {
            double a = std::clamp(amount, 0.0, h);
            return {Rect(x, y, w, a), Rect(x, y + a, w, h - a)};
        }
        case RectEdge::MaxY: {
            double a = std::clamp(amount, 0.0, h);
            return {Rect(x, y + h - a, w, a), Rect(x, y, w, h - a)};
        }
    }
    return {null(), null()};
}

// Half-open edges give a point on the border of two adjacent rectangles to just one of them: x =
// 10 is outside 0 to 10 and inside 10 to 20.
bool Rect::contains(Point p) const {
    if (isNull()) return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

// Unlike the point test, the maximum edges are included, so a non-null rectangle contains itself,
// and an empty one lying on the far edge counts as contained.
bool Rect::contains(const Rect& o) const {
    if (isNull() || o.isNull()) return false;
    return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
}

bool Rect::intersects(const Rect& o) const { return !intersection(o).isNull(); }

std::string Rect::description() const {
    std::string s = "{";
    s.append(origin.description()).append(", ").append(size.description()).append("}");
    return s;
}

AffineTransform AffineTransform::makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
AffineTransform AffineTransform::makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
AffineTransform AffineTransform::makeRotation(double r) {
    double c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// The matrix product this × t, so order matters: a scale by 2 concatenated with a translation by
// 10 takes x = 1 to 12, the other way round to 22.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c, c * t.b + d * t.d,
            tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

// The new step is the left operand of concat and so acts on the point before the existing
// transform does.
AffineTransform AffineTransform::translated(double x, double y) const { return makeTranslation(x, y).concat(*this); }
AffineTransform AffineTransform::scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
AffineTransform AffineTransform::rotated(double r) const { return makeRotation(r).concat(*this); }

bool AffineTransform::isInvertible() const {
    double det = a * d - b * c;
    return det != 0 && std::isfinite(det);
}

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    // The same test as isInvertible. The result doesn't tell a failure apart, so callers that care
    // must ask isInvertible first.
    if (det == 0 || !std::isfinite(det)) return *this;
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The translation is carried back through the inverted linear part: for scale 2 and tx 10 it
    // is -5, so 12 returns to 1.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

// All four corners are needed because rotation or skew can make any of them extreme: a quarter
// turn takes {{0, 0}, {2, 1}} to about {{-1, 0}, {1, 2}}. Null returns early, as infinity times a
// zero coefficient would give NaN.
Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) return Rect::null();
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                  apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace os
