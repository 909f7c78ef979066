#include "os/ui/ImageView.h"

#include <gtest/gtest.h>

#include "os/gfx/Image.h"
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

}  // namespace
