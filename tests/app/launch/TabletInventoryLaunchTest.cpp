// The tablet inventory page as the launched application installs it: "Inventory" of
// "iPad_StyleDetail" is the real page, opened from the nearby count (start index 98); its listings
// and dealerships load from the fixture back end, pins follow the tab on show, a row expands, a
// listing is saved and the sort menu re-sorts.
#include <gtest/gtest.h>

#include <set>

#include "TabletLaunchTest.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/ZVPrice.h"
#include "os/ui/TableViewCell.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MapView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Opens the style screen on its inventory page and works the page's table, map, sort menu and
// dealer pages through the child controller that lists the results. Page and child share one
// vehicle, whose listing and dealer lists fill the table and supply the pins, so the tests compare
// the table and pins with those lists. open() returns the inventory page and keeps the surrounding
// screen in the fixture. The tests end by calling finish(), which uses that screen to clear its
// remembered page and overlay flag, take it down and run out pending work before the next launch.
class TabletInventoryLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // Hides the base version, so unqualified calls in this fixture and its tests pass 6 to it.
    static void settle(os::HeadlessHost& host) { TabletLaunchTest::settle(host, 6); }
    // The fixture's big search: a 2015 Solenne around 62701.
    static os::Ref<ZHStyle> fixtureStyle() { return styleNamed("Solenne", 2015); }
    // Differs from a plain opening in what it returns: the inventory page inside the style screen,
    // not the screen itself. Null means either a scene of another type or no inventory page among
    // the visible ones.
    os::Ref<ZHInventoryPage> open(os::HeadlessHost& host) {
        auto screen = os::cast<ZHStyleController>(
            os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
        if (!screen) return nullptr;
        screen->setStyle(fixtureStyle());
        // Start index 98 leads to page 0, which the first test checks on the screen.
        screen->setStartIndex(98);
        auto root = host.keyWindow()->rootViewController();
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        // Stored before the first settle, so finish() can take the screen down even when no
        // inventory page is found below.
        screen_ = screen;
        settle(host);
        screen->helpOverlayTapped();
        host.runFor(0.4);
        settle(host);
        // Looks through all visible pages instead of taking the first, so a neighbouring page in
        // view does not matter.
        for (const auto& page : screen->visiblePages())
            if (auto inventory = os::cast<ZHInventoryPage>(page)) return inventory;
        return nullptr;
    }
    // The page taken down, its remembered page and help overlay forgotten and every download it started ended before the next test launches.
    void finish(os::HeadlessHost& host) {
        // Does nothing when no screen was opened. The pointer is cleared after the takedown, so a
        // second call only runs the clock.
        if (screen_) {
            screen_->setLastPageNumber(std::nullopt);  // the next launch opens as it would have
            screen_->setShownBefore(false);
            screen_->willMoveToParentViewController(nullptr);
            screen_->view()->removeFromSuperview();
            screen_->removeFromParentViewController();
            screen_ = nullptr;
        }
        // Four separate seconds, each followed by a settle, so work started by one reply can still
        // finish in a later round.
        for (int i = 0; i < 4; ++i) {
            host.runFor(1);
            settle(host);
        }
    }
    // Collects the distinct dealer names on the map. Annotations of other types and pins without a
    // name are left out, and dealers sharing a name count once, so this tells who is shown but not
    // how many pins there are.
    static std::set<std::string> pinNames(const ZHInventoryPage& page) {
        std::set<std::string> names;
        for (const auto& a : page.mapView()->annotations())
            if (auto pin = std::dynamic_pointer_cast<Annotation>(a)) if (auto t = pin->content()->values.get("dealerName").text()) names.insert(*t);
        return names;
    }
    // Counts every pin, including unnamed ones and those sharing a name. Together with pinNames()
    // it catches both a wrong dealer and a doubled pin.
    static std::size_t pinCount(const ZHInventoryPage& page) {
        std::size_t n = 0;
        for (const auto& a : page.mapView()->annotations())
            if (std::dynamic_pointer_cast<Annotation>(a)) ++n;
        return n;
    }
    // The screen around the page: finish() takes it down through this, and the tests read its page
    // and spinner.
    os::Ref<ZHStyleController> screen_;
};

