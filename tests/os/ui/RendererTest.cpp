/*
 * Renders small view trees into images and compares single pixels with the colours that
 * backgrounds, borders, clipping, text, shapes and shadows should leave there. Sample points are
 * given in points and turned into pixels by at(). The window tests go through snapshots and drawn
 * frames instead, and check that a finished image keeps its pixels. The last test also records
 * what a view was allowed to paint and counts image resamples, because work that is skipped cannot
 * be seen in the picture.
 */
#include "os/ui/Renderer.h"

#include <gtest/gtest.h>

#include <optional>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/ImageResampleCache.h"
#include "os/testing/TestEnvironment.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/ShapeLayer.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Color;
using os::Rect;

// The colour of the point (x, y) in points of an image at its scale.
Color at(const os::Image& image, double x, double y) {
    // The product is cut down to a whole pixel: at scale 2 the point 20 is pixel 40.
    return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

TEST(Renderer, BackgroundsSubviewsAlphaAndHiddenViews) {
    auto root = os::make<os::View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::white());
    auto red = os::make<os::View>(Rect(10, 10, 30, 30));
    red->setBackgroundColor(Color::red());
    auto half = os::make<os::View>(Rect(50, 10, 30, 30));
    half->setBackgroundColor(Color::blue());
    half->setAlpha(0.5);
    auto hidden = os::make<os::View>(Rect(10, 50, 30, 30));
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    root->addSubview(red);
    root->addSubview(half);
    root->addSubview(hidden);
    auto image = os::Renderer::imageOfView(*root, 2);
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_TRUE(at(*image, 20, 20).isClose(Color::red()));
    // Blue at half alpha over white gives 0.5, 0.5, 1. The tolerance of two steps in 255 leaves
    // room for rounding to whole colour values.
    EXPECT_TRUE(at(*image, 60, 20).isClose(Color::withRGBA(0.5, 0.5, 1), 2.0 / 255));
    EXPECT_TRUE(at(*image, 20, 60).isClose(Color::white()));
    EXPECT_TRUE(at(*image, 5, 5).isClose(Color::white()));
}

TEST(Renderer, CornerRadiusBorderMasksAndScrolledBounds) {
    auto root = os::make<os::View>(Rect(0, 0, 100, 100));
    auto card = os::make<os::View>(Rect(0, 0, 100, 100));
    card->setBackgroundColor(Color::green());
    card->layer()->setCornerRadius(20);
    card->layer()->setBorderWidth(4);
    card->layer()->setBorderColor(Color::black());
    card->layer()->setMasksToBounds(true);
    auto overflow = os::make<os::View>(Rect(-20, 40, 200, 20));  // sticks out on both sides
    overflow->setBackgroundColor(Color::red());
    card->addSubview(overflow);
    root->addSubview(card);
    auto image = os::Renderer::imageOfView(*root, 1);
    // The root has no background, so whatever the rounded corner cuts away stays fully
    // transparent.
    EXPECT_EQ(at(*image, 1, 1).a(), 0);                          // the rounded corner is clear
    EXPECT_TRUE(at(*image, 50, 2).isClose(Color::black()));       // border, on top
    EXPECT_TRUE(at(*image, 50, 20).isClose(Color::green()));
    EXPECT_TRUE(at(*image, 50, 50).isClose(Color::red()));
    // The red strip also runs through this point, 1 in from the left edge. Black shows there only
    // because the 4 point border is drawn after the subviews.
    EXPECT_TRUE(at(*image, 1, 50).isClose(Color::black()));       // the border covers the subview

    // A bounds origin (a scroll offset) moves the content.
    card->setBounds(Rect(0, 30, 100, 100));
    image = os::Renderer::imageOfView(*root, 1);
    EXPECT_TRUE(at(*image, 50, 20).isClose(Color::red()));
}

