// The phone pricing screen over the fixture back end: its header variants, the repricing pause,
// the keyboard rules, the explanations, tracking and leaving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/screens/cells/ZVCPOTableController.h"
#include "app/pricing/screens/pricing/ZVPricingController.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/summary/ZVPriceView.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/pricing/screens/tooltip/ZVToolTipView.h"
#include "app/selection/ZVStyleView.h"
#include "app/selection/ZVVehicleCardView.h"
#include "app/selection/ZVVehicleCarouselController.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "backend/testing/FixtureServer.h"
#include "os/gfx/Image.h"
#include "os/runtime/Timer.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Keyboard.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableView.h"
#include "os/ui/Toolbar.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// The star stands for the rest of the path, so a hold, a script or a count covers whatever style
// is asked for.
constexpr const char* kNewConfig = "/mobilerest/api/vehicle/styleconfig/*";
constexpr const char* kUsedConfig = "/mobilerest/mobile-rest-usedappraisal/styleconfig/*";
constexpr const char* kNewPrice = "/api/grp/grpservice/calculatenewgrp";
constexpr const char* kUsedPrice = "/api/grp/grpservice/calculateusedgrp";
constexpr const char* kCertifiedPrice = "/api/grp/grpservice/findcertifiedpriceforstyle";


// Returns a reference to a function-local static so that SetUp can put a new log in place for each
// test. Lines from an earlier test therefore never show up in a later comparison.
std::shared_ptr<zvtest::TrackingLog>& trackingLog() {
    static std::shared_ptr<zvtest::TrackingLog> log;
    return log;
}

// Rows of a table the test places: two sections, the mileage cell at row 1 of section 1.
class Rows : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    // Made once and handed out again on reload, so a mileage written by a test stays in the very
    // cell that the screen reads.
    os::Ref<ZVMileageCell> mileage = ZVMileageCell::cell();
    long numberOfSectionsInTableView(os::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override { return section == 0 ? 1 : 12; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override {
        // Index paths compare by section and row, and the mileage cell is returned for this one
        // path. Other rows get a plain cell whose text starts with "Row ", the prefix by which a
        // test recognises them later.
        if (path == os::IndexPath{1, 1}) return mileage;
        auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default);
        cell->textLabel()->setText("Row " + path.description());
        return cell;
    }
};

// A missing variant or one without a container counts as hidden, so callers can pass headers that
// have not been built.
bool shown(const os::Ref<ZVPriceSummaryController>& variant) {
    return variant && variant->container() && !variant->container()->isHidden();
}
// Tolerates a missing variant or spinner in the same way and reports it as not busy.
bool busy(const os::Ref<ZVPriceSummaryController>& variant) {
    return variant && variant->centerActivityIndicator() && variant->centerActivityIndicator()->isAnimating();
}
std::string text(const os::Ref<ZVPriceView>& price) { return price ? price->value()->text() : "<none>"; }
// The order is left, center, right. The variant itself is dereferenced, so it must not be null.
std::vector<std::string> texts(const os::Ref<ZVPriceSummaryController>& variant) {
    return {text(variant->leftPrice()), text(variant->centerPrice()), text(variant->rightPrice())};
}

