// The shared views side by side in one window, rendered and checked at known pixels and against
// a reference image.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/activity/ZCActivityGear.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/pickers/ZCAlphaIndexSelectorView.h"
#include "app/widgets/views/ZCBadgeView.h"
#include "app/widgets/views/ZCBalloonToolTipView.h"
#include "app/widgets/views/ZCBorderedView.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "app/widgets/pickers/ZCColorButton.h"
#include "app/widgets/bars/ZCFlatBackButton.h"
#include "app/widgets/labels/ZCGradientLabel.h"
#include "app/widgets/labels/ZCLabel.h"
#include "app/widgets/views/ZCMediaView.h"
#include "app/widgets/bars/ZCNavigationBar.h"
#include "app/widgets/views/ZCRatingView.h"
#include "app/widgets/labels/ZCVariableFontsLabel.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Window.h"

namespace {

// The views stand in rows at fixed frames, and the pixel positions at the end are worked out from
// those frames. Moving or resizing a view therefore means changing its pixel check and the
// reference image too. Views added later lie over earlier ones where they overlap.
TEST(GalleryTest, IndicatorsLabelsAndDecoratedViews) {
    // Has to come first: the palette functions return empty optionals until then, and their
    // results are dereferenced below without a check.
    initializeNamedColors();
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 700));
    window->setBackgroundColor(os::Color::white());
    window->makeKeyAndVisible();

    auto bar = os::make<ZCNavigationBar>(os::Rect(0, 0, 320, 44));
    bar->setBackgroundImageName("search-background.png");
    window->addSubview(bar);
    auto back = os::make<ZCFlatBackButton>(os::Rect(8, 7, 60, 30));
    // Set directly, because awakeFromNib, which would take it from the background colour, is not
    // called here.
    back->setFillColor(*ZCNamedColorBlue());
    window->addSubview(back);

    auto header = os::make<ZVVehicleSectionHeader>(os::Rect(0, 52, 320, 24));
    header->setTitle("Loading indicators");
    window->addSubview(header);
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(20, 84, 40, 40));
    window->addSubview(spinner);
    spinner->startAnimating();
    auto retry = os::make<ZCActivitySpinner>(os::Rect(80, 84, 40, 40));
    window->addSubview(retry);
    // Started and then stopped with a retry, so that the stopped look appears beside the running
    // spinner.
    retry->startAnimating();
    retry->stopAnimatingWithRetry(true);
    auto gear = os::make<ZCActivityGear>(os::Rect(140, 84, 40, 40));
    gear->setGearBackgroundColor(*ZCNamedColorGray55());
    window->addSubview(gear);
    gear->startAnimating();
    auto folded = os::make<ZCActivityGear>(os::Rect(200, 84, 40, 40));
    folded->setGearBackgroundColor(*ZCNamedColorRed());
    window->addSubview(folded);
    folded->setState(2);

    // At 40 points the label is much taller than its 13-point text, so the vertical placement is
    // visible against the grey background.
    auto label = os::make<ZCLabel>(os::Rect(10, 134, 140, 40));
    label->setText("Bottom-aligned");
    label->setFont(os::Font::systemFont(13));
    label->setTextColor(*ZCNamedColorBlue());
    label->setBaselineAdjustment(os::BaselineAdjustment::None);
    label->setBackgroundColor(*ZCNamedColorGrayE5());
    window->addSubview(label);
    auto styleName = os::make<ZCVariableFontsLabel>(os::Rect(160, 134, 150, 40));
    // Each text has its own font and colour here, so no entry is reused.
    styleName->printTextWithFontsAndColors({"2014 Coupe", "LX"}, {os::Font::boldSystemFont(15), os::Font::systemFont(11)},
                                           {os::Color::black(), *ZCNamedColorGray99()});
    window->addSubview(styleName);

    auto rating = os::make<ZCRatingView>(os::Rect(10, 184, 220, 22));
    window->addSubview(rating);
    // Not a whole number of stars, so the row must also show a partly filled one.
    rating->setAverageRatingOutOfNumberOfReview(3.5f, 5, 12);
    auto badge = os::make<ZCBadgeView>(os::Rect(240, 184, 22, 22));
    badge->setBackgroundColor(*ZCNamedColorRed());
    badge->setTextColor(os::Color::white());
    badge->setFont(os::Font::boldSystemFont(12));
    badge->setTextAlignment(os::TextAlignment::Center);
    window->addSubview(badge);
    // The text comes after the font because the badge is widened to fit the text in its current
    // font.
    badge->setText("128");

    auto gradient = os::make<ZCGradientLabel>(os::Rect(10, 216, 140, 30), std::vector<os::Color>{*ZCNamedColorBlue(), *ZCNamedColorLightBlue()},
                                              std::vector<os::Color>{*ZCNamedColorGrayCC(), *ZCNamedColorGray99()});
    window->addSubview(gradient);
    gradient->label()->setText("  Trims");
    gradient->label()->setTextColor(os::Color::white());
    gradient->toggleLabel();
    // The swatches start at 160, 198, 236 and 274, with gaps of 8 points, and the last ends at
    // 304, inside the window. Those with an even index get the gloss. The colours are names 4 to 7
    // of the generic list.
    for (int i = 0; i < 4; ++i) {
        auto swatch = os::make<ZCColorButton>(os::Rect(160 + i * 38, 216, 30, 30), i % 2 == 0);
        swatch->setBackgroundColor(*colorForGenericName(genericColorNames()[static_cast<std::size_t>(4 + i)]));
        window->addSubview(swatch);
    }

    auto media = os::make<ZCMediaView>(os::Rect(10, 256, 300, 120));
    // The picture is green over a blue background, so the pixel checks can tell which of the two
    // is showing.
    media->setImage(os::Image::filled({300, 120}, *ZCNamedColorGreen()));
    media->setBackgroundColor(*ZCNamedColorBlue());
    media->setTitle("Photos and videos of the 2014 Coupe, outside and in");
    window->addSubview(media);

    auto bordered = os::make<ZCBorderedView>(os::Rect(10, 386, 300, 40));
    bordered->setBackgroundColor(*ZCNamedColorYellow());
    bordered->setBorderPixelWidth(2);
    bordered->setBorderHexColor("#FF6634");
    window->addSubview(bordered);
    // A subview of the media view, so its origin of (0, 0) is (10, 256) in the window and it ends
    // at 306.
    auto fade = os::make<ZCCamoflageView>(os::Rect(0, 0, 300, 50));
    media->addSubview(fade);
    // The colour taken over is the media view's blue background, not the green picture it covers.
    fade->setTarget(media);
    fade->setDirection(1);

    auto strip = os::make<ZCAlphaIndexSelectorView>(os::Rect(0, 430, 320, 50));
    window->addSubview(strip);
    strip->setAlphaValues({"A", "B", "C", "F", "H"});
    // Run before labelAt is used below, so that the labels reflect the values just given.
    strip->reload();
    // The strip has a label for each of the 26 letters, not only for the five that have values.
    for (std::size_t i = 0; i < 26; ++i) strip->labelAt(i)->setFont(os::Font::fontWithName("HelveticaNeue", 10));
    // Index 5 is "F", one of the letters with a value. Without animation the selection is complete
    // at once.
    strip->labelAt(5)->selectWithAnimation(false);

    // The balloon ignores the size of 0 and takes its own 210 by 210, so it reaches from 55 to 265
    // across and from 480 to 690 down, just inside the 700-point window.
    auto balloon = os::make<ZCBalloonToolTipView>(os::Rect(55, 480, 0, 0));
    window->addSubview(balloon);
    balloon->toolTipLabel()->setText("Tap below to get the price and ask questions about this car.");

    os::testing::UIDriver driver(window);
    driver.layout();
    // Moves time on by a set amount after layout, so that the running indicators are at the same
    // point as in the reference image.
    os::testing::advance(1.5);
    // The image covers the whole window, but a mismatch does not say which view changed; the pixel
    // checks below each point to one.
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/widgets/reference/shared-views-gallery.png"));

    // In the button's own coordinates this is (22, 15), at mid-height and well clear of the
    // slanted edges. The tolerance of 2 in 255 allows for rounding to whole colour steps.
    EXPECT_TRUE(driver.pixelAt({30, 22}).isClose(*ZCNamedColorBlue(), 2.0 / 255));  // back arrow body
    EXPECT_TRUE(driver.pixelAt({2, 62}).isClose(os::Color::withWhite(0.9), 2.0 / 255));  // header strip
    EXPECT_TRUE(driver.pixelAt({60, 320}).isClose(*ZCNamedColorGreen(), 2.0 / 255));   // media picture
    // Four points above the bottom of the media view. The green still shows through the band, so
    // the expected colour is a darker mix rather than a palette colour.
    EXPECT_TRUE(driver.pixelAt({305, 372}).isClose(os::Color::withRGBA(0.17, 0.32, 0), 0.05));           // media band over it
    // The leftmost column of the bordered view, where the border is; slightly further in, the
    // yellow background would show.
    EXPECT_TRUE(driver.pixelAt({10, 400}).isClose(colorWithHexAlpha(0xFF6634, 1), 2.0 / 255));  // border
    // One point below the top of the camouflage view.
    EXPECT_TRUE(driver.pixelAt({150, 257}).isClose(*ZCNamedColorBlue(), 0.05));   // camouflage, solid end
    // One point above its lower end at 306, where almost nothing of the blue is left; the wider
    // tolerance allows for that remainder.
    EXPECT_TRUE(driver.pixelAt({150, 305}).isClose(*ZCNamedColorGreen(), 0.1));   // faded end shows the picture
    EXPECT_TRUE(driver.pixelAt({12, 186}).a() > 0);  // first star
    // Inside the balloon at (45, 20), above the label, which starts 30 points down, so no text can
    // cover this pixel.
    EXPECT_TRUE(driver.pixelAt({100, 500}).isClose(os::Color::withRGBA(0.076, 0.615, 0.92, 1), 2.0 / 255));  // balloon
}

}  // namespace
