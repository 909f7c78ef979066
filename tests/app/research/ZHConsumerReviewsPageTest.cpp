// The owner-review list and the year averages of the tablet owner-ratings page, on records built
// from owner-review replies.
#include <gtest/gtest.h>

#include "app/finder/model/ZHStyle.h"
#include "app/research/owners/ZHConsumerReviewSummaryTableController.h"
#include "app/research/owners/ZHConsumerReviewTableController.h"
#include "os/json/JSONReader.h"
#include "os/ui/TableView.h"

namespace {

// Joins the text without escaping, so body and favorites must not contain quotes or backslashes.
// Suggested improvements are empty in each review, which leaves that part out of the height
// comparisons.
std::string ownerReviewJson(int id, const std::string& body, const std::string& favorites) {
    return "{\"reviewId\": \"r" + std::to_string(id) + "\", \"title\": \"Review " + std::to_string(id) +
           "\", \"author\": \"Owner " + std::to_string(id) + "\", \"body\": \"" + body +
           "\", \"favoriteFeatures\": \"" + favorites + "\", \"suggestedImprovements\": \"\", \"overallRating\": 4.5}";
}

// Builds a style whose reviews are numbered from 0. The moreComing flag decides whether the list
// offers to load more.
os::Ref<ZHStyle> styleWithReviews(int count, bool moreComing) {
    std::string reviews;
    for (int i = 0; i < count; ++i) {
        if (i) reviews += ",";
        // Odd reviews get a body of 400 letters and even ones a short body; reviews 0, 3, 6 and so
        // on have no favourite features. Rows 0 and 2 therefore share the same body, which the
        // height test relies on.
        reviews += ownerReviewJson(i, i % 2 ? std::string(400, 'w') : "Short body.", i % 3 ? "Seats" : "");
    }
    // The three years differ in what a tap may do: 2015 has 30 reviews, 2014 has none and 2013 has
    // 5.
    std::string text = "{\"moreComing\": " + std::string(moreComing ? "true" : "false") + ", \"reviews\": [" + reviews +
                       "], \"averageCrrRatings\": [{\"year\": 2015, \"reviewsCount\": 30, \"overallRating\": 4.2},"
                       " {\"year\": 2014, \"reviewsCount\": 0}, {\"year\": 2013, \"reviewsCount\": 5}]}";
    auto value = os::JSONReader::read(text).value();
    auto style = os::make<ZHStyle>();
    style->setConsumerReviews(ZHConsumerReviews::consumerReviewsWithDictionary(&value));
    return style;
}

// Wires a controller to a table 418 points wide. The style and table are set before refresh, which
// needs both, and the layout at the end makes the table ask for its rows, so that sizes are
// already cached when a test starts.
struct ReviewListFixture {
    explicit ReviewListFixture(os::Ref<ZHStyle> s) : style(std::move(s)) {
        table = os::make<os::TableView>(os::Rect(0, 0, 418, 700));
        controller = os::make<ZHConsumerReviewTableController>();
        controller->setStyle(style);
        controller->setTable(table);
        controller->refresh();
        table->layoutIfNeeded();
    }
    // Asks the controller directly, as the table does during layout. The dereference relies on the
    // controller giving a height for the row.
    double height(long row) {
        return *controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath::forRowInSection(row, 0));
    }
    os::Ref<ZHStyle> style;
    os::Ref<os::TableView> table;
    os::Ref<ZHConsumerReviewTableController> controller;
};

