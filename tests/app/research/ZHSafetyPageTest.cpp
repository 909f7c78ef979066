// The safety page: rating strings, the grade and star conversions, the rows and the feature list,
// and the star rating view's stars.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/research/safety/ZHRatingString.h"
#include "app/research/safety/ZHSafetyPage.h"
#include "app/research/safety/ZHSafetyRatingView.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "os/device/Device.h"
#include "os/gfx/Context.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"

namespace {

// A text is split at ":::" into a title and a number, with -1 for a missing or unreadable number.
// Only the part right after the first separator counts, so "A:::2:::9" gives 2, and a number too
// large for 32 bits stops at 2147483647.
TEST(ZHRatingStringTest, TitlesAndValues) {
    struct Case { std::string text; std::optional<std::string> title; std::int32_t value; };
    for (const auto& c : std::vector<Case>{
             {"Frontal Offset:::3", "Frontal Offset", 3},
             {"Side:::-1", "Side", -1},
             {"Side:::0", "Side", 0},
             {"Rollover", "Rollover", -1},            // no separator: not rated
             {"Roof:::", "Roof", -1},                 // no value
             {"Roof:::x2", "Roof", -1},               // unreadable
             {"Roof::: 4 stars", "Roof", 4},          // a leading integer
             {":::2", "", 2},
             {"A:::2:::9", "A", 2},
             {"Big:::99999999999", "Big", 2147483647},
             {"", "", -1}})
        EXPECT_EQ(ZHRatingString::read(c.text), (ZHRatingString{c.title, c.value})) << c.text;
    // Entries that are not strings are dropped, not turned into unrated rows. Of the four values
    // here two remain, so "B" moves up from position 3 to position 1.
    auto list = ZHRatingString::readList(os::Array{os::Value("A:::1"), os::Value(3), os::Value(), os::Value("B")});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], (ZHRatingString{"B", -1}));
}

// For values 0 to 3 the grade is 4 minus the value, so 3 becomes grade 1, and anything else gives
// 0. Stars are the value plus one for 0 to 4, so 4 gives no grade but five stars. The 32-bit
// extremes are there because subtracting or adding before checking the range could overflow.
TEST(ZHSafetyPageTest, GradeAndStarConversions) {
    struct Case { std::int32_t value, grade; std::optional<double> stars; };
    for (auto c : std::vector<Case>{{3, 1, 4.0}, {2, 2, 3.0}, {1, 3, 2.0}, {0, 4, 1.0}, {-1, 0, std::nullopt},
                                    {4, 0, 5.0}, {7, 0, std::nullopt}, {-2, 0, std::nullopt},
                                    {INT32_MIN, 0, std::nullopt}, {INT32_MAX, 0, std::nullopt}}) {
        EXPECT_EQ(ZHSafetyPage::ipadIIHSToActualIIHSRating(c.value), c.grade) << c.value;
        EXPECT_EQ(ZHSafetyPage::nhtsaStarsForValue(c.value), c.stars) << c.value;
    }
}

// What is left over after the whole stars decides the next one: 0.2 leaves it empty, 0.5 makes it
// half and 0.8 fills it. The table does not fix where exactly between these values the result
// changes.
TEST(ZHSafetyRatingViewTest, StarsByThresholds) {
    using S = ZHSafetyRatingView::Star;
    struct Case { double rating; std::array<S, 5> stars; };
    for (const auto& c : std::vector<Case>{
             {3.2, {S::Full, S::Full, S::Full, S::Empty, S::Empty}},
             {3.5, {S::Full, S::Full, S::Full, S::Half, S::Empty}},
             {3.8, {S::Full, S::Full, S::Full, S::Full, S::Empty}},
             {0, {S::Empty, S::Empty, S::Empty, S::Empty, S::Empty}},
             {5, {S::Full, S::Full, S::Full, S::Full, S::Full}}})
        EXPECT_EQ(ZHSafetyRatingView::starsForRating(c.rating), c.stars) << c.rating;
}

// Draws the view into a recording context and keeps the text operations only. Stars are drawn as
// text, so the count gives stars plus shadows plus overlays, while clips are left out. Recording
// has to be on before drawRect() runs.
std::vector<os::DrawOperation> drawnTexts(ZHSafetyRatingView& view) {
    os::Context context(view.bounds().size, 1);
    context.setRecording(true);
    view.drawRect(context, view.bounds());
    std::vector<os::DrawOperation> out;
    for (const auto& op : context.operations())
        if (op.kind == os::DrawOperation::Kind::Text) out.push_back(op);
    return out;
}

