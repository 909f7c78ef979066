/*
 * Checks which view a touch reaches, how subviews and scroll views are looked up, and which
 * picture a device gets. The fixture gives the view tests a fresh 320 by 480 key window; they add
 * views to it and mostly question the result through the window, so parent and child rules work
 * together. The last test needs no window: it registers placeholder pictures, changes the shared
 * device configuration and reads back the chosen name.
 */
#include <gtest/gtest.h>

#include "app/widgets/categories/ViewCategories.h"
#include "app/widgets/views/ZCExtrudingView.h"
#include "app/widgets/views/ZCPassThroughImageView.h"
#include "app/widgets/scrolling/ZVAutolayoutScrollView.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

class HitTestingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
};

TEST_F(HitTestingTest, ExtrudingViewPassesTouchesToSubviewsOutsideItsBounds) {
    // The pane covers y 0 to 100 and the button y 80 to 140, so the touch at y 120 is outside the
    // pane but inside the button.
    auto pane = os::make<ZCExtrudingView>(os::Rect(0, 0, 200, 100));
    auto hanging = os::make<os::Button>(os::Rect(20, 80, 100, 60));  // 40 points below the pane
    pane->addSubview(hanging);
    window->addSubview(pane);
    EXPECT_EQ(window->hitTest({50, 120}, nullptr), hanging);
    // Control case with an ordinary parent: the button covers window y 280 to 340 but the parent
    // ends at 300, so the touch at 320 misses it.
    auto plain = os::make<os::View>(os::Rect(0, 200, 200, 100));
    auto lost = os::make<os::Button>(os::Rect(20, 80, 100, 60));
    plain->addSubview(lost);
    window->addSubview(plain);
    EXPECT_NE(window->hitTest({50, 320}, nullptr), lost);
}

TEST_F(HitTestingTest, PassThroughImageLetsTouchesThroughItsTransparentPixels) {
    std::vector<std::uint32_t> pixels(20 * 20, 0);
    // Rows are stored one after another, so pixel (3, 3) is element 3 * 20 + 3 = 63. The top byte
    // of a value is its alpha.
    auto set = [&](int x, int y, std::uint32_t argb) { pixels[static_cast<std::size_t>(y * 20 + x)] = argb; };
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 20; ++x) set(x, y, 0xFF0000FFu);
    set(1, 1, 0x02000000u);  // alpha 2: through
    set(3, 3, 0x03000000u);  // alpha 3: caught
    // At scale 1 a pixel is one point, so the touch at (1.5, 1.5) reads pixel (1, 1).
    auto image = os::make<os::Image>(20, 20, 1.0, pixels);
    auto button = os::make<os::Button>(os::Rect(0, 0, 20, 20));
    auto overlay = os::make<ZCPassThroughImageView>(image);
    overlay->setUserInteractionEnabled(true);  // as the nib sets it
    window->addSubview(button);
    // Must be added after the button: the overlay then lies on top, and getting the button back
    // means the overlay refused the touch.
    window->addSubview(overlay);
    EXPECT_EQ(window->hitTest({1.5, 1.5}, nullptr), button);
    EXPECT_EQ(window->hitTest({3.5, 3.5}, nullptr), overlay);
    EXPECT_EQ(window->hitTest({10, 15}, nullptr), overlay);
    EXPECT_EQ(window->hitTest({10, 5}, nullptr), button);
}

TEST_F(HitTestingTest, AutolayoutScrollViewPutsEverythingInItsContentView) {
    auto scroll = os::make<ZVAutolayoutScrollView>(os::Rect(0, 0, 320, 400));
    window->addSubview(scroll);
    auto label = os::make<os::Label>(os::Rect(0, 0, 100, 20));
    scroll->addSubview(label);
    EXPECT_EQ(label->superview(), scroll->customContentView());
    EXPECT_EQ(scroll->customContentView()->superview(), scroll);
    EXPECT_EQ(scroll->customContentView()->frame(), os::Rect(0, 0, 320, 400));
    // Calling through the base type checks that the redirect is a virtual override; a method that
    // merely hid the base one would not be reached here.
    os::View& plain = *scroll;
    auto other = os::make<os::View>();
    plain.addSubview(other);
    EXPECT_EQ(other->superview(), scroll->customContentView());
}

TEST_F(HitTestingTest, SubviewLookupHighlightingAndScrollsToTop) {
    auto tray = os::make<os::View>(os::Rect(0, 0, 300, 100));
    auto back = os::make<os::Label>(os::Rect(0, 0, 100, 100));
    auto front = os::make<os::ImageView>(os::Rect(50, 0, 100, 100));
    auto button = os::make<os::Button>(os::Rect(200, 0, 50, 50));
    tray->addSubview(back);
    tray->addSubview(front);
    tray->addSubview(button);
    EXPECT_EQ(indexOfSubviewAtPointInBounds(*tray, {60, 10}), 0);  // overlapping: the one furthest back
    EXPECT_EQ(indexOfSubviewAtPointInBounds(*tray, {220, 10}), 2);
    EXPECT_EQ(indexOfSubviewAtPointInBounds(*tray, {290, 90}), -1);
    // The label and the image view take the highlight, while the button in the same tray stays as
    // it was.
    setSubviewsHighlighted(*tray, true);
    EXPECT_TRUE(back->isHighlighted());
    EXPECT_TRUE(front->isHighlighted());
    EXPECT_FALSE(button->isHighlighted());

    auto screen = os::make<os::View>(os::Rect(0, 0, 320, 480));
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, 320, 100));
    auto table = os::make<os::TableView>(os::Rect(0, 100, 320, 300));
    // Not under the table's parent, so the check on it shows that the search goes beyond the
    // table's siblings.
    auto elsewhere = os::make<os::ScrollView>(os::Rect(0, 0, 320, 480));
    screen->addSubview(scroll);
    screen->addSubview(table);
    window->addSubview(elsewhere);
    window->addSubview(screen);
    // Switched off first, so that the true below has to come from ensureScrollsToTop.
    table->setScrollsToTop(false);
    ensureScrollsToTop(table);
    EXPECT_TRUE(table->scrollsToTop());
    EXPECT_FALSE(scroll->scrollsToTop());
    EXPECT_FALSE(elsewhere->scrollsToTop());
    EXPECT_EQ(rootViewOfView(table), window);
}

TEST(ImageForDeviceTest, TallPhonesAskForTheTallPictureAndFallBackToThePlainOne) {
    os::ImageRegistry::registerPlaceholder("Icon.png");
    os::ImageRegistry::registerPlaceholder("Icon-568h.png");
    // Has no tall variant, which makes it the fallback case.
    os::ImageRegistry::registerPlaceholder("Splash.png");
    auto device = os::Device::currentDevice();
    device->setScreenScale(2);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(imageNamedForDevice("Icon.png")), "Icon-568h");
    EXPECT_EQ(os::ImageRegistry::nameOfImage(imageNamedForDevice("Icon")), "Icon-568h");
    EXPECT_EQ(os::ImageRegistry::nameOfImage(imageNamedForDevice("Splash.png")), "Splash");
    auto config = os::Device::phoneConfiguration();
    config.screenSize = {320, 480};
    os::Device::setCurrentConfiguration(config);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(imageNamedForDevice("Icon")), "Icon");
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    EXPECT_EQ(os::ImageRegistry::nameOfImage(imageNamedForDevice("Icon")), "Icon");
    EXPECT_EQ(imageNamedForDevice("Missing"), nullptr);
}

}  // namespace
