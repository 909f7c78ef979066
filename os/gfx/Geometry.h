#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points (double), y-down.

#include <string>
#include <utility>

namespace os {

struct Point {
    double x = 0;
    double y = 0;
    static Point zero() { return {}; }
    bool operator==(const Point&) const = default;
    std::string description() const;  // "{x, y}"
};

struct Size {
    double width = 0;
    double height = 0;
    static Size zero() { return {}; }
    bool operator==(const Size&) const = default;
    std::string description() const;  // "{w, h}"
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    static EdgeInsets zero() { return {}; }
    bool operator==(const EdgeInsets&) const = default;
};

enum class RectEdge { MinX, MinY, MaxX, MaxY };

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    static Rect zero() { return {}; }
    // The null rectangle: the result of intersecting disjoint rectangles (origin at infinity).
    static Rect null();
    static Rect infinite();

    bool isNull() const;
    bool isInfinite() const;
    // True for a null rectangle or one with a zero width or height.
    bool isEmpty() const;

    // Edges and centre of the standardized rectangle.
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    double width() const;   // always >= 0
    double height() const;  // always >= 0
    Point center() const { return {midX(), midY()}; }

    // The same rectangle with a non-negative width and height.
    Rect standardized() const;
    // The smallest rectangle with integral origin and size that contains this one.
    Rect integral() const;
    // Shrinks by dx on the left and right and dy on top and bottom (negative values grow).
    Rect insetBy(double dx, double dy) const;
    Rect insetBy(const EdgeInsets& insets) const;
    Rect offsetBy(double dx, double dy) const;
    Rect unionWith(const Rect& other) const;
    // Null when the rectangles do not intersect.
    Rect intersection(const Rect& other) const;
    // Splits off `amount` from `edge`: returns {slice, remainder}.
    std::pair<Rect, Rect> divided(double amount, RectEdge edge) const;

    // Inclusive at the minimum edges, exclusive at the maximum ones.
    bool contains(Point p) const;
    bool contains(const Rect& other) const;
    // False for rectangles that only share an edge and for empty ones.
    bool intersects(const Rect& other) const;

    bool operator==(const Rect&) const = default;  // exact, component by component
    std::string description() const;  // "{{x, y}, {w, h}}"
};

// [a b 0; c d 0; tx ty 1]: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(double tx, double ty);
    static AffineTransform makeScale(double sx, double sy);
    static AffineTransform makeRotation(double radians);  // positive turns clockwise on a y-down screen

    bool isIdentity() const { return *this == AffineTransform{}; }

    // `a.concat(b)` applies a, then b.
    AffineTransform concat(const AffineTransform& then) const;
    // Each of these applies the new operation first, then this transform.
    AffineTransform translated(double tx, double ty) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform rotated(double radians) const;
    // The identity-composing inverse; a singular transform is returned unchanged.
    AffineTransform inverted() const;
    bool isInvertible() const;

    Point apply(Point p) const;
    Size apply(Size s) const;  // no translation
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;

    bool operator==(const AffineTransform&) const = default;
};

}  // namespace os
