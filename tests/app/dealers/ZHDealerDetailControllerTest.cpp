// The tablet dealer page from its scene against the fixture back end, around 83702: a premier
// dealer with 26 new listings of each submodel and 23 reviews, a dealer that is not premier and
// has no reviews, and a premier dealer without a phone whose reviews are old. Segments, sorts,
// footers, late and failed replies, saving over the real listing lists, photos.
#include <chrono>

#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/dealers/tablet/ZVDealerDetailHeaderView_iPad.h"
#include "app/finder/map/ZVInventoryCard.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/reviews/views/ZVDealerSalesReviewCell.h"
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"
#include "app/research/ZHResearchInterface.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/PopoverController.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewController.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// New and used listings are both requested under this path, so a reply scripted for it with times
// = 1 goes to whichever of the two is asked for first.
constexpr const char* kInventoryPath = "/api/uinventory/getvehicleinventory";

// The number n is the only source of the ids that dealerFor() builds, and the tests look for those
// ids in the tracking lines.
struct FixtureDealer {
    int n;
    const char* name;
    bool premier;
    const char* phone;
    const char* rating;
    double reviews;
};
constexpr FixtureDealer kPremier{1, "Treasure Valley Aurelia", true, "(208) 555-0101", "4.6", 23};
constexpr FixtureDealer kPlain{2, "Foothills Aurelia", false, "(208) 555-0102", "3.8", 0};
constexpr FixtureDealer kNoPhone{3, "Capitol Boulevard Aurelia of Boise", true, "", "0", 6};

// Number 1 becomes dealer id "1009801", used dealer id "2009801" and location id "9801". The tests
// expect them back as f_id on the new and used segments and as loc_id, so a change to the pattern
// has to be made in those checks too. The reviews, new inventory and used inventory are not set
// here; the page fills them in.
os::Ref<ZVDealer> dealerFor(const FixtureDealer& f) {
    auto d = os::make<ZVDealer>();
    d->setDealerId(ZVDealerId("10098" + std::string(f.n < 10 ? "0" : "") + std::to_string(f.n)));
    d->setUsedDealerId(ZVDealerId("20098" + std::string(f.n < 10 ? "0" : "") + std::to_string(f.n)));
    d->setLocationId(ZVLocationId("980" + std::to_string(f.n)));
    d->setName(std::string(f.name));
    d->setMake(std::string("Aurelia"));
    d->setStreet(std::string("1200 Fairview Ave"));
    d->setCityStateZipcode(std::string("Boise, ID 83702"));
    d->setLatitude(43.62);
    d->setLongitude(-116.22);
    d->setDistance(2.3);
    if (f.phone) d->setPhoneNumber(std::string(f.phone));
    d->setSalesRating(std::string(f.rating));
    d->setSalesReviewsCount(f.reviews);
    d->setPremierDealer(f.premier);
    return d;
}

// The model the page is opened for; without it the page would have no make, model or submodel to
// go by.
os::Ref<ZVVehicle> solenneSedan() {
    auto v = os::make<ZVVehicle>();
    v->setMake(std::string("Aurelia"));
    v->setModel(std::string("Solenne"));
    v->setSubmodelName(std::string("Sedan"));
    return v;
}

// The inventory page underneath, as far as the dealer page talks to it.
class FakeMapPage : public ZHDealerMapPage {
public:
    // Keeps only the latest call, so a test that opens the page twice sees the dealer of the
    // second opening.
    void showDealerOnMapCallout(const os::Ref<ZVDealer>& dealer, bool callout) override {
        shown = dealer;
        withCallout = callout;
    }
    const std::string& pageNameFromChildController() const override { return pageName; }
    void setPageNameFromChildController(std::string name) override { pageName = std::move(name); }
    void presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point, long index, double scale,
                                                              const os::Ref<ZVVehicleInventory>& inventory) override {
        photoOf = inventory;
        photoIndex = index;
        photoScale = scale;
    }
    os::Ref<ZVDealer> shown;
    bool withCallout = false;
    // Starts with a text the page does not write, so that a test can tell a name cleared to ""
    // from one that was not touched.
    std::string pageName = "before";
    os::Ref<ZVVehicleInventory> photoOf;
    // Starts at -1 because 0 is a real photo index, the one the photo test expects.
    long photoIndex = -1;
    double photoScale = 0;
};

