// Through the installer: the leads subsystem answers the lead lookup and the guaranteed-price
// programme, so a recorded VIN unlocks a guaranteed listing in the results cell, an excluded
// make's price stays plain and an unlocked dealer's alert is recorded.
#include <gtest/gtest.h>

#include <ctime>

#include "app/InstallList.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"
#include "app/leads/forms/ZVLeadThankYouViewController.h"
#include "app/leads/forms/ZVLeadViewController.h"
#include "app/leads/secondgo/ZVSecondGoLeadViewController.h"
#include "app/leads/secondgo/ZVSecondGoPages.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVInventoryTableViewCellUtility.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/categories/ColorExtra.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"

namespace {

// Runs the whole installer against a fixture server and looks at the leads subsystem from its
// callers' side. The helpers build a new listing whose guaranteed price runs out a week from the
// clock's day, and price() puts it into a real table cell and reads back the drawn line. Records
// are added through the collections, while the answers are read through the listing, the lookup
// service, the dealer offers and the storyboard. The set-up order matters: singletons and
// installer are cleared first, then the environment and location are set, then everything is
// installed, and the cell is made last.
std::string inDays(int days) {
    std::time_t t = static_cast<std::time_t>(os::Clock::now()) + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// Builds a listing whose prices tell its state: $30,000 in the cell means the guaranteed price is
// still locked, $28,500 means it is unlocked. The make is a parameter because it decides whether a
// locked price may be struck through.
os::Ref<ZVVehicleInventory> guaranteedListing(const std::string& vin, const std::string& make) {
    auto l = os::make<ZVVehicleInventory>();
    l->setInventoryType(std::string("NEW"));
    l->vin = vin;
    l->inventoryId = "ID-" + vin;
    l->year = std::string("2015");
    l->make = make;
    l->model = std::string("Solenne");
    l->setMsrpPrice(std::string("30000"));
    l->setGuaranteedPrice(std::string("28500"));
    // The guarantee needs an end date still ahead, and a date counted from the clock keeps the
    // test from expiring.
    l->setGuaranteedPriceExpirationDate(inDays(7));
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Main Street Motors"));
    // Derived from the VIN, so two listings in one test never share a dealer id.
    dealer->setDealerId(ZVDealerId("D-" + vin));
    l->setDealer(dealer);
    return l;
}

class ZVLeadsInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come first, so that nothing registered or cached by an earlier test answers
        // in place of what is installed below.
        os::resetAllSingletons();
        ZVInstaller::reset();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"Image Base URL", ""}});
        // The single environment, "Local", points at the fixture server, so requests built from
        // the shared configuration stay inside the test.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string("62701"));
        zvInstallAll(ZVInstaller::shared());
        cell = ZVVehicleInventoryTableViewCell::makePrototype("DealAnchorAndExclusiveTableViewCell", true);
    }
    void TearDown() override {
        // Lets running work finish while the server and the configuration still exist; the two
        // lines after it take away what that work relies on.
        os::testing::waitForIdle();
        ZVInstaller::reset();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // The price line as shown: its text and whether its amount is struck through.
    std::pair<std::string, bool> price(const os::Ref<ZVVehicleInventory>& l) {
        // The same cell is filled again on every call, so a second call for one listing shows its
        // current state. The delegate is null because no test here taps the save button.
        ZVInventoryTableViewCellUtility::configureInventoryCellWithInventoryWithDelegate(cell, l, nullptr);
        auto line = cell->priceLabel()->attributedText();
        bool struck = false;
        // One struck run is enough to mark the whole line as struck; a run without the attribute
        // counts as not struck.
        for (const auto& r : line.runs()) struck = struck || r.attributes.strikethrough.value_or(false);
        return {line.string(), struck};
    }

    os::testing::FixtureServer server;
    os::Ref<ZVVehicleInventoryTableViewCell> cell;
};

