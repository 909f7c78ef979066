#pragma once
// A vector path kept as elements (move, line, quadratic and cubic curves, close), for shapes that
// are built once and drawn or hit-tested later. Arcs, ellipses and rounded corners are stored as
// cubic curves.

#include <array>
#include <optional>
#include <vector>

#include "os/gfx/Geometry.h"

namespace os {

enum class FillRule { NonZero, EvenOdd };

class Path {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type = ElementType::MoveTo;
        std::array<Point, 3> points{};  // 1 for move and line, 2 for quadratic, 3 for cubic, 0 for close
        bool operator==(const Element&) const = default;
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path ellipseInRect(const Rect& r);
    static Path roundedRect(const Rect& r, double cornerRadius);

    void moveTo(Point p);
    void lineTo(Point p);  // a move when there is no current point
    void addQuadCurveTo(Point control, Point end);
    void addCurveTo(Point control1, Point control2, Point end);
    // As Context::addArc: growing angles turn clockwise on a y-down screen.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void closePath();
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addRoundedRect(const Rect& r, double cornerRadius);
    void addLines(const std::vector<Point>& points);
    void addPath(const Path& other, const AffineTransform& t = AffineTransform::identity());

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::optional<Point> currentPoint() const { return current_; }
    // The box of every point, control points included; null for an empty path.
    Rect boundingBox() const;
    Path transformed(const AffineTransform& t) const;
    // Whether filling the path would cover the point (each sub-path closed implicitly).
    bool contains(Point p, FillRule rule = FillRule::NonZero) const;

    bool operator==(const Path& o) const { return elements_ == o.elements_; }

private:
    std::vector<Element> elements_;
    std::optional<Point> current_;
    std::optional<Point> subpathStart_;
};

}  // namespace os