class ZHDealerDetailControllerTest : public dealerstest::DealersTest {
protected:
    // The base set-up runs first because it resets the singletons and places the shopper in 80202;
    // the tablet and the 83702 position then replace what it left. The 50 mile radius stays.
    void SetUp() override {
        DealersTest::SetUp();
        os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
        os::Device::currentDevice()->setScreenSize(os::Size{1024, 768});
        // The base class made its window from the screen bounds in force before, so a second one
        // is needed to get the 1024 by 768 size.
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
        auto service = ZVLocationService::sharedInstance();
        service->userLocation()->setZipCode(std::string("83702"));
        service->userLocation()->setLatitude(43.6135);
        service->userLocation()->setLongitude(-116.2035);
    }
    // Makes a new dealer and a new page on every call, so reviews and listings loaded by an
    // earlier open() do not carry over; the parent and the tracking log do. The dealer, vehicle
    // and origin are set before the page enters the window, since showing it starts the first
    // load. A page from saved inventory gets no parent.
    void open(const FixtureDealer& f, bool fromSaved = false) {
        dealer = dealerFor(f);
        page = std::dynamic_pointer_cast<ZHDealerDetailController_old>(
            os::Storyboard::named(zhresearch::kStyleDetailStoryboard)
                ->instantiateViewControllerWithIdentifier(ZHDealerDetailController_old::kSceneIdentifier));
        ASSERT_TRUE(page);
        page->setDealer(dealer);
        page->setVehicle(solenneSedan());
        page->setFromSavedInventory(fromSaved);
        if (!fromSaved) page->setParentController(parent);
        window->setRootViewController(page);
        settle();
    }
    // Sends the value-changed event itself, because setting the index in code does not stand for a
    // tap. It does not wait, which lets a test switch twice while the first request is still out;
    // other callers follow it with settle().
    void select(long segment) {
        page->selector()->setSelectedSegmentIndex(segment);
        page->selector()->sendActionsForControlEvents(os::ControlEventValueChanged);
    }
    // Opens the sort popover and picks a row.
    void sortBy(long row) {
        // The page answers for the menu as well as for its own table, so the menu is passed along
        // to tell it which of the two the row belongs to.
        page->performSegueWithIdentifier(ZHDealerDetailController_old::kSortSegue);
        settle();
        auto menu = sortMenu();
        ASSERT_TRUE(menu);
        page->tableViewDidSelectRowAtIndexPath(*menu, os::IndexPath{0, row});
        settle();
    }
    // Gives null when no popover is up or when its content is not a table controller, so callers
    // assert on the result before using it.
    os::Ref<os::TableView> sortMenu() {
        auto popover = page->popoverController();
        if (!popover) return nullptr;
        auto content = std::dynamic_pointer_cast<os::TableViewController>(popover->contentViewController());
        return content ? content->tableView() : nullptr;
    }
    // Asks the page for its cells row by row instead of reading the ones on display, so rows that
    // are not drawn count too. An empty result means that no sort is marked.
    std::vector<long> checkedRows(os::TableView& menu) {
        std::vector<long> rows;
        for (long r = 0; r < page->tableViewNumberOfRowsInSection(menu, 0); ++r)
            if (page->tableViewCellForRowAtIndexPath(menu, os::IndexPath{0, r})->accessoryType() ==
                os::TableViewCellAccessoryType::Checkmark)
                rows.push_back(r);
        return rows;
    }
    // Compares the view itself: a footer other than the load-more view counts as none.
    bool hasFooter() { return page->table()->tableFooterView() == page->loadMoreView(); }
    // One label serves all segments: it holds the number of listings found as well as the messages
    // for missing reviews and for dealers without inventory.
    std::string count() { return page->numberOfReviews()->text(); }

    std::shared_ptr<FakeMapPage> parent = std::make_shared<FakeMapPage>();
    os::Ref<ZVDealer> dealer;
    os::Ref<ZHDealerDetailController_old> page;
};