TEST_F(TabletInventoryLaunchTest, TheInstalledPageLoadsListingsAndDealersWithTheirPins) {
    auto host = start();
    // The identifier must give the real page; ZHOverviewPage is the class that must not appear in
    // its place.
    EXPECT_FALSE(os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Inventory")->className() ==
                 "ZHOverviewPage");
    auto page = open(*host);
    ASSERT_TRUE(page);
    EXPECT_EQ(screen_->page(), 0);
    auto child = page->inventoryDetailController();
    ASSERT_TRUE(child);
    // The child has no spinner of its own; the one checked further down belongs to the screen.
    EXPECT_FALSE(child->activitySpinner());
    // The same object, not an equal copy: what the child loads into the vehicle is what the page
    // draws as pins.
    EXPECT_EQ(child->currentVehicle(), page->currentVehicle());
    auto list = page->currentVehicle()->inventory();
    ASSERT_TRUE(list);
    ASSERT_GT(list->inventoryCount(), 0);
    auto count = child->countLabel()->text();
    EXPECT_NE(count.find(" Found"), std::string::npos) << count;
    auto table = child->table();
    ASSERT_GT(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(table->cellForRowAtIndexPath(os::IndexPath{0, 0})));

    // One pin per rooftop among the listings, fitted with the margin.
    std::set<std::string> names, rooftops;
    // Works out the expected pins from the listings. One counts only with a dealer that has a name
    // and a latitude. The rooftop key is the location id, or the name where there is none, so two
    // locations both called "A" give one name but two pins.
    for (const auto& l : list->listings())
        if (auto d = l->dealer(); d && d->name() && d->latitude()) {
            names.insert(*d->name());
            rooftops.insert(d->locationId() ? d->locationId()->text() : *d->name());
        }
    EXPECT_EQ(pinNames(*page), names);
    EXPECT_EQ(pinCount(*page), rooftops.size());
    // However close together the dealers are, the region keeps at least the margin; the tiny
    // allowance only absorbs floating-point rounding.
    EXPECT_GE(page->mapView()->region().span.latitudeDelta, ZHInventoryPage::kRegionMargin - 1e-9);
    // Lets the spinner come to a stop, so the picture compared below does not depend on where it
    // was in its turn.
    host->runFor(2);
    settle(*host);
    EXPECT_FALSE(screen_->activitySpinner()->animating());
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/tablet_inventory_listings.png"));

    // Expanding the first row grows it and selects its dealer's pin.
    auto first = list->inventoryAtIndex(0);
    double before = *child->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0});
    // Calls the table's selection handler directly, as a tap on the row would. The row's height is
    // asked for again afterwards, because it depends on the listing's expanded flag.
    child->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, 0});
    settle(*host);
    EXPECT_TRUE(first->expanded);
    EXPECT_GT(*child->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0}), before);
    EXPECT_FALSE(page->mapView()->selectedAnnotations().empty());

    // Saving from the card.
    auto card = std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(table->cellForRowAtIndexPath(os::IndexPath{0, 0}));
    ASSERT_TRUE(card);
    card->handleSaveTap();
    settle(*host);
    EXPECT_TRUE(ZVInventoryRepository::sharedInstance()->isSaved(first));
    // The list is drawn again once the account has the listing: the row's card now shown.
    card = std::dynamic_pointer_cast<ZVVehicleInventoryCard_iPad>(table->cellForRowAtIndexPath(os::IndexPath{0, 0}));
    // The card is fetched again because the redraw may have put another one in this row; the
    // earlier pointer need not be the card on screen.
    ASSERT_TRUE(card);
    // Checked before the button, so that a selected button is known to belong to the saved
    // listing.
    EXPECT_EQ(card->vehicleInventory(), first);
    EXPECT_TRUE(card->saveButton()->isSelected());

    // Dealerships: the dealer list and its pins.
    child->segmentedControl()->setSelectedSegmentIndex(1);
    // The index alone was set from code; this event is what makes the child load and show the
    // dealers.
    child->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(*host);
    auto dealers = page->currentVehicle()->dealers();
    ASSERT_TRUE(dealers);
    ASSERT_FALSE(dealers->dealers().empty());
    EXPECT_NE(child->countLabel()->text().find("Dealership"), std::string::npos) << child->countLabel()->text();
    // Counts the dealers that can have a pin: both coordinates present and not both zero. Of ten
    // dealers, one without a latitude and one at 0, 0 leave eight pins, while the table still
    // shows ten rows.
    std::size_t located = 0;
    for (const auto& d : dealers->dealers())
        if (d->latitude() && d->longitude() && !(*d->latitude() == 0 && *d->longitude() == 0)) ++located;
    EXPECT_EQ(pinCount(*page), located);
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<long>(dealers->dealers().size()));
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/tablet_inventory_dealers.png"));
    finish(*host);
}

