// Tiles: the tap region of the accessory, the zoom tile's double tap and reuse, the play marker.
#include <gtest/gtest.h>

#include <cmath>

#include "app/widgets/carousel/ZCCarouselViewZoomTile.h"
#include "app/widgets/carousel/ZCVideoArrowView.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/ShapeLayer.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

TEST(ZCCarouselViewTileTest, AccessoryRegionIsTheOnlyIgnoredTapArea) {
    auto tile = os::make<ZCCarouselViewTile>(Rect(0, 0, 100, 100));
    for (os::Point p : {os::Point{0, 0}, os::Point{50, 50}, os::Point{99, 99}}) EXPECT_FALSE(tile->ignoreTapAtLocation(p));
    tile->setAccessoryView(os::make<os::View>(Rect(70, 0, 30, 30)));
    EXPECT_TRUE(tile->ignoreTapAtLocation({80, 10}));
    EXPECT_FALSE(tile->ignoreTapAtLocation({50, 50}));
    EXPECT_TRUE(tile->animateTileTransition());
    // Highlighting without an image outlet does nothing.
    tile->highlightTile(true);
    EXPECT_EQ(tile->shapeLayer(), nullptr);
}

TEST(ZCCarouselViewTileTest, ArrowPointsAwayFromTheImageInTheSelectedColour) {
    auto tile = os::make<ZCCarouselViewTile>(Rect(0, 0, 100, 100));
    tile->setImageView(os::make<os::ImageView>(Rect(0, 10, 100, 80)));
    tile->setSelectedColor(os::Color::blue());
    tile->setHighlightArrowPointDown(true);
    tile->initShapeLayer();
    auto arrow = tile->shapeLayer();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->path().has_value());
    Rect box = arrow->path()->boundingBox();
    EXPECT_EQ(box, Rect(42, 80, 16, 4));
    EXPECT_EQ(arrow->fillColor(), os::Color::blue());
    EXPECT_EQ(arrow->opacity(), 0);
}

TEST(ZCCarouselViewTileTest, ZoomTileDoublesAroundTheTapAndComesBackWholeOnReuse) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto tile = os::make<ZCCarouselViewZoomTile>(Rect(0, 0, 200, 200));
    auto zoom = os::make<os::ScrollView>(Rect(0, 0, 200, 200));
    zoom->setMaximumZoomScale(4);
    auto image = os::make<os::ImageView>(Rect(0, 0, 200, 200));
    zoom->addSubview(image);
    zoom->setContentSize({200, 200});
    tile->addSubview(zoom);
    tile->setImageView(image);
    tile->setZoomView(zoom);
    window->addSubview(tile);
    auto doubleTap = os::make<os::TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    tile->addGestureRecognizer(doubleTap);

    doubleTap->simulateState(os::GestureRecognizerState::Ended, {100, 100});
    tile->handleDoubleTap(doubleTap);
    zoom->finishScrolling();
    EXPECT_EQ(zoom->zoomScale(), 2);
    EXPECT_EQ(zoom->contentOffset(), os::Point(100, 100));  // the tapped point stays in the middle

    tile->prepareForReuse();
    EXPECT_EQ(zoom->zoomScale(), 1);
    EXPECT_EQ(zoom->contentOffset(), os::Point(0, 0));

    // At the maximum scale a double tap zooms back out to the tile's frame.
    zoom->setZoomScale(4);
    tile->handleDoubleTap(doubleTap);
    EXPECT_EQ(zoom->zoomScale(), 1);
}

TEST(ZCCarouselViewTileTest, PlayMarkerRingAndRightPointingTriangle) {
    auto p = ZCVideoArrowView::circumferencePointForRadiusCenterAngle(16, {20, 20}, 90);
    EXPECT_NEAR(p.x, 36, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
    auto marker = os::make<ZCVideoArrowView>(Rect(0, 0, 40, 40));
    os::Context ctx({40, 40}, 1);
    ctx.setFillColor(os::Color::black());
    ctx.fillRect({0, 0, 40, 40});
    marker->drawRect(ctx, marker->bounds());
    // The ring: a 4-point stroke round the bounds inset by 2, so it reaches the edge.
    EXPECT_TRUE(ctx.pixelAt({2.5, 20.5}).isClose(os::Color::white(), 0.1));
    EXPECT_TRUE(ctx.pixelAt({6.5, 20.5}).isClose(os::Color::black(), 0.1));
    // The triangle's tip on the right, radius 16 from the centre; its left edge at x 20 − 8.
    EXPECT_TRUE(ctx.pixelAt({33.5, 20.5}).isClose(os::Color::white(), 0.1));
    EXPECT_TRUE(ctx.pixelAt({14.5, 20.5}).isClose(os::Color::white(), 0.1));
    EXPECT_TRUE(ctx.pixelAt({10.5, 20.5}).isClose(os::Color::black(), 0.1));
}

}  // namespace