TEST(Renderer, LabelTextUsesTheLabelsColour) {
    auto label = os::make<os::Label>(Rect(0, 0, 120, 40));
    label->setText("MMMM");
    label->setFont(os::Font::boldSystemFont(30));
    label->setTextColor(Color::fromHex(0x004D99));
    auto image = os::Renderer::imageOfView(*label, 2);
    // Somewhere in the text the exact colour shows; outside the glyphs it is clear.
    bool found = false;
    // Glyph edges are blended with the clear background, so only pixels wholly inside a stroke
    // have the exact colour. Searching for any one of them keeps the test free of where the glyphs
    // fall.
    for (int x = 0; x < image->pixelWidth() && !found; ++x)
        for (int y = 0; y < image->pixelHeight() && !found; ++y)
            found = image->pixelAt(x, y).isClose(Color::fromHex(0x004D99), 2.0 / 255);
    EXPECT_TRUE(found);
    EXPECT_EQ(at(*image, 119, 1).a(), 0);
}

TEST(Renderer, OwnDrawRectShapeLayersAndShadows) {
    class Underlined : public os::View {
    public:
        using View::View;
        bool drawsContent() const override { return true; }
        void drawRect(os::Context& ctx, const Rect&) override {
            ctx.setStrokeColor(Color::withRGBA(0, 77 / 255.0, 153 / 255.0));
            ctx.setLineWidth(1);
            // A line one point wide centred half a point above the bottom fills the pixel row from
            // 19 to 20 exactly, which leaves row 18 clear. On a whole coordinate it would spread
            // over two rows.
            ctx.strokeLineSegments({{0, bounds().size.height - 0.5}, {bounds().size.width, bounds().size.height - 0.5}});
        }
    };
    auto root = os::make<os::View>(Rect(0, 0, 100, 100));
    auto underlined = os::make<Underlined>(Rect(0, 0, 100, 20));
    root->addSubview(underlined);
    auto shape = os::make<os::ShapeLayer>();
    shape->setFrame(Rect(0, 40, 20, 20));
    shape->setPath(os::Path::rect(Rect(0, 0, 20, 20)));
    shape->setFillColor(Color::red());
    // Added to the root's layer without a view of its own, so the renderer has to walk sublayers
    // as well as subviews.
    root->layer()->addSublayer(shape);
    auto shadowed = os::make<os::View>(Rect(50, 40, 20, 20));
    shadowed->setBackgroundColor(Color::white());
    shadowed->layer()->setShadowOpacity(1);
    shadowed->layer()->setShadowOffset({0, 10});
    // No blur, so the shadow is a sharp copy of the square at 40 to 60, moved down to 50 to 70.
    // The point at y 65 lies in the shadow alone, and at y 45 the view itself shows.
    shadowed->layer()->setShadowRadius(0);
    root->addSubview(shadowed);

    auto image = os::Renderer::imageOfView(*root, 1);
    EXPECT_TRUE(at(*image, 50, 19).isClose(Color::withRGBA(0, 77 / 255.0, 153 / 255.0), 2.0 / 255));
    EXPECT_EQ(at(*image, 50, 18).a(), 0);
    EXPECT_TRUE(at(*image, 10, 50).isClose(Color::red()));
    EXPECT_TRUE(at(*image, 60, 45).isClose(Color::white()));
    EXPECT_TRUE(at(*image, 60, 65).isClose(Color::black()));  // the shadow, 10 points down
}

TEST(Renderer, AShapeLayerCanBackAView) {
    // The path's slanted edge runs from the top right to the bottom left corner. In a square of 40
    // the points whose x and y add up to less than 40 are filled: 5 and 5 lie inside, 35 and 35
    // outside.
    class Triangle : public os::View {
    public:
        explicit Triangle(const Rect& frame) : View(frame) {
            auto shape = os::make<os::ShapeLayer>();
            os::Path path;
            path.moveTo({0, 0});
            path.lineTo({frame.size.width, 0});
            path.lineTo({0, frame.size.height});
            path.closePath();
            shape->setPath(path);
            shape->setFillColor(Color::blue());
            // Replaces the view's own layer, so the view draws as the shape and has no rectangle
            // behind it.
            setBackingLayer(shape);
        }
    };
    auto root = os::make<os::View>(Rect(0, 0, 40, 40));
    auto tri = os::make<Triangle>(Rect(0, 0, 40, 40));
    root->addSubview(tri);
    EXPECT_TRUE(os::isKindOf<os::ShapeLayer>(tri->layer()));
    auto image = os::Renderer::imageOfView(*root, 1);
    EXPECT_TRUE(at(*image, 5, 5).isClose(Color::blue()));
    EXPECT_EQ(at(*image, 35, 35).a(), 0);
}

