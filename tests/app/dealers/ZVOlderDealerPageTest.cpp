// The older phone dealer page in a test host against the fixture back end: the texting lookup
// and the first review page side by side, the call-or-text block, paging by the footer, sorting,
// the composer's outcomes, the map, the pinned block and a review's expansion.
#include "app/dealers/old/ZVDealerDetailHeaderView.h"
#include "app/dealers/old/ZVDealerDetailViewController_old.h"
#include "app/dealers/screens/ZVMapAnAddress.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/scrolling/ZCScrollViewDelegate.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/TableView.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// One of the generated Kelmont dealers around 80202, as a dealer list row holds it.
os::Ref<ZVDealer> olderPageDealer(int index) {
    // The index drives every variation: 0 gives dealer 3000101 at location 5001, and 4 gives
    // 3000105 at 5005. The fixture back end answers by these identifiers.
    auto d = os::make<ZVDealer>();
    d->setDealerId(ZVDealerId(std::to_string(3000101 + index)));
    d->setLocationId(ZVLocationId(std::to_string(5001 + index)));
    d->setName("Metro Kelmont " + std::to_string(index));
    d->setMake(std::string("Kelmont"));
    d->setStreet(std::string("100 Main St"));
    d->setCityStateZipcode(std::string("Denver, CO 80202"));
    d->setLatitude(39.75);
    d->setLongitude(-105.0);
    d->setDistance(3.4);
    // Index 5 has no usable number, index 4 an unrated "0", and index 8 no reviews; index 0 is the
    // plain case with a phone number, a rating of 3.6 and 12 reviews.
    d->setPhoneNumber(index % 6 == 5 ? std::string("N/A") : std::string("(303) 555-2000"));
    d->setSalesRating(index == 4 ? std::string("0") : std::string("3.6"));
    d->setSalesReviewsCount(index % 9 == 8 ? 0.0 : 12.0);
    return d;
}

// Tests open a page for one dealer and then compare what it shows with what the fixture server and
// the tracking recorded. Requests and events add up over a test, so a test that counts after a
// second step either clears them or allows for the earlier ones.
class ZVOlderDealerPageTest : public dealerstest::DealersTest {
protected:
    void open(const os::Ref<ZVDealer>& dealer, bool hideDistance = false) {
        // The page comes from the storyboard, and the dealer and the distance flag are set before
        // it is shown, because showing it starts the requests for that dealer. A failed assertion
        // here leaves just this helper, not the calling test.
        page = std::dynamic_pointer_cast<ZVDealerDetailViewController_old>(
            os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("DealerDetails"));
        ASSERT_TRUE(page);
        page->setDealer(dealer);
        page->setHideDealerDistance(hideDistance);
        show(page);
        ui.advance(0.6);
        settle();
        // Taken anew on each open, since each page has its own table.
        table = page->table();
    }
    // The wildcard covers every location and page number, so the size of the result is the number
    // of review pages asked for so far.
    std::vector<backend::RecordedRequest> reviewPages() { return server.requestsTo("/mobilerest/mobile-rest-reviews/drr/*"); }
    std::vector<backend::RecordedRequest> textingLookups() { return server.requestsTo("/v1/zemvale/dealer-rooftops/*"); }
    long rows() { return table->numberOfRowsInSection(0); }
    // The "eventdata" of each pixel hit of one event type, as the service receives it.
    std::vector<std::string> hitData(const std::string& type) {
        // Hits of other event types are passed over. A hit without "eventdata" still adds an empty
        // string, so the size remains the number of hits.
        std::vector<std::string> out;
        for (const auto& r : server.requestsTo("/zvw/zvw1x1.gif"))
            if (r.param("eventtype") == type) out.push_back(r.param("eventdata").value_or(""));
        return out;
    }
    // The footer's button, as the shopper reaches it at the end of the list.
    void tapLoadMore() {
        // Layout comes first because the scroll target depends on the content height. Content of
        // 1500 in a table 600 high scrolls to 900; content shorter than the table is clamped to 0
        // and not to a negative offset.
        ui.layout();
        ui.scrollTo(table, os::Point{0, std::max(0.0, table->contentSize().height - table->frame().size.height)});
        ui.tap(page->loadMore());
        settle();
    }