TEST(ZHSafetyRatingViewTest, DrawsShadowsHalfOverlaysAndNotTested) {
    auto view = os::make<ZHSafetyRatingView>(os::Rect(0, 0, 120, 20));
    view->setFont(os::Font::systemFont(16));
    view->setRating(3.5);
    // 4 visible stars with a shadow each (3 full, 1 half in grey), the half overlay, one grey empty with its shadow.
    EXPECT_EQ(drawnTexts(*view).size(), 5u * 2 + 1);
    view->setHideEmptyStarRatings(true);
    // Nine texts: six for the three full stars with their shadows, one for the half star's clear
    // base, one for the clear empty star and one for the half overlay.
    EXPECT_EQ(drawnTexts(*view).size(), 3u * 2 + 2 + 1);  // clear empties and the half's base have no shadow
    // The half overlay is the left half of its own star: drawn in the same place, clipped at
    // its middle, so it never reaches the next star.
    {
        // Empty stars are shown again, so the half star's base is drawn in grey as in the first
        // count above.
        view->setHideEmptyStarRatings(false);
        os::Context context(view->bounds().size, 1);
        context.setRecording(true);
        view->drawRect(context, view->bounds());
        const auto& ops = context.operations();
        // A rating of 3.5 has one half star, so the first clip found belongs to it. The text right
        // before the clip is the star's base and the text right after it is the overlay; drawing
        // them in another order would break these checks.
        auto clip = std::find_if(ops.begin(), ops.end(), [](const os::DrawOperation& op) { return op.kind == os::DrawOperation::Kind::Clip; });
        ASSERT_NE(clip, ops.end());
        auto base = std::prev(clip), overlay = std::next(clip);
        ASSERT_EQ(base->kind, os::DrawOperation::Kind::Text);
        ASSERT_NE(overlay, ops.end());
        ASSERT_EQ(overlay->kind, os::DrawOperation::Kind::Text);
        EXPECT_EQ(overlay->path.boundingBox(), base->path.boundingBox());
        // The clip starts at the star's left edge and is half a line height wide, which is half of
        // the star's space.
        const os::Rect star = base->path.boundingBox(), half = clip->path.boundingBox();
        EXPECT_EQ(half.origin.x, star.origin.x);
        EXPECT_DOUBLE_EQ(half.size.width, view->font().lineHeight() / 2);  // each star takes a line height
        // Puts the flag back to the value it had before this block.
        view->setHideEmptyStarRatings(true);
    }
    // A missing rating and an unrated one are different: no value becomes 0, while -1 replaces all
    // the stars by a single text, drawn without a shadow.
    view->setRating(std::nullopt);
    EXPECT_EQ(view->rating(), 0);
    view->setRating(-1);
    auto ops = drawnTexts(*view);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "Not Tested");
}

class SafetyPageTest : public ::testing::Test {
protected:
    // The tablet configuration, the two rating view nibs and the scene must be in place before
    // open() takes the page out of the storyboard and loads its view.
    void SetUp() override {
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        ZVNHTSARatingView::registerNib();
        ZVIIHSRatingView::registerNib();
        ZHSafetyPage::registerScene("SafetyTest");
    }
    // The features go into the style, and the style into the page, before the view is loaded.
    // Leaving the features out gives a page without a safety feature list.
    os::Ref<ZHSafetyPage> open(const os::Value& detail, os::Ref<ZVStyleFeatures> features = nullptr) {
        auto style = ZHStyle::initWithDictionaryForTablet(detail, true);
        style->setFeatures(std::move(features));
        auto page = os::cast<ZHSafetyPage>(os::Storyboard::named("SafetyTest")->instantiateViewControllerWithIdentifier("Safety Ratings"));
        page->setStyle(style);
        // Called for its effect: asking for the view makes the page load it, so the rows exist
        // when the test looks at them.
        page->view();
        return page;
    }
};