TEST_F(ZVLeadsInstallTest, ARecordedVinUnlocksAndAnExcludedMakeKeepsItsPricePlain) {
    auto recorded = guaranteedListing("VIN-LEAD", "Aurelia");
    auto locked = guaranteedListing("VIN-NONE", "Aurelia");
    auto excluded = guaranteedListing("VIN-LEXUS", "Lexus");

    // Without a lead the MSRP is struck and followed by the prompt.
    EXPECT_EQ(price(recorded), std::make_pair(std::string("MSRP $30,000  Get the Price Now"), true));
    // Nothing on the listing itself changes here. The next fill asks the records again, so the
    // same object now shows its guaranteed price.
    ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin("VIN-LEAD");
    EXPECT_TRUE(recorded->isDealAnchorUnlocked());
    EXPECT_EQ(price(recorded), std::make_pair(std::string("$28,500"), false));
    EXPECT_EQ(price(locked), std::make_pair(std::string("MSRP $30,000  Get the Price Now"), true));
    // Same text as the locked listing above, but without the strike, because Lexus is on the list
    // of makes that keep their price plain.
    EXPECT_EQ(price(excluded), std::make_pair(std::string("MSRP $30,000  Get the Price Now"), false));

    // The records are read again after a relaunch.
    auto lookup = zvService<ZVLeadLookup>();
    // Taken before the reset on purpose. The checks after it show that the service does not cling
    // to the old collection but answers from the one created after the relaunch.
    ASSERT_TRUE(lookup);
    os::UserDefaults::standardUserDefaults()->synchronize();
    os::resetAllSingletons();
    EXPECT_TRUE(lookup->hasLeadForVin("VIN-LEAD"));
    EXPECT_FALSE(lookup->hasLeadForVin("VIN-NONE"));
}

TEST_F(ZVLeadsInstallTest, TheOffersAnswerFromTheUnlockRecordsAndGiveTheCard) {
    // From here on the offers interface is compared with the collection behind it: dealers are
    // unlocked through the collection and read through the offers.
    auto offers = zvDealerOffers();
    EXPECT_FALSE(offers->isDealerUnlocked("1000101"));
    ZVUnlockedDealersCollection_C::sharedInstance()->addUnlockedDealer("1000101");
    EXPECT_TRUE(offers->isDealerUnlocked("1000101"));
    EXPECT_FALSE(offers->isDealerUnlockedAlertShown("1000101"));
    offers->registerUnlockedDealerAlert("1000101");
    // 1000102 was never unlocked, so this call must leave no record; the list below holds 1000101
    // alone.
    offers->registerUnlockedDealerAlert("1000102");
    EXPECT_TRUE(offers->isDealerUnlockedAlertShown("1000101"));
    EXPECT_FALSE(offers->isDealerUnlockedAlertShown("1000102"));
    EXPECT_EQ(ZVUnlockedDealersCollection_C::sharedInstance()->unlockedDealersAlerts(),
              std::vector<std::string>{"1000101"});
    ZVInstaller::shared().registerScenes();
    // The offers hand out a general controller type, so the cast proves that the real card comes
    // back and gives access to its dealer name.
    auto card = std::dynamic_pointer_cast<ZVUnlockedPricesAlertViewController>(offers->unlockedPricesAlert("Main Street Motors"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->dealerName(), "Main Street Motors");
    auto animator = offers->makeUnlockedAlertAnimationController();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZVUnlockedAlertAnimationController>(animator));
    // The animator starts out set for dismissal, so whoever presents the card has to switch it to
    // presenting.
    EXPECT_FALSE(animator->isPresenting());
    // The make is compared exactly, as in the service itself: "Audi" is excluded while "audi" is
    // not.
    EXPECT_FALSE(offers->isOKToCrossOutPriceForMake(std::string("Audi")));
    EXPECT_TRUE(offers->isOKToCrossOutPriceForMake(std::string("audi")));
}

TEST_F(ZVLeadsInstallTest, TheLeadScenesAreTheRealScreens) {
    ZVInstaller::shared().registerScenes();
    auto board = os::Storyboard::named("iPhone_Flexible");
    ASSERT_TRUE(board);
    // Gives the root screen of a scene wrapped in a navigation controller. A missing scene or one
    // of another type gives null, so the expectation fails without a null being dereferenced.
    auto top = [&](const char* id) {
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(board->instantiateViewControllerWithIdentifier(id));
        return nav ? nav->topViewController() : nullptr;
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVLeadViewController>(top("LeadFormNavigationController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSecondGoLeadViewController>(top("SecondGoLeadNavigationController")));
    // This scene and the three after it are screens without a navigation controller of their own,
    // so they are cast directly and not through top().
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSecondGoSignUpViewController>(
        board->instantiateViewControllerWithIdentifier("SecondGoSignUpViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSecondGoDetailViewController>(
        board->instantiateViewControllerWithIdentifier("SecondGoDetailViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVSecondGoConfirmationViewController>(
        board->instantiateViewControllerWithIdentifier("SecondGoConfirmationViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVLeadThankYouViewController>(
        board->instantiateViewControllerWithIdentifier("LeadThankYouViewController")));
}

}  // namespace
