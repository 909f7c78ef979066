// The dealer page and its sales reviews from their scenes against the fixture back end: what the
// two replies fill, the contact button, the composer, dialling, the map pin and directions, and
// the reviews' header, pages and orders.
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerReviewTableViewCell.h"
#include "app/dealers/screens/ZVDealerReviewsViewController.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/MapItem.h"
#include "os/ui/MapView.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/TableView.h"
#include "os/ui/TextView.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// One of the generated Kelmont dealers around 80202 (index 0 to 59), as a dealer list row holds it.
os::Ref<ZVDealer> metroDealer(int index) {
    struct Row {
        const char* phone;
        double rating;
        double reviews;
    };
    auto d = os::make<ZVDealer>();
    // The ids rise in step with the index: index 4 is dealer 3000105 at location 5005.
    d->setDealerId(ZVDealerId(std::to_string(3000101 + index)));
    d->setLocationId(ZVLocationId(std::to_string(5001 + index)));
    d->setName("Metro Kelmont " + std::to_string(index));
    d->setMake(std::string("Kelmont"));
    d->setStreet(std::string("100 Main St"));
    d->setCityStateZipcode(std::string("Denver, CO 80202"));
    d->setLatitude(39.75);
    d->setLongitude(-105.0);
    d->setDistance(3.4);
    // The index also picks the special cases: 5, 11, 17 and so on have a number that cannot be
    // dialled, 4 has a rating of "0", and 8, 17, 26 and so on have no reviews. Tests choose an
    // index for these traits or override them afterwards.
    d->setPhoneNumber(index % 6 == 5 ? std::string("N/A") : std::string("(303) 555-2000"));
    d->setSalesRating(index == 4 ? std::string("0") : std::string("3.6"));
    d->setSalesReviewsCount(index % 9 == 8 ? 0.0 : 12.0);
    return d;
}

class ZVDealerPageTest : public dealerstest::DealersTest {
protected:
    // Can be called again within a test; page then refers to the newest screen. The dealer must
    // have a name, since it is dereferenced for the title.
    void open(const os::Ref<ZVDealer>& dealer) {
        page = scene<ZVDealerDetailViewController>("DealerDetailViewController");
        ASSERT_TRUE(page);
        page->setDealer(dealer);
        page->setTitle(*dealer->name());
        show(page);
    }
    os::Ref<ZVDealerDetailViewController> page;
};

TEST_F(ZVDealerPageTest, ATextingNumberGivesTextUsNowAndThePageIsFilledUnderAFadedCover) {
    auto dealer = metroDealer(0);
    open(dealer);
    EXPECT_EQ(page->dealerNameLabel()->text(), "Metro Kelmont 0");
    EXPECT_EQ(page->distanceLabel()->text(), dealer->formattedDistance() + " mi away");
    // A rating of 3.6 is rounded to whole stars, four filled and one empty.
    EXPECT_EQ(page->starRatingLabel()->text(), "\u2605\u2605\u2605\u2605\u2606");
    EXPECT_EQ(page->reviewCountLabel()->text(), "(12)");
    EXPECT_EQ(page->addressLabel()->text(), "100 Main St\nDenver, CO 80202");
    EXPECT_EQ(page->phoneNumberLabel()->text(), "(303) 555-2000");
    // The dealer also has a number that can be dialled, yet texting takes first place.
    EXPECT_EQ(page->contactDealerButton()->titleForState(os::ControlStateNormal), "Text Us Now");
    EXPECT_FALSE(page->reviewsButton()->isHidden());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    // The loading cover fades before it is hidden, so the interface clock has to move past the
    // fade first.
    ui.advance(0.35);
    EXPECT_TRUE(page->loadingView()->isHidden());
    EXPECT_EQ(page->hoursTextView()->text(),
              "Monday 9:00a - 7:00p\nTuesday 9:00a - 7:00p\nWednesday 9:00a - 7:00p\nThursday 9:00a - 7:00p\n"
              "Friday 9:00a - 7:00p\nSaturday 9:00a - 5:00p\nSunday closed");
    auto map = page->mapView();
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations()[0]->title(), std::optional<std::string>("Metro Kelmont 0"));
    EXPECT_EQ(map->region().span.latitudeDelta, 0.009);
    EXPECT_EQ(events("page_enter").size(), 1u);
}