TEST_F(SafetyPageTest, RowsForEachListAndTheSafetyFeatures) {
    auto features = ZVStyleFeatures::styleFeatures();
    auto group = ZVStyleFeatureGroup::featureGroupWithName("Safety");
    // The link is made in both directions: the category gets its parent group here, and the group
    // gets the category further down.
    auto category = ZVStyleFeatureCategory::featureCategoryWithNameAndParentGroup("Safety & Security", group);
    for (const char* name : {"Dual front airbags", "Side curtain airbags"}) category->addFeature(ZVStyleFeature::featureWithName(std::string(name)));
    group->addFeatureCategory(category);
    features->addFeatureGroup(group);
    // The lists mix rated, unrated and unusable entries. "Side Impact" has no value but still gets
    // a row, while the number 7 is not a string and gets none, hence three IIHS rows and two NHTSA
    // rows.
    auto page = open(os::Dictionary{{"styleId", 1},
                                    {"iihs", os::Array{os::Value("Frontal Offset:::3"), os::Value("Roof Strength:::-1"),
                                                       os::Value("Side Impact")}},
                                    {"nhtsa", os::Array{os::Value("Overall Rating:::4"), os::Value("Side Crash:::-1"),
                                                        os::Value(7)}}},
                     features);
    auto iihs = page->iihsContainer()->subviews();
    auto nhtsa = page->nhtsaContainer()->subviews();
    ASSERT_EQ(iihs.size(), 3u);
    ASSERT_EQ(nhtsa.size(), 2u);
    // Rows are stacked without gaps: each starts at the sum of the heights above it, and the
    // container is as high as that sum in the end.
    double y = 0;
    for (const auto& row : iihs) {
        EXPECT_EQ(row->frame().origin.y, y);
        y += row->frame().size.height;
    }
    EXPECT_EQ(page->iihsContainer()->frame().size.height, y);
    // Finds the first direct subview of the given type. The second argument is a null pointer used
    // for its type alone, and it is not read. The last line returns an empty pointer of the same
    // type as the one inside the loop, since both returns must agree.
    auto findIn = [](const os::Ref<os::View>& row, auto* type) {
        for (const auto& v : row->subviews())
            if (auto t = std::dynamic_pointer_cast<std::remove_pointer_t<decltype(type)>>(v)) return t;
        return decltype(std::dynamic_pointer_cast<std::remove_pointer_t<decltype(type)>>(row)){};
    };
    // IIHS: Good, then Not Tested twice (-1, and no value).
    EXPECT_TRUE(findIn(iihs[0], (ZVIIHSRatingView*)nullptr)->ratingIcon()->image());
    for (int i : {1, 2}) {
        auto v = findIn(iihs[i], (ZVIIHSRatingView*)nullptr);
        EXPECT_FALSE(v->ratingIcon()->image()) << i;
        EXPECT_EQ(v->ratingTitle()->text(), "Not Tested") << i;
    }
    // The title survives even though no value follows it.
    EXPECT_EQ(findIn(iihs[2], (os::Label*)nullptr)->text(), "Side Impact");
    // NHTSA: five stars, then the not-available state.
    auto five = findIn(nhtsa[0], (ZVNHTSARatingView*)nullptr);
    EXPECT_TRUE(five->notAvailableView()->isHidden());
    for (const auto& star : five->stars()) EXPECT_EQ(star->image(), five->full());
    EXPECT_FALSE(findIn(nhtsa[1], (ZVNHTSARatingView*)nullptr)->notAvailableView()->isHidden());
    // The feature list: two labels, content 6 below the last.
    std::vector<os::Ref<os::Label>> labels;
    // The scroller is searched by type, so other kinds of subviews in it do not disturb the count.
    for (const auto& v : page->scroller()->subviews())
        if (auto l = std::dynamic_pointer_cast<os::Label>(v)) labels.push_back(l);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->frame().origin, (os::Point{6, 6}));
    EXPECT_EQ(page->scroller()->contentSize().height, labels[1]->frame().maxY() + 6);
    EXPECT_EQ(page->pageNameForTracking(), "new_model_mydp_safety");
}

TEST_F(SafetyPageTest, NoListsAndNoSafetyGroup) {
    // "iihs" is a plain string here and not a list, and "nhtsa" is absent. Both have to end as an
    // empty container, not as a row made from the string.
    auto page = open(os::Dictionary{{"styleId", 1}, {"publicationState", "USED"}, {"iihs", "Good"}});
    EXPECT_TRUE(page->iihsContainer()->subviews().empty());
    EXPECT_EQ(page->iihsContainer()->frame().size.height, 0);
    EXPECT_TRUE(page->nhtsaContainer()->subviews().empty());
    // With no labels only the margins are left: 6 above and 6 below.
    EXPECT_EQ(page->scroller()->contentSize().height, 12);
    // The publication state "USED" changes the tracking name's prefix; the style without a state
    // in the test above counts as new.
    EXPECT_EQ(page->pageNameForTracking(), "used_model_mydp_safety");
}

}  // namespace
