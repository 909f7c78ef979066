/*
 * Covers the text and strip widgets: where a label puts its line, how labels select and toggle,
 * which stars and message a rating gives, where a media view's band lies, and how the letter strip
 * turns touches into group numbers. Small recorder structs stand in as delegates and keep each
 * report in order, so a test can compare the whole sequence and notice a missing or repeated one.
 * The letter strip has its own fixture because it needs a window for taps and for converting
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/pickers/ZCAlphaIndexSelectorView.h"
#include "app/widgets/labels/ZCGradientLabel.h"
#include "app/widgets/labels/ZCLabel.h"
#include "app/widgets/views/ZCMediaView.h"
#include "app/widgets/views/ZCRatingView.h"
#include "app/widgets/labels/ZCSelectableLabel.h"
#include "os/gfx/Context.h"
#include "os/testing/UIDriver.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Renderer.h"
#include "os/ui/Window.h"

namespace {

TEST(LabelsTest, ZCLabelPlacesOneLineAtTopMiddleOrBottom) {
    // The odd height makes the rounding visible. With a text height of 20, say, the line starts at
    // 0 for the top, floor(31 / 2) = 15 for the middle and 31 for the bottom.
    auto label = os::make<ZCLabel>(os::Rect(0, 0, 200, 51));
    // Two lines are allowed but the text fills one, so there is spare height to distribute.
    label->setNumberOfLines(2);
    label->setText("One line");
    const double h = label->drawnTextRect().size.height;
    ASSERT_GT(h, 0);
    label->setBaselineAdjustment(os::BaselineAdjustment::AlignBaselines);
    EXPECT_EQ(label->drawnTextRect().origin.y, 0);
    label->setBaselineAdjustment(os::BaselineAdjustment::AlignCenters);
    EXPECT_EQ(label->drawnTextRect().origin.y, std::floor((51 - h) / 2));
    label->setBaselineAdjustment(os::BaselineAdjustment::None);
    EXPECT_EQ(label->drawnTextRect().origin.y, 51 - h);
}

TEST(LabelsTest, ZCLabelTextShowsInItsTextColour) {
    auto label = os::make<ZCLabel>(os::Rect(0, 0, 120, 40));
    label->setText("MMMM");
    // Large bold letters give strokes with a solid inside; thin ones could consist of blended edge
    // pixels that are not close to pure red.
    label->setFont(os::Font::boldSystemFont(30));
    label->setTextColor(os::Color::red());
    auto image = os::Renderer::imageOfView(*label, 1);
    bool red = false;
    for (int x = 0; x < image->pixelWidth() && !red; ++x)
        for (int y = 0; y < image->pixelHeight() && !red; ++y) red = image->pixelAt(x, y).isClose(os::Color::red());
    EXPECT_TRUE(red);
}

// Serves two unrelated delegate interfaces, with one list for each.
struct LabelRecorder : ZCSelectableLabelDelegate, ZCGradientLabelToggleDeleate {
    std::vector<bool> selections, toggles;
    void onLabelSelectedShouldAnimate(ZCSelectableLabel&, bool animate) override { selections.push_back(animate); }
    void didToggleDelegateState(ZCGradientLabel&, bool state) override { toggles.push_back(state); }
};

TEST(LabelsTest, SelectableLabelTapsOnlyWhenEnabledAndKeepsItsColourWhenDeselected) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto label = os::make<ZCSelectableLabel>(os::Rect(10, 10, 100, 30));
    label->setText("A");
    window->addSubview(label);
    auto recorder = std::make_shared<LabelRecorder>();
    label->setDelegate(std::shared_ptr<ZCSelectableLabelDelegate>(recorder));
    os::testing::UIDriver driver(window);
    // The disabled tap comes first, while the list is still empty, so any report from it would
    // show.
    label->setEnabled(false);
    driver.tap(label);
    EXPECT_TRUE(recorder->selections.empty());
    label->setEnabled(true);
    label->setTextColor(label->unselectedColor());
    driver.tap(label);
    EXPECT_EQ(recorder->selections, std::vector<bool>{true});
    EXPECT_TRUE(label->isSelected());
    label->deselect();
    EXPECT_FALSE(label->isSelected());
    EXPECT_EQ(label->textColor(), colorWithHexAlpha(0x1F1F1F, 1));
}

TEST(LabelsTest, GradientLabelTogglesBetweenItsGradients) {
    std::vector<os::Color> on{os::Color::red(), os::Color::blue()}, off{os::Color::gray(), os::Color::white()};
    auto label = os::make<ZCGradientLabel>(os::Rect(0, 0, 100, 30), on, off);
    auto recorder = std::make_shared<LabelRecorder>();
    label->setDelegate(recorder);
    EXPECT_EQ(label->UIColors(), off);
    // The label starts with the off gradient. toggleLabel() returns the state it has just entered,
    // and the delegate receives that same value.
    EXPECT_TRUE(label->toggleLabel());
    EXPECT_EQ(label->UIColors(), on);
    EXPECT_FALSE(label->toggleLabel());
    EXPECT_TRUE(label->toggleLabel());
    EXPECT_EQ(recorder->toggles, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(label->label()->frame(), label->bounds());
}

TEST(LabelsTest, RatingStarsAndMessages) {
    // Each case gives a rating out of 5, the review count, the expected stars from left to right
    // and the message.
    struct Case { float rating; unsigned reviews; std::vector<std::string> stars; const char* message; };
    const std::string F = "Star-full.png", H = "Star-half.png", E = "Star-empty.png";
    // Any fraction tested here becomes a half star, so 3.2 and 3.5 draw the same row, while 4.0
    // has none. The message depends on the review count alone: 0 gives "No Ratings", and 1 keeps
    // the plural.
    const Case cases[] = {
        {3.5f, 0, {F, F, F, H, E}, "No Ratings"},
        {4.0f, 12, {F, F, F, F, E}, "12 Ratings"},
        {3.2f, 1, {F, F, F, H, E}, "1 Ratings"},
    };
    for (const auto& c : cases) {
        auto view = os::make<ZCRatingView>(os::Rect(0, 0, 200, 20));
        view->setAverageRatingOutOfNumberOfReview(c.rating, 5, c.reviews);
        EXPECT_EQ(view->starNames(), c.stars);
        EXPECT_EQ(view->message(), c.message);
        // Has to stop the test on failure, because the line below reads the second sublayer.
        ASSERT_EQ(view->layer()->sublayers().size(), 5u);
        const double w = view->ratingStarSize().width;
        // Positions are centres: the second star spans w to 2w, so its centre is at 1.5w.
        EXPECT_EQ(view->layer()->sublayers()[1]->position().x, w * 1.5);  // touching, no gap
    }
}

TEST(LabelsTest, MediaViewBandEndsAtTheContentBottom) {
    auto view = os::make<ZCMediaView>(os::Rect(0, 0, 320, 200));
    view->setContentInsets({10, 10, 10, 10});
    EXPECT_EQ(view->contentRect(), os::Rect(10, 10, 300, 180));
    // The content starts at 10 and is 200 - 20 = 180 high, so it ends at 190. The band is two text
    // lines high and is measured up from there.
    EXPECT_EQ(view->bandRect().maxY(), 190);
    EXPECT_DOUBLE_EQ(view->bandRect().size.height, 2 * os::Font::fontWithName("Helvetica-Bold", 16).lineHeight());
}

struct IndexRecorder : ZCAlphaIndexSelectorViewDelegate {
    std::vector<std::pair<int, bool>> reports;
    void onIndexSelectedShouldAnimate(int index, bool animate) override { reports.emplace_back(index, animate); }
};

class AlphaIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        strip = os::make<ZCAlphaIndexSelectorView>(os::Rect(0, 100, 280, 50));
        window->addSubview(strip);
        strip->setDelegate(recorder);
    }
    os::Ref<os::Window> window;
    os::Ref<ZCAlphaIndexSelectorView> strip;
    std::shared_ptr<IndexRecorder> recorder = std::make_shared<IndexRecorder>();
};

TEST_F(AlphaIndexTest, LettersReportTheirGroupOrTheNearestEarlierOne) {
    strip->setAlphaValues({"B", "D"});
    strip->reload();
    os::testing::UIDriver driver(window);
    for (std::size_t i : {0, 1, 2, 3, 4, 25}) driver.tap(strip->labelAt(i));
    // B is group 0 and D is group 1. A has no earlier group and gives -1, C falls back to B, and E
    // and Z fall back to D. Taps ask for animation.
    EXPECT_EQ(recorder->reports, (std::vector<std::pair<int, bool>>{{-1, true}, {0, true}, {0, true}, {1, true}, {1, true}, {1, true}}));
    // With no groups at all, any letter tapped has nothing to fall back to and reports -1.
    strip->setAlphaValues({});
    strip->reload();
    recorder->reports.clear();
    driver.tap(strip->labelAt(7));
    EXPECT_EQ(recorder->reports, (std::vector<std::pair<int, bool>>{{-1, true}}));
}

TEST_F(AlphaIndexTest, ASweepReportsEachLetterOnceWithoutAnimation) {
    strip->setAlphaValues({"A", "B", "C", "D"});
    strip->reload();
    ASSERT_EQ(strip->alphaFrames().size(), 26u);
    auto pan = strip->gestureRecognizers().front();
    auto at = [&](std::size_t i) {
        auto f = strip->alphaFrames()[i];
        // The frames are in the strip's own coordinates; a null view converts to the window's,
        // which adds the strip's y of 100.
        return strip->convertPointToView({f.midX(), f.midY()}, nullptr);
    };
    pan->simulateState(os::GestureRecognizerState::Began, at(0));
    // Repeated positions inside one letter must stay silent; only crossing into another letter
    // reports.
    for (auto i : {0, 0, 1, 1, 2}) pan->simulateState(os::GestureRecognizerState::Changed, at(static_cast<std::size_t>(i)));
    pan->simulateState(os::GestureRecognizerState::Ended, at(2));
    EXPECT_EQ(recorder->reports, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}}));
    EXPECT_FALSE(strip->isPanning());
    EXPECT_TRUE(strip->labelAt(2)->isSelected());
    EXPECT_FALSE(strip->labelAt(1)->isSelected());
}

TEST_F(AlphaIndexTest, ReloadAfterAWidthChangeMovesTheSameLabels) {
    strip->reload();
    auto first = strip->labelAt(25);
    // Counted before the resize, so that labels added a second time would show up as a larger
    // number.
    const auto count = strip->subviews().size();
    strip->setFrame(os::Rect(0, 100, 540, 50));
    strip->reload();
    EXPECT_EQ(strip->subviews().size(), count);
    EXPECT_EQ(strip->labelAt(25), first);
    // Margins of 10 leave 540 - 20 = 520 points for 26 letters, 20 each. Vertically, (50 - 20) / 2
    // = 15.
    EXPECT_EQ(first->frame(), os::Rect(10 + 20 * 25, 15, 20, 20));
    EXPECT_EQ(strip->alphaFrames().size(), 26u);
}

}  // namespace