// Sets up one server, window and navigation stack per test. A test builds a vehicle in memory,
// pushes the screen with it, then compares the requests that the server saw, the tracking lines
// and the visible texts.
class ZVPricingControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server comes first because the network configuration below is built from its base
        // URL.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto location = ZVLocationService::sharedInstance();
        location->lazyInitialize();
        // This ZIP code has to be in place before a screen opens; cancelling an edit is expected
        // to bring it back.
        location->userLocation()->setZipCode(std::string("62701"));
        // The log must exist before it is handed to the tracking backends on the next line.
        trackingLog() = std::make_shared<zvtest::TrackingLog>(false);
        zvtest::provideKitBackends(trackingLog());
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        // A plain root controller lies at the bottom, so the pricing screen can be pushed and
        // popped like any other.
        nav = os::make<os::NavigationController>(os::make<os::ViewController>());
        window->setRootViewController(nav);
        driver.finishTransitions();
    }
    void TearDown() override {
        // Animations and outstanding requests are run to their end while the configuration still
        // exists. Only then are the alerts and the shared configuration, which would outlast this
        // test, put back.
        os::ViewAnimation::completeAll();
        os::testing::waitForIdle();
        os::AlertView::resetAll();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    // A vehicle of the fixture's catalogue made in memory: one style a trim.
    os::Ref<ZVVehicle> vehicle(std::int32_t state, std::vector<std::int64_t> styleIds, bool selectFirst = true) {
        // State 0 gives a 2016 vehicle, other states a 2014 one. The state later decides header,
        // table and price request.
        auto v = ZVVehicle::vehicle();
        v->setMake(std::string("Aurelia"));
        v->setModel(std::string("Solenne"));
        v->setYear(std::string(state == 0 ? "2016" : "2014"));
        v->setSubmodel(std::string("Sedan"));
        v->setPublicationState(state);
        const char* trims[] = {"Base", "Sport", "Touring"};
        // Trim names repeat after three styles. The second style, i = 1, becomes "Sport 4dr Sedan"
        // with an MSRP of 24000 + 2000 = 26000, and it sits at index path (1, 0) because each trim
        // holds one style.
        for (std::size_t i = 0; i < styleIds.size(); ++i) {
            auto s = ZVStyle::styleWithTrim(nullptr);
            s->setStyleId(styleIds[i]);
            s->setName(std::string(trims[i % 3]) + " 4dr Sedan");
            s->setMsrp(24000 + 2000 * static_cast<std::int64_t>(i));
            v->addStyleWithTrimName(s, std::string(trims[i % 3]));
        }
        // With selectFirst false the vehicle keeps no selected style, which is the state in which
        // the screen has to choose the default itself.
        if (selectFirst && !styleIds.empty()) v->setSelectedStyle(v->styleAtIndexPath(0, 0));
        return v;
    }
    // Pushes the screen; `settle` waits for its requests.
    os::Ref<ZVPricingController> open(const os::Ref<ZVVehicle>& current, std::vector<os::Ref<ZVVehicle>> all = {},
                                      bool settle = true) {
        // The vehicle and the list are set before the push, because appearing is what starts the
        // loading and the tracking.
        auto screen = os::make<ZVPricingController>();
        screen->setCurrentVehicle(current);
        // An empty list means that the carousel holds the current vehicle alone.
        screen->setVehicles(all.empty() ? std::vector<os::Ref<ZVVehicle>>{current} : std::move(all));
        nav->pushViewControllerAnimated(screen, false);
        driver.finishTransitions();
        // Without settle, just the work that is ready now is run. A test that holds back a reply
        // uses this to look at the screen while it is still loading.
        if (settle) {
            EXPECT_TRUE(os::testing::waitForIdle());
            driver.layout();
        } else {
            os::testing::runUntilIdle();
        }
        return screen;
    }
    // Swaps the screen's own table content for the plain rows. Call it after open, and again if
    // needed after a style is picked, since picking puts the screen's own table controller back.
    os::Ref<Rows> placeRows(const os::Ref<ZVPricingController>& screen) {
        auto rows = os::make<Rows>();
        screen->table()->setDataSource(rows);
        screen->table()->setDelegate(rows);
        screen->table()->reloadData();
        driver.layout();
        return rows;
    }
    // Finds the toolbar button by its system item. A name other than "Done" or "Cancel" presses
    // nothing and reports nothing.
    static void press(const os::Ref<ZVPricingController>& screen, const char* which) {
        for (const auto& item : screen->keyboardToolbar()->items())
            if ((std::string(which) == "Done" && item->systemItem() == os::BarButtonSystemItem::Done) ||
                (std::string(which) == "Cancel" && item->systemItem() == os::BarButtonSystemItem::Cancel))
                item->press();
    }
    // The header rests at this height, and the scroll positions for the keyboard are measured from
    // it.
    static double carouselBottom(const os::Ref<ZVPricingController>& screen) {
        return screen->vehicleCarousel()->frame().maxY();
    }

    // Members are destroyed in reverse order, so the server, declared first, outlives the window,
    // the navigation stack and the driver.
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVPricingControllerTest, TheViewIsSetUpAroundTheTable) {
    auto v = vehicle(0, {200100033});
    auto screen = open(v);
    auto table = screen->table();
    EXPECT_EQ(driver.findByLabel("Pricing Table"), table);
    EXPECT_TRUE(table->scrollsToTop());
    // One scroll view takes the tap on the status bar: the table does, so the carousel must not.
    EXPECT_FALSE(screen->vehicleCarousel()->scrollsToTop());
    const double bottom = carouselBottom(screen);
    // From top to bottom come the carousel, the header and the ZIP strip. The shadow ends exactly
    // where the header starts.
    EXPECT_EQ(screen->headerView()->frame().origin.y, bottom);
    EXPECT_EQ(screen->zipView()->frame().origin.y, screen->headerView()->frame().maxY());
    EXPECT_EQ(screen->styleShadow()->frame().maxY(), bottom);
    EXPECT_EQ(screen->styleShadow()->frame().origin.x, 0);
    // The ZIP strip, then the header, then the shadow lie over the rows.
    auto subviews = table->subviews();
    // Gives the position in the subview list. A later position is drawn on top, so a smaller
    // number means further back.
    auto at = [&](const os::Ref<os::View>& v) { return std::find(subviews.begin(), subviews.end(), v) - subviews.begin(); };
    EXPECT_LT(at(screen->zipView()), at(screen->headerView()));
    EXPECT_LT(at(screen->headerView()), at(screen->styleShadow()));
    EXPECT_EQ(screen->vehicleCarouselController()->currentVehicle(), v);
    EXPECT_EQ(screen->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    EXPECT_FALSE(screen->shouldAutorotate());
    // The style bar names the style, the ZIP field is open for the style and the prices arrived.
    EXPECT_EQ(driver.findByLabel("Selected Style Name"), screen->styleView()->styleLabel());
    EXPECT_EQ(screen->styleView()->styleLabel()->text(), "Base 4dr Sedan");
    EXPECT_TRUE(screen->zipController()->zipFieldEnabled());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_TRUE(screen->activityIndicator()->isHidden());
    // Opening costs exactly one price request, although the configuration is loaded as well.
    EXPECT_EQ(server.requestsTo(kNewPrice).size(), 1u);
    // The vehicle was made with an MSRP of 24000, so the $24,400 on the right shows that the
    // reply's prices replaced it.
    EXPECT_EQ(texts(screen->priceNewSummaryController()), (std::vector<std::string>{"$22,936", "$23,300", "$24,400"}));
}

TEST_F(ZVPricingControllerTest, AVehicleWithoutAStyleIsGivenItsDefaultOnceTheScreenAppears) {
    auto v = vehicle(0, {200100033, 200100034}, false);
    auto screen = os::make<ZVPricingController>();
    screen->setCurrentVehicle(v);
    // Asking for the view loads it without making it appear. Everything up to the push below
    // checks that loading alone neither chooses a style nor sends or tracks anything.
    screen->view();
    EXPECT_FALSE(screen->zipController()->zipFieldEnabled());
    // The table has no data source yet, since there is no style whose options it could show.
    EXPECT_FALSE(screen->table()->dataSource());
    EXPECT_TRUE(shown(screen->priceNewSummaryController()));
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kNewConfig).empty());
    EXPECT_TRUE(trackingLog()->lines().empty());

    // The push makes the screen appear, and with that the default style is chosen and priced.
    nav->pushViewControllerAnimated(screen, false);
    driver.finishTransitions();
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(v->selectedStyle(), v->defaultStyle());
    EXPECT_TRUE(screen->zipController()->zipFieldEnabled());
    EXPECT_EQ(screen->priceNewSummaryController()->style(), v->selectedStyle());
    EXPECT_EQ(server.requestsTo(kNewPrice).size(), 1u);
    // The page view comes before the style selection, and the automatic choice is tracked just as
    // a choice by hand would be.
    EXPECT_EQ(trackingLog()->lines(), (std::vector<std::string>{"mobile_app_new_model_mydp_pricing:page_enter",
                                                                "mobile_app_new_model_mydp_pricing:user_selection:name=style_selection"}));
}