TEST(ZHConsumerReviewTableControllerTest, FirstReviewExpandedAndHeightsCachedUntilRotation) {
    ReviewListFixture list(styleWithReviews(3, true));
    EXPECT_EQ(list.controller->expandedIndices(), (std::set<long>{0}));
    // More reviews are coming, so the footer offers to load them.
    EXPECT_EQ(list.table->tableFooterView(), list.controller->loadMoreView());
    double expanded = list.height(0);
    // Row 2 has the same short body but is collapsed: the two captions and their gaps make the
    // difference even without improvements.
    double collapsed = list.height(2);
    // The gaps alone make 2 * 10 + 2 * 5 = 30 points, and the captions add their own height, so
    // the difference has to be greater than 30.
    EXPECT_GT(expanded, collapsed + 2 * 10 + 2 * 5);
    // The key is the section and the row joined by an underscore, so "0_1" is row 1 of section 0.
    ASSERT_TRUE(list.controller->cellSizes().count("0_1"));
    // Keeps the old entry alive after it is replaced. Comparing the handles later shows whether a
    // row was measured again, even if its height came out the same.
    auto cached = list.controller->cellSizes().at("0_1");

    // A tap expands row 1 and measures only that row again.
    list.controller->tableViewDidSelectRowAtIndexPath(*list.table, os::IndexPath::forRowInSection(1, 0));
    EXPECT_EQ(list.controller->expandedIndices(), (std::set<long>{0, 1}));
    EXPECT_NE(list.controller->cellSizes().at("0_1"), cached);
    // Row 1 has the long body, so opening it must make it taller than its collapsed size.
    EXPECT_GT(list.height(1), cached->totalHeight);

    // Load more keeps expansions and sizes; rotation keeps expansions but measures again at the new width.
    auto row0 = list.controller->cellSizes().at("0_0");
    // The same handle for row 0 afterwards shows that nothing was thrown away and measured again.
    list.controller->relayout();
    EXPECT_EQ(list.controller->cellSizes().at("0_0"), row0);
    EXPECT_EQ(list.controller->expandedIndices(), (std::set<long>{0, 1}));
    // The frame changes before didRotate, because sizes are kept by width and the controller has
    // to find the new one.
    list.table->setFrame(os::Rect(0, 0, 250, 700));
    list.controller->didRotate();
    list.table->layoutIfNeeded();
    EXPECT_GT(list.height(1), 0);
    EXPECT_NE(list.controller->cellSizes().at("0_0"), row0);
    EXPECT_GT(list.controller->cellSizes().at("0_0")->totalHeight, 0);
    // Turning back takes the sizes kept at that width, but for a row expanded or collapsed meanwhile.
    list.controller->tableViewDidSelectRowAtIndexPath(*list.table, os::IndexPath::forRowInSection(2, 0));
    auto narrow = list.controller->cellSizes().at("0_0");
    list.table->setFrame(os::Rect(0, 0, 418, 700));
    list.controller->didRotate();
    EXPECT_EQ(list.controller->cellSizes().at("0_0"), row0);
    // Compared with the collapsed height at this same width, so the gain comes from the row being
    // open and not from the turn.
    EXPECT_GT(list.controller->cellSizes().at("0_2")->totalHeight, collapsed);
    list.table->setFrame(os::Rect(0, 0, 250, 700));
    list.controller->didRotate();
    // The narrow sizes were kept as well, so turning a third time brings back the entry read
    // before.
    EXPECT_EQ(list.controller->cellSizes().at("0_0"), narrow);

    // A refresh (re-sort, other year) collapses everything but the first row.
    list.controller->refresh();
    // Rows 1 and 2 were open until this refresh.
    EXPECT_EQ(list.controller->expandedIndices(), (std::set<long>{0}));
}

TEST(ZHConsumerReviewTableControllerTest, ATurnMeasuresTheRowsInViewOnlyAndKeepsTheRowAtTheTop) {
    ReviewListFixture list(styleWithReviews(300, false));
    auto row = [](long r) { return os::IndexPath::forRowInSection(r, 0); };
    // The list has 300 reviews, but the first layout leaves fewer than 20 sizes, so the cost does
    // not grow with the length of the list.
    EXPECT_LT(list.controller->cellSizes().size(), 20u);
    list.table->scrollToRowAtIndexPath(row(150), os::TableViewScrollPosition::Top, false);
    list.table->layoutIfNeeded();
    // Narrower rows become taller, so keeping the old content offset would bring another row to
    // the top.
    list.table->setFrame(os::Rect(0, 0, 250, 700));
    list.controller->didRotate();
    list.table->layoutIfNeeded();
    // Most rows above 150 have never been measured, so the test does not expect a certain offset.
    // It asks that row 150 is still the first in view and that its upper edge lies exactly at the
    // offset, without being partly scrolled away.
    EXPECT_EQ(list.table->indexPathsForVisibleRows().front(), row(150));
    EXPECT_EQ(list.table->rectForRowAtIndexPath(row(150)).minY(), list.table->contentOffset().y);
    // Each row in view is measured at the new width, as a list measuring every row would.
    const auto& sizes = list.controller->cellSizes();
    // Still below 20 after the scroll and the turn, so jumping to row 150 did not measure the rows
    // passed over.
    EXPECT_LT(sizes.size(), 20u);
    for (const auto& path : list.table->indexPathsForVisibleRows()) {
        // Stops with the row number if a size is missing, before the lookup in the next line would
        // fail on the absent key.
        ASSERT_TRUE(sizes.count("0_" + std::to_string(path.row))) << path.row;
        EXPECT_EQ(list.table->rectForRowAtIndexPath(path).height(), sizes.at("0_" + std::to_string(path.row))->totalHeight);
    }
}

