// The tablet listing card's fills, the listing table's row heights and expansion, and the
// inventory page's pins and regions.
#include <gtest/gtest.h>

#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MapView.h"
#include "os/ui/TableView.h"

namespace {

// Name and position are optional so that a test can build a dealer lacking them; the phone number
// is the same for each.
os::Ref<ZVDealer> dealerNamed(std::optional<std::string> name, std::optional<double> lat, std::optional<double> lon) {
    auto d = os::make<ZVDealer>();
    d->setName(std::move(name));
    d->setLatitude(lat);
    d->setLongitude(lon);
    d->setPhoneNumber(std::string("217-555-0100"));
    return d;
}

// One row of the card test: the listing's inputs first, then what the card must show. Rows are
// filled by position, so a new member has to be added at the same place in each of them. The other
// tests borrow the type for its inputs and leave the expected values as filler.
struct Fill {
    const char* what;
    // 0 is new, 1 is used and any other value is certified, as listingFor maps it.
    std::int32_t type;
    std::optional<std::string> msrp, price, mileage, styleName, make;
    // sold ends up on the listing as notAvailable, while saved describes the screen and is given
    // to the card instead.
    bool sold, saved;
    std::string priceText, milesText, title, badge;
    bool priceColoured, milesShown, styleShown;
};

// Copies the inputs only. Year, submodel and VIN are fixed, so a test that needs two distinct
// listings has to change the vin itself.
os::Ref<ZVVehicleInventory> listingFor(const Fill& f) {
    auto l = os::make<ZVVehicleInventory>();
    l->setType(f.type);
    l->setMsrpPrice(f.msrp);
    l->setInventoryPrice(f.price);
    l->setMileage(f.mileage);
    l->setStyleName(f.styleName);
    l->setInventoryType(std::string(f.type == 0 ? "NEW" : f.type == 1 ? "USED" : "CPO"));
    l->make = f.make;
    l->year = "2015";
    l->submodel = "Solenne Sedan";
    l->vin = "VIN0001";
    l->notAvailable = f.sold;
    return l;
}

// The rows show the rules: "31000" becomes "$31,000"; a missing price reads "Not Listed"; a sold
// listing gets " Sold" after either. A new car hides its mileage even when it has one, here 12,
// and a style name of "N/A" is hidden like a missing one. On the saved screen the inventory type
// stands between year and make.
TEST(ZVVehicleInventoryCardTest, FillsTheCardFromTheListing) {
    os::resetAllSingletons();
    const Fill fills[] = {
        {"new without MSRP", 0, std::nullopt, std::nullopt, std::string("12"), std::string("SE"), std::string("Aurelia"),
         false, false, "Not Listed", "", "2015 Aurelia Solenne Sedan", "New", false, false, true},
        {"new", 0, std::string("31000"), std::nullopt, std::nullopt, std::string("SE"), std::string("Aurelia"), false,
         false, "$31,000", "", "2015 Aurelia Solenne Sedan", "New", true, false, true},
        {"used with mileage", 1, std::nullopt, std::string("18500"), std::string("45000"), std::string("N/A"),
         std::string("Aurelia"), false, false, "$18,500", "Mileage: 45,000", "2015 Aurelia Solenne Sedan", "Used", true,
         true, false},
        {"used without mileage", 1, std::nullopt, std::string("18500"), std::nullopt, std::nullopt, std::string("Aurelia"),
         false, false, "$18,500", "", "2015 Aurelia Solenne Sedan", "Used", true, false, false},
        {"certified sold", 2, std::nullopt, std::string("21900"), std::string("9000"), std::string("LX"),
         std::string("Aurelia"), true, false, "$21,900 Sold", "Mileage: 9,000", "2015 Aurelia Solenne Sedan",
         "Cert. Pre-Owned", true, true, true},
        {"sold without price, saved screen", 1, std::nullopt, std::nullopt, std::string("100"), std::string("LX"),
         std::string("Aurelia"), true, true, "Not Listed Sold", "Mileage: 100", "2015 USED Aurelia Solenne Sedan", "Used",
         false, true, true},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.what);
        auto card = ZVVehicleInventoryCard_iPad::loadFromNib(728);
        // Both flags are set before the listing, so that they already hold when the card is
        // filled.
        card->setOnSavedScreen(f.saved);
        card->setShowDealerInfo(false);
        auto listing = listingFor(f);
        card->setVehicleInventory(listing);
        card->layoutIfNeeded();
        auto price = card->price();
        EXPECT_EQ(price->attributedText().string(), f.priceText);
        // Comparing two booleans checks both directions: a listed price has the price colour, and
        // "Not Listed" must not have it.
        EXPECT_EQ(price->textColor() == os::Color::fromHex(ZVVehicleInventoryCard_iPad::kPriceColor), f.priceColoured);
        EXPECT_EQ(!card->miles()->isHidden(), f.milesShown);
        // The text of a hidden label does not matter, so it is read only when the label should be
        // visible.
        if (f.milesShown) { EXPECT_EQ(card->miles()->text(), f.milesText); }
        EXPECT_EQ(!card->style()->isHidden(), f.styleShown);
        EXPECT_EQ(card->name()->text(), f.title);
        EXPECT_EQ(card->pubStateLabel()->text(), f.badge);
        EXPECT_TRUE(card->dealerView()->isHidden());
    }
}

