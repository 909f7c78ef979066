// Yard Mate's three small screens driven as the shopper uses them: the nearest-dealer picker (a
// row becomes the nearest dealer, Cancel keeps it), the on-the-lot notice (one dealer chosen in
// advance, several picked from, Dismiss records the choice) and a saved car's incentives (rows
// open and close with their events).
#include <gtest/gtest.h>

#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/yardmate/incentives/ZVIncentivesViewController.h"
#include "app/yardmate/pickers/ZVLinkToYardMateViewController.h"
#include "app/yardmate/pickers/ZVNearestDealerViewController.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Application.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Presents each screen over an empty root controller in a real window and works it by taps on
// visible labels. Results are read in three places: the shopper's nearest dealer in the location
// service, the events in the tracking log, and the state of the views. Each test fills a screen
// before presenting it, taps, lets the transitions finish and only then checks. Reading the log
// also empties it, so the order of those reads decides which events each expectation covers.
class YardMateModalScreens : public ::testing::Test {
protected:
    // The reset comes first, since colors, tracking, scenes and the observer all have to belong to
    // the new shared instances. The log is cleared last, so events from the setup do not show up
    // in the first expectation of a test.
    void SetUp() override {
        os::resetAllSingletons();
        initializeNamedColors();
        zvtest::provideKitBackends(log);
        ZVLocationService::sharedInstance()->lazyInitialize();
        ZVNearestDealerViewController::registerScene();
        ZVLinkToYardMateViewController::registerScene();
        ZVIncentivesViewController::registerScene();
        root = os::make<os::ViewController>();
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Counts the notices themselves, so a test can see one even when the dealer stays the
        // same.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++dealerNotices; }, ZVLocation::kNearestDealerChangedNotification);
        log->clear();
    }
    // The observer captures this fixture and must be gone before the fixture is. Transitions end
    // while the window still exists, and the last wait lets remaining work finish before the next
    // test resets the shared instances.
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ui.finishTransitions();
        window.reset();
        os::testing::waitForIdle();
    }
    static os::Ref<ZVDealer> dealer(const char* name, std::optional<double> distance) {
        auto d = ZVDealer::dealer();
        d->setName(std::string(name));
        d->setMake(std::string("Aurelia"));
        d->setStreet(std::string("1 Lot Road"));
        d->setDistance(distance);
        return d;
    }
    // The data is filled in between creating the screen and presenting it, so it is there when the
    // view loads and reports its page. A scene of another class gives null, which callers can
    // assert. The presentation is animated and then finished at once, and the layout pass gives
    // the rows their cells and sizes before a test looks at them.
    template <class T> os::Ref<T> present(const char* storyboard, const char* scene, std::function<void(T&)> fill) {
        auto screen = os::cast<T>(os::Storyboard::named(storyboard)->instantiateViewControllerWithIdentifier(scene));
        if (!screen) return nullptr;
        fill(*screen);
        root->presentViewController(screen, true);
        ui.finishTransitions();
        ui.layout();
        return screen;
    }
    os::Ref<ZVLocation> user() const { return ZVLocationService::sharedInstance()->currentLocation(); }
    // No tracking id and an id without a value both read as an empty text, so a test can compare
    // with plain strings.
    std::string lastTid() const {
        auto tid = ZCTrackingService::sharedInstance()->lastTid();
        return tid ? tid->uniqueId().value_or("") : "";
    }
    // The label is passed as a pointer to a member, so one helper serves both the name and the
    // distance. A cell that is missing or of another class gives "?", which keeps it apart from a
    // label that is really empty.
    std::string labelText(const os::Ref<os::TableView>& table, long row, os::Ref<os::Label> ZVNearestDealerTableViewCell::*label) {
        auto cell = std::dynamic_pointer_cast<ZVNearestDealerTableViewCell>(ui.cellAt(table, os::IndexPath{0, row}));
        return cell ? ((*cell).*label)->text() : "?";
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>(false);
    os::Ref<os::ViewController> root;
    os::Ref<os::Window> window;
    os::testing::UIDriver ui{nullptr};
    int dealerNotices = 0;
};

