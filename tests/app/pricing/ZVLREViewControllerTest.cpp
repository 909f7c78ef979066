// The ownership-cost screen over the fixture back end's estimates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/screens/lre/ZVLREViewController.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "kits/plot/PieChart.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

// Must match the style id given in SetUp and the zip in force, or the scripted replies below would
// not meet the screen's request.
constexpr const char* kLrePath = "/mobilerest/mobile-rest-lre/200100001/62701";

// Tests adjust the vehicle or script a reply first and call open() afterwards, because opening the
// screen starts the load.
class ZVLREViewControllerTest : public pricingtest::BackendTest<::testing::Test> {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The scene has to be registered before open() asks the storyboard for the controller.
        ZVLREViewController::registerScene();
        vehicle = ZVVehicle::vehicle();
        vehicle->setMake(std::string("Arvel"));
        vehicle->setModel(std::string("Torrent"));
        vehicle->setYear(std::string("2024"));
        style = ZVStyle::styleWithTrim(nullptr);
        style->setStyleId(200100001);
        vehicle->addStyleWithTrimName(style, std::string("SE"));
    }
    void TearDown() override {
        // Clears alerts left showing, such as the one opened by the info button, so that they do
        // not reach the next test.
        os::AlertView::resetAll();
        BackendTest::TearDown();
    }
    // May be called again within a test; screen, window and driver are then replaced. The vehicle
    // is set before the screen goes into the window, and the wait lets the estimate arrive before
    // layout. A failed assertion leaves only this helper, not the calling test.
    void open() {
        screen = std::dynamic_pointer_cast<ZVLREViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("LREViewController"));
        ASSERT_TRUE(screen);
        screen->setVehicle(vehicle);
        window = os::make<os::Window>(os::Rect(0, 0, 375, 667));
        // 375 by 667 points at scale 2 makes 750 by 1334 pixels.
        window->setScreenScale(2);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ui = std::make_unique<os::testing::UIDriver>(window);
        ASSERT_TRUE(os::testing::waitForIdle());
        ui->layout();
    }
    void snapshot(const char* name) {
        ui->layout();
        EXPECT_TRUE(os::testing::matchesReference(ui->snapshot(), std::string("tests/app/pricing/reference/") + name));
    }
    // Asks the screen for the titles as the chart would, record by record. A missing title shows
    // as "?" instead of shortening the list.
    std::vector<std::string> legend() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < screen->numberOfRecordsForPlot(*screen->pieChart()); ++i)
            out.push_back(screen->legendTitleForPieChartRecord(*screen->pieChart(), i).value_or("?"));
        return out;
    }

    os::Ref<ZVVehicle> vehicle;
    os::Ref<ZVStyle> style;
    os::Ref<ZVLREViewController> screen;
    os::Ref<os::Window> window;
    std::unique_ptr<os::testing::UIDriver> ui;
};

TEST_F(ZVLREViewControllerTest, TheFixtureEstimateDrawsSevenSlicesInTheirColours) {
    open();
    EXPECT_EQ(screen->modelNameLabel()->text(), "Arvel Torrent");
    EXPECT_EQ(screen->styleNameLabel()->text(), "SE");
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    ASSERT_TRUE(style->lre());
    // The expected text is formatted from the loaded total, so it follows the fixture's data.
    EXPECT_EQ(screen->priceLabel()->text(), formatPrice(style->lre()->totalLRE).value_or("?"));
    EXPECT_TRUE(screen->taxRebateLabel()->isHidden());  // the fixture's credit is 0
    ASSERT_TRUE(screen->pieChart());
    EXPECT_EQ(legend(), (std::vector<std::string>{"Depreciation", "Financing", "Insurance", "Taxes & Fees",
                                                 "Maintenance", "Fuel Cost", "Repairs"}));
    // Record 1 is Financing here, with its own red.
    EXPECT_EQ(screen->sliceFillForPieChartRecord(*screen->pieChart(), 1), os::Color::withRGBA(191 / 255.0, 47 / 255.0, 55 / 255.0, 1));
    // A third of the screen width, 125 points.
    EXPECT_EQ(screen->pieChart()->pieRadius(), 375.0 / 3);
    EXPECT_EQ(screen->pageName(), "new_model_mydp_lre");
    EXPECT_EQ(server.requestsTo(kLrePath).size(), 1u);
    snapshot("lre_full.png");
}