TEST_F(ZHDealerDetailControllerTest, ThreeSegmentsOrTwoFromAListingWithTheirPageNames) {
    struct Case {
        bool fromSaved;
        std::vector<std::string> titles;
    };
    // The saved case has one listing segment in place of two, yet its segment 1 must act as the
    // new listings do: same page name, a total of 26 in the label and 25 rows, the first page.
    for (const auto& c : {Case{false, {"Sales Reviews", "New Listings", "Used Listings"}},
                          Case{true, {"Sales Reviews", "Listings"}}}) {
        open(kPremier, c.fromSaved);
        auto selector = page->selector();
        ASSERT_EQ(selector->numberOfSegments(), static_cast<long>(c.titles.size()));
        for (long i = 0; i < selector->numberOfSegments(); ++i) EXPECT_EQ(selector->titleForSegmentAtIndex(i), c.titles[i]);
        EXPECT_EQ(selector->selectedSegmentIndex(), 0);
        EXPECT_EQ(page->pageNameForTracking(), "car_inventory_ddp_sales_reviews");
        select(1);
        settle();
        EXPECT_EQ(page->pageNameForTracking(), "new_model_car_inventory_ddp_list");
        EXPECT_EQ(count(), "26 Listings Found");
        EXPECT_EQ(page->table()->numberOfRowsInSection(0), 25);
    }
    // The parent page's map shows the dealer with its balloon; the header shows the dealer.
    open(kPremier);
    // The last round of the loop had no parent, so the page is opened once more. As open() makes a
    // new dealer each time, the comparison holds only if this latest opening reached the parent.
    EXPECT_EQ(parent->shown, dealer);
    EXPECT_TRUE(parent->withCallout);
    auto header = page->dealerHeaderView();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->premierDealerImage()->isHidden());
    EXPECT_EQ(header->dealerPhoneLabel()->text(), "(208) 555-0101");
    EXPECT_EQ(header->dealerDistance()->text(), dealer->formattedDistance() + " miles away");
    // With a phone number shown, the stars sit 8 points under the phone line; the test of the
    // dealer without a phone checks the other anchor.
    EXPECT_DOUBLE_EQ(header->ratingView()->frame().origin.y, header->dealerPhoneLabel()->frame().maxY() + 8);
    EXPECT_EQ(page->selector()->accessibilityLabel(), "Dealer Detail View Picker");
    EXPECT_EQ(page->table()->accessibilityLabel(), "Listings and Reviews Table");
    EXPECT_GT(page->table()->frame().origin.y, header->frame().size.height) << page->table()->frame().origin.y << " " << header->frame().size.height;
}

