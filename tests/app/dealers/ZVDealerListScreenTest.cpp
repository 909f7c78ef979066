// The dealer list from its scene against the fixture back end: sixty Kelmont dealers around
// 80202, paged 25 at a time, sorted from the sheet, the ZIP field and its alert, location test
// mode by pinch, the rows, and the hand-over to the dealer page.
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerListViewController.h"
#include "app/dealers/screens/ZVDealerTableViewCell.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "os/ui/Layer.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/MapItem.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// Runs the dealer list screen against a test server and compares what it shows with the requests
// and tracking events it sends. Opening the screen with a make brings the first page, pulling past
// the end asks for the next one, and a new order, a new ZIP code or a simulated location asks for
// the list again. The tests therefore count requests before and after an action, clearing the log
// where that is simpler. The screen and table members are set by open(), so the other helpers need
// it to have run.
class ZVDealerListScreenTest : public dealerstest::DealersTest {
protected:
    void open(const char* makeName = "Kelmont") {
        screen = scene<ZVDealerListViewController>("DealerListViewController");
        // A fatal assertion here leaves open() but not the test that called it.
        ASSERT_TRUE(screen);
        auto make = ZVMake::make();
        make->setName(std::string(makeName));
        screen->setTitle("Dealerships Nearby");
        // Set before the screen is shown, because the name goes out with the first page request.
        screen->setMake(make);
        show(screen);
        table = screen->tableView();
    }
    // The list's own page requests (the location service's nearest-dealer searches left out).
    std::vector<backend::RecordedRequest> pages() {
        std::vector<backend::RecordedRequest> out;
        // Both kinds of search use the same path; the make parameter is what marks a request as
        // the list's own.
        for (auto& r : server.requestsTo(ZVDealerRepository::kDealerListPath))
            if (r.param("make")) out.push_back(r);
        return out;
    }
    // Pulls the list past its end, footer included.
    void pullPastEnd() {
        // Brings the content size up to date with the rows loaded last, since the end is worked
        // out from it.
        ui.layout();
        double end = table->contentSize().height - table->frame().size.height;
        // A list shorter than its frame gives a negative end, which is taken as 0. Content of 300
        // in a frame of 500 scrolls to 30, and content of 2000 scrolls to 1530.
        ui.scrollTo(table, os::Point{0, std::max(0.0, end) + 30});
        settle();
    }
    long rows() { return table->numberOfRowsInSection(0); }
    std::string countLine() { return screen->dealerCountLabel()->text(); }
    // Judged by whether the screen's own footer view is installed in the table, not by any
    // animation.
    bool footerSpinning() { return table->tableFooterView() == screen->footerView(); }

    os::Ref<ZVDealerListViewController> screen;
    os::Ref<os::TableView> table;
};

TEST_F(ZVDealerListScreenTest, SixtyDealersComeInPagesOf25WithTheirListEvents) {
    open();
    auto first = pages();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].param("pagenumber"), "1");
    EXPECT_EQ(first[0].param("pagesize"), "25");
    EXPECT_EQ(first[0].param("make"), "Kelmont");
    EXPECT_EQ(first[0].param("zipcode"), "80202");
    // The key occurs twice in one request and the order counts: tier first, then distance within a
    // tier. That is why the parameters are walked one by one here.
    std::vector<std::string> sorts;
    for (const auto& [key, value] : first[0].params)
        if (key == "sort") sorts.push_back(value);
    EXPECT_EQ(sorts, (std::vector<std::string>{"dealer_tier:desc", "distance:asc"}));
    EXPECT_EQ(countLine(), "60 Kelmont dealerships within 50 miles");
    EXPECT_EQ(rows(), 25);
    EXPECT_TRUE(footerSpinning());
    EXPECT_TRUE(screen->noContentLabel()->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_EQ(screen->zipcodeTextField()->text(), "80202");

    pullPastEnd();
    EXPECT_EQ(rows(), 50);
    pullPastEnd();
    EXPECT_EQ(rows(), 60);
    EXPECT_FALSE(footerSpinning());
    // Sixty dealers come as 25, 25 and 10. With all of them in, this pull must send nothing, so
    // the total stays at three requests.
    pullPastEnd();
    auto all = pages();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].param("pagenumber"), "2");
    EXPECT_EQ(all[2].param("pagenumber"), "3");

    std::vector<std::string> starts;
    for (const auto& line : events("list")) {
        // The text searched for is 19 characters long, so the value starts 19 after its position
        // and runs to the next colon. Found at 10 with the colon at 31, it is 31 - 10 - 19 = 2
        // characters, such as "26".
        auto at = line.find("loc_id_start_index=");
        starts.push_back(line.substr(at + 19, line.find(':', at) - at - 19));
    }
    // A page reports the position of its first dealer, counted from 1: 1, then 1 + 25, then 1 +
    // 50.
    EXPECT_EQ(starts, (std::vector<std::string>{"1", "26", "51"}));
    // The first load is not counted as paging, so three pages give two events.
    EXPECT_EQ(events("paginate").size(), 2u);
}