TEST_F(YardMateModalScreens, ThePickersRowBecomesTheNearestDealerAndCancelKeepsIt) {
    // The middle dealer has no distance, to show that such a row stays in the list and in its
    // place.
    std::vector<os::Ref<ZVDealer>> three{dealer("North Aurelia", 0.4), dealer("Lakeside Corvane", std::nullopt),
                                         dealer("Springfield Aurelia", 1.25)};
    auto picker = present<ZVNearestDealerViewController>(
        ZVNearestDealerViewController::kStoryboard, ZVNearestDealerViewController::kSceneIdentifier,
        [&](ZVNearestDealerViewController& p) { p.nearestDealers = three; });
    ASSERT_TRUE(picker);
    EXPECT_TRUE(os::Application::sharedApplication()->isStatusBarHidden());
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_nearby_dealers:page_enter:description=multiple_dealers"}));
    ASSERT_EQ(picker->tableView->numberOfRowsInSection(0), 3);
    EXPECT_EQ(labelText(picker->tableView, 0, &ZVNearestDealerTableViewCell::dealerNameLabel), "North Aurelia");
    EXPECT_EQ(labelText(picker->tableView, 0, &ZVNearestDealerTableViewCell::dealerDistanceLabel), "0.4 mi");
    // An empty text here means that the cell was found and its label left blank, not that the
    // distance was taken as zero.
    EXPECT_EQ(labelText(picker->tableView, 1, &ZVNearestDealerTableViewCell::dealerDistanceLabel), "");

    // This is the third row, with index 2. The same index returns in the tracking id
    // "nearby_dealer_cell_2", which counts from zero, and in the dealer compared below.
    ASSERT_TRUE(ui.tapLabel("Springfield Aurelia"));
    ui.finishTransitions();
    EXPECT_EQ(user()->nearestDealer(), three[2]);
    EXPECT_EQ(dealerNotices, 1);
    EXPECT_EQ(lastTid(), "nearby_dealer_cell_2");
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(os::Application::sharedApplication()->isStatusBarHidden());
    // After a choice by hand the location service no longer wants to set the nearest dealer by
    // itself.
    EXPECT_FALSE(ZVLocationService::sharedInstance()->shouldSetNearestDealer());

    // An empty list: only Cancel leads out, and the dealer chosen before stays.
    picker = present<ZVNearestDealerViewController>(
        ZVNearestDealerViewController::kStoryboard, ZVNearestDealerViewController::kSceneIdentifier,
        [&](ZVNearestDealerViewController& p) { p.nearestDealers = {}; });
    // The page event has just two descriptions: three dealers gave "multiple_dealers" above, and
    // an empty list falls under "single_dealer".
    EXPECT_EQ(picker->tableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_nearby_dealers:page_enter:description=single_dealer"}));
    ASSERT_TRUE(ui.tapLabel("Cancel"));
    ui.finishTransitions();
    EXPECT_EQ(user()->nearestDealer(), three[2]);
    // Cancel posts the notice as well, so the count goes from 1 to 2 although the dealer is the
    // same. Observers cannot take the notice as proof of a change.
    EXPECT_EQ(dealerNotices, 2);
    EXPECT_EQ(lastTid(), "nearby_dealer_cancel");
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(YardMateModalScreens, TheNoticeChoosesOneDealerInAdvanceAndSeveralByATap) {
    auto one = dealer("Springfield Aurelia", 0.2);
    auto notice = present<ZVLinkToYardMateViewController>(
        ZVLinkToYardMateViewController::kStoryboard, ZVLinkToYardMateViewController::kSceneIdentifier,
        [&](ZVLinkToYardMateViewController& s) { s.nearestDealers = {one}; });
    ASSERT_TRUE(notice);
    // With a single dealer the row is checked from the start, so the launch button is enabled and
    // the offers text is shown without a tap.
    EXPECT_EQ(ui.cellAt(notice->tableView, os::IndexPath{0, 0})->accessoryType(), os::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(notice->tableHeaderLabel->text(), "It appears you're at:");
    EXPECT_TRUE(notice->launchYardMateButton->isEnabled());
    EXPECT_FALSE(notice->dealerOffersLabel->isHidden());
    EXPECT_EQ(notice->dealerOffersLabel->text(), ZVLinkToYardMateViewController::offersText(std::string("Springfield Aurelia")));
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_on_the_lot_alert:page_enter:description=single_dealer"}));
    // Dismissing without having touched a row still makes the preselected dealer the nearest one.
    ASSERT_TRUE(ui.tapLabel("Dismiss"));
    ui.finishTransitions();
    EXPECT_EQ(user()->nearestDealer(), one);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_on_the_lot_alert:user_selection:action=dismiss"}));

    std::vector<os::Ref<ZVDealer>> three{dealer("North Aurelia", 0.4), dealer("Lakeside Corvane", 0.5),
                                         dealer("East Corvane", 0.9)};
    // With several dealers nothing is chosen in advance. The button stays disabled and the offers
    // text hidden until a row is tapped.
    notice = present<ZVLinkToYardMateViewController>(
        ZVLinkToYardMateViewController::kStoryboard, ZVLinkToYardMateViewController::kSceneIdentifier,
        [&](ZVLinkToYardMateViewController& s) { s.nearestDealers = three; });
    EXPECT_FALSE(notice->launchYardMateButton->isEnabled());
    EXPECT_TRUE(notice->dealerOffersLabel->isHidden());
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_on_the_lot_alert:page_enter:description=multiple_dealers"}));
    // Draws the rows as one character each, "x" for a checkmark and "-" for none, so a single
    // comparison covers both the chosen row and the ones that must be clear. The cells are looked
    // up again at each call, which keeps the picture current after a tap.
    auto checks = [&] {
        std::string marks;
        for (long r = 0; r < 3; ++r)
            marks += ui.cellAt(notice->tableView, os::IndexPath{0, r})->accessoryType() == os::TableViewCellAccessoryType::Checkmark ? "x" : "-";
        return marks;
    };
    EXPECT_EQ(checks(), "---");
    ASSERT_TRUE(ui.tapLabel("Lakeside Corvane"));
    EXPECT_EQ(checks(), "-x-");
    EXPECT_TRUE(notice->launchYardMateButton->isEnabled());
    // A second tap moves the checkmark from row 1 to row 2, giving "--x" and not "-xx", and the
    // offers text follows to the new dealer.
    ASSERT_TRUE(ui.tapLabel("East Corvane"));
    EXPECT_EQ(checks(), "--x");
    EXPECT_EQ(notice->dealerOffersLabel->text(), ZVLinkToYardMateViewController::offersText(std::string("East Corvane")));
    // Picking alone changes nothing; Dismiss records the pick although Yard Mate was not opened.
    EXPECT_EQ(user()->nearestDealer(), one);
    ASSERT_TRUE(ui.tapLabel("Dismiss"));
    ui.finishTransitions();
    // The last pick counts: East Corvane at index 2 replaces the dealer recorded by the first
    // notice, and the earlier tap on Lakeside Corvane leaves no trace.
    EXPECT_EQ(user()->nearestDealer(), three[2]);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(os::Application::sharedApplication()->isStatusBarHidden());
}

TEST_F(YardMateModalScreens, IncentiveRowsOpenAndCloseWithTheirEvents) {
    auto listing = os::make<ZVVehicleInventory>();
    listing->year = std::string("2015");
    listing->make = std::string("Aurelia");
    listing->submodel = std::string("Solenne Sedan");
    listing->styleId = std::string("401");
    listing->setStyleName(std::string("SE 4dr Sedan"));
    listing->incentives = ZVIncentiveGroups::incentiveGroups();
    auto rebate = ZVIncentive::incentive();
    rebate->setName(std::string("Spring Rebate"));
    rebate->setRebateAmount(1000.0);
    rebate->setEndDate(std::string("2026-03-31"));
    rebate->setDetails(std::string("Take delivery from dealer stock."));
    auto other = ZVIncentive::incentive();
    other->setName(std::string("College Graduate Offer"));
    other->setEndDate(std::string("2026-04-30"));
    other->setComments(std::string("Proof of graduation."));
    // The two incentives go into group types 0 and 4 with nothing between them. The table then has
    // two sections, so empty groups take none and the offer of type 4 is found in section 1.
    listing->incentives->addIncentiveForGroupType(rebate, 0);
    listing->incentives->addIncentiveForGroupType(other, 4);

    auto screen = present<ZVIncentivesViewController>("iPhone_Flexible", ZVIncentivesViewController::kSceneIdentifier,
                                                      [&](ZVIncentivesViewController& s) {
                                                          s.inventory = listing;
                                                          s.pageNameSuffix = "_vin";
                                                      });
    // The heading joins year, make and submodel. The style name has a label of its own.
    EXPECT_EQ(screen->makeModelYearNameLabel->text(), "2015 Aurelia Solenne Sedan");
    EXPECT_EQ(screen->styleNameLabel->text(), "SE 4dr Sedan");
    // The message for an empty list must be absent, since the listing has incentives.
    EXPECT_FALSE(ui.findByLabel("There are no incentives or rebates for this car at your ZIP code."));
    ASSERT_EQ(screen->table->numberOfSections(), 2);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_car_incentives_style_overview_lot:page_enter"}));

    // The row is found by the title that the incentive builds, which need not equal its name. The
    // check for an empty title keeps the tap below from searching for nothing.
    const std::string otherTitle = other->title().value_or("");
    ASSERT_FALSE(otherTitle.empty());
    const os::IndexPath path{1, 0};
    // The closed height is measured before the first tap and serves twice: the open row must be
    // taller, and the row closed again must return to exactly this value.
    double closed = screen->table->rectForRowAtIndexPath(path).size.height;
    ASSERT_TRUE(ui.tapLabel(otherTitle));
    // Row heights and cells are read after a layout pass, because the tap has changed the row and
    // the earlier measures no longer hold.
    ui.layout();
    // The open state is kept on the incentive itself and not on the cell, so it does not depend on
    // which cell shows the row.
    EXPECT_TRUE(other->isOpen());
    EXPECT_GT(screen->table->rectForRowAtIndexPath(path).size.height, closed);
    auto cell = std::dynamic_pointer_cast<ZVIncentiveAttributedCell>(ui.cellAt(screen->table, path));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->expandedText->isHidden());
    // This offer has comments but no details, so the expanded text must take in the comments.
    EXPECT_NE(cell->expandedText->attributedText().string().find("Proof of graduation."), std::string::npos);
    ASSERT_TRUE(ui.tapLabel(otherTitle));
    ui.layout();
    // The second tap on the same title undoes the first. Together they give one "expand" and one
    // "collapse" event, in that order, in the log read below.
    EXPECT_FALSE(other->isOpen());
    EXPECT_DOUBLE_EQ(screen->table->rectForRowAtIndexPath(path).size.height, closed);
    // "parent" is a number, which the log writes as "?".
    EXPECT_EQ(log->take(),
              (std::vector<std::string>{
                  "mobile_app_car_incentives_style_overview_lot:link_click:name=full_incentive:link_type=display_toggle:link_action=expand:style=401:parent=?",
                  "mobile_app_car_incentives_style_overview_lot:link_click:name=full_incentive:link_type=display_toggle:link_action=collapse:style=401:parent=?"}));
}

}  // namespace