TEST_F(ZVPricingControllerTest, EachPublicationStateShowsItsHeaderVariantAndTable) {
    // One row per publication state with the service that prices it. States 2 and 3 share the
    // certified price service, but state 3 has no header of its own.
    struct Case {
        std::int32_t state;
        const char* priceRequest;
    } cases[] = {{0, kNewPrice}, {1, kUsedPrice}, {2, kCertifiedPrice}, {3, kCertifiedPrice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto screen = open(vehicle(c.state, {c.state == 0 ? 200100033 : 200100017}));
        // The order matters: the state is used as an index into this list.
        std::vector<os::Ref<ZVPriceSummaryController>> variants = {
            screen->priceNewSummaryController(), screen->usedPriceSummaryController(), screen->cpoPriceSummaryController()};
        // State 3 lies past the end of the list, so no header is expected, and the loop below then
        // checks that all three are hidden.
        auto expected = c.state < 3 ? variants[static_cast<std::size_t>(c.state)] : nullptr;
        EXPECT_EQ(screen->currentPriceSummaryController(), expected);
        for (const auto& variant : variants) {
            EXPECT_EQ(shown(variant), variant == expected);
            EXPECT_FALSE(busy(variant));
        }
        EXPECT_EQ(server.requestsTo(c.priceRequest).size(), 1u);
        // The controllers are cast to the interface type before comparing, because the address of
        // a base part can differ from that of the whole object.
        auto source = screen->table()->dataSource().get();
        if (c.state == 2) {
            EXPECT_EQ(source, static_cast<os::TableViewDataSource*>(screen->cpoTableController().get()));
            EXPECT_EQ(screen->table()->tableDelegate().get(),
                      static_cast<os::TableViewDelegate*>(screen->cpoTableController().get()));
            // The certified header shows the certified price alone.
            auto prices = texts(expected);
            EXPECT_EQ(prices[0], "<none>");
            // Searching backwards from position 0 can match at the start alone, so a result of 0
            // means that the text begins with a dollar sign.
            EXPECT_EQ(prices[1].rfind("$", 0), 0u) << prices[1];
            EXPECT_EQ(prices[2], "<none>");
        } else {
            EXPECT_EQ(source, static_cast<os::TableViewDataSource*>(screen->usedAndNewTableController().get()));
            // For the states other than 2 the screen itself listens to the table controller; that
            // is how option and condition changes reach it.
            EXPECT_EQ(screen->usedAndNewTableController()->delegate().get(),
                      static_cast<ZVNewAndUsedTableDelegate*>(screen.get()));
        }
        if (c.state == 1) {
            for (const auto& t : texts(expected)) EXPECT_EQ(t.rfind("$", 0), 0u) << t;
        }
        // The screen is popped and the requests are cleared so that the count of one in the next
        // round covers that round alone.
        nav->popViewControllerAnimated(false);
        driver.finishTransitions();
        server.clearRequests();
    }
}

TEST_F(ZVPricingControllerTest, ThreeConditionChangesWithinHalfASecondSendOnePriceRequest) {
    auto screen = open(vehicle(1, {200100017}));
    auto header = screen->usedPriceSummaryController();
    // Drops the price request made on opening, so the counts below belong to the changes.
    server.clearRequests();
    screen->didSelectGRPCondition();
    EXPECT_TRUE(busy(header));  // at once, before any request
    // The changes fall at 0, 0.3 and 0.6 seconds, and each one starts the half-second pause again.
    // At 1.05 seconds only 0.45 have passed since the last, so nothing has been sent yet.
    os::testing::advance(0.3);
    screen->didSelectGRPCondition();
    os::testing::advance(0.3);
    auto option = ZVStyleOption::optionWithOptionId("OPT-1");
    // The selected flag is what the tracking line reports as checked_flag=1.
    option->setSelected(true);
    screen->didSelectUsedOption(option);
    os::testing::advance(0.45);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kUsedPrice).empty());
    EXPECT_TRUE(busy(header));
    // Now 0.51 seconds have passed since the last change, which ends the pause and sends one
    // request for all three.
    os::testing::advance(0.06);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    EXPECT_FALSE(busy(header));
    EXPECT_FALSE(screen->priceUpdateTimer());
    // Two more seconds show that the timer fires once and does not repeat.
    os::testing::advance(2);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    auto lines = trackingLog()->lines();
    EXPECT_EQ(lines.back(), "mobile_app_used_model_mydp_pricing:check_uncheck:checked_flag=1:option_id=OPT-1");

    // A new-car option is repriced by the configurator already: the header redraws, no request.
    auto fresh = open(vehicle(0, {200100033}));
    server.clearRequests();
    // The price is changed in the object directly, standing in for the configurator. The header
    // must pick up 30125 on redraw, without help from the server.
    fresh->priceNewSummaryController()->style()->price()->setMsrp(30125);
    fresh->didSelectOption(ZVStyleOption::optionWithOptionId("OPT-2"));
    EXPECT_EQ(text(fresh->priceNewSummaryController()->rightPrice()), "$30,125");
    os::testing::advance(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kNewPrice).empty());
    // This option was never selected, so it is tracked with checked_flag=0.
    EXPECT_EQ(trackingLog()->lines().back(), "mobile_app_new_model_mydp_pricing:check_uncheck:checked_flag=0:option_id=OPT-2");
}