TEST_F(ZVDealerListScreenTest, AFailedNextPageKeepsTheDealersAndAsksForTheSamePageAgain) {
    open();
    // Scripted after open(), so the failure falls on page 2, and once only, so the repeat can
    // succeed.
    server.backend().script("GET", ZVDealerRepository::kDealerListPath, {.status = 500, .times = 1});
    pullPastEnd();
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(countLine(), "60 Kelmont dealerships within 50 miles");
    // The page number moves on with a successful reply. Had the failure raised it to 2, the next
    // pull would ask for page 3 and 25 dealers would be left out.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->isLoadingMore());
    EXPECT_FALSE(footerSpinning());
    pullPastEnd();
    auto all = pages();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].param("pagenumber"), "2");
    EXPECT_EQ(rows(), 50);
}

TEST_F(ZVDealerListScreenTest, AFailedFirstPageStatesNoCount) {
    // Scripted before open(), so that the failure meets the first page.
    server.backend().script("GET", ZVDealerRepository::kDealerListPath, {.status = 500, .times = 1});
    open();
    EXPECT_EQ(rows(), 0);
    // A failure says nothing about how many dealers there are, so the line stays blank and the
    // no-content text stays hidden, unlike the successful answer with zero dealers in the next
    // test.
    EXPECT_EQ(countLine(), "");
    EXPECT_TRUE(screen->noContentLabel()->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(ui.alerts().empty());
}

TEST_F(ZVDealerListScreenTest, AnEmptyAnswerShowsTheNoContentText) {
    open("Aurelia");
    EXPECT_EQ(countLine(), "0 Aurelia dealerships within 50 miles");
    EXPECT_FALSE(screen->noContentLabel()->isHidden());
    EXPECT_FALSE(footerSpinning());
}

TEST_F(ZVDealerListScreenTest, TheSortSheetReloadsOnlyForANewOrderAndAlwaysTracks) {
    open();
    // Loads a second page first, so that the return to 25 rows and page 1 can be seen after the
    // reload.
    pullPastEnd();
    ASSERT_EQ(rows(), 50);
    server.clearRequests();
    screen->sort();
    EXPECT_EQ(ui.actionSheetButtons(),
              (std::vector<std::string>{"Distance", "Dealer Name (Ascending)", "Dealer Name (Descending)", "Cancel"}));
    // Distance alone differs from the starting order of tier and then distance, so this choice
    // counts as new and reloads.
    ASSERT_TRUE(ui.pressActionSheetButton("Distance"));
    settle();
    auto reload = pages();
    ASSERT_EQ(reload.size(), 1u);
    EXPECT_EQ(reload[0].param("pagenumber"), "1");
    EXPECT_EQ(reload[0].param("sort"), "distance:asc");
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(screen->dealerList()->sortOrder(), 0);

    screen->sort();
    ASSERT_TRUE(ui.pressActionSheetButton("Distance"));
    screen->sort();
    ASSERT_TRUE(ui.pressActionSheetButton("Cancel"));
    settle();
    // Still the one reload from before: repeating the choice and cancelling send no request, yet
    // all three uses of the sheet are tracked.
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_EQ(events("sort").size(), 3u);

    // Rows come nearest first.
    auto first = std::dynamic_pointer_cast<ZVDealerTableViewCell>(ui.cellAt(table, {0, 0}));
    auto second = std::dynamic_pointer_cast<ZVDealerTableViewCell>(ui.cellAt(table, {0, 1}));
    ASSERT_TRUE(first && second);
    // std::stod reads the leading number and ignores the unit after it; it would throw on a text
    // that does not start with a number.
    EXPECT_LE(std::stod(first->distanceLabel()->text()), std::stod(second->distanceLabel()->text()));
}

TEST_F(ZVDealerListScreenTest, AReloadWhileANextPageIsOutDropsThatPage) {
    open();
    // The delay keeps page 2 on its way while the order changes. It applies once, so the reload's
    // own request is answered without it.
    server.backend().script("GET", ZVDealerRepository::kDealerListPath,
                            {.delay = std::chrono::milliseconds(400), .times = 1});
    ui.layout();
    // Scrolls without settling, which pullPastEnd would do, so the request is still out on the
    // next line.
    ui.scrollTo(table, os::Point{0, table->contentSize().height});
    EXPECT_TRUE(screen->isLoadingMore());
    screen->setSortOrder(1);
    settle();
    // If the late page were added to the reloaded list there would be 50 rows, the second half in
    // the old order.
    EXPECT_EQ(rows(), 25);
    EXPECT_FALSE(screen->isLoadingMore());
    EXPECT_EQ(screen->dealerList()->sortOrder(), 1);
}

TEST_F(ZVDealerListScreenTest, TheZipFilterAcceptsDigitsBeforeTheSixthCharacter) {
    open();
    auto field = screen->zipcodeTextField();
    // The start position decides first: from index 5 on, even a deletion is refused. Before that,
    // an empty text or one that reads as a number passes, so "+1" is accepted while "-1" and "1 2"
    // are not. The resulting length is not checked, which is why "123456" at 0 passes here; the
    // five-character check comes at Done.
    struct Case {
        std::size_t location, length;
        const char* replacement;
        bool accepted;
    } cases[] = {{0, 0, "1", true}, {4, 0, "9", true}, {5, 0, "1", false}, {2, 0, "a", false}, {0, 5, "", true},
                 {5, 1, "", false}, {0, 0, "123456", true}, {0, 0, "+1", true}, {0, 0, "-1", false}, {0, 0, "1 2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(screen->textFieldShouldChangeCharactersInRange(*field, {c.location, c.length}, c.replacement), c.accepted)
            << c.location << " '" << c.replacement << "'";
}

TEST_F(ZVDealerListScreenTest, ZipEntryAtDone) {
    open();
    auto field = screen->zipcodeTextField();
    // Turned on so that the test can see Done turn it off.
    ZVLocationSettings::sharedInstance()->setUseCurrentLocation(true);
    // Unchanged: nothing reloads and the device position is no longer followed.
    screen->dismissKeyboard();
    settle();
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_FALSE(ZVLocationSettings::sharedInstance()->useCurrentLocation());

    // Not five characters: the alert; "Cancel" puts the ZIP code in force back.
    field->setText("802021");
    screen->dismissKeyboard();
    settle();
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "ZIP Code Required");
    EXPECT_EQ(ui.alerts()[0].message, "Please enter a valid 5-digit ZIP code.");
    EXPECT_EQ(ui.alerts()[0].buttons, (std::vector<std::string>{"Cancel", "Try Again"}));
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    EXPECT_EQ(field->text(), "80202");

    // A known ZIP code: the list is rebuilt around it.
    field->setText("62701");
    screen->dismissKeyboard();
    settle();
    auto all = pages();
    // The first load and this one: neither the unchanged ZIP code nor the six-character entry sent
    // a request.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].param("zipcode"), "62701");
    EXPECT_EQ(field->text(), "62701");
    EXPECT_EQ(events("submit").size(), 1u);
}

TEST_F(ZVDealerListScreenTest, OnePinchGivesOneAlertAndYesEntersTestModeAtTheDealer) {
    open();
    auto cell = std::dynamic_pointer_cast<ZVDealerTableViewCell>(ui.cellAt(table, {0, 2}));
    ASSERT_TRUE(cell);
    auto dealer = screen->dealerList()->dealerAtIndex(2);
    // Four scale steps make the one gesture report several changes, and a single alert has to come
    // of them.
    ASSERT_TRUE(ui.pinch(cell, {1.1, 1.3, 1.6, 2.0}));
    settle();
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Location Setting");
    EXPECT_EQ(ui.alerts()[0].message, "Do you want to simulate your location to " + *dealer->name() + "?");
    // The flag stays set while the question is open, which holds back further alerts, and is
    // cleared by the answer.
    EXPECT_TRUE(screen->isHandlingPinch());
    server.clearRequests();
    ASSERT_TRUE(ui.pressAlertButton("Yes"));
    settle();
    EXPECT_FALSE(screen->isHandlingPinch());
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_EQ(screen->zipcodeTextField()->text(), dealer->zipCode().value_or(""));
}

TEST_F(ZVDealerListScreenTest, RowsShowTheDealerAndCarryOnePinchRecognizerAfterReuse) {
    open();
    auto cell = std::dynamic_pointer_cast<ZVDealerTableViewCell>(ui.cellAt(table, {0, 0}));
    ASSERT_TRUE(cell);
    auto dealer = screen->dealerList()->dealerAtIndex(0);
    EXPECT_EQ(cell->dealerNameLabel()->text(), *dealer->name());
    EXPECT_EQ(cell->distanceLabel()->text(), dealer->formattedDistance() + " mi");
    // The count is a double, so it is cast first; std::to_string on a double would give
    // "12.000000".
    EXPECT_EQ(cell->ratingCountLabel()->text(), "(" + std::to_string(static_cast<long>(*dealer->salesReviewsCount())) + ")");
    EXPECT_EQ(cell->directionsButton()->layer()->borderWidth(), 1);
    // The reload fills cells that may be reused. A recognizer added at each filling would leave
    // two or more on such a cell.
    table->reloadData();
    ui.layout();
    for (const auto& c : table->visibleCells()) {
        long pinches = 0;
        for (const auto& r : c->gestureRecognizers())
            if (std::dynamic_pointer_cast<os::PinchGestureRecognizer>(r)) ++pinches;
        EXPECT_EQ(pinches, 1);
    }
}

TEST_F(ZVDealerListScreenTest, DirectionsAndTheDealerPageTakeTheRowsDealer) {
    open();
    // Open requests are kept in shared state, so earlier ones are cleared for the count of one
    // below to hold.
    os::MapItem::clearOpenRequests();
    auto cell = std::dynamic_pointer_cast<ZVDealerTableViewCell>(ui.cellAt(table, {0, 1}));
    ASSERT_TRUE(cell);
    ui.tap(cell->directionsButton());
    auto requests = os::MapItem::openRequests();
    ASSERT_EQ(requests.size(), 1u);
    auto dealer = screen->dealerList()->dealerAtIndex(1);
    // The dealer is the second item of the request, so items[1] is the one that has to carry its
    // latitude.
    EXPECT_EQ(requests[0].items[1]->placemark()->coordinate().latitude, *dealer->latitude());

    ASSERT_TRUE(ui.selectRow(table, {0, 1}));
    settle();
    auto page = std::dynamic_pointer_cast<ZVDealerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // The page receives the very object from the list, not a dealer built again from its values.
    EXPECT_EQ(page->dealer(), dealer);
    EXPECT_EQ(page->title(), *dealer->name());
}

}  // namespace