    os::Ref<ZVDealerDetailViewController_old> page;
    os::Ref<os::TableView> table;
};

TEST_F(ZVOlderDealerPageTest, ATextingDealerGetsTextUsNowAndTheFirstTenReviews) {
    auto dealer = olderPageDealer(0);
    open(dealer);
    EXPECT_EQ(page->title(), "Metro Kelmont 0");
    // A dealer with a texting number gets the large button for texting, and the phone number moves
    // to the smaller button below it, whose height constraint opens from 0 to 20.
    auto call = page->callButton();
    EXPECT_FALSE(call->isHidden());
    EXPECT_EQ(call->titleForState(os::ControlStateNormal), "Text Us Now");
    EXPECT_FALSE(page->phoneNumberButton()->isHidden());
    EXPECT_EQ(page->phoneNumberButton()->titleForState(os::ControlStateNormal), "(303) 555-2000");
    EXPECT_EQ(page->phoneNumberHeight()->constant(), 20);
    EXPECT_TRUE(page->loadingView()->isHidden());

    auto first = reviewPages();
    ASSERT_EQ(first.size(), 1u);
    // The path ends in the location and a page index that starts at 0.
    EXPECT_EQ(first[0].path, "/mobilerest/mobile-rest-reviews/drr/CO/5001/0");
    EXPECT_EQ(first[0].param("pageSize"), "10");
    EXPECT_EQ(first[0].param("sort"), "DATE");
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(table->tableFooterView(), page->loadMoreView());
    EXPECT_EQ(page->numberOfReviews()->text(), "");
    EXPECT_EQ(page->numberOfReviews()->frame().size.width, 190);
    EXPECT_FALSE(page->sortBy()->isHidden());
    EXPECT_FALSE(page->sortByLabel()->isHidden());
    EXPECT_TRUE(page->asteriskImageView()->isHidden());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_EQ(page->dealerHeaderView()->dealerDistance()->text(), dealer->formattedDistance() + " miles away");
    EXPECT_EQ(page->reviewsLabel()->text(), "Reviews");
    EXPECT_EQ(events("page_enter").size(), 1u);
    snapshot("older_dealer_page");

    // The button composes a text to the texting number; the phone number under it dials.
    ui.tap(call);
    settle();
    auto composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(page->presentedViewController());
    ASSERT_TRUE(composer);
    // The recipient is the number from the texting lookup, not the dealer's phone number, which
    // ends in 2000.
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"3035554000"}));
    ASSERT_EQ(events("link_click").size(), 1u);
    EXPECT_NE(events("link_click")[0].find("talkrow_btn_click"), std::string::npos);
    // The composer has to be finished and its transition run out before the page can take the next
    // tap.
    composer->finishWithResult(os::MessageComposeResult::Cancelled);
    settle();
    ui.finishTransitions();
    EXPECT_FALSE(page->presentedViewController());
    ui.tap(page->phoneNumberButton());
    auto opened = os::Application::sharedApplication()->openedURLs();
    ASSERT_FALSE(opened.empty());
    // The displayed "(303) 555-2000" is reduced to its digits for dialling.
    EXPECT_EQ(opened.back(), "tel:3035552000");
    EXPECT_EQ(events("dial").size(), 1u);
}