// The heights are 210 and 460 in portrait, 150 and 410 in landscape, so expansion adds 250 or 260
// points depending on the orientation.
TEST(ZVVehicleInventoryCardTest, CardHeightsFollowOrientationAndExpansion) {
    os::resetAllSingletons();
    auto app = os::Application::sharedApplication();
    auto card = ZVVehicleInventoryCard_iPad::loadFromNib(728);
    auto listing = listingFor({"used", 1, std::nullopt, std::string("18500"), std::string("45000"), std::string("LX"),
                               std::string("Aurelia"), false, false, "", "", "", "", true, true, true});
    listing->setDealer(dealerNamed(std::string("Prairie Motors"), 39.8, -89.6));
    card->setShowDealerInfo(true);
    card->setVehicleInventory(listing);
    struct Case { os::StatusBarOrientation o; bool expanded; double height; };
    for (auto c : {Case{os::StatusBarOrientation::Portrait, false, 210}, Case{os::StatusBarOrientation::Portrait, true, 460},
                   Case{os::StatusBarOrientation::LandscapeLeft, false, 150},
                   Case{os::StatusBarOrientation::LandscapeRight, true, 410}}) {
        app->setStatusBarOrientation(c.o);
        // Expansion is kept on the listing, not on the card, so updateFrame has to be called after
        // the flag or the orientation changes.
        listing->expanded = c.expanded;
        card->updateFrame();
        EXPECT_EQ(card->cardView()->frame().size.height, c.height);
    }
    // Landscape: the dealer box sits at the right and the style line ends before it.
    auto box = card->dealerView()->frame();
    // These checks rely on the last case of the loop, which left the card expanded in landscape.
    EXPECT_EQ(box.size.width, 142);
    // The style line has to stop 10 points before the dealer box; the 1e-9 absorbs rounding in the
    // sum.
    EXPECT_LE(card->style()->frame().origin.x + card->style()->frame().size.width, box.origin.x - 10 + 1e-9);
    // The orientation belongs to the shared application object, so it is put back for whatever
    // runs next.
    app->setStatusBarOrientation(os::StatusBarOrientation::Portrait);
}

