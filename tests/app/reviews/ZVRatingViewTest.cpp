// The star rating view: the star images for a rating in single precision, and the count label.
#include <gtest/gtest.h>

#include "app/reviews/views/ZVRatingView.h"
#include "os/gfx/Image.h"

namespace {

// Gives one letter per star by comparing image references with the view's own images. If no images
// were loaded, null would equal null and every star would read as F, so the test below asserts
// that full() is set.
std::string starsOf(ZVRatingView& view) {
    std::string out;
    for (const auto& star : view.stars()) {
        auto image = star->image();
        out += image == view.full() ? 'F' : image == view.half() ? 'H' : image == view.empty() ? 'E' : '?';
    }
    return out;
}

// 4.7f is stored just below 4.7 and 3.7f just above 3.7, so the same printed fraction ends in a
// half star in one row and a full star in the other. Ratings outside 0 to 5 are clamped: 9 fills
// all five stars and -1 none.
TEST(ZVRatingViewTest, StarsForARating) {
    struct Case {
        float rating;
        const char* stars;
    } cases[] = {{3.5f, "FFFHE"}, {0, "EEEEE"}, {5, "FFFFF"}, {3.25f, "FFFEE"}, {4.8f, "FFFFF"}, {4.6f, "FFFFH"},
                 {4.2f, "FFFFE"}, {0.29f, "EEEEE"}, {4.7f, "FFFFH"}, {3.7f, "FFFFE"}, {9, "FFFFF"}, {-1, "EEEEE"}};
    for (bool big : {false, true}) {
        for (const auto& c : cases) {
            auto view = os::make<ZVRatingView>();
            view->setUsesBigStars(big);
            view->setRating(c.rating);
            EXPECT_EQ(starsOf(*view), c.stars) << c.rating << (big ? " big" : " small");
        }
    }
    auto view = os::make<ZVRatingView>();
    ASSERT_TRUE(view->full());
    view->setRating(2);
    // The stars touch once a rating is set, and the view fits them.
    double width = view->full()->size().width;
    EXPECT_EQ(view->stars()[1]->frame().origin.x, width);
    view->sizeToFit();
    EXPECT_EQ(view->frame().size.width, 5 * width);
}

TEST(ZVRatingViewTest, TheCountLabel) {
    struct Case {
        float count;
        bool spell;
        const char* text;
    } cases[] = {{12, true, "(12 sales reviews)"}, {1, true, "(1 sales review)"}, {2, true, "(2 sales reviews)"},
                 {1234, true, "(1234 sales reviews)"}, {12, false, "(12)"}};
    for (const auto& c : cases) {
        auto view = os::make<ZVRatingView>(os::Rect(0, 0, 200, 30));
        view->setRating(4);
        view->setReviewCountSpellItOut(c.count, c.spell);
        ASSERT_TRUE(view->spellOutLabel());
        EXPECT_EQ(view->spellOutLabel()->text(), c.text);
        EXPECT_EQ(view->spellOutLabel()->superview(), view);
    }
    auto view = os::make<ZVRatingView>();
    // A count of 0.5 is below one review, so a view that has no label yet does not create one.
    view->setReviewCountSpellItOut(0.5f, true);
    EXPECT_FALSE(view->spellOutLabel());
    view->setReviewCountSpellItOut(3, false);
    view->showAsterisk();
    EXPECT_TRUE(view->spellOutLabel()->isHidden());
    EXPECT_FALSE(view->asteriskView()->isHidden());
    // The label already exists this time, so the small count empties its text instead of removing
    // it, and the asterisk shown before is hidden again.
    view->setReviewCountSpellItOut(0.5f, true);
    EXPECT_EQ(view->spellOutLabel()->text(), "");
    EXPECT_TRUE(view->asteriskView()->isHidden());
}

}  // namespace