// Shown from the window's top, the page keeps its header and Done below the status bar, and a
// review card spreads over the table's width with its date at the right edge.
TEST_F(ZHDealerDetailControllerTest, ThePageStartsBelowTheStatusBarAndItsReviewsTakeTheWidth) {
    open(kPremier);
    // A frame is relative to its superview, so the rectangles are converted to window coordinates
    // before they are compared with each other.
    auto inWindow = [&](const os::Ref<os::View>& v) { return v->convertRectToView(v->bounds(), window); };
    EXPECT_EQ(inWindow(page->tableHeaderView()).minY(), 20);
    EXPECT_EQ(inWindow(page->back()).minY(), 30);
    // The table has to begin exactly where the header ends, without a gap or an overlap.
    EXPECT_EQ(inWindow(page->table()).minY(), inWindow(page->tableHeaderView()).maxY());
    auto cell = std::dynamic_pointer_cast<ZVDealerSalesReviewCell>(page->table()->cellForRowAtIndexPath(os::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // The labels have their final frames only after the cell is laid out, so this comes before
    // they are measured.
    cell->layoutIfNeeded();
    double width = page->table()->bounds().size.width;
    // Both checks follow the table's width: in a table 700 points wide the date would end at 680
    // and the author label would be 570 wide.
    EXPECT_EQ(cell->dateLabel()->convertRectToView(cell->dateLabel()->bounds(), cell).maxX(), width - 20);
    EXPECT_EQ(cell->authorLabel()->frame().size.width, width - 40 - 90);
}

TEST_F(ZHDealerDetailControllerTest, ReviewsPageTenAtATimeAndSortFromThePopover) {
    open(kPremier);
    // The list object is kept here and read again after the sort, so the count of 10 at the end
    // also shows that the page refills this object.
    auto reviews = dealer->reviews();
    ASSERT_TRUE(reviews);
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 10);
    EXPECT_TRUE(hasFooter());
    EXPECT_FALSE(page->summaryView()->isHidden());
    EXPECT_TRUE(page->noReviewFound()->isHidden());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_EQ(events("list").size(), 1u);

    // Empties the log, so that the counts below cover only what loading more sends.
    tracking->take();
    page->loadMore();
    settle();
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 20);
    auto paged = events("paginate");
    ASSERT_EQ(paged.size(), 1u);
    // The reviews count their pages from 0, so the second page is tracked as 1. The listings count
    // from 1 and report 2 for the same step.
    EXPECT_NE(paged[0].find("page_num=1"), std::string::npos) << paged[0];
    EXPECT_NE(paged[0].find("loc_id=9801"), std::string::npos) << paged[0];
    // The phone number is tracked as bare digits: "(208) 555-0101" turns into 2085550101.
    EXPECT_NE(paged[0].find("phone_number=2085550101"), std::string::npos) << paged[0];
    EXPECT_EQ(events("page_enter").size(), 1u);
    page->loadMore();
    settle();
    // Three pages make 10 + 10 + 3 = 23 rows, which is all the dealer has, so the load-more footer
    // has to go.
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 23);
    EXPECT_FALSE(hasFooter());

    // Most recent first at start; "Highest Rating" empties the reviews and asks again. The
    // button names the sort in force.
    EXPECT_EQ(page->sortBy()->titleForState(os::ControlStateNormal), std::optional<std::string>("Most Recent"));
    page->performSegueWithIdentifier(ZHDealerDetailController_old::kSortSegue);
    settle();
    auto menu = sortMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(*menu, 0), 3);
    // For reviews the sort order equals the menu row: 2 is "Most Recent" and 0, picked below, is
    // "Highest Rating".
    EXPECT_EQ(checkedRows(*menu), std::vector<long>{2});
    EXPECT_EQ(page->popoverController()->popoverContentSize().width, 231);
    tracking->take();
    page->tableViewDidSelectRowAtIndexPath(*menu, os::IndexPath{0, 0});
    settle();
    EXPECT_EQ(page->reviewSortOrder(), 0);
    EXPECT_EQ(page->sortBy()->titleForState(os::ControlStateNormal), std::optional<std::string>("Highest Rating"));
    // All 23 reviews were loaded before; a sort starts over with the first page of 10, as rows in
    // the old order cannot be kept.
    EXPECT_EQ(reviews->consumerReviewsCount(), 10);
    auto sorted = events("sort");
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_NE(sorted[0].find("criteria=HIGHEST_RATING"), std::string::npos) << sorted[0];
    // The earlier loads went to the same path in the starting order, so only the latest request
    // can show the new one.
    auto last = server.requestsTo("/mobilerest/mobile-rest-reviews/drr/*").back();
    EXPECT_NE(last.target.find("HIGHEST_RATING"), std::string::npos) << last.target;
}

TEST_F(ZHDealerDetailControllerTest, ListingSortsCarryTheirOwnCheckmarkAndFootersFollowTheTotal) {
    open(kPremier);
    select(1);
    settle();
    EXPECT_EQ(count(), "26 Listings Found");
    EXPECT_TRUE(hasFooter());  // 1 × 25 < 26
    EXPECT_FALSE(page->sortBy()->isHidden());
    EXPECT_TRUE(page->asterisk()->isHidden());

    tracking->take();
    page->loadMore();
    settle();
    // The second page adds the one listing left, and 2 × 25 is no longer below 26, so the footer
    // goes.
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 26);
    EXPECT_FALSE(hasFooter());
    auto paged = events("paginate");
    ASSERT_EQ(paged.size(), 1u);
    EXPECT_NE(paged[0].find("page_num=2"), std::string::npos) << paged[0];
    EXPECT_NE(paged[0].find("f_id=1009801"), std::string::npos) << paged[0];
    auto listed = events("list");
    ASSERT_EQ(listed.size(), 1u);
    // The start index counts from 1: after 25 rows the second page begins with listing 26.
    EXPECT_NE(listed[0].find("inv_id_start_index=26"), std::string::npos) << listed[0];

    // No listing row carries the checkmark at start; "Lowest Price" takes it; again sends nothing.
    page->performSegueWithIdentifier(ZHDealerDetailController_old::kSortSegue);
    settle();
    auto menu = sortMenu();
    ASSERT_TRUE(menu);
    // The menu depends on the segment: two sorts for listings against three for reviews.
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(*menu, 0), 2);
    EXPECT_TRUE(checkedRows(*menu).empty());
    tracking->take();
    page->tableViewDidSelectRowAtIndexPath(*menu, os::IndexPath{0, 0});
    settle();
    auto sorted = events("sort");
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_NE(sorted[0].find("criteria=price|asc"), std::string::npos) << sorted[0];
    // Unlike the review order, this value is not the menu row: row 0 gives 2.
    EXPECT_EQ(page->listingSortOrder(), 2u);
    // Page 2 had been loaded; the sort goes back to page 1, which leaves 25 of 26 rows and brings
    // the footer back.
    EXPECT_EQ(dealer->inventory()->lastPageLoaded, 1);
    EXPECT_TRUE(hasFooter());
    // The review segment keeps its own order.
    select(0);
    settle();
    EXPECT_EQ(page->reviewSortOrder(), 2);
    select(1);
    settle();
    // Switching segments sends lines of its own, so the log is emptied right before the sort in
    // force is picked again.
    tracking->take();
    sortBy(0);
    EXPECT_TRUE(events("sort").empty());
    page->performSegueWithIdentifier(ZHDealerDetailController_old::kSortSegue);
    settle();
    // The listing checkmark has outlasted the visit to the review segment, because the two orders
    // are stored apart.
    EXPECT_EQ(checkedRows(*sortMenu()), std::vector<long>{0});
}