TEST_F(ZVDealerPageTest, ContactButtonAndLabelsFollowTheNumbers) {
    // The index decides whether the back end knows a texting number, and the case sets the phone
    // number. Texting goes before calling, and with neither the button is hidden. The label tells
    // two cases apart: a number without digits reads "Not Available", while a missing number
    // leaves it empty.
    struct Case {
        int index;
        std::optional<std::string> phone;
        const char* title;  // nullptr: hidden
        const char* phoneText;
    } cases[] = {
        {5, std::string("N/A"), nullptr, "Not Available"},          // no texting number
        {6, std::string("N/A"), "Text Us Now", "Not Available"},     // a texting number wins
        {1, std::string("(303) 555-2001"), "Call Us Now", "(303) 555-2001"},
        {2, std::nullopt, nullptr, ""},
    };
    for (const auto& c : cases) {
        auto dealer = metroDealer(c.index);
        dealer->setPhoneNumber(c.phone);
        open(dealer);
        auto button = page->contactDealerButton();
        if (c.title) {
            EXPECT_FALSE(button->isHidden()) << c.index;
            EXPECT_EQ(button->titleForState(os::ControlStateNormal), c.title) << c.index;
        } else {
            EXPECT_TRUE(button->isHidden()) << c.index;
            // Hiding a view does not give up its space in a constraint layout, so the height has
            // to go to 0 as well.
            EXPECT_EQ(page->contactButtonHeightConstraint()->constant(), 0) << c.index;
        }
        EXPECT_EQ(page->phoneNumberLabel()->text(), c.phoneText) << c.index;
    }
}

TEST_F(ZVDealerPageTest, FailedRepliesStillFillThePageAndHideTheHoursHeading) {
    // Both requests fail, so everything the page shows has to come from the dealer given to
    // open().
    server.backend().script("GET", "/v1/zemvale/dealer-rooftops/*", {.status = 500});
    server.backend().script("GET", "/api/dealer/v2/franchises/*", {.status = 500});
    auto dealer = metroDealer(1);
    dealer->setSalesReviewsCount(std::nullopt);
    dealer->setSalesRating(std::nullopt);
    open(dealer);
    // Calling needs just the phone number already held by the dealer, so the button works without
    // either reply.
    EXPECT_EQ(page->contactDealerButton()->titleForState(os::ControlStateNormal), "Call Us Now");
    EXPECT_TRUE(page->hoursTextLabel()->isHidden());
    EXPECT_EQ(page->hoursTextView()->text(), "");
    // A missing count reads as 0 and a missing rating as five empty stars. With nothing to open,
    // the reviews button and its arrow are both hidden.
    EXPECT_EQ(page->reviewCountLabel()->text(), "(0)");
    EXPECT_EQ(page->starRatingLabel()->text(), "\u2606\u2606\u2606\u2606\u2606");
    EXPECT_TRUE(page->reviewsButton()->isHidden());
    EXPECT_TRUE(page->reviewDisclosureImage()->isHidden());
    EXPECT_TRUE(ui.alerts().empty());
}

TEST_F(ZVDealerPageTest, EitherReplyMayEndFirst) {
    // Each pass holds back one of the two replies so that the other ends first. The name, contact
    // title and hours have to come out the same in both orders, so neither reply may overwrite or
    // wait on the other's part for good.
    for (const char* slow : {"/v1/zemvale/dealer-rooftops/*", "/api/dealer/v2/franchises/*"}) {
        // Applies once, so the delay does not carry over into the second pass.
        server.backend().script("GET", slow, {.delay = std::chrono::milliseconds(250), .times = 1});
        open(metroDealer(0));
        EXPECT_EQ(page->dealerNameLabel()->text(), "Metro Kelmont 0") << slow;
        EXPECT_EQ(page->contactDealerButton()->titleForState(os::ControlStateNormal), "Text Us Now") << slow;
        EXPECT_TRUE(page->hoursTextView()->text().starts_with("Monday 9:00a - 7:00p\n")) << slow;
        EXPECT_FALSE(page->hoursTextLabel()->isHidden()) << slow;
    }
}

