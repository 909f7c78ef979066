/*
 * Draws into small bitmap contexts and reads pixels back to check fills, strokes, clips,
 * gradients, shadows, text, images, blending and recording. Drawing calls and Context::pixelAt
 * both take points with y growing downwards, so a scale of 2 puts two pixels in each point.
 * Colours are compared with a tolerance where edges or gradients blend, and exactly where two
 * drawings must agree. Kept shadow masks are shared between contexts, so the test that counts them
 * empties that store before each case and again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "os/gfx/Context.h"
#include "os/gfx/internal/ShadowMaskCache.h"

using namespace os;

namespace {

::testing::AssertionResult colorNear(const Color& actual, const Color& expected, double tolerance = 0.02) {
    // The default tolerance of 0.02 is about 5 steps out of 255. The failure text carries both
    // colours, since a bare false would not show how far apart they are.
    if (actual.isClose(expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.description() << ", expected " << expected.description();
}

// What an untouched pixel reads as, and also what pixelAt gives for a point beyond the bitmap.
const Color kClear = Color::withRGBA(0, 0, 0, 0);

}  // namespace

TEST(Context, FillRectAtScaleTwoCoversItsPixelsOnly) {
    Context ctx({50, 40}, 2);
    EXPECT_EQ(ctx.pixelWidth(), 100);
    EXPECT_EQ(ctx.pixelHeight(), 80);
    ctx.setFillColor(Color::red());
    ctx.fillRect({10, 10, 20, 20});
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 10}), Color::red()));        // min edge inside
    // At scale 2 the rect covers pixels 20 to 59. 29.9 falls in pixel 59, the last one, and 30 in
    // pixel 60.
    EXPECT_TRUE(colorNear(ctx.pixelAt({29.9, 29.9}), Color::red()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({30, 30}), kClear));              // max edge outside
    EXPECT_TRUE(colorNear(ctx.pixelAt({9.9, 15}), kClear));
    EXPECT_TRUE(colorNear(ctx.pixelAt({500, 500}), kClear));

    Ref<Image> image = ctx.makeImage();
    EXPECT_EQ(image->size(), (Size{50, 40}));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_TRUE(colorNear(image->pixelAt(20, 20), Color::red()));

    // Reaches past the bottom of the 40-point surface, which is allowed. It removes the square's
    // half from x = 10 to 20 and leaves the half from 20 to 30.
    ctx.clearRect({0, 0, 20, 50});
    EXPECT_TRUE(colorNear(ctx.pixelAt({15, 15}), kClear));
    EXPECT_TRUE(colorNear(ctx.pixelAt({25, 15}), Color::red()));
}

TEST(Context, EvenOddLeavesAHoleNonZeroDoesNot) {
    // (20, 20) lies inside both rectangles. Two crossings are even, so EvenOdd leaves it empty;
    // both outlines run the same way, so their winding adds up to 2 and NonZero fills it. (5, 5)
    // lies inside one only and is filled by either rule.
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        Context ctx({40, 40});
        ctx.setFillColor(Color::blue());
        ctx.addRect({0, 0, 40, 40});
        ctx.addRect({10, 10, 20, 20});
        ctx.fillPath(rule);
        EXPECT_TRUE(colorNear(ctx.pixelAt({5, 5}), Color::blue()));
        EXPECT_TRUE(colorNear(ctx.pixelAt({20, 20}), rule == FillRule::EvenOdd ? kClear : Color::blue()));
        EXPECT_TRUE(ctx.isPathEmpty());  // filling consumes the path
    }
}

TEST(Context, LinearGradientEndpointsAndExtension) {
    Context ctx({100, 10});
    Gradient g({Color::red(), Color::blue()});
    ctx.drawLinearGradient(g, {10, 0}, {90, 0});
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 5}), Color::red(), 0.03));
    // Sampled just short of 90, because without an extension option nothing is drawn from the end
    // point on.
    EXPECT_TRUE(colorNear(ctx.pixelAt({89.5, 5}), Color::blue(), 0.03));
    EXPECT_TRUE(colorNear(ctx.pixelAt({50, 5}), Color::withRGBA(0.5, 0, 0.5, 1), 0.03));
    EXPECT_TRUE(colorNear(ctx.pixelAt({5, 5}), kClear));   // nothing before the start
    EXPECT_TRUE(colorNear(ctx.pixelAt({95, 5}), kClear));  // nor after the end

    Context padded({100, 10});
    // This option extends the end side alone: x = 95 takes the last colour, while x = 5 stays
    // clear.
    padded.drawLinearGradient(g, {10, 0}, {90, 0}, DrawsAfterEndLocation);
    EXPECT_TRUE(colorNear(padded.pixelAt({5, 5}), kClear));
    EXPECT_TRUE(colorNear(padded.pixelAt({95, 5}), Color::blue(), 0.03));

    Context radial({40, 40});
    radial.drawRadialGradient(g, {20, 20}, 0, {20, 20}, 20);
    EXPECT_TRUE(colorNear(radial.pixelAt({20, 20}), Color::red(), 0.05));
    // About 26 points from the centre, against an end radius of 20.
    EXPECT_TRUE(colorNear(radial.pixelAt({1, 1}), kClear));  // outside the end circle
}

TEST(Context, ClipSaveRestoreAndTransforms) {
    Context ctx({40, 40});
    // Saved before clipping, because restoring is how the clip is taken off again. The green fill
    // colour is set after the save, so it goes too.
    ctx.saveGState();
    ctx.clipToRect({0, 0, 20, 40});
    ctx.setFillColor(Color::green());
    ctx.fillRect({0, 0, 40, 40});
    ctx.restoreGState();
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 10}), Color::withRGBA(0, 1, 0, 1)));
    EXPECT_TRUE(colorNear(ctx.pixelAt({30, 10}), kClear));  // clipped away
    EXPECT_EQ(ctx.fillColor(), Color::black());             // restored with the state

    // The new step applies first: scale then move is a move of 20, in scaled units of 10.
    ctx.translateCTM(20, 0);
    ctx.scaleCTM(2, 2);
    // (1, 1) doubles to (2, 2) and then moves to (22, 2). Moving first would give (42, 2).
    EXPECT_EQ(ctx.ctm().apply(Point{1, 1}), (Point{22, 2}));
    ctx.fillRect({0, 10, 5, 5});  // lands on (20, 20)-(30, 30)
    EXPECT_TRUE(colorNear(ctx.pixelAt({25, 25}), Color::black()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({31, 25}), kClear));

    // A singular transform draws nothing, without breaking the context.
    ctx.saveGState();
    // Flattens everything to a point and has no inverse. The check below uses (35, 35), which none
    // of the earlier fills touched.
    ctx.scaleCTM(0, 0);
    ctx.setFillColor(Color::red());
    ctx.fillRect({0, 0, 40, 40});
    ctx.restoreGState();
    EXPECT_TRUE(colorNear(ctx.pixelAt({35, 35}), kClear));
    ctx.setFillColor(Color::red());
    // Under the restored transform this covers (20, 0) to (22, 2), so a red pixel at (20.5, 0.5)
    // shows that the zero scale is gone.
    ctx.fillRect({0, 0, 1, 1});
    EXPECT_TRUE(colorNear(ctx.pixelAt({20.5, 0.5}), Color::red()));
}

TEST(Context, ArcsTurnClockwiseOnScreen) {
    Context ctx({40, 40});
    ctx.setFillColor(Color::black());
    ctx.moveTo({20, 20});
    // Starting at the centre and closing the path makes a quarter slice at the lower right. (26,
    // 26) is about 8.5 from the centre, inside the radius of 15. A sweep the other way would fill
    // the other three quarters and leave this one empty.
    ctx.addArc({20, 20}, 15, 0, std::numbers::pi / 2, true);  // from the right to the bottom
    ctx.closePath();
    ctx.fillPath();
    EXPECT_TRUE(colorNear(ctx.pixelAt({26, 26}), Color::black()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({26, 14}), kClear));
    EXPECT_TRUE(colorNear(ctx.pixelAt({14, 26}), kClear));

    // A rounded corner: the tangent arc keeps the corner itself empty.
    Context corner({40, 40});
    corner.moveTo({0, 0});
    // The arc touches the top side at (20, 0) and the right side at (30, 10), so its centre is
    // (20, 10). The pixel at (29, 1) is more than 10 away from that and stays clear; the one at
    // (25, 5) is about 7 away and is filled.
    corner.addArcToPoint({30, 0}, {30, 30}, 10);
    corner.lineTo({30, 30});
    corner.lineTo({0, 30});
    corner.closePath();
    corner.fillPath();
    EXPECT_TRUE(colorNear(corner.pixelAt({29, 1}), kClear));
    EXPECT_TRUE(colorNear(corner.pixelAt({15, 15}), Color::black()));
    EXPECT_TRUE(colorNear(corner.pixelAt({25, 5}), Color::black()));
}

TEST(Context, StrokesFollowWidthAndDash) {
    Context ctx({40, 20});
    ctx.setStrokeColor(Color::red());
    ctx.setLineWidth(4);
    // Dashes cover x from 0 to 10 and 20 to 30. The width of 4 is centred on y = 10, so the line
    // spans y from 8 to 12.
    ctx.setLineDash(0, {10, 10});
    ctx.moveTo({0, 10});
    ctx.lineTo({40, 10});
    ctx.strokePath();
    EXPECT_TRUE(colorNear(ctx.pixelAt({5, 9}), Color::red()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({15, 9}), kClear));  // in a gap
    EXPECT_TRUE(colorNear(ctx.pixelAt({5, 13}), kClear));  // beyond half the width
}

TEST(Context, ClipsToAStrokedOutline) {
    Context ctx({40, 40});
    ctx.setLineWidth(2);
    ctx.addRect({10, 10, 20, 20});
    ctx.addEllipseInRect({0, 0, 40, 40});
    // Turns the path into the outline its stroke would cover, using the line width set above, so
    // that width has to come first. With a width of 2, the rectangle's top side spans y from 9 to
    // 11 and the circle's top reaches down to y = 1.
    ctx.replacePathWithStrokedPath();
    EXPECT_FALSE(ctx.isPathEmpty());
    // Clips to the outline, not to the shapes, so the full-surface fill below shows only along the
    // two lines.
    ctx.clip();
    ctx.setFillColor(Color::red());
    ctx.fillRect({0, 0, 40, 40});
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 10}), Color::red()));  // on the rectangle's top side
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 0.5}), Color::red()));  // on the circle
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 20}), kClear));         // inside both: not part of a stroke
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 13}), kClear));
    EXPECT_TRUE(colorNear(ctx.pixelAt({1, 1}), kClear));
}

TEST(Context, ShadowFallsAtItsOffsetUnderTheFill) {
    Context ctx({60, 60});
    // With no blur the shadow is the same square 6 points lower, from y = 16 to 36. The fill ends
    // at 30, so y = 33 shows shadow alone and 37 shows nothing.
    ctx.setShadow({0, 6}, 0, Color::withWhite(0, 0.5));
    ctx.setFillColor(Color::red());
    ctx.fillRect({10, 10, 20, 20});
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 20}), Color::red()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 33}), Color::withRGBA(0, 0, 0, 0.5)));  // below the rect
    EXPECT_TRUE(colorNear(ctx.pixelAt({20, 37}), kClear));

    Context blurred({60, 60});
    blurred.setShadow({0, 0}, 6, Color::black());
    blurred.fillRect({20, 20, 20, 20});
    // The square ends at x = 40 and the shadow has no offset, so whatever is seen at 41 and 45 is
    // blur. It has to fade with distance, neither missing nor solid next to the edge.
    double near = blurred.pixelAt({41, 30}).a(), far = blurred.pixelAt({45, 30}).a();
    EXPECT_GT(near, 0.1);
    EXPECT_GT(near, far);
    EXPECT_LT(near, 0.9);
}

// A fill's shadow is made on a mask around its path only; it must come out as the shadow of the
// same square drawn as an image, whose mask covers the whole surface: inside, across an edge and
// from wholly off the surface.
TEST(Context, AFillsShadowMatchesTheSameShapeDrawnAsAnImage) {
    const Ref<Image> square = Image::filled({20, 20}, Color::red(), 2);
    // With the translation added, the third square spans x from -31 to -11 and is off the surface,
    // but its shadow, 14 further right, reaches x = 3. The last one is off past the top left
    // corner, and its shadow still reaches (5, 6).
    for (Point at : {Point{20, 20}, Point{-8, 50}, Point{-32, 30}, Point{-30, -28}}) {
        Context filled({80, 80}, 2), drawn({80, 80}, 2);
        for (Context* c : {&filled, &drawn}) {
            c->translateCTM(1, 2);
            c->setShadow({14, 12}, 5, Color::withWhite(0, 0.6));
        }
        filled.setFillColor(Color::red());
        filled.fillRect({at.x, at.y, 20, 20});
        drawn.drawImage(*square, {at.x, at.y, 20, 20});
        int differing = 0, shaded = 0;
        // Steps of 0.5 starting at 0.25 hit the centre of each pixel at scale 2.
        for (double y = 0.25; y < 80; y += 0.5)
            for (double x = 0.25; x < 80; x += 0.5) {
                Color a = filled.pixelAt({x, y}), b = drawn.pixelAt({x, y});
                // The comparison is worked out before +=, so each differing pixel adds 1. Red and
                // alpha are enough here, since the drawing holds only red and black.
                differing += std::abs(a.r() - b.r()) + std::abs(a.a() - b.a()) > 1e-6;
                shaded += a.a() > 0;
            }
        EXPECT_EQ(differing, 0) << at.x << "," << at.y;
        // Two blank surfaces would also match, so some of the drawing has to be visible for the
        // comparison to mean anything.
        EXPECT_GT(shaded, 0) << at.x << "," << at.y;
    }
}

// A fill's blurred shadow mask is kept once the same shape has been drawn twice, and found again
// for the shape moved by whole pixels; what a kept mask draws must be what a fresh one draws,
// shape by shape: moved by whole pixels, by half a pixel, and a rounded outline.
TEST(Context, AKeptShadowMaskDrawsAsAFreshOne) {
    auto draw = [](Point at, double radius) {
        Context c({120, 80}, 2);
        c.translateCTM(3, 1);
        c.setShadow({0, 6}, 6, Color::withWhite(0, 0.5));
        // A partly transparent fill does not hide what lies beneath it, so a wrong mask can show
        // inside the shape as well as around it.
        c.setFillColor(Color::withWhite(0, 0.6));
        c.addRoundedRect({at.x, at.y, 50, 30}, radius);
        c.fillPath();
        return c.makeImage();
    };
    for (double radius : {0.0, 8.0}) {
        // A quarter point is half a pixel at scale 2, so 30.25 tests a shape that is not a
        // whole-pixel move of the first. The last position crosses the left edge.
        for (Point at : {Point{10, 10}, Point{30, 20}, Point{30.25, 20}, Point{-20, 15}}) {
            // Emptied here so that fresh is drawn without a kept mask, and again below so that the
            // count of 1 comes from the two warm-up draws alone.
            Context::discardKeptShadows();
            const Ref<Image> fresh = draw(at, radius);
            Context::discardKeptShadows();
            draw(Point{10, 10}, radius), draw(Point{10, 10}, radius);  // kept from here on
            EXPECT_EQ(gfx_internal::ShadowMaskCache::shared().count(), 1u);
            // Drawn twice, so that both the first use after warming up and a repeat are compared
            // with the fresh image, bit for bit.
            const Ref<Image> kept = draw(at, radius), again = draw(at, radius);
            EXPECT_EQ(kept->pixels(), fresh->pixels()) << at.x << "," << at.y << " radius " << radius;
            EXPECT_EQ(again->pixels(), fresh->pixels()) << at.x << "," << at.y << " radius " << radius;
        }
    }
    Context::discardKeptShadows();
}

TEST(Context, DrawsImagesAndAlpha) {
    Context ctx({20, 20}, 2);
    Ref<Image> red = Image::filled({2, 2}, Color::red());
    ctx.drawImage(*red, {0, 0, 10, 10});
    EXPECT_TRUE(colorNear(ctx.pixelAt({9.9, 9.9}), Color::red()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({10.1, 5}), kClear));

    ctx.setAlpha(0.5);
    // Uses the image's own 2 × 2 size, so it covers (12, 12) to (14, 14). The context's alpha
    // multiplies that of images and fills alike: 1 × 0.5.
    ctx.drawImageAtPoint(*red, {12, 12});
    EXPECT_TRUE(colorNear(ctx.pixelAt({13, 13}), Color::withRGBA(1, 0, 0, 0.5)));
    ctx.setFillColor(Color::blue());
    ctx.fillRect({15, 0, 5, 5});
    EXPECT_TRUE(colorNear(ctx.pixelAt({17, 2}), Color::withRGBA(0, 0, 1, 0.5)));
}

TEST(Context, TextUsesRunColoursElseTheFillColourAndStaysInItsRect) {
    Context ctx({200, 60}, 2);
    ctx.setFillColor(Color::blue());
    AttributedString text("MMMM");
    TextAttributes red;
    red.color = Color::red();
    text.append("MMMM", red);
    // Both runs use the same letters and font, so the colours change at half the used width. The
    // first run has no colour of its own and falls back to the fill colour.
    Size used = ctx.drawText(text, {10, 10, 180, 40}, {}, Font::boldSystemFont(20));
    EXPECT_GT(used.width, 0);

    // Visits each pixel once and counts those near the colour. Glyph edges are blended, so the
    // checks ask for more than 50 matches and not an exact number.
    auto countColour = [&](double x0, double x1, const Color& c) {
        int n = 0;
        for (double x = x0; x < x1; x += 0.5)
            for (double y = 0; y < 60; y += 0.5)
                if (colorNear(ctx.pixelAt({x, y}), c, 0.1)) ++n;
        return n;
    };
    double half = 10 + used.width / 2;
    EXPECT_GT(countColour(10, half, Color::blue()), 50);
    EXPECT_EQ(countColour(10, half, Color::red()), 0);
    EXPECT_GT(countColour(half, 10 + used.width, Color::red()), 50);
    // Nothing outside the layout's own box.
    for (double y = 0; y < 60; y += 0.5) EXPECT_EQ(ctx.pixelAt({5, y}).a(), 0);
    // The rect given to drawText ends at y = 50 and starts at x = 10, so row 55 and column 5 both
    // lie outside it.
    for (double x = 0; x < 200; x += 0.5) EXPECT_EQ(ctx.pixelAt({x, 55}).a(), 0);
}

TEST(Context, WritesAPngThatReadsBack) {
    Context ctx({8, 8});
    ctx.setFillColor(Color::orange());
    ctx.fillEllipseInRect({0, 0, 8, 8});
    auto path = std::filesystem::temp_directory_path() / "gfx-context-test.png";
    Error error;
    ASSERT_TRUE(ctx.writePNG(path.string(), &error)) << error.localizedDescription();
    Ref<Image> back = Image::fromFile(path.string());
    // Removed before the assertion, which leaves the test at once if reading failed and would
    // otherwise leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    // The circle's edge has partly covered pixels, so alpha must survive the round trip as well as
    // colour.
    EXPECT_TRUE(back->samePixels(*ctx.makeImage()));
    EXPECT_FALSE(ctx.writePNG("/nonexistent-dir/x.png", &error));
    EXPECT_EQ(error.code, static_cast<long>(ImageError::WriteFailed));
}

TEST(Context, ImageAttachmentsTakeTheirOwnSizeInTheText) {
    Font f = Font::systemFont(12);
    Ref<Image> badge = Image::filled({20, 30}, Color::red());
    AttributedString text("A");
    text.append(AttributedString::withAttachment(badge));
    text.append("B");
    // An attachment takes up one character of the text, so A, the image and B make 3, and the
    // image is run 1.
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.runs()[1].attributes.attachment, badge);

    TextLayout layout(text, {}, f);
    double letters = sizeWithFont("AB", f).width;
    EXPECT_NEAR(layout.size().width, letters + 20, 0.5);
    EXPECT_GT(layout.size().height, 30);  // the image stands above the baseline

    Context ctx({100, 60});
    ctx.setFillColor(Color::black());
    ctx.drawTextLayout(layout, {0, 0});
    double left = sizeWithFont("A", f).width;
    double baseline = layout.lines()[0].baseline;
    // The image stands on the baseline: 15 above it is the middle of its height of 30, and 1 below
    // it is empty. left + 10 is the middle of its width.
    EXPECT_TRUE(colorNear(ctx.pixelAt({left + 10, baseline - 15}), Color::red()));
    EXPECT_TRUE(colorNear(ctx.pixelAt({left + 10, baseline + 1}), kClear));
}

TEST(Context, DestinationInGradientFadesWhatIsDrawn) {
    Context ctx({20, 100});
    ctx.setFillColor(Color::red());
    ctx.fillRect({0, 0, 20, 100});
    // Keeps what is already drawn, multiplied by the alpha of the new drawing. The gradient's
    // white is therefore never seen; only its fall from 1 to 0 counts, giving 0.5 at y = 50.
    ctx.setBlendMode(BlendMode::DestinationIn);
    ctx.drawLinearGradient(Gradient({Color::withWhite(1, 1), Color::withWhite(1, 0)}), {10, 0}, {10, 100});
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 0.5}), Color::red(), 0.03));
    EXPECT_NEAR(ctx.pixelAt({10, 50}).a(), 0.5, 0.03);
    EXPECT_NEAR(ctx.pixelAt({10, 99.5}).a(), 0, 0.03);
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 50}).colorWithAlpha(1), Color::red(), 0.03));  // still red
}

TEST(Context, BlendModesActInsideTheFilledShapeOnly) {
    Context ctx({40, 20});
    ctx.setFillColor(Color::red());
    ctx.fillRect({0, 0, 40, 20});
    ctx.setBlendMode(BlendMode::Copy);
    ctx.setFillColor(Color::withRGBA(0, 0, 1, 0.5));
    // Copy stores the half-transparent blue as it is. Normal blending over red would give an
    // opaque purple instead.
    ctx.fillRect({0, 0, 20, 20});
    EXPECT_TRUE(colorNear(ctx.pixelAt({10, 10}), Color::withRGBA(0, 0, 1, 0.5)));  // replaced, not blended
    EXPECT_TRUE(colorNear(ctx.pixelAt({30, 10}), Color::red()));                   // outside: untouched
}

TEST(Context, RecordingKeepsOperationsInPoints) {
    Context ctx({100, 30}, 2);
    ctx.setRecording(true);
    ctx.drawText(AttributedString("Label"), {0, 0, 100, 30});
    const Color line = Color::withRGBA(0, 77 / 255.0, 153 / 255.0, 1);
    ctx.setStrokeColor(line);
    ctx.setLineWidth(1);
    ctx.moveTo({0, 29});
    ctx.lineTo({100, 29});
    ctx.strokePath();
    ctx.saveGState();
    ctx.translateCTM(10, 5);
    ctx.setFillColor(Color::red());
    ctx.eoFillPath();  // an empty path still records, with nothing in it
    ctx.fillRect({0, 0, 4, 4});
    ctx.restoreGState();

    const auto& ops = ctx.operations();
    // Text, stroke, even-odd fill and rect fill. Building a path or changing state adds no
    // operation.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, DrawOperation::Kind::Text);
    EXPECT_EQ(ops[0].text, "Label");
    EXPECT_EQ(ops[0].color, Color::black());  // the fill colour the runs fall back to
    EXPECT_EQ(ops[1].kind, DrawOperation::Kind::Stroke);
    EXPECT_EQ(ops[1].color, line);
    EXPECT_EQ(ops[1].lineWidth, 1);
    ASSERT_EQ(ops[1].path.elements().size(), 2u);
    // Stays (100, 29) although the scale is 2; in pixels it would be (200, 58).
    EXPECT_EQ(ops[1].path.elements()[1].points[0], (Point{100, 29}));
    EXPECT_EQ(ops[2].fillRule, FillRule::EvenOdd);
    EXPECT_TRUE(ops[2].path.isEmpty());
    EXPECT_EQ(ops[3].path.boundingBox(), Rect(10, 5, 4, 4));  // the transform applied
    EXPECT_EQ(ops[3].color, Color::red());

    // Cleared before the last fill, so an empty list shows that nothing was recorded with
    // recording off.
    ctx.clearOperations();
    ctx.setRecording(false);
    ctx.fillRect({0, 0, 1, 1});
    EXPECT_TRUE(ctx.operations().empty());
}

TEST(Context, DegenerateInputDrawsNothingAndNeverBreaksTheContext) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    Context empty({0, 0});
    empty.fillRect({0, 0, 10, 10});
    EXPECT_EQ(empty.makeImage()->pixelWidth(), 0);

    Context huge({1e9, 1e9}, 2);  // clamped to a bitmap that can exist
    // The cast widens the first factor, so the multiplication is done in 64 bits and cannot
    // overflow an int.
    EXPECT_LE(static_cast<std::int64_t>(huge.pixelWidth()) * huge.pixelHeight(), Image::kMaxPixels);

    Context ctx({20, 20});
    ctx.setFillColor(Color::red());
    // From here the bad values all go to one context in turn, so that anything they left behind
    // would spoil the final fill.
    ctx.moveTo({nan, 0});
    ctx.lineTo({inf, 5});
    ctx.addArc({10, 10}, nan, 0, 1, true);
    ctx.addRect({nan, 0, 5, 5});
    ctx.fillPath();
    ctx.setLineWidth(-3);
    ctx.setLineDash(0, {-1, 2});
    ctx.setShadow({nan, 1}, inf, Color::black());
    ctx.addRect({2, 2, 4, 4});
    ctx.strokePath();
    ctx.drawImage(*make<Image>(0, 0), {0, 0, 10, 10});
    ctx.drawLinearGradient(Gradient(), {0, 0}, {10, 0});
    ctx.restoreGState();  // unmatched
    ctx.saveGState();
    ctx.clipToRect(Rect::null());
    ctx.fillRect({0, 0, 20, 20});
    // (15, 15) is also clear of the stroke around (2, 2) to (6, 6), so only the clipped fill could
    // have coloured it.
    EXPECT_EQ(ctx.pixelAt({15, 15}).a(), 0);  // everything was clipped away
    ctx.restoreGState();

    // The same context still draws.
    ctx.clearShadow();
    // Still red: the colour was set before the save, and the unmatched restore did not reset it.
    ctx.fillRect({12, 12, 8, 8});
    EXPECT_TRUE(colorNear(ctx.pixelAt({15, 15}), Color::red()));
}