TEST_F(ZHDealerDetailControllerTest, AUsedListingReportsItsUsedPositionAndAReSortCollapsesEverything) {
    open(kPremier);
    select(2);
    settle();
    EXPECT_EQ(count(), "3 Listings Found");
    EXPECT_FALSE(hasFooter());
    auto used = dealer->usedInventory();
    ASSERT_TRUE(used && used->inventoryCount() == 3);
    tracking->take();
    // Row 1 is reported as position 2, since positions count from 1, and the click carries the
    // used dealer id 2009801 where a new listing would carry 1009801.
    page->tableViewDidSelectRowAtIndexPath(*page->table(), os::IndexPath{0, 1});
    settle();
    EXPECT_TRUE(used->inventoryAtIndex(1)->expanded);
    auto clicks = events("link_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NE(clicks[0].find("used_model_car_inventory_ddp_list"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("position=2"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("link_action=expand"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("f_id=2009801"), std::string::npos) << clicks[0];

    // The sort is made on the used segment but must collapse both listing controllers, hence the
    // checks on the new listings as well.
    sortBy(1);
    EXPECT_TRUE(page->usedInventoryController()->expandedIndexPaths().empty());
    EXPECT_TRUE(page->vehicleInventoryController()->expandedIndexPaths().empty());
    // The list is read again from the dealer and not through the pointer taken earlier, so the
    // check holds whether the sort refills the list or replaces it.
    for (const auto& l : dealer->usedInventory()->listings()) EXPECT_FALSE(l->expanded);
    select(1);
    settle();
    for (const auto& l : dealer->inventory()->listings()) EXPECT_FALSE(l->expanded);
}

TEST_F(ZHDealerDetailControllerTest, EmptyAndOldStatesOfTheDealersWithoutPremierPhoneOrReviews) {
    open(kPlain);
    EXPECT_EQ(count(), "No Sales Reviews yet");
    EXPECT_TRUE(page->summaryView()->isHidden());
    EXPECT_FALSE(page->notAvailableView()->isHidden());
    EXPECT_FALSE(page->noReviewFound()->isHidden());
    EXPECT_TRUE(page->dealerHeaderView()->premierDealerImage()->isHidden());
    // Clears the request record so that the check below speaks only of the switch to the listings:
    // a dealer that is not premier must not cause an inventory request at all.
    server.clearRequests();
    select(1);
    settle();
    EXPECT_EQ(count(), "Inventory only available for Premier Dealers");
    EXPECT_TRUE(page->sortBy()->isHidden());
    EXPECT_TRUE(page->sortByLabel()->isHidden());
    EXPECT_FALSE(page->summaryView()->isHidden());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_TRUE(server.requestsTo(kInventoryPath).empty());
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 0);

    // This dealer does have 6 reviews, so the sort button stays, but they are too old to count;
    // the asterisks by the message and by the stars mark that.
    open(kNoPhone);
    EXPECT_EQ(count(), "These reviews are over 2 years old and not used to calculate dealer's rating.");
    EXPECT_FALSE(page->asterisk()->isHidden());
    EXPECT_EQ(page->numberOfReviews()->font().pointSize(), 10);
    EXPECT_FALSE(page->sortBy()->isHidden());
    EXPECT_TRUE(page->dealerHeaderView()->dealerPhoneLabel()->isHidden());
    // Without the phone line the stars move up under the city line.
    auto header = page->dealerHeaderView();
    // The anchor moves from the phone line to the city line, with the same 8 points between.
    EXPECT_DOUBLE_EQ(header->ratingView()->frame().origin.y, header->dealerCityState()->frame().maxY() + 8);
    EXPECT_FALSE(page->dealerHeaderView()->ratingView()->asteriskView()->isHidden());
    auto list = events("list");
    ASSERT_FALSE(list.empty());
    // The log still holds the lines of the dealer opened first, so the last one is the one to look
    // at. The parameter has to be left out altogether, not sent without a value.
    EXPECT_EQ(list.back().find("phone_number"), std::string::npos) << list.back();
}