TEST_F(ZVDealerPageTest, LeavingBeforeTheRepliesChangesNothing) {
    server.backend().script("GET", "/v1/zemvale/dealer-rooftops/*", {.delay = std::chrono::milliseconds(200)});
    {
        // The inner block drops the test's reference while the delayed reply is still out, so that
        // reply can arrive after the screen is gone.
        auto screen = scene<ZVDealerDetailViewController>("DealerDetailViewController");
        screen->setDealer(metroDealer(0));
        // Asking for the view loads it without showing the screen, which is enough to start the
        // page's work.
        screen->view();
    }
    EXPECT_TRUE(os::testing::waitForIdle());
    // A page left before it was filled must not be tracked as entered.
    EXPECT_TRUE(events("page_enter").empty());
}

TEST_F(ZVDealerPageTest, TheComposerAndDialling) {
    open(metroDealer(0));
    // Shared by all composers, so it has to be switched back on before the cases below.
    os::MessageComposeViewController::setCanSendText(false);
    page->textDealer();
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].message, "Your device doesn't support SMS");
    ui.pressAlertButton("OK");
    // The click is tracked when the composer can open, not when the alert takes its place.
    EXPECT_TRUE(events("link_click").empty());
    os::MessageComposeViewController::setCanSendText(true);

    // A result leads either to a tracked event or to an alert. A null event skips the event check
    // for that case.
    struct Case {
        os::MessageComposeResult result;
        const char* event;
        bool alert;
    } cases[] = {{os::MessageComposeResult::Sent, "text_message_submit", false},
                 {os::MessageComposeResult::Cancelled, "text_message_cancel", false},
                 {os::MessageComposeResult::Failed, nullptr, true}};
    for (const auto& c : cases) {
        // The same page serves all three rounds, so earlier events are cleared to make each count
        // belong to its own result.
        tracking->clear();
        ui.tap(page->contactDealerButton());
        settle();
        auto composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(page->presentedViewController());
        ASSERT_TRUE(composer);
        // The message goes to the texting number in bare digits, not to the (303) 555-2000 shown
        // on the page.
        EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"3035554000"}));
        EXPECT_EQ(events("link_click").size(), 1u);
        composer->finishWithResult(c.result);
        settle();
        // The dismissal has to run to its end before the page can be seen to present nothing.
        ui.finishTransitions();
        EXPECT_FALSE(page->presentedViewController());
        if (c.event) {
            EXPECT_EQ(events(c.event).size(), 1u);
        }
        EXPECT_EQ(ui.alerts().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(ui.alerts()[0].message, "Failed to send SMS!");
            ui.pressAlertButton("OK");
        }
    }

    // Dialling keeps only the digits.
    auto dealer = metroDealer(1);
    // Dealer 1 has no texting number, so its button dials. The star and hash are dropped but the
    // 72 between them stays and follows straight on: 3035552001 and 72 give 303555200172.
    dealer->setPhoneNumber(std::string("(303) 555-2001 *72#"));
    open(dealer);
    ui.tap(page->contactDealerButton());
    auto opened = os::Application::sharedApplication()->openedURLs();
    ASSERT_FALSE(opened.empty());
    // The log of opened URLs is not cleared in this test, so the check looks at the last entry
    // alone.
    EXPECT_EQ(opened.back(), "tel:303555200172");
    EXPECT_EQ(events("dial").size(), 1u);
}

