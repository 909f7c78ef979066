// The dealer sales reviews table in a host, on the phone and the tablet: the empty row, the card
// nibs, heights from the sizing card, and a tap expanding a long card and collapsing it again.
#include <gtest/gtest.h>

#include "app/reviews/views/ZVDealerSalesReviewCell.h"
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

// The parameter picks the idiom: false runs a test on the phone configuration, true on the tablet
// one. Tests hand reviews to the controller and then call its data source and delegate methods
// directly, so counts, heights and taps are checked without sending touches through the table.
class ZVDealerSalesReviewTableTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        pad = GetParam();
        // This comes before the window is made, because the window takes its size from the current
        // device's screen bounds.
        os::Device::setCurrentConfiguration(pad ? os::Device::tabletConfiguration() : os::Device::phoneConfiguration());
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
        table = os::make<os::TableView>(window->bounds());
        window->addSubview(table);
        controller = os::make<ZVDealerSalesReviewTableController>();
        table->setDataSource(controller);
        table->setDelegate(controller);
    }
    // The configuration is shared static state, so a tablet run has to put the phone back for
    // whatever test follows.
    void TearDown() override { os::Device::setCurrentConfiguration(os::Device::phoneConfiguration()); }

    static os::Ref<ZVReview> review(const std::string& body) {
        auto r = ZVReview::review(true);
        r->setUserReviewTitle(std::string("Friendly staff"));
        r->setUserReviewBody(body);
        r->setOverallRating(4.5f);
        r->setDrrDealerRecommended(true);
        return r;
    }
    // The controller's result is dereferenced unchecked, so row must be one that it gives a height
    // for.
    double height(long row) { return *controller->tableViewHeightForRowAtIndexPath(*table, {0, row}); }

    bool pad = false;
    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZVDealerSalesReviewTableController> controller;
};

TEST_P(ZVDealerSalesReviewTableTest, WithoutReviewsThePhoneShowsOneBlankRow) {
    controller->setReviews(os::make<ZVReviews>());
    EXPECT_EQ(controller->tableViewNumberOfRowsInSection(*table, 0), pad ? 0 : 1);
    if (!pad) {
        auto cell = controller->tableViewCellForRowAtIndexPath(*table, {0, 0});
        EXPECT_EQ(cell->accessibilityLabel(), "No Sales Review");
    }
}

TEST_P(ZVDealerSalesReviewTableTest, ALongCardGrowsWhenTappedAndAShortOneKeepsItsHeight) {
    std::string longBody;
    // Ten copies of a 59-character sentence give 590 characters, long enough for the collapsed
    // card to cut the text.
    for (int i = 0; i < 10; ++i) longBody += "The paperwork took a while but the staff kept us informed. ";
    auto reviews = os::make<ZVReviews>();
    reviews->addReview(review(longBody));
    reviews->addReview(review("Quick and fair."));
    controller->setReviews(reviews);
    table->reloadData();
    ASSERT_TRUE(os::testing::waitForIdle());
    auto cell = std::dynamic_pointer_cast<ZVDealerSalesReviewCell>(controller->tableViewCellForRowAtIndexPath(*table, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->overallRecommended()->text(), "Yes");
    EXPECT_EQ(cell->reuseIdentifier(), "ConsumerReviewCell");

    // Both heights are taken before any tap and serve as the baselines for the comparisons below.
    double collapsed = height(0), shortCollapsed = height(1);
    EXPECT_EQ(controller->cellSizes().count("0_0"), 1u);
    controller->tableViewDidSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_TRUE(reviews->consumerReviewWithIndex(0)->expanded());
    // The expanded flag sits on the review, so the height must be worked out afresh after the tap;
    // a size still cached from the collapsed state would fail here.
    EXPECT_GT(height(0), collapsed + 20);
    controller->tableViewDidSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_EQ(height(0), collapsed);
    controller->tableViewDidSelectRowAtIndexPath(*table, {0, 1});
    // The short body already fits when collapsed, so expanding adds nothing and the heights match
    // exactly.
    EXPECT_EQ(height(1), shortCollapsed);

    // A new collection starts with an empty cache.
    controller->setReviews(os::make<ZVReviews>());
    EXPECT_TRUE(controller->cellSizes().empty());
}

INSTANTIATE_TEST_SUITE_P(Idioms, ZVDealerSalesReviewTableTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