TEST_F(ZHDealerDetailControllerTest, FailedAndMistypedRepliesStateNothingNobodyReceived) {
    // Only one reply fails, so the later switch back to the reviews gets a normal answer.
    server.backend().script("GET", "/mobilerest/mobile-rest-reviews/drr/*", {.status = 500, .times = 1});
    open(kPremier);
    // A failed request does not show that the dealer has no reviews, so neither the message nor
    // the empty view may say so. The spinner still has to stop.
    EXPECT_NE(count(), "No Sales Reviews yet");
    EXPECT_TRUE(page->summaryView()->isHidden());
    EXPECT_TRUE(page->noReviewFound()->isHidden());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_FALSE(hasFooter());

    server.backend().script("GET", kInventoryPath, {.status = 503, .times = 1});
    select(1);
    settle();
    // The same rule for listings: after a 503 the label must not claim that there are none.
    EXPECT_EQ(count().find("No Listings"), std::string::npos) << count();
    EXPECT_TRUE(page->noListingFound()->isHidden());
    EXPECT_FALSE(hasFooter());  // nothing arrived: no page 0 to ask for
    EXPECT_FALSE(page->activityIndicator()->isAnimating());

    // The next switch asks again and shows what arrives.
    select(0);
    settle();
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 10);
    select(1);
    settle();
    EXPECT_EQ(count(), "26 Listings Found");

    // Values of another kind read as absent; a reply cut short is a failure.
    for (auto reply : {backend::ScriptedReply{.body = std::string(R"({"totalCount":"many","resultsList":{"a":1}})")},
                       backend::ScriptedReply{.truncated = true}, backend::ScriptedReply{.malformed = true}}) {
        // Limits each bad reply to one use, so that it does not spill over into the next round.
        reply.times = 1;
        server.backend().script("GET", kInventoryPath, reply);
        select(2);
        settle();
        // What each bad reply has to prove is that the page comes to rest: the spinner stops and
        // the next switch still works.
        EXPECT_FALSE(page->activityIndicator()->isAnimating());
        select(1);
        settle();
    }
}

TEST_F(ZHDealerDetailControllerTest, ALateUsedReplyAfterASwitchGoesToTheUsedListOnly) {
    open(kPremier);
    // The single delayed reply falls to the used request, as that is sent first; the new request
    // is then answered at once and overtakes it by up to 400 milliseconds.
    server.backend().script("GET", kInventoryPath, {.delay = std::chrono::milliseconds(400), .times = 1});
    select(2);  // the used request, slow
    select(1);  // the new request, prompt
    // Waits for both replies, so the checks see the page after the late one has landed.
    settle();
    // Each controller must hold its own list; a late reply stored by the segment now showing would
    // mix them up.
    EXPECT_EQ(page->vehicleInventoryController()->inventoryList(), dealer->inventory());
    EXPECT_EQ(page->usedInventoryController()->inventoryList(), dealer->usedInventory());
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 25);
    EXPECT_EQ(count(), "26 Listings Found");
    // Looks at the rows themselves, because used listings written into the new list might not show
    // in the counts above.
    for (const auto& l : dealer->inventory()->listings()) EXPECT_EQ(l->inventoryId.value_or("")[0], 'N');

    // A listing reply that lands on the review segment only hands its list over.
    server.backend().script("GET", kInventoryPath, {.delay = std::chrono::milliseconds(400), .times = 1});
    select(2);
    // Leaves for the reviews before anything is waited for; the 10 review rows and the page name
    // below must survive the listing reply.
    select(0);
    settle();
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(page->pageNameForTracking(), "car_inventory_ddp_sales_reviews");
    EXPECT_EQ(page->usedInventoryController()->inventoryList(), dealer->usedInventory());
}