TEST_F(ZVDealerPageTest, ThePinsCalloutOpensDirections) {
    open(metroDealer(0));
    auto map = page->mapView();
    // The page is asked for the pin directly, as the map would ask its delegate, so the test does
    // not depend on the map having drawn it.
    auto pin = page->mapViewViewForAnnotation(*map, map->annotations()[0]);
    ASSERT_TRUE(std::dynamic_pointer_cast<os::PinAnnotationView>(pin));
    EXPECT_TRUE(pin->canShowCallout());
    os::MapItem::clearOpenRequests();
    // A fresh button is passed in, not one taken from the pin, so the page has to open directions
    // without relying on which control was tapped.
    auto accessory = os::Button::buttonWithType(os::ButtonType::DetailDisclosure);
    page->mapViewAnnotationViewCalloutAccessoryControlTapped(*map, *pin, *accessory);
    ASSERT_EQ(os::MapItem::openRequests().size(), 1u);
    EXPECT_EQ(events("user_selection").size(), 1u);
}

// ---- Sales reviews ----

class ZVDealerReviewsScreenTest : public dealerstest::DealersTest {
protected:
    // A second call builds a new screen, even for the same dealer, and points screen and table at
    // it.
    void open(const os::Ref<ZVDealer>& dealer) {
        screen = scene<ZVDealerReviewsViewController>("DealerReviewsViewController");
        ASSERT_TRUE(screen);
        screen->setDealer(dealer);
        show(screen);
        table = screen->tableView();
    }
    // The star stands for the rest of the path, which varies by dealer and page.
    std::vector<backend::RecordedRequest> reviewPages() { return server.requestsTo("/mobilerest/mobile-rest-reviews/drr/*"); }
    void pullPastEnd() {
        ui.layout();
        // Negative when the reviews are shorter than the table, which is why the scroll below
        // starts from at least 0.
        double end = table->contentSize().height - table->frame().size.height;
        ui.scrollTo(table, os::Point{0, std::max(0.0, end) + 30});
        settle();
    }
    os::Ref<ZVDealerReviewsViewController> screen;
    os::Ref<os::TableView> table;
};

TEST_F(ZVDealerReviewsScreenTest, PagesFromZeroMostRecentFirstUntilTheTotal) {
    auto dealer = metroDealer(0);
    open(dealer);
    auto first = reviewPages();
    ASSERT_EQ(first.size(), 1u);
    // The path ends in the state, the location id and the page number. Pages count from 0 here,
    // whereas the dealer list counts from 1.
    EXPECT_EQ(first[0].path, "/mobilerest/mobile-rest-reviews/drr/CO/5001/0");
    EXPECT_EQ(first[0].param("pageSize"), "25");
    EXPECT_EQ(first[0].param("sort"), "DATE");
    EXPECT_EQ(screen->dealerNameLabel()->text(), "Metro Kelmont 0");
    EXPECT_EQ(screen->starRatingLabel()->text(), "\u2605\u2605\u2605\u2605\u2606");
    EXPECT_EQ(screen->averageRatingTextLabel()->text(), "AVERAGE RATING");
    // The header shows the dealer's own count of 12 although sixty reviews are paged in below, so
    // that number must not be what stops the paging.
    EXPECT_EQ(screen->reviewCountLabel()->text(), "(12 TOTAL)");
    EXPECT_EQ(table->numberOfRowsInSection(0), 25);
    EXPECT_FALSE(table->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());

    pullPastEnd();
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    pullPastEnd();
    EXPECT_EQ(table->numberOfRowsInSection(0), 60);
    // The footer is taken away once the last 10 reviews are in, and the next pull then sends
    // nothing: three requests in all, the last for page 2.
    EXPECT_NE(table->tableFooterView(), screen->footerView());
    pullPastEnd();
    auto all = reviewPages();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].path, "/mobilerest/mobile-rest-reviews/drr/CO/5001/2");
    auto paginate = events("paginate");
    ASSERT_EQ(paginate.size(), 2u);
    EXPECT_NE(paginate[0].find("direction=loadMore"), std::string::npos);

    // A second visit starts again from page 0.
    open(dealer);
    EXPECT_EQ(reviewPages().size(), 4u);
    // The dealer object is the same and keeps its reviews, so the 60 from the first visit have to
    // be replaced, not added to.
    EXPECT_EQ(table->numberOfRowsInSection(0), 25);
}

