// One listing opened in the launched application by every road that shows it: the cars for sale, its
// detail and its Yard Mate card once saved. A locked guaranteed price (stock N5072: MSRP 27,600) says the
// same MSRP on each, a crossed-out amount followed by how to get the price that replaces it, and the card's
// monthly payment opens the calculator on that payment's form; a used car of the offer programme (stock
// U5002) offers the same thing from the cars for sale and from Yard Mate.
#include <gtest/gtest.h>

#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/pricing/calculator/ZVCalculationService.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/yardmate/card/ZVSavedCarMatchView_iPhone.h"
#include "app/yardmate/root/ZVYardMateRootViewController.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"
#include "os/device/LocationDriver.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "tests/app/launch/LaunchTestSupport.h"

namespace {

class OneListingEveryRoadLaunchTest : public LaunchTest {
protected:
    void settle(os::HeadlessHost& host, int seconds = 3) {
        for (int i = 0; i < seconds; ++i) {
            os::testing::advance(1);
            host.runUntilIdle();
            os::testing::waitForIdle();
        }
    }
    // For Sale Nearby, as the overview opens it for the 2015 Solenne sedan of `state`, and the row of `vin`.
    std::pair<os::Ref<ZVVehicleInventoryViewController>, long> openForSale(os::HeadlessHost& host, int state,
                                                                           const std::string& vin) {
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(host.keyWindow()->rootViewController());
        EXPECT_TRUE(nav);
        auto vehicle = os::make<ZVVehicle>();
        vehicle->setMake(std::string("Aurelia"));
        vehicle->setModel(std::string("Solenne"));
        vehicle->setYear(std::string("2015"));
        vehicle->setSubmodel(std::string("Sedan"));
        vehicle->setPublicationState(state);
        auto screen = std::dynamic_pointer_cast<ZVVehicleInventoryViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("VehicleInventoryViewController"));
        if (!screen || !nav) return {nullptr, -1};
        screen->setVehicle(vehicle);
        screen->setTitle("For Sale Nearby");
        nav->pushViewControllerAnimated(screen, false);
        settle(host);
        os::testing::UIDriver(host.keyWindow()).layout();
        auto list = screen->inventoryTableViewController();
        if (!list || !list->inventoryList()) return {screen, -1};
        for (std::int32_t r = 0; r < list->inventoryList()->inventoryCount(); ++r)
            if (list->inventoryList()->inventoryAtIndex(r)->vin == std::optional<std::string>(vin)) return {screen, r};
        return {screen, -1};
    }
    os::Ref<ZVInventoryDetailViewController> openDetail(os::HeadlessHost& host, const os::Ref<ZVVehicleInventory>& l) {
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(host.keyWindow()->rootViewController());
        auto detail = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
        if (!nav || !detail) return nullptr;
        detail->setInventory(l);
        nav->pushViewControllerAnimated(detail, false);
        settle(host);
        return detail;
    }
    // Yard Mate's saved cars, opened from the top of the navigation.
    std::vector<os::Ref<ZVSavedCarMatchView_iPhone>> openSavedCars(os::HeadlessHost& host) {
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(host.keyWindow()->rootViewController());
        auto yardMate = std::dynamic_pointer_cast<ZVYardMateRootViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier(ZVYardMateRootViewController::kSceneIdentifier));
        if (!nav || !yardMate) return {};
        nav->pushViewControllerAnimated(yardMate, false);
        settle(host);
        yardMate->setSelectedIndex(0);
        settle(host);
        os::testing::UIDriver ui(host.keyWindow());
        ui.layout();
        return ui.findAllOf<ZVSavedCarMatchView_iPhone>();
    }
    void startOnSpringfield(std::unique_ptr<os::HeadlessHost>& host, bool again = false) {
        auto place = [] {
            os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
            os::LocationDriver::moveTo(39.7990, -89.6650);  // Springfield, away from every lot
        };
        if (again) {
            host.reset();
            host = relaunch(place);
        } else {
            place();
            host = launch();
        }
        ASSERT_TRUE(gateOpened);
        settle(*host);
        ASSERT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
        if (auto shown = host->keyWindow()->rootViewController()->presentedViewController())
            shown->dismissViewControllerAnimated(false);
        settle(*host);
    }

    // The run of `line` that draws `text`, by its first character.
    static os::TextAttributes attributesOf(const os::AttributedString& line, const std::string& text) {
        auto at = line.string().find(text);
        EXPECT_NE(at, std::string::npos) << line.string();
        return line.attributesAt(at == std::string::npos ? 0 : at);
    }
};