TEST_F(ZVPricingControllerTest, ASwipeIsTrackedUnderTheOldPageAndThePageViewUnderTheNew) {
    auto fresh = vehicle(0, {200100033});
    // No style is selected here on purpose, so that the swipe has to lead to a choice as well.
    auto used = vehicle(1, {200100017, 200100018}, false);
    auto screen = open(fresh, {fresh, used});
    EXPECT_EQ(trackingLog()->lines(), (std::vector<std::string>{"mobile_app_new_model_mydp_pricing:page_enter"}));
    trackingLog()->clear();
    // Reports page 1 as the carousel would after a swipe; index 1 is the used vehicle in the list
    // passed to open.
    screen->vehicleCarouselController()->carouselDidChangePage(*screen->vehicleCarousel(), 1);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The used vehicle had no style: the picker chose its default, which is then priced.
    EXPECT_EQ(screen->currentVehicle(), used);
    EXPECT_EQ(used->selectedStyle(), used->defaultStyle());
    // The swipe is tracked while the old vehicle is still current, hence the new-car page name.
    // The two lines after it already carry the used-car name.
    EXPECT_EQ(trackingLog()->lines(), (std::vector<std::string>{"mobile_app_new_model_mydp_pricing:swipe",
                                                                "mobile_app_used_model_mydp_pricing:page_enter",
                                                                "mobile_app_used_model_mydp_pricing:user_selection:name=style_selection"}));
    EXPECT_FALSE(shown(screen->priceNewSummaryController()));
    EXPECT_TRUE(shown(screen->usedPriceSummaryController()));
    EXPECT_EQ(screen->usedPriceSummaryController()->style(), used->selectedStyle());
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    // Checks the style id in the request, since a count alone would not show that the newly chosen
    // style was priced.
    EXPECT_EQ(server.requestsTo(kUsedPrice).at(0).param("styleid"), std::optional<std::string>(used->selectedStyle()->styleIdString()));
}

TEST_F(ZVPricingControllerTest, ChoosingAStyleEmptiesTheTableUntilItsConfigurationHasLoaded) {
    auto v = vehicle(0, {200100033, 200100034});
    auto screen = open(v);
    auto rows = placeRows(screen);
    ASSERT_FALSE(screen->table()->visibleCells().empty());
    // The hold must be in place before the style is picked. Otherwise the reply could arrive
    // before the loading state is looked at.
    server.backend().hold(kNewConfig);
    auto next = v->styleAtIndexPath(1, 0);
    // The selection is stored in the vehicle first and announced to the screen second, so the
    // screen finds the new style when it reacts.
    v->setSelectedStyle(next);
    screen->didPickStyle(next);
    driver.layout();
    // None of the rows placed before may still be visible: neither the mileage cell nor one with
    // the "Row " prefix.
    for (const auto& cell : screen->table()->visibleCells()) {
        EXPECT_NE(cell, rows->mileage);
        EXPECT_NE(cell->textLabel()->text().rfind("Row ", 0), 0u);
    }
    EXPECT_EQ(screen->table()->dataSource().get(),
              static_cast<os::TableViewDataSource*>(screen->usedAndNewTableController().get()));
    // The options table already points to the new style although its configuration is still on the
    // way.
    EXPECT_EQ(screen->usedAndNewTableController()->style(), next);
    EXPECT_TRUE(screen->activityIndicator()->isAnimating());
    EXPECT_FALSE(screen->activityIndicator()->isHidden());
    // Waits until the request has really reached the server, so that the release below has a reply
    // to let go.
    ASSERT_TRUE(server.backend().waitForHeld(kNewConfig, 1));
    server.backend().release(kNewConfig);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(next->isConfigured());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    // The last price request carries the new id, so the configuration reply was followed by
    // pricing for that style.
    EXPECT_EQ(server.requestsTo(kNewPrice).back().param("styleid"), std::optional<std::string>("200100034"));
    auto lines = trackingLog()->lines();
    ASSERT_GE(lines.size(), 2u);
    // Picking a style counts as entering the page again, so a page view comes before the
    // selection.
    EXPECT_EQ(lines[lines.size() - 2], "mobile_app_new_model_mydp_pricing:page_enter");
    EXPECT_EQ(lines.back(), "mobile_app_new_model_mydp_pricing:user_selection:name=style_selection");
}