TEST(ZHConsumerReviewTableControllerTest, ARowShowsTheAuthorOfTheReviewItHoldsNow) {
    ReviewListFixture list(styleWithReviews(2, true));
    // Fetches the cell anew at each call. A cell of another type gives an empty text, so the
    // comparison fails and the test does not crash.
    auto author = [&](long row) {
        auto cell = std::dynamic_pointer_cast<ZHConsumerReviewCell>(
            list.controller->tableViewCellForRowAtIndexPath(*list.table, os::IndexPath::forRowInSection(row, 0)));
        return cell ? cell->userLabel()->text() : std::string();
    };
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // text begins with these words; whatever follows "on" is left open.
    EXPECT_EQ(author(1).rfind("Owner 1 on", 0), 0u) << author(1);
    // Other reviews under the same rows (a page read again), without a refresh: the lines follow.
    auto value = os::JSONReader::read("{\"moreComing\": false, \"reviews\": [" + ownerReviewJson(7, "Other.", "") + "," +
                                      ownerReviewJson(8, "Other.", "") + "]}")
                     .value();
    // The style object stays the same and only its reviews are replaced, so a row has to read its
    // review from the style again and not from something remembered for that row.
    list.style->setConsumerReviews(ZHConsumerReviews::consumerReviewsWithDictionary(&value));
    list.controller->relayout();
    EXPECT_EQ(author(0).rfind("Owner 7 on", 0), 0u) << author(0);
    // A turn takes up kept sizes, and these must not bring the former author back with them.
    list.controller->didRotate();
    EXPECT_EQ(author(1).rfind("Owner 8 on", 0), 0u) << author(1);
}

TEST(ZHConsumerReviewTableControllerTest, NoFooterWithoutMoreAndAnEmptyListHasNoRows) {
    ReviewListFixture done(styleWithReviews(2, false));
    EXPECT_FALSE(done.table->tableFooterView());
    EXPECT_EQ(done.table->numberOfRowsInSection(0), 2);
    ReviewListFixture none(styleWithReviews(0, false));
    EXPECT_EQ(none.table->numberOfRowsInSection(0), 0);
    // Nothing more is coming, so an empty list must not look as if it were still loading.
    EXPECT_FALSE(none.controller->loadMoreActivityIndicator()->isAnimating());
}

// Keeps each year it is told about, so an empty list means that the taps were refused.
struct YearDelegate : ZHConsumerReviewSummaryTableControllerDelegate {
    std::vector<os::Ref<ZHAverageConsumerReview>> chosen;
    void didSelectYear(const os::Ref<ZHAverageConsumerReview>& average) override { chosen.push_back(average); }
};

TEST(ZHConsumerReviewSummaryTableControllerTest, RowsTextsAndAYearWithoutReviewsIsRefused) {
    auto style = styleWithReviews(3, false);
    auto table = os::make<os::TableView>(os::Rect(0, 0, 300, 700));
    auto summary = os::make<ZHConsumerReviewSummaryTableController>();
    auto delegate = std::make_shared<YearDelegate>();
    summary->setStyle(style);
    summary->setTable(table);
    summary->setDelegate(delegate);
    summary->reload();
    // Three years make four rows: row 0 repeats the selected year at the top, and rows 1 to 3 are
    // 2015, 2014 and 2013.
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    auto text = [&](long row) {
        auto cell = std::dynamic_pointer_cast<ZHAverageReviewCell>(
            summary->tableViewCellForRowAtIndexPath(*table, os::IndexPath::forRowInSection(row, 0)));
        return cell->titleLabel()->text() + " " + cell->numberOfReviewsLabel()->text();
    };
    EXPECT_EQ(text(0), "2015 Average Consumer Rating (30 total reviews)");
    EXPECT_EQ(text(2), "2014 Average Consumer Rating (0 total reviews)");
    auto reviews = style->consumerReviews();
    auto first = reviews->selectedAverage();
    // Row 0, the year already shown and a year with no reviews change nothing.
    for (long row : {0L, 1L, 2L}) summary->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath::forRowInSection(row, 0));
    EXPECT_EQ(reviews->selectedAverage(), first);
    EXPECT_TRUE(delegate->chosen.empty());
    // The three loaded reviews stay, since a refused tap must not empty the list.
    EXPECT_EQ(reviews->reviewCount(), 3);
    // Another year with reviews is chosen and empties the list until its page arrives.
    summary->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath::forRowInSection(3, 0));
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // Row 3 is the third year because of the extra row at the top.
    EXPECT_EQ(delegate->chosen[0]->year(), 2013);
    EXPECT_EQ(reviews->reviewCount(), 0);

    auto fetching = ZHAverageReviewCell::cellWithIdentifier("OtherYearsCell");
    // An average with nothing filled in gets placeholder texts, not a year and a count of zero.
    fetching->updateWithAverageReview(os::make<ZHAverageConsumerReview>());
    EXPECT_EQ(fetching->titleLabel()->text(), "Fetching");
    EXPECT_EQ(fetching->numberOfReviewsLabel()->text(), "...");
}

}  // namespace