TEST_F(OneListingEveryRoadLaunchTest, TheCarsForSaleTheDetailAndTheYardMateCardAgree) {
    std::unique_ptr<os::HeadlessHost> host;
    ASSERT_NO_FATAL_FAILURE(startOnSpringfield(host));
    os::testing::UIDriver ui(host->keyWindow());

    // For Sale Nearby for the new 2015 Solenne.
    auto [screen, row] = openForSale(*host, 0, "ZA1A32SA7FS900073");
    ASSERT_TRUE(screen);
    ASSERT_GE(row, 0) << "N5072 is on the first page";
    auto list = screen->inventoryTableViewController();
    auto listing = list->inventoryList()->inventoryAtIndex(static_cast<std::int32_t>(row));
    ASSERT_TRUE(listing->isPriceGuaranteed());
    ASSERT_FALSE(listing->isDealAnchorUnlocked());
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(list->tableView(), {0, row}));
    ASSERT_TRUE(cell);
    auto listed = cell->priceLabel()->attributedText();
    EXPECT_EQ(listed.string(), "MSRP $27,600  Get the Price Now");
    EXPECT_TRUE(attributesOf(listed, "$27,600").strikethrough.value_or(false));
    EXPECT_FALSE(attributesOf(listed, "MSRP").strikethrough.value_or(false));
    EXPECT_FALSE(attributesOf(listed, "Get the").strikethrough.value_or(false));

    // Its detail: the same MSRP under "MSRP", and the same way to the guaranteed price.
    auto detail = openDetail(*host, listing);
    ASSERT_TRUE(detail && detail->msrpPriceLabel());
    EXPECT_EQ(detail->msrpPriceLabel()->text(), "$27,600");
    EXPECT_TRUE(ui.findByText("MSRP"));
    EXPECT_TRUE(ui.findByText("Get the Price Now"));

    // Saved, on its Yard Mate card: the same crossed-out amount and the same way to the price.
    ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(listing);
    settle(*host);
    auto cards = openSavedCars(*host);
    ASSERT_EQ(cards.size(), 1u);
    auto card = cards.front()->msrpLabel->attributedText();
    EXPECT_EQ(card.string(), "   $27,600  Get the Price Now");
    EXPECT_TRUE(attributesOf(card, "$27,600").strikethrough.value_or(false));
    EXPECT_FALSE(attributesOf(card, "Get the").strikethrough.value_or(false));

    // The card's monthly payment opens the calculator on the form of that payment, showing it.
    auto title = cards.front()->calculateButton->attributedTitleForState(os::ControlStateNormal);
    std::string line = title ? title->string() : "";
    auto dollar = line.find('$'), slash = line.find("/month");
    ASSERT_TRUE(dollar != std::string::npos && slash != std::string::npos) << line;
    std::string payment = line.substr(dollar, slash - dollar);
    ui.tap(cards.front()->calculateButton);
    settle(*host);
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(host->keyWindow()->rootViewController());
    auto calculator = std::dynamic_pointer_cast<ZVCalculatorContainerViewController>(nav->topViewController());
    ASSERT_TRUE(calculator && calculator->loan() && calculator->lease());
    auto service = ZVCalculationService::sharedInstance();
    bool loanShown = service->getMonthlyPaymentForLoan(calculator->loan()) < service->getMonthlyPaymentForLease(calculator->lease());
    EXPECT_EQ(calculator->segmentedControl()->selectedSegmentIndex(), loanShown ? 0 : 1);
    ASSERT_TRUE(calculator->monthlyPaymentLabel());
    EXPECT_NE(calculator->monthlyPaymentLabel()->text().find(payment), std::string::npos)
        << calculator->monthlyPaymentLabel()->text() << " against the card's " << payment;
}

TEST_F(OneListingEveryRoadLaunchTest, AUsedCarOfferIsTheSameFromTheCarsForSaleAndFromYardMate) {
    std::unique_ptr<os::HeadlessHost> host;
    ASSERT_NO_FATAL_FAILURE(startOnSpringfield(host));
    os::testing::UIDriver ui(host->keyWindow());

    // U5002: a used car of the offer programme that also has a guaranteed price.
    auto [screen, row] = openForSale(*host, 1, "ZA1A32TAXFS900003");
    ASSERT_TRUE(screen);
    ASSERT_GE(row, 0) << "U5002 is on the first page";
    auto listing = screen->inventoryTableViewController()->inventoryList()->inventoryAtIndex(static_cast<std::int32_t>(row));
    ASSERT_TRUE(listing->isSecondGoInventory);
    auto list = screen->inventoryTableViewController();
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(ui.cellAt(list->tableView(), {0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->priceLabel()->attributedText().string(), "$21,900  Get a Price Quote");
    ASSERT_TRUE(openDetail(*host, listing));
    EXPECT_TRUE(ui.findByText("Get a Price Quote"));
    EXPECT_FALSE(ui.findByText("Get the Price Now"));
    ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(listing);
    settle(*host);

    // The next launch reads the saved car from the account; its card's "Details" opens the same offer.
    host->terminate();
    ASSERT_NO_FATAL_FAILURE(startOnSpringfield(host, true));
    os::testing::UIDriver again(host->keyWindow());
    auto cards = openSavedCars(*host);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards.front()->msrpLabel->attributedText().string(), "   $21,900  Get a Price Quote");
    again.tap(cards.front()->vinDetailsButton);
    settle(*host);
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(host->keyWindow()->rootViewController());
    ASSERT_TRUE(std::dynamic_pointer_cast<ZVInventoryDetailViewController>(nav->topViewController()));
    EXPECT_TRUE(again.findByText("Get a Price Quote"));
    EXPECT_FALSE(again.findByText("Get the Price Now"));
}

}  // namespace