TEST_F(ZVPricingControllerTest, DoneWithTheZipFieldActiveCommitsTheZipAndNeverTheMileage) {
    auto v = vehicle(1, {200100017});
    // The style holds 30000 while the cell below is given 45000. If Done wrongly committed the
    // mileage, the two numbers would tell.
    v->selectedStyle()->setMileage(30000);
    auto screen = open(v);
    auto rows = placeRows(screen);
    rows->mileage->setMileage(45000);
    // Remembers the height without the keyboard, which must come back exactly once the keyboard
    // has gone.
    const double height = screen->table()->contentSize().height;
    auto field = screen->zipView()->zipTextField();
    driver.tap(field);
    ASSERT_TRUE(screen->zipView()->isActive());
    // Gives the keyboard animation time to finish before sizes and offsets are read.
    os::testing::advance(0.5);
    // The content grows by the keyboard's height plus 44 points, which gives the table enough room
    // to scroll the field clear.
    EXPECT_EQ(screen->table()->contentSize().height, height + os::Keyboard::kPhoneHeight + 44);
    // For the ZIP field the table scrolls to 10 points above the carousel's bottom edge; the
    // mileage row uses a different distance.
    EXPECT_EQ(screen->table()->contentOffset().y, carouselBottom(screen) - 10);
    driver.deleteBackward(field, 5);
    driver.type(field, "90210");
    // Cleared after the typing, so what is counted from here on was caused by Done.
    server.clearRequests();
    press(screen, "Done");
    EXPECT_EQ(v->selectedStyle()->mileage(), std::optional<double>(30000));
    EXPECT_TRUE(server.requestsTo(kUsedPrice).empty());
    ASSERT_TRUE(os::testing::waitForIdle());
    // The ZIP code is looked up first. Repricing waits for that answer and then for the pause.
    EXPECT_FALSE(server.requestsTo("/api/region/zip/90210").empty());
    EXPECT_FALSE(screen->zipView()->isActive());
    EXPECT_EQ(screen->table()->contentSize().height, height);
    // The new ZIP code reprices after the pause, with the mileage in force.
    EXPECT_TRUE(server.requestsTo(kUsedPrice).empty());
    EXPECT_TRUE(busy(screen->usedPriceSummaryController()));
    // The half second ends the pause, and the single request carries the new ZIP code with the old
    // mileage.
    os::testing::advance(0.5);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto requests = server.requestsTo(kUsedPrice);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].param("zip"), std::optional<std::string>("90210"));
    EXPECT_EQ(requests[0].param("mileage"), std::optional<std::string>("30000"));
    EXPECT_EQ(v->selectedStyle()->mileage(), std::optional<double>(30000));
}

TEST_F(ZVPricingControllerTest, CancelWithTheZipFieldActiveRestoresTheZip) {
    auto screen = open(vehicle(1, {200100017}));
    auto field = screen->zipView()->zipTextField();
    driver.tap(field);
    // Leaves an incomplete ZIP code, "9", in the field, which Cancel has to throw away.
    driver.deleteBackward(field, 5);
    driver.type(field, "9");
    server.clearRequests();
    press(screen, "Cancel");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(screen->zipView()->isActive());
    EXPECT_EQ(field->text(), "62701");
    // Cancel restores the old text without asking the region service, and so gives no reason to
    // reprice either.
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());
    // One second is longer than the pause, so a repricing that had been scheduled by mistake would
    // show up here.
    os::testing::advance(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kUsedPrice).empty());
}

TEST_F(ZVPricingControllerTest, DoneOnANewVehicleDoesNothing) {
    auto v = vehicle(0, {200100033});
    auto screen = open(v);
    auto rows = placeRows(screen);
    // The cell is given a mileage although the vehicle is new, so there is something that Done
    // could wrongly commit.
    rows->mileage->setMileage(12000);
    // Whatever the style holds now, set or unset, is what it must hold afterwards.
    const auto mileage = v->selectedStyle()->mileage();
    server.clearRequests();
    press(screen, "Done");
    os::testing::advance(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kNewPrice).empty());
    EXPECT_EQ(v->selectedStyle()->mileage(), mileage);
    EXPECT_FALSE(busy(screen->priceNewSummaryController()));
    // No timer may be left behind, as it would send a request later.
    EXPECT_FALSE(screen->priceUpdateTimer());
}