// Saving needs a user, so a session is created first. The callback writes to a local variable,
// which is why the test waits for it before going on.
TEST_F(ZHDealerDetailControllerTest, SaveAndUnsaveFromTheCardsAndOpenAPhoto) {
    bool created = false;
    ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(created);
    open(kPremier);
    select(1);
    settle();
    auto card = std::dynamic_pointer_cast<ZVInventoryCard>(page->table()->cellForRowAtIndexPath(os::IndexPath{0, 2}));
    ASSERT_TRUE(card);
    auto listing = card->vehicleInventory();
    ASSERT_TRUE(listing);
    tracking->take();
    // The same handler saves and unsaves, depending on the listing's state, so calling it twice
    // gives one save_link and one unsave_link line.
    card->handleSaveTap();
    settle();
    EXPECT_TRUE(ZVInventoryRepository::sharedInstance()->isSaved(listing));
    EXPECT_TRUE(card->saveButton()->isSelected());
    EXPECT_FALSE(server.requestsTo("/api/users/*").empty());
    card->handleSaveTap();
    settle();
    EXPECT_FALSE(ZVInventoryRepository::sharedInstance()->isSaved(listing));
    auto picks = events("user_selection");
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_NE(picks[0].find("name=save_link"), std::string::npos) << picks[0];
    // The card is in row 2, which is position 3 when counted from 1.
    EXPECT_NE(picks[0].find("position=3"), std::string::npos) << picks[0];
    EXPECT_NE(picks[1].find("name=unsave_link"), std::string::npos) << picks[1];

    page->didSelectPicture(listing);
    EXPECT_EQ(parent->photoOf, listing);
    EXPECT_EQ(parent->photoIndex, 0);
    EXPECT_EQ(parent->photoScale, 1.0);
    // Before the photo opens, the page hands its parent a name without the "new_" that its own
    // tracking name has.
    EXPECT_EQ(parent->pageName, "model_car_inventory_ddp_list");
    auto photo = events("user_selection").back();
    EXPECT_NE(photo.find("name=vin_photo_main"), std::string::npos) << photo;
    page->goBack();
    // Going back has to clear the name, or the parent would go on tracking under the dealer page's
    // name.
    EXPECT_EQ(parent->pageName, "");
}

TEST_F(ZHDealerDetailControllerTest, TheListingUpdateNotificationReloadsTheTable) {
    open(kPremier);
    select(1);
    settle();
    auto before = page->table()->cellForRowAtIndexPath(os::IndexPath{0, 0});
    // Posted without a sender or data, the way any part of the app could announce a change. The
    // reload must keep the 25 rows of the first page and not fetch the second.
    os::NotificationCenter::defaultCenter()->post(ZVVehicleInventoryTableController_old::kUpdateNotification);
    settle();
    EXPECT_NE(page->table()->cellForRowAtIndexPath(os::IndexPath{0, 0}), nullptr);
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 25);
    (void)before;
}

}  // namespace

namespace {

TEST_F(ZHDealerDetailControllerTest, DirectionsToADealerWithoutAPositionOpenNothingAndAreTracked) {
    open(kPlain);
    // The position is removed only after opening, since dealerFor() sets one. It takes effect
    // because the page was given this very object.
    dealer->setLatitude(std::nullopt);
    dealer->setLongitude(std::nullopt);
    tracking->take();
    page->dealerHeaderView()->getDirectionsButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);
    settle();
    auto clicks = events("link_click");
    ASSERT_EQ(clicks.size(), 1u);
    // The header tracks under a page name of its own and not under that of the segment showing.
    EXPECT_NE(clicks[0].find("dealer_detail_header_iPad:link_click"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("name=get_directions"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("link_type=new_window"), std::string::npos) << clicks[0];
    // Dealer number 2 gives f_id 1009802 and loc_id 9802; the id for new cars is used although
    // this dealer has no inventory on the page.
    EXPECT_NE(clicks[0].find("f_id=1009802"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[0].find("loc_id=9802"), std::string::npos) << clicks[0];
}

}  // namespace