// None of these dealers gets the texting button, so the small phone button stays hidden at height
// 0 and the call button shows the number itself, or is hidden when the number is absent or "N/A".
TEST_F(ZVOlderDealerPageTest, TheCallBlockAndTheReviewMessageFollowTheDealer) {
    struct Case {
        int index;
        std::optional<std::string> phone;
        const char* callTitle;  // nullptr: no call button
        const char* message;
        bool asterisk, sort;
        double width;
    } cases[] = {
        {1, std::string("(303) 555-2001"), "(303) 555-2001", "", false, true, 190},
        {5, std::string("N/A"), nullptr, "", false, true, 190},
        {2, std::nullopt, nullptr, "", false, true, 190},
        {4, std::string("(303) 555-2004"), "(303) 555-2004", ZVDealerDetailViewController_old::kOldReviewsMessage, true, true, 190},
        {8, std::string("(303) 555-2008"), "(303) 555-2008", "No Sales Reviews yet", false, false, 290},
    };
    for (const auto& c : cases) {
        auto dealer = olderPageDealer(c.index);
        // Overrides the number the builder chose, so that each row states its own phone case;
        // index 2 would otherwise have one.
        dealer->setPhoneNumber(c.phone);
        open(dealer);
        auto call = page->callButton();
        EXPECT_EQ(call->isHidden(), c.callTitle == nullptr) << c.index;
        if (c.callTitle) {
            EXPECT_EQ(call->titleForState(os::ControlStateNormal), c.callTitle) << c.index;
        }
        EXPECT_TRUE(page->phoneNumberButton()->isHidden()) << c.index;
        EXPECT_EQ(page->phoneNumberHeight()->constant(), 0) << c.index;
        double header = page->dealerHeaderView()->frame().size.height;
        EXPECT_GT(header, 0) << c.index;
        // The offset is negative: it is how much of the header may scroll away before the block
        // sticks. A header 200 high with a button 40 high gives 40 + 5 - 200 = -155, leaving the
        // button in view; without a button the whole header goes, at -200.
        EXPECT_EQ(page->scrollViewDelegate()->pinnedViewYOffset(),
                  c.callTitle ? call->frame().size.height + 5 - header : -header)
            << c.index;
        EXPECT_EQ(page->numberOfReviews()->text(), c.message) << c.index;
        EXPECT_EQ(page->asteriskImageView()->isHidden(), !c.asterisk) << c.index;
        EXPECT_EQ(page->sortBy()->isHidden(), !c.sort) << c.index;
        EXPECT_EQ(page->sortByLabel()->isHidden(), !c.sort) << c.index;
        // The message takes 290 instead of 190 when the sort control is hidden and leaves its room
        // free.
        EXPECT_EQ(page->numberOfReviews()->frame().size.width, c.width) << c.index;
        if (!c.sort) {
            // With no reviews there is nothing further to load, so the table has no footer either.
            EXPECT_FALSE(table->tableFooterView()) << c.index;
        }
    }
}

TEST_F(ZVOlderDealerPageTest, PagesComeOnlyFromTheFooterButtonTenAtATime) {
    open(olderPageDealer(0));
    // Scrolls 40 past the end, where a list that loads by itself would ask for more; the count
    // must stay at the one page from opening.
    ui.scrollTo(table, os::Point{0, std::max(0.0, table->contentSize().height - table->frame().size.height) + 40});
    settle();
    EXPECT_EQ(reviewPages().size(), 1u);
    // Ten rows from opening plus five taps of ten each end at 60.
    for (long expected : {20, 30, 40, 50, 60}) {
        tapLoadMore();
        EXPECT_EQ(rows(), expected);
    }
    auto pages = reviewPages();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[1].path, "/mobilerest/mobile-rest-reviews/drr/CO/5001/1");
    EXPECT_EQ(pages[1].param("pageSize"), "10");
    // The footer goes once the last page is in, so a further tap is not possible.
    EXPECT_FALSE(table->tableFooterView());
    EXPECT_FALSE(page->loadMoreActivityIndicator()->isAnimating());
    auto paginate = events("paginate");
    ASSERT_EQ(paginate.size(), 5u);
    EXPECT_NE(paginate[0].find("direction=load_more"), std::string::npos);
    auto hits = hitData("paginate");
    ASSERT_EQ(hits.size(), 5u);
    // The tracking numbers pages from 1 while the requests number them from 0: the first tap asks
    // for page 1 and reports page 2, the fifth asks for 5 and reports 6.
    EXPECT_NE(hits[0].find("page_num|2;"), std::string::npos) << hits[0];
    EXPECT_NE(hits[4].find("page_num|6;"), std::string::npos) << hits[4];
    EXPECT_EQ(page->dealer()->reviews()->lastPageLoaded(), 5);
    // Each page of reviews counts as a page view: one on opening and five from the footer.
    EXPECT_EQ(events("page_enter").size(), 6u);
}

