// The tablet style detail's "Consumer Ratings" page as the launched application installs it:
// the year averages and owner reviews from the fixture back end, sorting, loading more and a
// failed page.
#include <gtest/gtest.h>

#include "TabletLaunchTest.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/owners/ZHConsumerReviewsPage.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewController.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Builds the JSON body of one review page with ids p<first> up to p<first + count - 1>, so two
// calls with overlapping ranges yield the same reviews twice. A comma goes before each review but
// the first, and a count of 0 leaves an empty array.
std::string scriptedOwnerPage(int first, int count, bool moreComing) {
    std::string reviews;
    for (int i = first; i < first + count; ++i) {
        if (i > first) reviews += ",";
        reviews += "{\"reviewId\": \"p" + std::to_string(i) + "\", \"title\": \"Owner review " + std::to_string(i) +
                   "\", \"author\": \"Driver " + std::to_string(i) +
                   "\", \"body\": \"Comfortable on long trips.\", \"overallRating\": 4}";
    }
    return "{\"crrReviews\": {\"moreComing\": " + std::string(moreComing ? "true" : "false") + ", \"reviews\": [" +
           reviews + "]}}";
}

// Each test calls start() first, because openRatings() hangs the style screen under the root
// controller of that host's key window.
class ConsumerRatingsLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // Returns null when the scene is not a ZHStyleController, when the screen has not loaded after
    // settling, or when the visible pages are not exactly one ratings page. Tests must therefore
    // assert the result before using it.
    os::Ref<ZHConsumerReviewsPage> openRatings(os::HeadlessHost& host) {
        auto screen = os::cast<ZHStyleController>(
            os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
        if (!screen) return nullptr;
        // The style and subnav are set before view() is first asked for below.
        screen->setStyle(styleNamedOrFirst("Ferro", 2015));
        screen->setSubnav(0);
        auto root = host.keyWindow()->rootViewController();
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        settle(host);
        if (!screen->loaded()) return nullptr;
        screen->helpOverlayTapped();
        host.runFor(0.4);
        // Held by the fixture, so the screen outlives this call while a test works on its page.
        screen_ = screen;
        screen->pageSegments()->setSelectedSegmentIndex(4);
        // The index was set from code, so the change event is sent by hand to run the screen's
        // handler as a tap would.
        screen->pageSegments()->sendActionsForControlEvents(os::ControlEventValueChanged);
        host.runFor(0.6);
        settle(host);
        auto pages = screen->visiblePages();
        return pages.size() == 1 ? os::cast<ZHConsumerReviewsPage>(pages[0]) : nullptr;
    }
    // The decoded path of one review page of the style.
    std::string pagePath(const ZHStyle& style, int page) {
        // Cutting at the '?' drops the query, so the same path also finds requests made in another
        // sort order. Without a '?', find gives npos and the whole path is kept.
        auto path = ZHFinderRepository::sharedInstance()->loadCrrPath(style, "DATE", page);
        return path.substr(0, path.find('?'));
    }
    long rows(const ZHConsumerReviewsPage& page) {
        return page.reviewTableController()->table()->numberOfRowsInSection(0);
    }
    // Matches a whole log line exactly, wherever it stands in the log; it does not tell how often
    // the line was written.
    bool tracked(const std::string& line) {
        auto lines = log->lines();
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    os::Ref<ZHStyleController> screen_;
};

TEST_F(ConsumerRatingsLaunchTest, PageShowsYearAveragesAndTheReviewsOfTheSelectedYear) {
    auto host = start();
    EXPECT_TRUE(os::cast<ZHConsumerReviewsPage>(
        os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Consumer Ratings")));
    auto page = openRatings(*host);
    ASSERT_TRUE(page);
    auto reviews = page->style()->consumerReviews();
    ASSERT_TRUE(reviews && reviews->hasReviews());
    EXPECT_FALSE(page->reviewsView()->isHidden());
    EXPECT_TRUE(page->noReviewLabel()->isHidden());
    EXPECT_GT(rows(*page), 0);
    EXPECT_EQ(rows(*page), reviews->reviewCount());
    // The summary table has one row more than there are averages.
    EXPECT_EQ(page->reviewSummaryTableController()->table()->numberOfRowsInSection(0), reviews->averageCount() + 1);
    // The first review starts out expanded.
    EXPECT_EQ(page->reviewTableController()->expandedIndices(), (std::set<long>{0}));
    auto requests = server.backend().requestsTo(pagePath(*page->style(), 0));
    // Guards the back() call below, which needs at least one request.
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().query.find("sort=DATE"), std::string::npos);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_consumer_ratings.png"));
}

TEST_F(ConsumerRatingsLaunchTest, SortPopoverReloadsTheFirstPageInTheChosenOrder) {
    auto host = start();
    auto page = openRatings(*host);
    ASSERT_TRUE(page);
    // Forgets the requests made while opening, so the count of one below covers only the reload by
    // the sort.
    server.backend().clearRequests();
    page->sortButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);
    settle(*host);
    auto popover = page->sortPopoverController();
    ASSERT_TRUE(popover);
    auto table = std::dynamic_pointer_cast<os::TableViewController>(popover->contentViewController());
    ASSERT_TRUE(table);
    // Row 0 carries the checkmark because the page opened in date order.
    EXPECT_EQ(table->tableViewCellForRowAtIndexPath(*table->tableView(), os::IndexPath::forRowInSection(0, 0))->accessoryType(),
              os::TableViewCellAccessoryType::Checkmark);
    // Row 1 is the highest rating choice; picking it also closes the popover.
    table->tableViewDidSelectRowAtIndexPath(*table->tableView(), os::IndexPath::forRowInSection(1, 0));
    settle(*host);
    EXPECT_FALSE(page->sortPopoverController());
    EXPECT_EQ(page->sortValue(), "HIGHEST_RATING");
    auto requests = server.backend().requestsTo(pagePath(*page->style(), 0));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].query.find("sort=HIGHEST_RATING"), std::string::npos);
    auto reviews = page->style()->consumerReviews();
    // Compares neighbours, so equal ratings may follow each other; with fewer than two reviews the
    // loop checks nothing.
    for (int i = 1; i < reviews->reviewCount(); ++i)
        EXPECT_GE(reviews->reviewForIndex(i - 1)->ratingOverall(), reviews->reviewForIndex(i)->ratingOverall());
    EXPECT_TRUE(tracked("mobile_app_used_model_mydp_consumer_reviews:sort:criteria=rating-desc"));
}