TEST_F(TabletInventoryLaunchTest, ListingsSortAndLoadMoreInOrder) {
    auto host = start();
    auto page = open(*host);
    ASSERT_TRUE(page);
    auto child = page->inventoryDetailController();
    auto list = page->currentVehicle()->inventory();
    ASSERT_TRUE(list && child);
    // Runs only when the list says more is to come, so a fixture that fits on one page skips this
    // step.
    if (list->moreComing()) {
        auto held = list->inventoryCount();
        child->loadMore();
        settle(*host);
        // The next page is added to the same list, so the count must grow past what was held.
        EXPECT_GT(list->inventoryCount(), held);
        EXPECT_EQ(list->lastPageLoaded, 2);
    }
    // A new order makes the pages held so far useless, so loading starts over: the last page goes
    // back to 1, even after page 2 was loaded above, and the list must not be left empty.
    child->sortListings(1);
    settle(*host);
    EXPECT_EQ(child->invSortOrder(), 1u);
    EXPECT_EQ(list->lastPageLoaded, 1);
    EXPECT_GT(list->inventoryCount(), 0);
    // Takes everything logged since the launch; the test asks only that a sort event is somewhere
    // among it.
    auto events = log->take();
    bool sorted = false;
    for (const auto& line : events)
        if (line.find(":sort") != std::string::npos) sorted = true;
    EXPECT_TRUE(sorted);
    finish(*host);
}

TEST_F(TabletInventoryLaunchTest, DealersAndListingDealersOpenTheDealerPageWithItsSegments) {
    auto host = start();
    auto page = open(*host);
    ASSERT_TRUE(page);
    auto child = page->inventoryDetailController();
    ASSERT_TRUE(child);
    auto table = child->table();

    // A listing's dealer: reviews and "Listings".
    auto listing = page->currentVehicle()->inventory()->inventoryAtIndex(0);
    ASSERT_TRUE(listing && listing->dealer());
    // Calls the handler a listing's card would use to open its dealer, without going through the
    // table.
    child->didSelectDealer(listing);
    settle(*host);
    auto dealerPage = std::dynamic_pointer_cast<ZHDealerDetailController_old>(child->presentedViewController());
    ASSERT_TRUE(dealerPage);
    EXPECT_EQ(dealerPage->dealer(), listing->dealer());
    EXPECT_EQ(dealerPage->vehicle(), page->currentVehicle());
    // The page is cast to its ZHDealerMapPage base so that both sides are pointers of the same
    // type. With several bases, the raw address of the page could differ from that of the base.
    EXPECT_EQ(dealerPage->parentController().get(), static_cast<ZHDealerMapPage*>(page.get()));
    // Opened from a listing, the dealer page has two segments; opened from a dealer row further
    // down, it has three.
    EXPECT_EQ(dealerPage->selector()->numberOfSegments(), 2);
    EXPECT_EQ(dealerPage->selector()->titleForSegmentAtIndex(1), std::optional<std::string>("Listings"));
    EXPECT_FALSE(dealerPage->activityIndicator()->isAnimating());
    dealerPage->goBack();
    // Leaves time for the dismissal. The child must have nothing presented before the next dealer
    // page opens, since that one is read from the same property.
    host->runFor(1);
    settle(*host);
    EXPECT_FALSE(child->presentedViewController());

    // A dealer row: three segments; the listings of the dealer load into the new-listing list.
    child->segmentedControl()->setSelectedSegmentIndex(1);
    child->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(*host);
    auto dealers = page->currentVehicle()->dealers();
    ASSERT_TRUE(dealers && !dealers->dealers().empty());
    // The table fetched at the start serves both tabs, so row 0 now stands for the first dealer,
    // which the opened page must show.
    child->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, 0});
    settle(*host);
    dealerPage = std::dynamic_pointer_cast<ZHDealerDetailController_old>(child->presentedViewController());
    ASSERT_TRUE(dealerPage);
    EXPECT_EQ(dealerPage->dealer(), dealers->dealerAtIndex(0));
    EXPECT_EQ(dealerPage->selector()->numberOfSegments(), 3);
    EXPECT_TRUE(dealerPage->dealerHeaderView());
    dealerPage->selector()->setSelectedSegmentIndex(1);
    dealerPage->selector()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(*host);
    // On the listings segment this same label carries the listings text in place of a review
    // count.
    auto text = dealerPage->numberOfReviews()->text();
    // The fixture's first dealer may be of either kind, so each has its own expected text: a count
    // for a premier dealer, a fixed notice for any other.
    if (dealerPage->dealer()->premierDealer())
        EXPECT_NE(text.find("Listings Found"), std::string::npos) << text;
    else
        EXPECT_EQ(text, "Inventory only available for Premier Dealers");
    dealerPage->goBack();
    host->runFor(1);
    finish(*host);
}