TEST_F(ZVDealerReviewsScreenTest, ChoosingAnOrderReloadsPageZeroAndAlwaysTracks) {
    open(metroDealer(0));
    // Leaves out the first load, so the count below is that of the reload alone.
    server.clearRequests();
    screen->sort();
    EXPECT_EQ(ui.actionSheetButtons(), (std::vector<std::string>{"Highest Rating", "Lowest Rating", "Most Recent", "Cancel"}));
    ASSERT_TRUE(ui.pressActionSheetButton("Highest Rating"));
    settle();
    auto reload = reviewPages();
    ASSERT_EQ(reload.size(), 1u);
    EXPECT_EQ(reload[0].param("sort"), "HIGHEST_RATING");
    EXPECT_TRUE(reload[0].path.ends_with("/0"));
    auto sorts = events("sort");
    ASSERT_EQ(sorts.size(), 1u);
    EXPECT_NE(sorts[0].find("criteria=HIGHEST_RATING"), std::string::npos);
    screen->sort();
    ASSERT_TRUE(ui.pressActionSheetButton("Cancel"));
    settle();
    // Cancel sends no request, though it still adds a second sort event.
    EXPECT_EQ(reviewPages().size(), 1u);
    EXPECT_EQ(events("sort").size(), 2u);
}

TEST_F(ZVDealerReviewsScreenTest, TheHeaderSaysWhenTheReviewsAreTooOldToCount) {
    // Dealer 4 has a rating of "0" together with 12 reviews, which the header explains with its
    // own text in place of the usual caption.
    open(metroDealer(4));
    EXPECT_EQ(screen->starRatingLabel()->text(), "\u2606\u2606\u2606\u2606\u2606");
    EXPECT_EQ(screen->averageRatingTextLabel()->text(), ZVDealerReviewsViewController::kOldRatingText);
    auto none = metroDealer(8);
    // Index 8 starts with a count of 0. Removing it checks that a missing count reads as 0 too.
    none->setSalesReviewsCount(std::nullopt);
    open(none);
    EXPECT_EQ(screen->averageRatingTextLabel()->text(), "AVERAGE RATING");
    EXPECT_EQ(screen->reviewCountLabel()->text(), "(0 TOTAL)");
}

TEST_F(ZVDealerReviewsScreenTest, ARowShowsTheReviewTrimmedAndUpperCasedAndItsHeightFollowsTheText) {
    auto dealer = metroDealer(0);
    open(dealer);
    auto reviews = dealer->reviews();
    ASSERT_TRUE(reviews);
    // This is the review held in the dealer's own list, so the edits below show after a table
    // reload without any request.
    auto review = reviews->consumerReviewWithIndex(0);
    review->setUserReviewBody(std::string("\n\n  Quick and fair.  \n\n"));
    // Halfway between two and three stars; a half is rounded up, so three are filled.
    review->setOverallRating(2.5f);
    review->setDrrDealerRecommended(true);
    review->author()->setName(std::string("pat rivera"));
    table->reloadData();
    // Lays the table out again so that the cell read next is filled from the edited review.
    ui.layout();
    auto cell = std::dynamic_pointer_cast<ZVDealerReviewTableViewCell>(ui.cellAt(table, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reviewLabel()->text(), "Quick and fair.");
    EXPECT_EQ(cell->recommendedLabel()->text(), "Yes");
    EXPECT_EQ(cell->starRatingLabel()->text(), "\u2605\u2605\u2605\u2606\u2606");
    EXPECT_EQ(cell->reviewerNameLabel()->text(), "BY PAT RIVERA");
    double shortHeight = *screen->tableViewHeightForRowAtIndexPath(*table, {0, 0});
    std::string longBody;
    // Twelve sentences of 59 characters make 708 in all, enough to wrap over many lines.
    for (int i = 0; i < 12; ++i) longBody += "The paperwork took a while but the staff kept us informed. ";
    review->setUserReviewBody(longBody);
    // The table is not reloaded in between, so the height has to be worked out from the review's
    // current text and not from an earlier measurement.
    EXPECT_GT(*screen->tableViewHeightForRowAtIndexPath(*table, {0, 0}), shortHeight + 60);
}

}  // namespace