TEST_F(ZVPricingControllerTest, TheMileageRowTakesTheKeyboardAndDoneCommitsAtOnce) {
    auto v = vehicle(1, {200100017});
    v->selectedStyle()->setMileage(30000);
    auto screen = open(v);
    auto rows = placeRows(screen);
    const double height = screen->table()->contentSize().height;
    auto keyboard = os::Keyboard::sharedKeyboard();
    // Posts the keyboard notification by hand while the ZIP field is not active. That is the case
    // in which the screen makes room for the mileage row.
    keyboard->postNotification(os::kKeyboardWillShowNotification, keyboard->hiddenFrame(), keyboard->shownFrame());
    os::testing::advance(0.5);
    EXPECT_EQ(screen->table()->contentSize().height, height + keyboard->shownFrame().size.height + 44);
    // The offset is 65 points below the carousel's bottom edge here, against 10 points above it
    // for the ZIP field.
    EXPECT_EQ(screen->table()->contentOffset().y, carouselBottom(screen) + 65);
    keyboard->postNotification(os::kKeyboardWillHideNotification, keyboard->shownFrame(), keyboard->hiddenFrame());
    // The height is back as soon as the notification arrives; no time is advanced in between.
    EXPECT_EQ(screen->table()->contentSize().height, height);

    // What follows reads the mileage through the cell.
    auto& cell = rows->mileage;
    server.clearRequests();
    // A condition change just before Done: Done prices at once and the pending repricing is dropped.
    screen->didSelectGRPCondition();
    cell->setMileage(52000);
    press(screen, "Done");
    // Both the style and the vehicle take the new mileage. Cancel reads the vehicle's value later
    // on, so the two must not drift apart.
    EXPECT_EQ(v->selectedStyle()->mileage(), std::optional<double>(52000));
    EXPECT_EQ(v->mileage(), std::optional<double>(52000));
    ASSERT_TRUE(os::testing::waitForIdle());  // no pause
    // One request, not two: the condition change had started a pause, and Done replaced it with
    // immediate pricing.
    ASSERT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    EXPECT_EQ(server.requestsTo(kUsedPrice)[0].param("mileage"), std::optional<std::string>("52000"));
    // No mileage: the style's is put back and nothing is sent.
    cell->setMileage(std::nullopt);
    press(screen, "Done");
    EXPECT_EQ(cell->mileage(), std::optional<long>(52000));
    // Cancel puts the vehicle's mileage back.
    cell->setMileage(7);
    press(screen, "Cancel");
    EXPECT_EQ(cell->mileage(), std::optional<long>(52000));
    // Lets any leftover pause run out. The count stays at one, so neither the empty Done nor
    // Cancel sent anything.
    os::testing::advance(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
}

TEST_F(ZVPricingControllerTest, TheHeaderStaysPinnedUnderTheTopEdge) {
    auto screen = open(vehicle(0, {200100033}));
    placeRows(screen);
    const double bottom = carouselBottom(screen);
    auto zip = screen->zipView()->frame();
    auto shadow = screen->styleShadow()->frame();
    // The expected position is the larger of the scroll offset and the carousel's bottom edge. At
    // 300 the header follows the offset; at 40, 0 and -30 it rests below the carousel.
    struct Case {
        double offset, headerY;
    } cases[] = {{300, 300}, {bottom + 1, bottom + 1}, {40, bottom}, {0, bottom}, {-30, bottom}};
    for (const auto& c : cases) {
        driver.scrollTo(screen->table(), {0, c.offset});
        EXPECT_EQ(screen->headerView()->frame().origin.y, c.headerY) << c.offset;
        EXPECT_EQ(screen->headerView()->frame().origin.x, 0);
        EXPECT_EQ(screen->headerView()->frame().size.width, 320);
    }
    // The header alone follows the scrolling; the ZIP strip and the shadow keep the frames they
    // had at the start.
    EXPECT_EQ(screen->zipView()->frame(), zip);
    EXPECT_EQ(screen->styleShadow()->frame(), shadow);
    // An option row that expands brings the strip, the header and the shadow back to the front.
    screen->table()->bringSubviewToFront(screen->table()->visibleCells().front());
    screen->didTapInfoCell();
    auto subviews = screen->table()->subviews();
    // The three subviews counted back from the end are read next, so there must be at least three.
    ASSERT_GE(subviews.size(), 3u);
    EXPECT_EQ(subviews[subviews.size() - 3], screen->zipView());
    EXPECT_EQ(subviews[subviews.size() - 2], screen->headerView());
    EXPECT_EQ(subviews.back(), screen->styleShadow());
}

TEST_F(ZVPricingControllerTest, TheInfoButtonsExplainTheirPrices) {
    // Each row names a button by its accessibility label and gives the exact title and body. Texts
    // are compared character by character, including the double space in the dealer retail one.
    struct Case {
        std::int32_t state;
        const char* button;
        const char* title;
        const char* body;
    } cases[] = {
        {0, "GRP info", "Going Rate Price\u00AE",
         "Zemvale analysts look at the market, examine what other cars have sold for, consider the popularity of the "
         "car within your region and set the GRP price. It is the average amount that other buyers in your area are "
         "paying for the car. Usually, GRP is less than sticker price but more than invoice price. Because it's an "
         "average, some people will pay much less than GRP and others will pay more. But by looking at GRP, you can "
         "get a rough idea how popular the car is and what you should expect to pay for it."},
        {1, "Trade-In info", "Trade-In",
         "This price reflects the amount you can expect to receive for your used vehicle from a dealer."},
        {1, "Private Party info", "Private Party",
         "This price reflects the amount customers are paying a private seller -- or how much you could expect to "
         "receive if you sell this vehicle to a private buyer."},
        {1, "Dealer Retail info", "Dealer Retail",
         "This is what other customers have paid for similar cars in your area.  Dealer retail will usually be higher "
         "than private party prices and much higher than trade-in prices."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto screen = open(vehicle(c.state, {c.state == 0 ? 200100033 : 200100017}));
        ASSERT_TRUE(driver.tapLabel(c.button));
        // Runs the animation that brings the tooltip in, so that its final state is checked.
        os::testing::advance(0.3);
        auto tips = screen->toolTipController();
        ASSERT_TRUE(tips->isPresenting());
        // The tooltip lies in the screen's own view and not in the table, so it does not scroll
        // away with the rows.
        EXPECT_EQ(tips->tooltipView()->superview(), screen->view());
        EXPECT_EQ(tips->tooltipView()->titleLabel()->text(), c.title);
        EXPECT_EQ(tips->tooltipView()->bodyLabel()->text(), c.body);
        // One tooltip is enough for the picture comparison; the others are checked by their text.
        if (c.state == 1 && std::string(c.button) == "Dealer Retail info") {
            driver.layout();
            EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/pricing/reference/pricing_tooltip.png"));
        }
        // The tooltip is taken down before the screen is popped, so the next round starts with
        // none showing.
        tips->dismiss();
        os::testing::advance(0.3);
        nav->popViewControllerAnimated(false);
        driver.finishTransitions();
    }
}

TEST_F(ZVPricingControllerTest, FailedRequestsStopTheSpinnersAndShowNA) {
    // The combinations of failing requests with the three prices expected. "N/A" appears just when
    // both fail, as either reply alone is enough to fill the header.
    struct Case {
        bool configFails, priceFails;
        std::vector<std::string> prices;
    } cases[] = {
        {true, true, {"N/A", "N/A", "N/A"}},
        {false, true, {"$22,936", "$23,300", "$24,400"}},  // the configuration's prices stay
        {true, false, {"$22,936", "$23,300", "$24,400"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.configFails) + std::to_string(c.priceFails));
        // Scripts stay on the server between rounds, so a failure set for one case would otherwise
        // carry over to the next.
        server.backend().clearScripts();
        if (c.configFails) server.backend().script("GET", kNewConfig, {.status = 500});
        if (c.priceFails) server.backend().script("GET", kNewPrice, {.status = 500});
        auto v = vehicle(0, {200100033});
        auto screen = open(v);
        EXPECT_FALSE(screen->activityIndicator()->isAnimating());
        EXPECT_TRUE(screen->activityIndicator()->isHidden());
        EXPECT_FALSE(busy(screen->priceNewSummaryController()));
        EXPECT_EQ(texts(screen->priceNewSummaryController()), c.prices);
        // Failures are shown inside the screen, and no alert may interrupt the user.
        EXPECT_TRUE(driver.alerts().empty());
        // Options that could not be loaded are not an empty table.
        auto options = screen->usedAndNewTableController();
        ASSERT_TRUE(options);
        auto table = screen->table();
        ASSERT_TRUE(table);
        if (c.configFails) {
            // A failed configuration leaves one section with one row, and the message is its
            // title. A loaded one has more than one section.
            ASSERT_EQ(table->numberOfSections(), 1);
            ASSERT_EQ(table->numberOfRowsInSection(0), 1);
            EXPECT_EQ(options->getTitleForSection(0), "Options could not be loaded.");
        } else {
            EXPECT_GT(table->numberOfSections(), 1);
        }
        nav->popViewControllerAnimated(false);
        driver.finishTransitions();
    }
}

TEST_F(ZVPricingControllerTest, LeavingCancelsTheConfigurationAndDestructionStopsTheTimer) {
    auto v = vehicle(1, {200100017});
    // The configuration reply is kept back so that the screen can be left while it is still
    // waiting.
    server.backend().hold(kUsedConfig);
    // Opens without settling because the held reply keeps the loading from completing.
    auto screen = open(v, {}, false);
    ASSERT_TRUE(server.backend().waitForHeld(kUsedConfig, 1));
    // Starts the repricing pause, which gives the destruction below a running timer to stop.
    screen->didSelectGRPCondition();
    // Leaving cancels the configuration request. The reply let go two lines later must then find
    // nobody to apply it.
    nav->popViewControllerAnimated(false);
    driver.finishTransitions();
    server.backend().release(kUsedConfig);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(v->selectedStyle()->isConfigured());  // the cancelled reply was not applied
    // The spinner keeps running, because a cancelled reply does not go through the step that stops
    // it.
    EXPECT_TRUE(screen->activityIndicator()->isAnimating());

    // A weak reference lets the test see the screen go without keeping it alive itself.
    os::Weak<ZVPricingController> weak = screen;
    // The table and the timer are held separately so that they can still be examined after the
    // screen is destroyed.
    auto table = screen->table();
    auto timer = screen->priceUpdateTimer();
    ASSERT_TRUE(timer);
    // Confirms that the offset is being observed now, as the check after the destruction would
    // otherwise prove nothing.
    ASSERT_TRUE(table->hasObservers("contentOffset"));
    // This is the last strong reference, since the navigation stack gave up its own on the pop.
    // The screen is destroyed right here.
    screen.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(table->hasObservers("contentOffset"));
    EXPECT_FALSE(timer->isValid());
    server.clearRequests();
    // Longer than the half-second pause, so a timer that had survived would send its request in
    // this time.
    os::testing::advance(1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kUsedPrice).empty());
}

// Vehicles of the fixture's catalogue loaded as the research screens load them.
class ZVPricingSnapshotTest : public ZVPricingControllerTest {
protected:
    // Goes round several times because a finished reply can start a timer or a further request. A
    // failed assertion in here leaves this helper, not the calling test.
    void settleAll() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            os::testing::advance(1);
        }
    }
    // Walks from make to model, year and submodel, loading each stage before it is read. A missing
    // stage gives null, which the caller has to check.
    os::Ref<ZVVehicle> loaded(std::int32_t state, int yearNumber) {
        auto repository = ZVMakeModelYearRepository::sharedInstance();
        repository->loadAllMakesCancellationKey(nullptr, nullptr);
        settleAll();
        auto make = repository->makeForMakeName("Aurelia");
        if (!make) return nullptr;
        os::Ref<ZVModel> model;
        for (const auto& m : make->models())
            if (m->name() == std::optional<std::string>("Solenne")) model = m;
        if (!model) return nullptr;
        os::Ref<ZVModelYear> year;
        // The year number alone is not enough: the publication state must match too, as it decides
        // which pricing the vehicle gets.
        for (const auto& y : model->years())
            if (y->publicationState() == state && y->year() == yearNumber) year = y;
        if (!year) return nullptr;
        // Submodels are loaded on demand, so the list is read only after the request has settled.
        repository->findSubmodelsForModelYearCallbackCancellationKey(year, [] {}, nullptr);
        settleAll();
        if (year->submodels().empty()) return nullptr;
        // Takes the first submodel and then loads the vehicle, which fills in the styles that the
        // screen needs.
        auto vehicle = ZVVehicle::vehicleWithSubmodel(*year->submodels().at(0));
        ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(vehicle, [] {}, nullptr);
        settleAll();
        return vehicle;
    }
    // Lays the views out before the picture is taken, so that pending frame changes are part of
    // it.
    void keep(const char* name) {
        driver.layout();
        EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), std::string("tests/app/pricing/reference/") + name));
    }
};