TEST_F(ZVOlderDealerPageTest, ANewOrderReloadsBothPartsAndTheOrderInForceNothing) {
    open(olderPageDealer(0));
    // A second page is loaded first, so the drop from 20 rows back to 10 proves that the new order
    // replaces the list and does not add to it.
    tapLoadMore();
    ASSERT_EQ(rows(), 20);
    // From here on the counts concern the sorting alone.
    server.clearRequests();
    tracking->clear();
    page->updateSort();
    EXPECT_EQ(ui.actionSheetButtons(), (std::vector<std::string>{"Highest Rating", "Lowest Rating", "Most Recent", "Cancel"}));
    ASSERT_TRUE(ui.pressActionSheetButton("Highest Rating"));
    ui.advance(0.6);
    settle();
    auto reload = reviewPages();
    ASSERT_EQ(reload.size(), 1u);
    EXPECT_EQ(reload[0].param("sort"), "HIGHEST_RATING");
    EXPECT_TRUE(reload[0].path.ends_with("/0"));
    // Sorting runs the same paired load as opening, so the texting lookup is asked again along
    // with page 0.
    EXPECT_EQ(textingLookups().size(), 1u);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(page->sortOrder(), 0);
    auto sorts = events("sort");
    ASSERT_EQ(sorts.size(), 1u);
    EXPECT_NE(sorts[0].find("criteria=rating-desc"), std::string::npos);

    // Choosing the order already in force and cancelling both leave the totals at the 1 reached
    // above: no request and no tracking.
    for (const char* same : {"Highest Rating", "Cancel"}) {
        page->updateSort();
        ASSERT_TRUE(ui.pressActionSheetButton(same));
        settle();
        EXPECT_EQ(reviewPages().size(), 1u) << same;
        EXPECT_EQ(events("sort").size(), 1u) << same;
    }
    page->updateSort();
    ASSERT_TRUE(ui.pressActionSheetButton("Most Recent"));
    settle();
    ASSERT_EQ(reviewPages().size(), 2u);
    EXPECT_EQ(reviewPages()[1].param("sort"), "DATE");
    EXPECT_NE(events("sort").back().find("criteria=date-asc"), std::string::npos);
}

TEST_F(ZVOlderDealerPageTest, ALatePageOfTheEarlierOrderNeverJoinsTheNewList) {
    open(olderPageDealer(0));
    // The delay applies to one request only. The footer's page is sent first and takes it, so page
    // 0 of the new order overtakes it.
    server.backend().script("GET", "/mobilerest/mobile-rest-reviews/drr/*", {.delay = std::chrono::milliseconds(300), .times = 1});
    ui.tap(page->loadMore());
    page->sortDealerReviews(1);
    settle();
    ui.advance(0.6);
    settle();
    EXPECT_EQ(rows(), 10);
    // Had the late page been accepted, there would be 20 rows, a last page of 1 and a paginate
    // event.
    EXPECT_EQ(page->dealer()->reviews()->lastPageLoaded(), 0);
    EXPECT_TRUE(events("paginate").empty());
}