TEST_F(ConsumerRatingsLaunchTest, LoadMoreAsksTheNextPageSkipsHeldReviewsAndAFailedPageStopsTheFooter) {
    auto host = start();
    // Must be the same lookup as in openRatings(), or the scripted paths would belong to another
    // style.
    auto firstStyleFound = styleNamedOrFirst("Ferro", 2015);
    ASSERT_TRUE(firstStyleFound);
    // The scripts go in before the page opens, since opening already requests page 0. It holds p0
    // to p24 and announces more, which puts the load more view in the footer.
    server.backend().script("GET", pagePath(*firstStyleFound, 0), {.body = scriptedOwnerPage(0, 25, true)});
    // Holds p20 to p29: p20 to p24 are already in the list and p25 to p29 are new, so 25 rows
    // become 30. It announces more again, so a third page can be asked for.
    server.backend().script("GET", pagePath(*firstStyleFound, 1), {.body = scriptedOwnerPage(20, 10, true)});
    server.backend().script("GET", pagePath(*firstStyleFound, 2), {.status = 500});
    auto page = openRatings(*host);
    ASSERT_TRUE(page);
    auto list = page->reviewTableController();
    EXPECT_EQ(rows(*page), 25);
    EXPECT_EQ(list->table()->tableFooterView(), list->loadMoreView());
    // Expands row 3 beside row 0, giving the set {0, 3} that must outlast the next page.
    list->tableViewDidSelectRowAtIndexPath(*list->table(), os::IndexPath::forRowInSection(3, 0));
    list->loadMore();
    // Checked before settling, while the answer is still outstanding.
    EXPECT_TRUE(list->loadMoreActivityIndicator()->isAnimating());
    settle(*host);
    // Page 1 repeats five held reviews: they are not added twice; expansions survive.
    EXPECT_EQ(rows(*page), 30);
    EXPECT_EQ(list->expandedIndices(), (std::set<long>{0, 3}));
    EXPECT_FALSE(list->loadMoreActivityIndicator()->isAnimating());
    // 30 held: the next page asked is 2, which fails; the list stays and the spinner stops.
    list->loadMore();
    settle(*host);
    // Exactly one request shows that page 2 was asked for and that the failure was not retried
    // while settling.
    EXPECT_EQ(server.backend().requestsTo(pagePath(*page->style(), 2)).size(), 1u);
    EXPECT_EQ(rows(*page), 30);
    EXPECT_FALSE(list->loadMoreActivityIndicator()->isAnimating());
    EXPECT_TRUE(tracked("mobile_app_used_model_mydp_consumer_reviews:paginate:direction=load_more"));
}

}  // namespace