TEST_F(ZVPricingSnapshotTest, NewAndUsedVehiclesFromTheBackEnd) {
    // The shopper's ZIP code resolved to its town, as the ZIP dialog leaves it.
    bool resolved = false;
    // The callback writes to a local variable by reference, so the test must wait for it before
    // going on. The check after the wait also catches a callback that never came.
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(
        "62701", [&resolved](std::optional<os::Error> error) { resolved = !error; });
    settleAll();
    ASSERT_TRUE(resolved);
    auto fresh = loaded(0, 2015);
    auto used = loaded(1, 2014);
    ASSERT_TRUE(fresh && used);
    // Two small selectors let one loop read the header that belongs to each vehicle.
    auto newVariant = [](const ZVPricingController& s) { return s.priceNewSummaryController(); };
    auto usedVariant = [](const ZVPricingController& s) { return s.usedPriceSummaryController(); };
    // Describes one picture: the vehicle to open, the header whose prices are read, the screen
    // title and the reference file.
    struct Shot {
        os::Ref<ZVVehicle> vehicle;
        std::function<os::Ref<ZVPriceSummaryController>(const ZVPricingController&)> variant;
        const char* title;
        const char* index;
        const char* file;
    } shots[] = {{fresh, newVariant, "Build with Options", "1/2", "pricing_new.png"},
                 {used, usedVariant, "Pricing & Appraisal", "2/2", "pricing_used.png"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        auto screen = os::make<ZVPricingController>();
        screen->setCurrentVehicle(shot.vehicle);
        // Both vehicles are in the carousel each time, and the current one decides which page is
        // shown.
        screen->setVehicles({fresh, used});
        screen->setTitle(shot.title);
        nav->pushViewControllerAnimated(screen, false);
        driver.finishTransitions();
        settleAll();
        // Ending the animations can set off further work, so the screen is settled once more
        // before anything is compared.
        os::ViewAnimation::completeAll();
        settleAll();
        // The vehicles come from the repository, so a style must have been chosen by now; the
        // lines below dereference it.
        ASSERT_TRUE(shot.vehicle->selectedStyle());
        EXPECT_EQ(screen->styleView()->styleLabel()->text(), shot.vehicle->selectedStyle()->name().value_or("?"));
        for (const auto& t : texts(shot.variant(*screen))) EXPECT_EQ(t.rfind("$", 0), 0u) << t;
        EXPECT_FALSE(screen->activityIndicator()->isAnimating());
        // The strip shows the town found for the ZIP code, which is why the code was resolved
        // before the screens were opened.
        EXPECT_EQ(screen->zipView()->zipLabel()->text(), "Springfield, IL");
        auto card = driver.find<ZVVehicleCardView>();
        ASSERT_TRUE(card);
        // Only the beginning is compared, so the card may add more text after make and model.
        EXPECT_EQ(card->nameLabel()->text().rfind("Aurelia Solenne", 0), 0u) << card->nameLabel()->text();
        // The picture comes last, after the text checks, whose messages say more about a wrong
        // value than a picture that differs.
        keep(shot.file);
        nav->popViewControllerAnimated(false);
        driver.finishTransitions();
    }
}

}  // namespace