// Walks one controller through an empty list, two listings, a rotation, an expansion and a
// replaced list. The steps build on each other, so their order matters.
TEST(ZVVehicleInventoryTableControllerTest, RowsHeightsExpansionAndUpdateNotices) {
    os::resetAllSingletons();
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    auto app = os::Application::sharedApplication();
    auto table = os::make<os::TableView>(os::Rect(0, 0, 728, 490));
    auto controller = os::make<ZVVehicleInventoryTableController_iPad_old>();
    // The controller is made in code and not loaded from a nib, so this call has to be made by
    // hand.
    controller->awakeFromNib();
    int notices = 0;
    auto token = os::NotificationCenter::defaultCenter()->addObserverForName(
        ZVVehicleInventoryTableController_old::kUpdateNotification, nullptr, nullptr,
        [&](const os::Notification&) { ++notices; });
    auto list = ZVVehicleInventoryList::inventoryList();
    controller->setInventoryList(list);
    // Setting the same list again is not skipped: two calls give two notices.
    controller->setInventoryList(list);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(controller->numberOfSectionsInTableView(*table), 1);
    // The controller was not handed its table; it takes it from the data source call just made.
    EXPECT_EQ(controller->table(), table);
    auto noResults = os::make<os::View>();
    controller->setNoResultsView(noResults);
    EXPECT_EQ(controller->tableViewNumberOfRowsInSection(*table, 0), 1);  // the tablet's empty row
    EXPECT_FALSE(noResults->isHidden());
    EXPECT_EQ(controller->tableViewCellForRowAtIndexPath(*table, os::IndexPath{0, 0})->accessibilityLabel(),
              std::optional<std::string>("No Listings"));
    EXPECT_EQ(*controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0}), 80);

    auto withMake = listingFor({"used", 1, std::nullopt, std::string("18500"), std::nullopt, std::nullopt,
                                std::string("Aurelia"), false, false, "", "", "", "", true, true, true});
    auto noMake = listingFor({"no make", 1, std::nullopt, std::string("18500"), std::nullopt, std::nullopt, std::nullopt,
                              false, false, "", "", "", "", true, true, true});
    noMake->vin = "VIN0002";
    noMake->inventoryId = "I-2";
    withMake->inventoryId = "I-1";
    // The controller already holds this list, so the new rows appear without setting it again.
    list->addInventory(withMake);
    list->addInventory(noMake);
    EXPECT_EQ(controller->tableViewNumberOfRowsInSection(*table, 0), 2);
    EXPECT_TRUE(noResults->isHidden());
    // The listing without a make gets a lower row, 104 points in portrait.
    EXPECT_EQ(*controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 1}), 104);
    app->setStatusBarOrientation(os::StatusBarOrientation::LandscapeLeft);
    EXPECT_EQ(*controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0}), 160);
    controller->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, 0});
    EXPECT_TRUE(withMake->expanded);
    // A collapsed landscape row is 160 high, 10 more than its card, but expanded the row and the
    // card have the same height: 410 here and 460 in portrait.
    EXPECT_EQ(*controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0}), 410);
    app->setStatusBarOrientation(os::StatusBarOrientation::Portrait);
    EXPECT_EQ(*controller->tableViewHeightForRowAtIndexPath(*table, os::IndexPath{0, 0}), 460);
    // Expansion is kept by row across a new list.
    controller->setInventoryList(ZVVehicleInventoryList::inventoryList());
    // The key is section and row run together, so section 0, row 0 is "00".
    EXPECT_EQ(controller->expandedIndexPaths().count("00"), 1u);
    // Row 0 is now the empty list's own row. Selecting it must neither fail for want of a listing
    // nor drop the remembered expansion.
    controller->tableViewDidSelectRowAtIndexPath(*table, os::IndexPath{0, 0});  // no listing there now
    EXPECT_EQ(controller->expandedIndexPaths().count("00"), 1u);
    // The observer's lambda refers to the local counter, so it must not outlive the test.
    os::NotificationCenter::defaultCenter()->removeObserver(token);
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
}

class ZHInventoryPagePinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::resetAllSingletons();
        page = os::make<ZHInventoryPage>();
        map = os::make<os::MapView>(os::Rect(0, 0, 728, 300));
        vehicle = os::make<ZVVehicle>();
    }
    std::vector<os::Ref<Annotation>> pins() const {
        std::vector<os::Ref<Annotation>> out;
        for (const auto& a : map->annotations())
            if (auto p = std::dynamic_pointer_cast<Annotation>(a)) out.push_back(p);
        return out;
    }
    os::Ref<ZHInventoryPage> page;
    os::Ref<os::MapView> map;
    os::Ref<ZVVehicle> vehicle;
};

// The content passes the dealer to the callout as named values, along with the dealer object
// itself.
TEST_F(ZHInventoryPagePinsTest, ContentCarriesTheDealersValues) {
    auto dealer = dealerNamed(std::string("Prairie Motors"), 39.8, -89.6);
    dealer->setSalesRating(std::string("4.5"));
    dealer->setSalesReviewsCount(12);
    auto content = page->contentForDealer(dealer);
    EXPECT_EQ(*content->values.get("dealerName").text(), "Prairie Motors");
    EXPECT_EQ(*content->values.get("dealerSalesRating").text(), "4.5");
    // Only the presence of the review count is checked, not how it is written.
    EXPECT_TRUE(content->values.contains("dealerNumReviews"));
    EXPECT_EQ(content->values.get("dealer").objectAs<ZVDealer>(), dealer);
    EXPECT_EQ(content->calloutViewClassName, "MyCalloutView");
    EXPECT_DOUBLE_EQ(content->coordinate.latitude, 39.8);
    // Missing values are left out of the dictionary and not stored empty, so a reader has to check
    // contains before using one. A dealer without a position must still give a content object.
    auto unnamed = page->contentForDealer(dealerNamed(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(unnamed->values.contains("dealerName"));
    EXPECT_FALSE(unnamed->values.contains("dealerSalesRating"));
}

}  // namespace
