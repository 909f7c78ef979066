/*
 * Exercises free functions that extend existing controls: stacking views, fitting labels,
 * formatting text fields, dressing segmented controls and fading between screens. Most take a
 * control by reference and change it in place, so a test prepares the control, calls the function
 * and reads the control back. Several cases use the same control again, and their later
 * expectations build on what the earlier calls left there.
 */
#include <gtest/gtest.h>

#include "app/widgets/categories/NavigationControllerAnimation.h"
#include "app/widgets/categories/SegmentedControlSelection.h"
#include "app/widgets/categories/TextFieldExtensions.h"
#include "app/widgets/categories/ViewGeometry.h"
#include "os/gfx/Image.h"
#include "os/ui/Animation.h"
#include "os/ui/Layer.h"
#include "os/ui/Window.h"

namespace {

// The three views share a top of 10 and have heights of 20, 30 and 40, so a wrong stacking shows
// in the positions. Each call builds new views, which gives the second half of a test untouched
// frames.
std::vector<os::Ref<os::View>> threeViews() {
    return {os::make<os::View>(os::Rect(0, 10, 50, 20)), os::make<os::View>(os::Rect(0, 10, 50, 30)),
            os::make<os::View>(os::Rect(0, 10, 50, 40))};
}

TEST(CategoriesTest, AlignVerticallySkipsHiddenViewsAndTheirSpacing) {
    auto views = threeViews();
    views[1]->setHidden(true);
    // The first view stays at 10 and sets the start. The third lands at 10 + 20 + 5 = 35; the
    // hidden one keeps its place and adds neither its height of 30 nor a second spacing.
    alignVerticallyPadding(views, 5);
    EXPECT_EQ(views[0]->frame().origin.y, 10);
    EXPECT_EQ(views[1]->frame().origin.y, 10);
    EXPECT_EQ(views[2]->frame().origin.y, 35);

    views = threeViews();
    views[1]->setHidden(true);
    // Spacings belong to the view they follow. The 5 after the first view counts and the 7 of the
    // hidden view is skipped, so the third is again at 10 + 20 + 5 = 35.
    alignVerticallyPaddingArray(views, {5, 7, 9});
    EXPECT_EQ(views[2]->frame().origin.y, 35);
    alignVerticallyPaddingArray(views, {});  // too few spacings: none
    // With no spacing the third view follows directly: 10 + 20 = 30. The stack is computed from
    // the first view, so the result of the previous call does not add up.
    EXPECT_EQ(views[2]->frame().origin.y, 30);
}

TEST(CategoriesTest, ResizeHeightFitsTheTextAndEmptiesWithoutOne) {
    auto label = os::make<os::Label>(os::Rect(5, 5, 100, 300));
    // Without text the label shrinks to a height of 0 but keeps its origin and width. The new
    // height is also the return value.
    EXPECT_EQ(resizeHeight(*label), 0);
    EXPECT_EQ(label->frame(), os::Rect(5, 5, 100, 0));
    label->setText("A long text that wraps onto several lines in a narrow label");
    label->setNumberOfLines(2);
    // The text needs more than two lines at this width, so the line limit decides the height.
    EXPECT_NEAR(resizeHeight(*label), 2 * label->font().lineHeight(), 0.5);
    label->setNumberOfLines(0);
    // Zero removes the limit, and the height grows past two lines.
    EXPECT_GT(resizeHeight(*label), 2 * label->font().lineHeight());
}

TEST(CategoriesTest, TextFieldStrippingAndFormatting) {
    auto field = os::make<os::TextField>(os::Rect(0, 0, 100, 30));
    field->setText("$1,234 %");
    EXPECT_EQ(textByStrippingSpecialCharacters(*field), "1234");
    field->setText("$1,234 mi");
    // The extra texts go as well as the usual symbols, and they may be digits: "$1,234 mi" loses
    // the symbols and "mi", then the "4", leaving "123".
    EXPECT_EQ(textByStrippingSpecialCharactersAndMore(*field, {"mi", "4"}), "123");
    // A suffix that is already there is not doubled, and a missing space before it is put in.
    for (const char* text : {"10mi", "10 mi"}) {
        field->setText(text);
        formatWithSuffix(*field, "mi");
        EXPECT_EQ(field->text(), "10 mi");
    }
    field->setText("1234567");
    formatAsNumber(*field);
    EXPECT_EQ(field->text(), "1,234,567");
    // Text without a number empties the field here, while the percentage formatter further down
    // falls back to "0%".
    field->setText("abc");
    formatAsNumber(*field);
    EXPECT_EQ(field->text(), "");
    // The percent sign already in the text neither spoils the number nor appears twice.
    field->setText("12.5%");
    formatAsDecimalPercentage(*field);
    EXPECT_EQ(field->text(), "12.5%");
    field->setText("lots");
    formatAsDecimalPercentage(*field);
    EXPECT_EQ(field->text(), "0%");
}

TEST(CategoriesTest, SegmentImagesAreCutToTheirSegments) {
    auto control = os::make<os::SegmentedControl>(std::vector<std::string>{"A", "B", "C"});
    control->setFrame(os::Rect(0, 0, 300, 30));
    control->setSelectedSegmentIndex(1);
    auto on = os::Image::filled({120, 30}, os::Color::red());
    auto off = os::Image::filled({120, 30}, os::Color::gray());
    // Each segment has 100 of the 300 points. The 120-point pictures are cut to 98, 98 and 99, so
    // the last segment gets one point more than the others.
    updateHighlightsWithSelectedImageAndUnselectedImage(*control, on, off);
    EXPECT_EQ(control->imageForSegmentAtIndex(0)->size().width, 98);
    EXPECT_EQ(control->imageForSegmentAtIndex(1)->size().width, 98);
    EXPECT_EQ(control->imageForSegmentAtIndex(2)->size().width, 99);
    // Segment 1 is the selected one, so it alone gets the red picture.
    EXPECT_TRUE(control->imageForSegmentAtIndex(1)->pixelAt(1, 1).isClose(os::Color::red()));
    EXPECT_TRUE(control->imageForSegmentAtIndex(0)->pixelAt(1, 1).isClose(os::Color::gray()));
    EXPECT_EQ(control->tintColor(), os::Color::clear());
    // At 50 points the picture is narrower than a segment, so it is not cut: the segment holds the
    // same image object.
    auto narrow = os::Image::filled({50, 30}, os::Color::gray());
    updateHighlightsWithSelectedImageAndUnselectedImage(*control, narrow, narrow);
    EXPECT_EQ(control->imageForSegmentAtIndex(0), narrow);

    // Passing false sets a divider image too, and both images are checked for the selected state
    // and compact bars, not just the defaults.
    makeBackgroundTransparentKeepingDivider(*control, false);
    EXPECT_TRUE(control->backgroundImageForState(os::ControlStateSelected, os::BarMetrics::Compact));
    EXPECT_TRUE(control->dividerImage(os::ControlStateSelected, os::ControlStateNormal, os::BarMetrics::Compact));
    // Needs a new control because the first one already has a divider image. The plain variant
    // sets the background only.
    auto other = os::make<os::SegmentedControl>(std::vector<std::string>{"A", "B"});
    makeBackgroundTransparent(*other);
    EXPECT_TRUE(other->backgroundImageForState(os::ControlStateNormal));
    EXPECT_FALSE(other->dividerImage(os::ControlStateNormal, os::ControlStateNormal));
}

// A screen that allows each orientation and rotation, the opposite of what the navigation
// controller should answer.
class Landscape : public os::ViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }
    bool shouldAutorotate() const override { return true; }
};

