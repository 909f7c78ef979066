/*
 * Checks Path's hit testing, curves, bounding boxes and transforms against values that follow from
 * simple shapes. The last test fills a path in a Context and compares the drawn pixels with
 * contains(), so both must agree on what is inside. Coordinates have y growing downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "os/gfx/Context.h"
#include "os/gfx/Path.h"

using namespace os;

TEST(Path, ContainsFollowsTheFillRule) {
    Path ring = Path::rect({0, 0, 40, 40});
    // Wound the same way as the outer rect, so (20, 20) has winding number 2: non-zero counts it
    // inside, even-odd does not.
    ring.addRect({10, 10, 20, 20});
    struct Case {
        Point p;
        bool nonZero, evenOdd;
    } cases[] = {
        {{5, 5}, true, true}, {{20, 20}, true, false}, {{45, 20}, false, false}, {{39.9, 39.9}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ring.contains(c.p, FillRule::NonZero), c.nonZero) << c.p.description();
        EXPECT_EQ(ring.contains(c.p, FillRule::EvenOdd), c.evenOdd) << c.p.description();
    }
    // An open triangle is closed implicitly.
    Path triangle;
    // The closing edge is the line x + y = 40: (35, 30) lies beyond it, inside; (5, 5) falls
    // short.
    triangle.addLines({{0, 40}, {40, 40}, {40, 0}});
    EXPECT_TRUE(triangle.contains({35, 30}));
    EXPECT_FALSE(triangle.contains({5, 5}));
}

TEST(Path, ArcsAndEllipsesStayOnTheirCircle) {
    Path arc;
    arc.addArc({50, 50}, 20, 0, std::numbers::pi, true);  // clockwise on screen: through the bottom
    ASSERT_GE(arc.elements().size(), 3u);
    Point end = *arc.currentPoint();
    EXPECT_NEAR(end.x, 30, 1e-9);
    EXPECT_NEAR(end.y, 50, 1e-9);
    EXPECT_GT(arc.boundingBox().maxY(), 65);  // passes below the centre
    EXPECT_LT(arc.boundingBox().minY(), 50.0001);

    Path ellipse = Path::ellipseInRect({0, 0, 40, 20});
    EXPECT_EQ(ellipse.boundingBox(), Rect(0, 0, 40, 20));
    EXPECT_TRUE(ellipse.contains({20, 10}));
    EXPECT_TRUE(ellipse.contains({38, 10}));
    EXPECT_FALSE(ellipse.contains({2, 2}));  // the corner of the box

    Path rounded = Path::roundedRect({0, 0, 40, 40}, 10);
    // The corner's circle is centred at (10, 10): (1, 1) is about 12.7 away, outside the radius of
    // 10.
    EXPECT_FALSE(rounded.contains({1, 1}));
    EXPECT_TRUE(rounded.contains({10, 1}));
    EXPECT_TRUE(Path().boundingBox().isNull());
}

TEST(Path, TransformsAndDrawsLikeTheContext) {
    // Scales first, then moves: x 0 to 10 becomes 0 to 20, then 5 to 25.
    Path p = Path::rect({0, 0, 10, 10}).transformed(AffineTransform::makeScale(2, 1).concat(
        AffineTransform::makeTranslation(5, 5)));
    EXPECT_EQ(p.boundingBox(), Rect(5, 5, 20, 10));

    Context ctx({40, 40});
    ctx.setFillColor(Color::red());
    Path circle = Path::ellipseInRect({0, 0, 40, 40});
    ctx.addPath(circle);
    ctx.fillPath();
    for (Point probe : {Point{20, 20}, Point{3, 3}, Point{37, 20}, Point{6, 35}})
        EXPECT_EQ(ctx.pixelAt(probe).a() > 0.5, circle.contains(probe)) << probe.description();
}