TEST_F(ZVOlderDealerPageTest, OnePageAtATimeAndAPageCutOffByLeavingIsAskedAgain) {
    open(olderPageDealer(0));
    server.backend().script("GET", "/mobilerest/mobile-rest-reviews/drr/*", {.delay = std::chrono::milliseconds(300), .times = 1});
    page->loadMoreAction();
    // The second call comes while the first page is still out and is dropped: one request from
    // opening plus one from here makes 2, and the rows reach 20, not 30.
    page->loadMoreAction();
    settle();
    EXPECT_EQ(reviewPages().size(), 2u);
    EXPECT_EQ(rows(), 20);

    // Leaving while the first page is out cancels it; coming back asks again. The server holds
    // the page until the screen has been left, however long that takes.
    server.clearRequests();
    const std::string pages = "/mobilerest/mobile-rest-reviews/drr/*";
    // The hold must be in place before the page is shown, or its first request could be answered
    // at once.
    server.backend().hold(pages);
    page = std::dynamic_pointer_cast<ZVDealerDetailViewController_old>(
        os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("DealerDetails"));
    auto fresh = olderPageDealer(3);
    page->setDealer(fresh);
    // The window is set up by hand because open() settles, and the test has to act while the
    // page's request is still held.
    nav = os::make<os::NavigationController>(page);
    window->setRootViewController(nav);
    ui.layout();
    // Leaving any earlier could cancel a request that never reached the server, and the test would
    // then not cover a reply to an abandoned page.
    ASSERT_TRUE(server.backend().waitForHeld(pages, 1));
    page->didSelectMap();
    ui.finishTransitions();
    server.backend().release(pages);
    settle();
    // The page the screen gave up on brought no rows (a reply to a dropped request is not recorded).
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 0);
    // The count is taken here and compared with one more below, so the check does not depend on
    // how the dropped request was recorded.
    std::size_t asked = reviewPages().size();
    // Coming back is what triggers the new request; the test calls nothing on the page to load it.
    nav->popViewControllerAnimated(false);
    ui.finishTransitions();
    settle();
    EXPECT_EQ(reviewPages().size(), asked + 1);
    EXPECT_GT(page->table()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
}

TEST_F(ZVOlderDealerPageTest, FailedRepliesLeaveTheCallButtonAndNoSortControl) {
    server.backend().script("GET", "/mobilerest/mobile-rest-reviews/drr/*", {.status = 500});
    server.backend().script("GET", "/v1/zemvale/dealer-rooftops/*", {.status = 500});
    open(olderPageDealer(0));
    // With no texting number known, the button falls back to calling the dealer's own number.
    EXPECT_EQ(page->callButton()->titleForState(os::ControlStateNormal), "(303) 555-2000");
    EXPECT_TRUE(page->loadingView()->isHidden());
    // The dealer itself claims 12 reviews, so this message comes from the failed page and not from
    // the dealer's count.
    EXPECT_EQ(page->numberOfReviews()->text(), "No Sales Reviews yet");
    EXPECT_TRUE(page->sortBy()->isHidden());
    EXPECT_FALSE(table->tableFooterView());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_TRUE(ui.alerts().empty());
}

TEST_F(ZVOlderDealerPageTest, TheComposersOutcomes) {
    open(olderPageDealer(0));
    // This switch is static and applies to every composer, so it is set back to true before the
    // cases that need one.
    os::MessageComposeViewController::setCanSendText(false);
    ui.tap(page->callButton());
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Error");
    EXPECT_EQ(ui.alerts()[0].message, "Your device doesn't support SMS");
    ui.pressAlertButton("OK");
    // The click is tracked only when a composer can be opened.
    EXPECT_TRUE(events("link_click").empty());
    os::MessageComposeViewController::setCanSendText(true);
    struct Case {
        os::MessageComposeResult result;
        size_t sent;
        const char* alert;
    } cases[] = {{os::MessageComposeResult::Sent, 1, nullptr},
                 {os::MessageComposeResult::Cancelled, 0, nullptr},
                 {os::MessageComposeResult::Failed, 0, "Failed to send SMS!"}};
    // Sending alone is tracked as a submit and failure alone raises an alert; cancelling does
    // neither. Clearing the tracking in each pass keeps the submit of the first case out of the
    // later counts.
    for (const auto& c : cases) {
        tracking->clear();
        ui.tap(page->callButton());
        settle();
        auto composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(page->presentedViewController());
        ASSERT_TRUE(composer);
        composer->finishWithResult(c.result);
        settle();
        ui.finishTransitions();
        EXPECT_FALSE(page->presentedViewController());
        EXPECT_EQ(events("text_message_submit").size(), c.sent);
        ASSERT_EQ(ui.alerts().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(ui.alerts()[0].message, c.alert);
            ui.pressAlertButton("OK");
        }
    }
}

