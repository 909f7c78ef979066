// Pattern backgrounds of layers (an image repeated from the bounds origin) and zooming a scroll
// view to a rectangle.
#include <gtest/gtest.h>

#include "os/gfx/Context.h"
#include "os/testing/UIDriver.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Window.h"
#include "os/gfx/Image.h"
#include "os/ui/Layer.h"
#include "os/ui/Renderer.h"
#include "os/ui/ScrollView.h"
#include "os/ui/ScrollViewDelegate.h"

namespace {

// A 10 × 4 tile: red on its left 2 points, clear elsewhere.
os::Ref<os::Image> stripeTile() {
    // The scale of 2 matches the scale the view is rendered at below, so tile pixels and view
    // pixels line up one to one.
    os::Context ctx({10, 4}, 2);
    ctx.setFillColor(os::Color::red());
    ctx.fillRect({0, 0, 2, 4});
    return ctx.makeImage();
}

TEST(BackgroundPatternTest, TileRepeatsAcrossTheBoundsFromTheirOrigin) {
    // At 35 by 8 points the view holds three and a half tiles across and two rows down, so the
    // cut-off tile at the right edge is covered too.
    auto view = os::make<os::View>(os::Rect(0, 0, 35, 8));
    view->setBackgroundColor(os::Color::white());
    view->layer()->setBackgroundPattern(stripeTile());
    auto image = os::Renderer::imageOfView(*view, 2);
    // Turns points into pixels at scale 2: the point (10.5, 6) reads pixel (21, 12).
    auto at = [&](double x, double y) { return image->pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    // Each x lies half a point into a tile, within its 2 red points.
    for (double x : {0.5, 10.5, 20.5, 30.5}) EXPECT_TRUE(at(x, 1).isClose(os::Color::red(), 0.02)) << x;
    // These lie at least 4 points into a tile, where it is clear and the white background has to
    // show through. For instance, 34 is 4 points into the last, partial tile.
    for (double x : {5.0, 15.0, 25.0, 34.0}) EXPECT_TRUE(at(x, 6).isClose(os::Color::white(), 0.02)) << x;
    EXPECT_TRUE(at(10.5, 6).isClose(os::Color::red(), 0.02));  // the second row of tiles

    os::Context ctx({20, 4}, 1);
    // Recording keeps a list of the drawing operations, so drawing nothing can be checked without
    // looking at pixels.
    ctx.setRecording(true);
    ctx.drawTiledImage(*stripeTile(), {0, 0, 0, 4}, {0, 0, 20, 4});  // an empty tile draws nothing
    EXPECT_TRUE(ctx.operations().empty());
}

// Supplies the view to be zoomed and notes the scale at which a zoom ended. It owns the content,
// which the tests add to the scroll view.
class Zooming : public os::ScrollViewDelegate {
public:
    os::Ref<os::View> content = os::make<os::View>(os::Rect(0, 0, 100, 100));
    double endedAt = 0;
    os::Ref<os::View> viewForZoomingInScrollView(os::ScrollView&) override { return content; }
    void scrollViewDidEndZooming(os::ScrollView&, const os::Ref<os::View>&, double scale) override { endedAt = scale; }
};

TEST(ZoomToRectTest, ScalesTheRectangleIntoTheBoundsWithinTheLimits) {
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, 100, 100));
    auto zooming = std::make_shared<Zooming>();
    scroll->setDelegate(zooming);
    scroll->addSubview(zooming->content);
    scroll->setMaximumZoomScale(3);
    // Filling 100 points with 25 needs a scale of 100 / 25 = 4, which the maximum cuts to 3.
    scroll->zoomToRect({50, 50, 25, 25}, false);
    EXPECT_EQ(scroll->zoomScale(), 3);  // 4 wanted, 3 allowed
    // The content size follows the scale: 100 points times 3 on each axis.
    EXPECT_EQ(scroll->contentSize(), os::Size(300, 300));
    // The rectangle's origin is scaled with the content, 50 * 3 = 150. That is within the largest
    // offset, 300 - 100 = 200.
    EXPECT_EQ(scroll->contentOffset(), os::Point(150, 150));
    // The delegate is told the limited scale, not the 4 that was asked for.
    EXPECT_EQ(zooming->endedAt, 3);
    // The rectangle is as large as the bounds, so 100 / 100 brings the scale back to 1.
    scroll->zoomToRect({0, 0, 100, 100}, false);
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), os::Point(0, 0));
    scroll->zoomToRect({0, 0, 0, 10}, false);  // nothing to fill: no change
    EXPECT_EQ(scroll->zoomScale(), 1);
}

TEST(ZoomToRectTest, PinchZoomsOnlyWhenTheLimitsLeaveRoom) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, 100, 100));
    auto zooming = std::make_shared<Zooming>();
    scroll->setDelegate(zooming);
    scroll->addSubview(zooming->content);
    window->addSubview(scroll);
    // With the default limits there is no range to zoom in, so no recogniser exists. Raising the
    // maximum creates it.
    EXPECT_EQ(scroll->pinchGestureRecognizer(), nullptr);
    scroll->setMaximumZoomScale(2.5);
    ASSERT_NE(scroll->pinchGestureRecognizer(), nullptr);
    os::testing::UIDriver ui(window);
    // The steps run past the limit, and the scale stops at 2.5.
    ASSERT_TRUE(ui.pinch(scroll, {1.5, 2, 4}));
    EXPECT_EQ(scroll->zoomScale(), 2.5);
    EXPECT_EQ(zooming->endedAt, 2.5);
    EXPECT_EQ(scroll->contentSize(), os::Size(250, 250));
    ASSERT_TRUE(ui.pinch(scroll, {0.5}));
    // A new pinch starts from the scale the last one left: 2.5 * 0.5 = 1.25.
    EXPECT_EQ(scroll->zoomScale(), 1.25);
}

}  // namespace