TEST(Renderer, WindowSnapshotIsAPngAtTheScreenScale) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    window->setScreenScale(2);
    window->setBackgroundColor(Color::white());
    std::string path = os::testing::TestEnvironment::sandboxFolder() + "/shot.png";
    ASSERT_TRUE(window->writeSnapshot(path));
    os::Error error;
    // Read back at scale 1, so the size is that of the file's pixels: 320 by 480 points at a
    // screen scale of 2 give 640 by 960.
    auto image = os::Image::fromFile(path, 1, &error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 960);
}

// A snapshot keeps its pixels while later frames are drawn; each frame starts clear.
TEST(Renderer, SnapshotsAreIndependentOfLaterFrames) {
    auto window = os::make<os::Window>(Rect(0, 0, 40, 30));
    window->setScreenScale(2);
    auto box = os::make<os::View>(Rect(0, 0, 20, 30));
    box->setBackgroundColor(Color::withRGBA(1, 0, 0, 1));
    window->addSubview(box);
    auto first = window->snapshot();
    // The box moves from the left half to the right. If images shared the window's pixels, the
    // first would change too; if frames were not cleared, the second would still show red on the
    // left.
    box->setFrame(Rect(20, 0, 20, 30));
    auto second = window->snapshot();
    const auto& frame = window->drawFrame();
    // Nothing changed since the second snapshot, so a drawn frame must match it pixel for pixel.
    auto third = frame.makeImage();
    ASSERT_EQ(first->pixelWidth(), 80);
    EXPECT_EQ(at(*first, 5, 5), Color::withRGBA(1, 0, 0, 1));
    EXPECT_EQ(at(*first, 30, 5).a(), 0);
    EXPECT_EQ(at(*second, 5, 5).a(), 0);
    EXPECT_EQ(at(*second, 30, 5), Color::withRGBA(1, 0, 0, 1));
    EXPECT_TRUE(second->samePixels(*third));

    os::Context context({10, 10}, 1);
    context.setFillColor(Color::withRGBA(0, 0, 1, 1));
    context.fillRect(Rect(0, 0, 10, 10));
    // Unlike makeImage, this hands the context's pixels over and leaves the context with a width
    // of 0. An image made from it afterwards is empty but not null.
    auto taken = context.takeImage();
    EXPECT_EQ(taken->pixelWidth(), 10);
    EXPECT_EQ(taken->pixelAt(9, 9), Color::withRGBA(0, 0, 1, 1));
    EXPECT_EQ(context.pixelWidth(), 0);
    EXPECT_EQ(context.makeImage()->pixelWidth(), 0);
}