TEST(CategoriesTest, NavigationControllersStayPortraitWhateverTheirScreens) {
    auto navigation = os::make<os::NavigationController>(os::make<os::ViewController>());
    // With this screen on top, portrait can only come from the navigation controller's own answer,
    // not from asking its top screen.
    navigation->pushViewControllerAnimated(os::make<Landscape>(), false);
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    EXPECT_FALSE(navigation->shouldAutorotate());
}

TEST(CategoriesTest, FadePushAndPopAddOneTransitionAndNoSlide) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    auto root = os::make<os::ViewController>();
    auto navigation = os::make<os::NavigationController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto next = os::make<os::ViewController>();
    pushViewControllerWithFade(*navigation, next);
    // The new screen is on top as soon as the call returns; the fade is a separate animation on
    // the navigation view's layer, found under the key "transition".
    EXPECT_EQ(navigation->topViewController(), next);
    auto fade = std::dynamic_pointer_cast<os::TransitionAnimation>(navigation->view()->layer()->animationForKey("transition"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->type(), "fade");
    EXPECT_EQ(fade->duration(), 0.5);
    EXPECT_EQ(popViewControllerWithFade(*navigation), next);
    // The pop above left only the root, so two plain pushes give the pop to root two screens to
    // return.
    navigation->pushViewControllerAnimated(os::make<os::ViewController>(), false);
    navigation->pushViewControllerAnimated(os::make<os::ViewController>(), false);
    EXPECT_EQ(popToRootViewControllerWithFade(*navigation).size(), 2u);
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