// The sort button opens the menu of the tab on show; each row picked sends its own sort, moves the
// checkmark and names itself on the button. A ZIP change then drops the style's ZIP figures too.
TEST_F(TabletInventoryLaunchTest, EverySortRowSendsItsSortAndAZipChangeClearsTheStyle) {
    auto host = start();
    auto page = open(*host);
    ASSERT_TRUE(page);
    auto child = page->inventoryDetailController();
    ASSERT_TRUE(child);
    os::testing::UIDriver ui(host->keyWindow());
    // The open menu's rows, the checked one marked with "*".
    auto menuRows = [&] {
        // Reads the menu from the window as label texts, giving for example "*Distance", "Dealer
        // Name". With no menu open the result is empty, so the comparison fails with readable
        // output instead of on a null table.
        std::vector<std::string> rows;
        auto menu = std::dynamic_pointer_cast<os::TableView>(ui.findByLabel("Sort Menu"));
        if (!menu) return rows;
        for (long r = 0; r < menu->numberOfRowsInSection(0); ++r) {
            auto cell = ui.cellAt(menu, os::IndexPath{0, r});
            bool checked = cell->accessoryType() == os::TableViewCellAccessoryType::Checkmark;
            rows.push_back((checked ? "*" : "") + cell->textLabel()->text());
        }
        return rows;
    };
    // One tab's case: its segment, the path its requests go to, the rows its menu must show and
    // the picks to make. The order of the picks matters, because each is checked against the row
    // the previous one left marked.
    struct Tab {
        long segment;
        const char* path;
        std::vector<std::string> menu;
        std::vector<std::pair<std::string, std::string>> picks;  // row, sort sent
    };
    // The tabs write their sorts differently, "price|asc" for listings and "dealername:asc" for
    // dealers, and "Distance" on the listings tab sends two keys, distance and then price. It
    // comes last in both lists, when another row is already marked.
    const std::vector<Tab> tabs{
        {0, "/api/uinventory/getvehicleinventory", {"Distance", "Dealer Name", "Lowest Price", "Highest Price"},
         {{"Dealer Name", "dealername|asc"}, {"Lowest Price", "price|asc"}, {"Highest Price", "price|desc"},
          {"Distance", "distance|asc,price|asc"}}},
        // The dealer list starts by distance, so "Distance" is asked for again after the others.
        {1, "/api/inventory/dealer/getlistdealer", {"Distance", "Dealer Name (Ascending)", "Dealer Name (Descending)"},
         {{"Dealer Name (Descending)", "dealername:desc"}, {"Dealer Name (Ascending)", "dealername:asc"},
          {"Distance", "distance:asc"}}}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.segment);
        // The first tab is already on show, so its event is not sent; only a real change of tab
        // triggers a load.
        if (tab.segment != child->segmentedControl()->selectedSegmentIndex()) {
            child->segmentedControl()->setSelectedSegmentIndex(tab.segment);
            child->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
            settle(*host);
        }
        // Every tab starts from "Distance", whatever was picked on the one before.
        std::string checked = "Distance";
        EXPECT_EQ(child->sortBy()->titleForState(os::ControlStateNormal), std::optional<std::string>(checked));
        for (const auto& [row, sort] : tab.picks) {
            SCOPED_TRACE(row);
            // Cleared before every pick, so exactly one request to the tab's path means the pick
            // was sent once.
            server.clearRequests();
            ASSERT_TRUE(ui.tapLabel("Sort"));
            settle(*host);
            // Works on a copy of the rows and stars the one currently marked. On the second
            // listings pick, after "Dealer Name", that gives "Distance", "*Dealer Name", "Lowest
            // Price", "Highest Price".
            auto expected = tab.menu;
            for (auto& r : expected)
                if (r == checked) r = "*" + r;
            EXPECT_EQ(menuRows(), expected);
            ASSERT_TRUE(ui.tapLabel(row));
            host->runFor(1);
            settle(*host);
            // Picking a row has to close the menu as well; otherwise the next tap on the sort
            // button would meet it still open.
            EXPECT_FALSE(ui.findByLabel("Sort Menu"));
            auto sent = server.requestsTo(tab.path);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].param("sort"), std::optional<std::string>(sort));
            EXPECT_EQ(child->sortBy()->titleForState(os::ControlStateNormal), std::optional<std::string>(row));
            // The row just picked is the one the next menu must show with its mark.
            checked = row;
        }
    }

    auto style = child->style();
    ASSERT_TRUE(style);
    // Puts in offers and a price by hand, so that finding them gone afterwards shows the ZIP
    // change removed them and not that they were never there.
    style->setIncentives(os::make<ZVIncentiveGroups>());
    style->setPrice(os::make<ZVPrice>());
    child->didUpdateZipCode();
    settle(*host);
    EXPECT_FALSE(style->incentives());
    EXPECT_FALSE(style->price());
    EXPECT_FALSE(style->lre());
    // Called last, since it takes down the screen that holds the page and child used above.
    finish(*host);
}

}  // namespace
