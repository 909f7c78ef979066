/*
 * Tests the colour picker's swatch grid and the overlay viewer's card, close button and fades. The
 * picker builds its swatches when its view is first asked for and reports a tapped colour to its
 * delegate. The overlay is not handed a window, yet it must end up in the key window, so the
 * fixture makes one key before a viewer is shown.
 */
#include <gtest/gtest.h>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/pickers/ZCColorButton.h"
#include "app/widgets/pickers/ZCColorPickerViewController.h"
#include "app/widgets/screens/ZVOverlayViewer.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Window.h"

namespace {

struct Picked : ZCColorPickerViewControllerDelegate {
    std::vector<os::Color> colors;
    void colorPickerDidSelectColor(ZCColorPickerViewController&, const os::Color& c) override { colors.push_back(c); }
};

TEST(ColorPickerTest, SwatchesFillRowsOfSixAndReportTheirColour) {
    std::vector<os::Color> six;
    // Takes names 4 to 9 of the list. The lookup result is dereferenced unchecked, so each of
    // those names must have a colour.
    for (std::size_t i = 0; i < 6; ++i) six.push_back(*colorForGenericName(genericColorNames()[i + 4]));
    auto picker = os::make<ZCColorPickerViewController>();
    picker->setColors(six);
    ASSERT_EQ(picker->view()->subviews().size(), 6u);
    // Six swatches of 21 points make one row 126 wide, and that row takes the full height of 63.
    EXPECT_EQ(picker->view()->frame(), os::Rect(0, 0, 126, 63));
    EXPECT_EQ(picker->view()->subviews()[5]->frame(), os::Rect(105, 0, 21, 63));

    auto seven = six;
    seven.push_back(os::Color::white());
    picker->setColors(seven);
    EXPECT_EQ(picker->view()->subviews().size(), 6u);  // not rebuilt until the view loads again
    // Replaces the old swatches instead of adding to them: 7 remain, not 13.
    picker->buildButtons();
    ASSERT_EQ(picker->view()->subviews().size(), 7u);
    // Two rows share the height: 63 / 2 = 31.5, which becomes 32.
    EXPECT_EQ(picker->view()->subviews()[0]->frame(), os::Rect(0, 0, 21, 32));
    EXPECT_EQ(picker->view()->subviews()[6]->frame(), os::Rect(0, 32, 21, 32));

    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    window->addSubview(picker->view());
    auto picked = std::make_shared<Picked>();
    picker->setDelegate(picked);
    os::testing::UIDriver driver(window);
    driver.tap(picker->view()->subviews()[6]);
    driver.tap(picker->view()->subviews()[1]);
    EXPECT_EQ(picked->colors, (std::vector<os::Color>{os::Color::white(), seven[1]}));
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
};

TEST_F(OverlayTest, CardSitsBelowTheCentreAndTheCloseButtonFadesItAway) {
    auto card = os::make<os::View>(os::Rect(0, 0, 200, 100));
    card->setBackgroundColor(os::Color::white());
    auto viewer = os::make<ZVOverlayViewer>(card, nullptr, 0);
    // Centred across, (320 - 200) / 2 = 60, but 10 points below the vertical centre, which would
    // be (480 - 100) / 2 = 190.
    EXPECT_EQ(card->frame(), os::Rect(60, 200, 200, 100));
    EXPECT_EQ(card->layer()->cornerRadius(), 9);
    ASSERT_TRUE(viewer->dismissButton());
    // Style 0 centres the button on the card's top right corner: 60 + 200 = 260.
    EXPECT_EQ(viewer->dismissButton()->center(), (os::Point{260, 200}));
    viewer->showOverlay();
    os::testing::advance(0.5);
    EXPECT_EQ(viewer->modalBackground()->superview(), window);
    EXPECT_EQ(viewer->modalBackground()->alpha(), 1);
    os::testing::UIDriver driver(window);
    // Lays the window out before the picture and the pixels are taken from it.
    driver.layout();
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/widgets/reference/overlay.png"));
    EXPECT_TRUE(driver.pixelAt({100, 250}).isClose(os::Color::white()));
    // Outside the card the dimming layer shows: black at 0.6 alpha.
    EXPECT_TRUE(driver.pixelAt({10, 10}).isClose(os::Color::withWhite(0, 0.6), 0.05));
    driver.tap(viewer->dismissButton());
    os::testing::advance(0.5);
    EXPECT_FALSE(viewer->modalBackground()->superview());
}

TEST_F(OverlayTest, ButtonStylesPlaceOrOmitTheButton) {
    auto card = os::make<os::View>(os::Rect(0, 0, 200, 100));
    // Style 3 has no button, so the overlay can only be closed here by calling dismissOverlay().
    auto none = os::make<ZVOverlayViewer>(card, nullptr, 3);
    EXPECT_FALSE(none->dismissButton());
    none->showOverlay();
    // Called while the show is still fading in; the overlay must be gone afterwards all the same.
    none->dismissOverlay();
    os::testing::advance(0.5);
    EXPECT_FALSE(none->modalBackground()->superview());

    auto button = os::make<os::Button>(os::Rect(0, 0, 40, 20));
    auto below = os::make<ZVOverlayViewer>(os::make<os::View>(os::Rect(0, 0, 200, 100)), button, 2);
    // Style 2 puts the button under the card with a gap of 10.
    EXPECT_EQ(button->frame().minY(), below->overlayView()->frame().maxY() + 10);
    auto left = os::make<ZVOverlayViewer>(os::make<os::View>(os::Rect(0, 0, 200, 100)), os::make<os::Button>(os::Rect(0, 0, 30, 30)), 1);
    // Style 1 uses the top left corner instead, at x 60.
    EXPECT_EQ(left->dismissButton()->center(), (os::Point{60, 200}));
}

}  // namespace
