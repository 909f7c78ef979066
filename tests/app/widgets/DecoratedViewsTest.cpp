/*
 * Checks views that decorate their content with borders, gradients, badges and stretched pictures.
 * Settings are made through the setters, and the results are read from the layer, from the
 * computed text or rectangle, or from pixels where only drawing shows them. Some views do their
 * work in a later step, in awakeFromNib or while being rendered, so those tests trigger that step
 * before checking.
 */
#include <gtest/gtest.h>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/views/ZCBadgeView.h"
#include "app/widgets/views/ZCBorderedView.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "app/widgets/pickers/ZCColorButton.h"
#include "app/widgets/views/ZCStretchableImageView.h"
#include "app/widgets/labels/ZCVariableFontsLabel.h"
#include "os/device/Device.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Renderer.h"
#include "os/ui/ScrollView.h"

namespace {

TEST(DecoratedViewsTest, BadgeWidensToItsTextButNotBelowItsHeight) {
    auto badge = os::make<ZCBadgeView>(os::Rect(5, 5, 20, 20));
    badge->setFont(os::Font::systemFont(10));
    // One digit is narrower than the badge is high, so the width stays at 20 and the badge remains
    // a circle.
    badge->setText("1");
    EXPECT_EQ(badge->frame(), os::Rect(5, 5, 20, 20));
    badge->setText("1234567");
    // Measured with the same font as the badge, so the expected width follows the font instead of
    // being a fixed number.
    const double w = os::sizeWithFont("1234567", os::Font::systemFont(10)).width;
    EXPECT_NEAR(badge->frame().size.width, w + 10, 0.01);
    // Half the height of 20, which gives round ends at any width.
    EXPECT_EQ(badge->layer()->cornerRadius(), 10);
}

TEST(DecoratedViewsTest, FramedBadgeTintsItsTopAndPlainBadgeDropsTheFrame) {
    auto badge = os::make<ZCBadgeView>(os::Rect(0, 0, 20, 20));
    badge->setBackgroundColor(os::Color::withHSB(0.5, 0.5, 0.9));
    badge->setTextColor(os::Color::white());
    badge->setStyle(1);
    ASSERT_EQ(badge->gradientLayer()->colors().size(), 2u);
    // The background's brightness of 0.9 is raised to 1.0, the top of the range, for the upper end
    // of the gradient.
    EXPECT_NEAR(badge->gradientLayer()->colors()[0].hsba().brightness, 1.0, 1e-9);
    EXPECT_EQ(badge->layer()->borderWidth(), 2);
    // The frame takes the text colour, so that is set before the style here.
    EXPECT_EQ(badge->layer()->borderColor(), os::Color::white());
    // Going back to the plain style must remove what the framed one added to the layer.
    badge->setStyle(0);
    EXPECT_EQ(badge->layer()->borderWidth(), 0);
    EXPECT_EQ(badge->layer()->shadowOffset(), (os::Size{0, 0}));
}

TEST(DecoratedViewsTest, VariableFontsLabelReusesItsLastFontAndCentresTheLine) {
    auto label = os::make<ZCVariableFontsLabel>(os::Rect(0, 0, 300, 40));
    const os::Font big = os::Font::boldSystemFont(20);
    // Three texts but one font and two colours: when a list runs out, its last entry is used for
    // the remaining texts.
    label->printTextWithFontsAndColors({"2014", "Coupe", "LX"}, {big}, {os::Color::red(), os::Color::blue()});
    auto text = label->runsText();
    EXPECT_EQ(text.string(), "2014 Coupe LX");
    // The texts are joined with single spaces, so index 11 is the "L" of "LX". That third text has
    // the first font and the second colour, blue.
    EXPECT_EQ(text.attributesAt(11).font->pointSize(), 20);
    EXPECT_EQ(*text.attributesAt(11).color, os::Color::blue());
    auto rect = label->runsRect();
    // The space left over in the 40-point height is split evenly above and below the line.
    EXPECT_NEAR(rect.origin.y, (40 - rect.size.height) / 2, 1e-9);
}

TEST(DecoratedViewsTest, BorderedViewCountsDevicePixelsAndReadsHexText) {
    auto view = os::make<ZCBorderedView>(os::Rect(0, 0, 50, 50));
    view->setBorderPixelWidth(1);
    // The width is given in device pixels and stored in points: at a scale of 2, one pixel is 0.5
    // points. Reading it back gives pixels again.
    EXPECT_EQ(view->layer()->borderWidth(), 1 / os::Device::currentDevice()->screenScale());
    EXPECT_EQ(view->borderPixelWidth(), 1);
    view->setBorderHexColor("#BF2D37");
    EXPECT_EQ(view->layer()->borderColor(), colorWithHexAlpha(0xBF2D37, 1));
    // Unreadable text gives the same grey as colorFromHexString does, and replaces the earlier
    // colour.
    view->setBorderHexColor("not a colour");
    EXPECT_EQ(view->layer()->borderColor(), os::Color::gray());
}

TEST(DecoratedViewsTest, ColorButtonGlossFollowsOnlyItsCreation) {
    auto plain = os::make<ZCColorButton>(os::Rect(0, 0, 30, 30));
    EXPECT_TRUE(plain->gradient()->isHidden());
    // The gradient layer exists even in a plain button but stays hidden, and changing the property
    // later does not show it.
    plain->setUseGradient(true);
    EXPECT_TRUE(plain->gradient()->isHidden());
    auto glossy = os::make<ZCColorButton>(os::Rect(0, 0, 30, 30), true);
    EXPECT_FALSE(glossy->gradient()->isHidden());
    // The first sublayer is the one furthest back, so the gloss lies beneath any others.
    EXPECT_EQ(glossy->layer()->sublayers().front(), glossy->gradient());
    EXPECT_EQ(glossy->layer()->cornerRadius(), 4);
}

TEST(DecoratedViewsTest, CamouflageTakesTheTargetColourAtItsPlaceAndFades) {
    auto target = os::make<os::View>(os::Rect(0, 0, 200, 200));
    target->setBackgroundColor(os::Color::red());
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 50, 200, 150));
    target->addSubview(scroll);
    auto content = os::make<os::View>(os::Rect(5, 5, 190, 140));
    scroll->addSubview(content);
    auto fade = os::make<ZCCamoflageView>(os::Rect(10, 20, 100, 40));
    content->addSubview(fade);
    fade->setTarget(target);
    scroll->setContentOffset({0, 30});  // ignored
    // Across it is 10 + 0, down 20 + 50: the view's own origin plus the scroll view's. The content
    // view's offset of 5 and the scroll offset of 30 are left out.
    EXPECT_EQ(fade->positionInTargetView(), os::Rect(10, 70, 100, 40));  // a scroll view's content view is not converted

    // In this direction the top row has the target's colour and the view has almost vanished by
    // row 38 of 40.
    fade->setDirection(1);
    auto image = os::Renderer::imageOfView(*fade, 1);
    EXPECT_TRUE(image->pixelAt(50, 1).isClose(os::Color::red(), 0.05));
    EXPECT_LT(image->pixelAt(50, 38).a(), 0.1);
    // It must not claim to be opaque, or what lies behind the faded part might not be drawn.
    EXPECT_FALSE(fade->isOpaque());

    // Has no target, so there is no colour to take over; drawing it must leave its own background
    // alone.
    auto solid = os::make<ZCCamoflageView>(os::Rect(0, 0, 20, 20));
    solid->setBackgroundColor(os::Color::blue());
    solid->setDirection(2);
    // The picture is thrown away; rendering is done only for its effect on the view.
    os::Renderer::imageOfView(*solid, 1);
    EXPECT_EQ(solid->backgroundColor(), os::Color::blue());
}

TEST(DecoratedViewsTest, StretchableImageKeepsItsCapsAndZeroInsetsKeepTheImage) {
    auto image = os::Image::filled({10, 10}, os::Color::blue());
    auto plain = os::make<ZCStretchableImageView>(image);
    // With the four insets at zero this does nothing, and the view keeps the same image object.
    plain->awakeFromNib();
    EXPECT_FALSE(plain->isStretching());
    EXPECT_EQ(plain->image(), image);

    auto view = os::make<ZCStretchableImageView>(image);
    view->setFrame(os::Rect(0, 0, 100, 40));
    // Left and right alone are enough to turn stretching on. The caps keep their 3 points each,
    // and the middle 4 points of the picture spread over the remaining 94.
    view->setLeft(3);
    view->setRight(3);
    view->awakeFromNib();
    EXPECT_TRUE(view->isStretching());
    auto drawn = os::Renderer::imageOfView(*view, 1);
    // The far corner and the centre are both covered, so the picture fills the frame in both
    // directions.
    EXPECT_TRUE(drawn->pixelAt(99, 39).isClose(os::Color::blue()));
    EXPECT_TRUE(drawn->pixelAt(50, 20).isClose(os::Color::blue()));
}

}  // namespace