// A view that clips to its bounds paints its own content, and its subviews paint, only where no
// opaque view drawn after it covers it wholly: a strip shows through; a half-transparent, rounded,
// moved-between-pixels or transformed cover hides less or nothing; a wholly covered view is not
// drawn at all; a wholly covered picture is not even resampled.
TEST(Renderer, AClippingViewPaintsOnlyWhatLaterOpaqueViewsLeaveToBeSeen) {
    // Keeps the clip in force when it is drawn, which is the area the renderer lets it paint. The
    // optional stays empty if drawRect is never called, so being skipped can be told from being
    // clipped.
    class Strip : public os::View {
    public:
        using View::View;
        bool drawsContent() const override { return true; }
        void drawRect(os::Context& ctx, const Rect& rect) override {
            painted = ctx.clipBoundingBox();
            ctx.setFillColor(Color::withRGBA(0, 1, 0, 1));
            ctx.fillRect(rect);
        }
        std::optional<Rect> painted;
    };
    struct Case {
        const char* name;
        Rect cover;
        double alpha, radius;
        bool turned;
        std::optional<Rect> painted;  // what the strip may paint, if it is drawn
    };
    // The cover is subtracted in whole pixels. At scale 2 an edge at 20.25 points lies at pixel
    // 40.5, so row 40 is only half covered and the strip still has to paint down to 20.5. Half
    // transparent, rounded and turned covers take nothing away, and the strip keeps its full 100
    // by 100.
    const Case cases[] = {
        {"opaque", Rect(0, 20, 100, 80), 1, 0, false, Rect(0, 0, 100, 20)},
        {"everything", Rect(0, 0, 100, 100), 1, 0, false, std::nullopt},
        {"between pixels", Rect(0, 20.25, 100, 79.75), 1, 0, false, Rect(0, 0, 100, 20.5)},
        {"half transparent", Rect(0, 20, 100, 80), 0.5, 0, false, Rect(0, 0, 100, 100)},
        {"rounded", Rect(0, 20, 100, 80), 1, 6, false, Rect(0, 0, 100, 100)},
        {"turned", Rect(0, 20, 100, 80), 1, 0, true, Rect(0, 0, 100, 100)},
    };
    // The strip clipping itself, or drawn freely inside a holder that clips or not.
    enum Held { Not, Clipping, Plain };
    // Each case runs in all three arrangements and expects the same painted area in each.
    for (Held held : {Not, Clipping, Plain})
        for (const auto& c : cases) {
            SCOPED_TRACE(held == Not ? "clipping strip" : held == Clipping ? "clipping holder" : "plain holder");
            auto root = os::make<os::View>(Rect(0, 0, 100, 100));
            root->setBackgroundColor(Color::white());
            // A new strip for each round, so an area left from an earlier case cannot pass for
            // this one's.
            auto strip = os::make<Strip>(Rect(0, 0, 100, 100));
            if (held != Not) {
                auto holder = os::make<os::View>(Rect(0, 0, 100, 100));
                holder->setClipsToBounds(held == Clipping);
                holder->addSubview(strip);
                root->addSubview(holder);
            } else {
                strip->setClipsToBounds(true);
                root->addSubview(strip);
            }
            auto cover = os::make<os::View>(c.cover);
            cover->setBackgroundColor(Color::withRGBA(0, 0, 1, 1));
            cover->setAlpha(c.alpha);
            cover->layer()->setCornerRadius(c.radius);
            // Even this slight turn, a hundredth of a radian, takes the cover's edges off the
            // pixel grid.
            if (c.turned) cover->setTransform(os::AffineTransform::makeRotation(0.01));
            root->addSubview(cover);
            auto image = os::Renderer::imageOfView(*root, 2);
            EXPECT_EQ(strip->painted, c.painted) << c.name;
            // The other covers blend with the strip or have slanted edges, so their exact colours
            // are not checked. At y 10 the strip shows green unless the cover starts at the very
            // top; y 60 is always under the cover.
            if (c.alpha == 1 && !c.turned) {
                EXPECT_EQ(at(*image, 50, 10), c.cover.minY() > 0 ? Color::withRGBA(0, 1, 0, 1) : Color::withRGBA(0, 0, 1, 1))
                    << c.name;
                EXPECT_EQ(at(*image, 50, 60), Color::withRGBA(0, 0, 1, 1)) << c.name;
            }
        }

    auto& resamples = os::ImageResampleCache::shared();
    // The cache is shared by the whole process and the counts below are absolute, so it is emptied
    // first.
    resamples.removeAll();
    auto root = os::make<os::View>(Rect(0, 0, 100, 100));
    auto picture = os::make<os::ImageView>(Rect(10, 10, 40, 40));
    picture->setClipsToBounds(true);
    // Ten pixels stretched over 40 points at scale 2 have to become 80, so drawing this picture
    // cannot do without a resample.
    picture->setImage(os::Image::filled({10, 10}, Color::red(), 1));
    auto cover = os::make<os::View>(Rect(0, 0, 100, 100));
    cover->setBackgroundColor(Color::white());
    root->addSubview(picture);
    root->addSubview(cover);
    os::Renderer::imageOfView(*root, 2);
    EXPECT_EQ(resamples.misses(), 0u);
    // The cover now starts at 30 while the picture spans 10 to 50, so its upper half shows and it
    // is resampled once.
    cover->setFrame(Rect(0, 30, 100, 70));
    auto image = os::Renderer::imageOfView(*root, 2);
    EXPECT_EQ(resamples.misses(), 1u);
    EXPECT_EQ(at(*image, 30, 20), Color::red());
    // Leaves no entries behind for other tests that use the shared cache.
    resamples.removeAll();
}

}  // namespace