TEST_F(ZVOlderDealerPageTest, TheMapLinkPushesTheAddressMapAsDealerships) {
    open(olderPageDealer(0));
    page->didSelectMap();
    settle();
    ui.finishTransitions();
    // The map is pushed on the navigation stack, so it is looked up there and not as a presented
    // screen.
    auto map = std::dynamic_pointer_cast<ZVMapAnAddress>(nav->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->title(), "Dealerships");
    ASSERT_EQ(events("user_selection").size(), 1u);
    EXPECT_NE(events("user_selection")[0].find("map_link"), std::string::npos);
}

TEST_F(ZVOlderDealerPageTest, TheBlockStaysPinnedAndARowExpands) {
    open(olderPageDealer(0));
    auto block = page->scrollTopView();
    ASSERT_TRUE(block);
    // The table header is an empty space as high as the block laid over it, so the first row
    // starts below the block. If the two heights differ, rows are covered or a gap appears.
    EXPECT_EQ(page->tableHeaderView()->frame().size.height, block->frame().size.height);
    ui.scrollTo(table, os::Point{0, 200});
    // In content coordinates the block moves down with the scrolling, less the part of the header
    // allowed to leave: with an offset of -155, scrolling to 200 puts it at 45. At 0 the sum would
    // be negative, and the block stays at 0.
    EXPECT_EQ(block->frame().origin.y, 200 + page->scrollViewDelegate()->pinnedViewYOffset());
    ui.scrollTo(table, os::Point{0, 0});
    EXPECT_EQ(block->frame().origin.y, 0);

    // Calls the table's delegate method directly, so the check does not depend on where the row
    // lies on the screen.
    page->tableViewDidSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_TRUE(page->dealer()->reviews()->consumerReviewWithIndex(0)->expanded());
    auto clicks = events("link_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NE(clicks[0].find("link_action=expand"), std::string::npos);
    auto hits = hitData("link_click");
    ASSERT_EQ(hits.size(), 1u);
    // Row 0 is reported as position 1.
    EXPECT_NE(hits[0].find("position|1;"), std::string::npos) << hits[0];
    // The block must remain the last subview, and so be drawn on top, after the expansion has
    // changed the rows; otherwise cells could cover it.
    EXPECT_EQ(block->superview()->subviews().back(), block);
}

TEST_F(ZVOlderDealerPageTest, TheDistanceLineCanBeHidden) {
    open(olderPageDealer(0), true);
    auto header = page->dealerHeaderView();
    EXPECT_TRUE(header->dealerDistance()->isHidden());
    auto noDistance = olderPageDealer(0);
    // The latitude goes along with the distance, so the page has neither a given distance nor a
    // complete position. The hide flag is back to its default here, so the line must vanish for
    // lack of data.
    noDistance->setDistance(std::nullopt);
    noDistance->setLatitude(std::nullopt);
    open(noDistance);
    EXPECT_TRUE(page->dealerHeaderView()->dealerDistance()->isHidden());
    // The reference taken from the first page keeps its header alive after open() has replaced the
    // page. Both headers lack the distance line, so the second may be at most a fraction of a
    // point taller.
    EXPECT_LT(page->dealerHeaderView()->frame().size.height, header->frame().size.height + 1);
}

}  // namespace
