/*
 * Pins down the edge rules of rectangles and the order in which transforms combine. Rectangles
 * include their minimum edges and exclude their maximum ones, a negative size is read as the same
 * area measured from the other corner, and a null rectangle stands for no area. Results are
 * compared exactly except where rotation or inversion brings rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "os/gfx/Geometry.h"

using namespace os;

namespace os {
// GoogleTest finds PrintTo through the argument's namespace, so these must sit in os beside the
// types. Failures then show coordinates.
void PrintTo(const Rect& r, std::ostream* os) { *os << r.description(); }
void PrintTo(const Point& p, std::ostream* os) { *os << p.description(); }
}  // namespace os

TEST(Rect, IntersectsFollowsEdgeRules) {
    struct Case {
        Rect a, b;
        bool intersects;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false},    // shares the right edge only
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false},    // shares the bottom edge only
        {{0, 0, 10, 10}, {10, 10, 5, 5}, false},     // shares a corner only
        {{0, 0, 10, 10}, {2, 2, 0, 0}, false},       // empty, inside
        {{0, 0, 10, 10}, {2, 2, 0, 5}, false},       // zero width
        {{0, 0, 10, 10}, Rect::null(), false},
        {{0, 0, 10, 10}, {9.5, 9.5, 1, 1}, true},
        {{0, 0, 10, 10}, {5, 5, -3, -3}, true},      // negative size is standardized
        {{0, 0, 10, 10}, {12, 12, -1.5, -1.5}, false},
    };
    // Each pair is tried both ways round, since the answer must not depend on order. (5, 5, -3,
    // -3) stands for (2, 2) to (5, 5) and overlaps; (12, 12, -1.5, -1.5) starts at 10.5 and
    // misses.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.intersects) << c.a.description() << " " << c.b.description();
        EXPECT_EQ(c.b.intersects(c.a), c.intersects) << c.b.description() << " " << c.a.description();
    }
}

TEST(Rect, ContainsPointIsInclusiveAtMinExclusiveAtMax) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{39.999, 59.999}, true}, {{40, 30}, false}, {{20, 60}, false},
        {{9.999, 30}, false}, {{25, 35}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.description();
    EXPECT_FALSE(Rect::null().contains(Point{0, 0}));
    // With the maximum edge excluded, a rectangle of no size does not even contain its own origin.
    EXPECT_FALSE(Rect(0, 0, 0, 0).contains(Point{0, 0}));
}

TEST(Rect, IntersectionUnionAndNull) {
    Rect a(0, 0, 10, 10);
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_TRUE(a.intersection(Rect(20, 20, 1, 1)).isNull());
    // Rectangles that only touch give null, not a strip of zero width.
    EXPECT_TRUE(a.intersection(Rect(10, 0, 5, 5)).isNull());
    EXPECT_EQ(a.unionWith(Rect(20, 30, 5, 5)), Rect(0, 0, 25, 35));
    EXPECT_EQ(a.unionWith(Rect::null()), a);
    EXPECT_EQ(Rect::null().unionWith(a), a);
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_TRUE(Rect(1, 1, 0, 5).isEmpty());
    // A width of -2 still covers 2 points once standardized, so only a zero size is empty.
    EXPECT_FALSE(Rect(1, 1, -2, 5).isEmpty());
}

TEST(Rect, StandardizeIntegralInsetOffsetDivide) {
    EXPECT_EQ(Rect(10, 10, -4, -6).standardized(), Rect(6, 4, 4, 6));
    EXPECT_EQ(Rect(10, 10, -4, -6).maxX(), 10);
    EXPECT_EQ(Rect(10, 10, -4, -6).minY(), 4);
    // y runs from 1.2 to 11.3, which widens to 1 and 12, hence a height of 11.
    EXPECT_EQ(Rect(0.5, 1.2, 10, 10.1).integral(), Rect(0, 1, 11, 11));  // rounds outward
    EXPECT_EQ(Rect(-0.5, -0.5, 1, 1).integral(), Rect(-1, -1, 2, 2));
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(2, 3), Rect(2, 3, 6, 4));
    // Taking 6 off both sides of a width of 10 leaves -2. That gives null and is not read as a
    // negative size.
    EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());
    // The insets are top, left, bottom, right: the width is 10 - 2 - 4 and the height 10 - 1 - 3.
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 4, 6));
    EXPECT_EQ(Rect(0, 0, 10, 10).offsetBy(-1, 2), Rect(-1, 2, 10, 10));

    // The first part is cut from the named edge; the second is what remains.
    auto [slice, rest] = Rect(0, 0, 100, 50).divided(30, RectEdge::MinX);
    EXPECT_EQ(slice, Rect(0, 0, 30, 50));
    EXPECT_EQ(rest, Rect(30, 0, 70, 50));
    auto [bottom, top] = Rect(0, 0, 100, 50).divided(80, RectEdge::MaxY);  // clamped to the height
    EXPECT_EQ(bottom, Rect(0, 0, 100, 50));
    EXPECT_EQ(top, Rect(0, 0, 100, 0));
    EXPECT_EQ(Rect(1, 2, 3, 4).description(), "{{1, 2}, {3, 4}}");
}

TEST(AffineTransform, ConcatAppliesLeftThenRight) {
    auto scale = AffineTransform::makeScale(2, 2);
    auto move = AffineTransform::makeTranslation(10, 0);
    EXPECT_EQ(scale.concat(move).apply(Point{1, 1}), (Point{12, 2}));  // scale, then move
    EXPECT_EQ(move.concat(scale).apply(Point{1, 1}), (Point{22, 2}));  // move, then scale
    // translated() and friends put the new step first, as the platform's functions do.
    EXPECT_EQ(scale.translated(10, 0).apply(Point{1, 1}), (Point{22, 2}));

    auto rot = AffineTransform::makeRotation(std::numbers::pi / 2);  // clockwise on screen: x axis to y axis
    Point p = rot.apply(Point{1, 0});
    // Compared with a tolerance, because the cosine of a rounded pi / 2 is not exactly 0.
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(AffineTransform, InvertAndApplyToRect) {
    auto t = AffineTransform::makeScale(2, 4).concat(AffineTransform::makeTranslation(3, -1));
    auto round = t.concat(t.inverted());
    EXPECT_NEAR(round.a, 1, 1e-12);
    EXPECT_NEAR(round.d, 1, 1e-12);
    EXPECT_NEAR(round.tx, 0, 1e-12);
    EXPECT_NEAR(round.ty, 0, 1e-12);
    // A transform without an inverse comes back unchanged, so callers get no error to check.
    EXPECT_EQ(AffineTransform::makeScale(0, 1).inverted(), AffineTransform::makeScale(0, 1));  // singular
    EXPECT_EQ(t.apply(Rect(0, 0, 1, 1)), Rect(3, -1, 2, 4));
    // A size has no position, so the translation by (3, -1) is left out.
    EXPECT_EQ(t.apply(Size{1, 1}), (Size{2, 4}));
    // A quarter turn sends (x, y) to (-y, x), so the 2 × 1 rectangle spans x from -1 to 0 and y
    // from 0 to 2.
    Rect r = AffineTransform::makeRotation(std::numbers::pi / 2).apply(Rect(0, 0, 2, 1));
    EXPECT_NEAR(r.minX(), -1, 1e-12);
    EXPECT_NEAR(r.width(), 1, 1e-12);
    EXPECT_NEAR(r.height(), 2, 1e-12);
}