TEST_F(ZVLREViewControllerTest, AMissingCategoryKeepsEachSliceWithItsOwnTitleAndATaxCreditShows) {
    // Financing is left out of the reply. It is scripted before open(), since the request goes out
    // while the screen opens.
    server.backend().script("GET", kLrePath, {.body = std::string(R"({"lre":41000,"federalTaxCredit":7500,
        "depreciation":[9000,4000],"insurance":[1500,1500],"taxesAndFees":[2100],"maintenance":[500,700],
        "fuelCost":[1100,1100],"repairs":[0,300]})")});
    vehicle->setPublicationState(1);
    open();
    EXPECT_EQ(legend(), (std::vector<std::string>{"Depreciation", "Insurance", "Taxes & Fees", "Maintenance",
                                                 "Fuel Cost", "Repairs"}));
    // Record 1 is now Insurance and is green, not the red of Financing. Fill and title go with the
    // category, not with the position.
    EXPECT_EQ(screen->sliceFillForPieChartRecord(*screen->pieChart(), 1), os::Color::withRGBA(0.2, 0.6, 0, 1));
    EXPECT_EQ(screen->priceLabel()->text(), "$41,000");
    EXPECT_FALSE(screen->taxRebateLabel()->isHidden());
    EXPECT_EQ(screen->taxRebateLabel()->text(), "A tax credit of $7,500 was applied.");
    // Publication state 1 turns the page name from new to used.
    EXPECT_EQ(screen->pageName(), "used_model_mydp_lre");
    snapshot("lre_no_financing.png");
}

TEST_F(ZVLREViewControllerTest, FailuresShowTheNoContentText) {
    // A failed request is told apart from a vehicle without the estimate.
    const std::pair<backend::ScriptedReply, const char*> cases[] = {
        {{.status = 500}, "The cost to own could not be loaded."},
        {{.closeConnection = true}, "The cost to own could not be loaded."},
        {{.body = std::string("{}")}, "The cost to own is not available for this vehicle."},
        {{.malformed = true}, "The cost to own is not available for this vehicle."},
    };
    for (const auto& [reply, text] : cases) {
        // Removes the previous case's script so that the new reply is the one served.
        server.backend().clearScripts();
        server.backend().script("GET", kLrePath, reply);
        // The style is shared by the cases, and an estimate it already held would be kept instead
        // of being asked for.
        style->clearLRE();
        open();
        // Unlike after a successful load, the loading view stays visible while its spinner stops,
        // and the text is shown.
        EXPECT_FALSE(screen->loadingView()->isHidden());
        EXPECT_FALSE(screen->noContentLabel()->isHidden());
        EXPECT_EQ(screen->noContentLabel()->text(), text);
        EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    }
    // Taken after the loop, so the picture shows the text of the last case.
    snapshot("lre_none.png");
}

TEST_F(ZVLREViewControllerTest, WithoutAStyleNothingIsAskedAndDraggingRefreshesTheBanner) {
    // Replaces the vehicle from SetUp by one with no style added. The screen then has nothing to
    // load and must not be left in its loading state.
    vehicle = ZVVehicle::vehicle();
    vehicle->setMake(std::string("Arvel"));
    vehicle->setModel(std::string("Torrent"));
    open();
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-lre/*").empty());
    int swipes = 0;
    // The observer writes to a local, so it is removed again before the test ends.
    auto token = os::NotificationCenter::defaultCenter()->addObserverForName(
        ZCAdView::kSwipeNotification, nullptr, nullptr, [&](const os::Notification&) { ++swipes; });
    // Calls the scroll delegate method directly; no real drag is needed for the notification.
    screen->scrollViewWillBeginDragging(*screen->scrollView());
    EXPECT_EQ(swipes, 1);
    os::NotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_TRUE(ui->tapLabel("LRE info"));
    auto alerts = ui->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The escapes are the registered trade mark sign.
    EXPECT_EQ(alerts[0].title, "Long-Run Expense\u00AE (LRE\u00AE)");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(screen->shouldAutorotate());
}

}  // namespace
