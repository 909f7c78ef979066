#include "os/ui/ImageView.h"

#include <gtest/gtest.h>

#include <thread>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/ImageResampleCache.h"
#include "os/testing/Testing.h"
#include "PrintHelpers.h"

namespace {

TEST(ImageView, SizesToItsImageAndCyclesFramesOnTheClock) {
    auto still = os::Image::filled({40, 30}, os::Color::red(), 2);
    auto view = os::make<os::ImageView>(still);
    EXPECT_EQ(view->frame(), os::Rect(0, 0, 40, 30));
    EXPECT_EQ(os::make<os::ImageView>(nullptr)->frame(), os::Rect(0, 0, 0, 0));

    std::vector<os::Ref<os::Image>> frames;
    for (int i = 0; i < 18; ++i) frames.push_back(os::Image::filled({1, 1}, os::Color::withWhite(i / 18.0)));
    view->setAnimationImages(frames);
    view->setAnimationDuration(1.0);
    view->setAnimationRepeatCount(0);  // forever
    view->startAnimating();
    EXPECT_EQ(view->displayedImage(), frames[0]);
    os::testing::advance(1.0 / 18.0 * 5 + 0.001);
    EXPECT_EQ(view->displayedImage(), frames[5]);
    os::testing::advance(1.0);  // a whole cycle later: the same frame
    EXPECT_EQ(view->displayedImage(), frames[5]);
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    EXPECT_EQ(view->displayedImage(), still);

    // A counted animation stops by itself.
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    os::testing::advance(1.2);
    EXPECT_FALSE(view->isAnimating());

    // A nonsensical duration falls back to 30 frames a second; the loop still goes idle.
    view->setAnimationDuration(-1);
    view->setAnimationRepeatCount(0);
    view->startAnimating();
    os::testing::runUntilIdle();
    os::testing::advance(2.0 / 30.0 + 0.001);
    EXPECT_EQ(view->currentAnimationFrame(), 2);
}

// Prepared on another thread for the view's size, the photo is the very copy the view's drawing
// takes, at a whole-pixel origin reached by other arithmetic (the view placed first), and pixel for
// pixel what drawing without it shows.
TEST(ImageView, AnImagePreparedOnAnotherThreadIsTheCopyItsDrawingTakes) {
    auto& cache = os::ImageResampleCache::shared();
    std::vector<std::uint32_t> px(40 * 30);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | static_cast<std::uint32_t>((i * 2654435761u) & 0xffffff);
    auto image = os::make<os::Image>(40, 30, 1, std::move(px));
    auto view = os::make<os::ImageView>(os::Rect(3, 100, 25, 14.3));
    view->setContentMode(os::ContentMode::ScaleAspectFill);
    view->setImage(image);
    auto draw = [&] {
        os::Context ctx({40, 130}, 2);
        ctx.translateCTM(3, 100);
        view->drawRect(ctx, view->bounds());
        return ctx.makeImage();
    };
    cache.removeAll();
    auto direct = draw();
    cache.removeAll();
    std::thread([&] { os::ImageView::prepareForDisplay(image, {25, 14.3}, os::ContentMode::ScaleAspectFill, 2); }).join();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.misses(), 1u);
    auto prepared = draw();
    EXPECT_EQ(cache.misses(), 1u);
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_TRUE(prepared->samePixels(*direct));
    // Nothing to prepare: no image, no size, or an image drawn one to one.
    os::ImageView::prepareForDisplay(nullptr, {25, 15}, os::ContentMode::ScaleAspectFill, 2);
    os::ImageView::prepareForDisplay(image, {0, 15}, os::ContentMode::ScaleAspectFill, 2);
    os::ImageView::prepareForDisplay(image, {20, 15}, os::ContentMode::ScaleToFill, 2);
    EXPECT_EQ(cache.count(), 1u);
    cache.removeAll();
}

}  // namespace
