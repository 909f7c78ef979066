// The pieces that decide what Yard Mate shows: the stock text match, the carousel's snapping, the
// card's line buttons and price line, and an incentive's opened text.
#include <gtest/gtest.h>

#include "app/pricing/ZVIncentive.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/yardmate/card/ZVSavedCarMatchView_iPhone.h"
#include "app/yardmate/incentives/ZVIncentivesViewController.h"
#include "app/yardmate/lot/ZVInventoryFilteringService.h"
#include "app/yardmate/pickers/ZVLinkToYardMateViewController.h"
#include "app/yardmate/saved/ZVYardMateFlowLayout.h"
#include "os/base/Singleton.h"

namespace {

// Builds one listing for the filter test. A null colour leaves the exterior colour parts unset, so
// such a listing can be found by colour through its generic colour alone. The text before the bar
// is the colour's name: a search for "pearl" reports "Crimson Pearl" without the numbers behind
// it.
os::Ref<ZVVehicleInventory> stockListing(const char* make, const char* model, const char* vin, const char* stock,
                                         const char* generic, const char* year, const char* trim,
                                         const char* colour = nullptr) {
    auto l = os::make<ZVVehicleInventory>();
    l->make = std::string(make);
    l->model = std::string(model);
    l->vin = std::string(vin);
    l->stockNumber = std::string(stock);
    l->exteriorGenericColor = std::string(generic);
    if (colour) l->setExteriorColorParts(std::string(colour) + "|10,20,30");
    l->year = std::string(year);
    l->trim = std::string(trim);
    return l;
}

// Terms are split at blanks, compared without regard to case, and all of them have to be found in
// a listing, though each may be found in a different field.
TEST(YardMateStockFilter, EveryTermMustMatchOneOfTheEightFields) {
    std::vector<os::Ref<ZVVehicleInventory>> stock = {
        stockListing("Aurelia", "Solenne", "ZA1C15LA2FL100001", "N1234", "Red", "2015", "LX", "Crimson Pearl"),
        stockListing("Aurelia", "Tessaro", "ZA1C15LA5GS100002", "N2015", "Blue", "2016", "EX"),
        stockListing("Kelmont", "Ridge", "KM9C16RB1GS100003", "U7777", "Red", "2016", "Base"),
    };
    struct Case {
        const char* text;
        std::vector<int> items;
        // One inner list for each listing kept, holding the full text of the field that satisfied
        // each term, in the order the terms were typed and not in field order.
        std::vector<std::vector<std::string>> matched;
    };
    // Worked example: "red 2016" drops listing 0, which is Red but from 2015, and listing 1, which
    // is from 2016 but Blue, and keeps listing 2. With nothing but blanks there are no terms, so
    // the whole stock is kept and the matched list is empty altogether, not filled with one empty
    // list per listing.
    const std::vector<Case> cases = {
        {"aur", {0, 1}, {{"Aurelia"}, {"Aurelia"}}},
        {"AUR", {0, 1}, {{"Aurelia"}, {"Aurelia"}}},
        {"  aur  ", {0, 1}, {{"Aurelia"}, {"Aurelia"}}},
        {"red 2016", {2}, {{"Red", "2016"}}},
        {"2016 red", {2}, {{"2016", "Red"}}},
        // "15" is in the first VIN before its year; the second listing's stock number holds "2015".
        {"15", {0, 1}, {{"ZA1C15LA2FL100001"}, {"ZA1C15LA5GS100002"}}},
        {"pearl", {0}, {{"Crimson Pearl"}}},
        {"aurelia  tessaro", {1}, {{"Aurelia", "Tessaro"}}},  // an empty term is dropped
        {"aurelia zzz", {}, {}},
        {"   ", {0, 1, 2}, {}},
        {"", {0, 1, 2}, {}},
    };
    ZVInventoryFilteringService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        auto results = service.filterInventoryItemsWithSearchTerms(stock, c.text);
        ASSERT_TRUE(results);
        // Results are turned back into positions in the stock, which checks both which listings
        // were kept and their order. A listing that is not from the stock would give 3, the end
        // position, and fail the comparison.
        std::vector<int> items;
        for (const auto& l : results->items())
            items.push_back(static_cast<int>(std::find(stock.begin(), stock.end(), l) - stock.begin()));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(results->matchedItemTerms(), c.matched);
    }
    // Empty stock gives a null result, whereas stock in which nothing matches ("aurelia zzz"
    // above) gives a result with no items. Callers have to tell the two apart.
    EXPECT_FALSE(service.filterInventoryItemsWithSearchTerms({}, "aur")) << "no stock, no result";
    auto noColour = stockListing("Aurelia", "Solenne", "V", "S", "", "2015", "LX");
    // The generic colour is optional. With neither colour set, the filter has to pass over the
    // missing fields and still find the model.
    noColour->exteriorGenericColor.reset();
    auto found = service.filterInventoryItemsWithSearchTerms({noColour}, "solenne");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->items().size(), 1u);
}

TEST(YardMateCarousel, SnapsToTheCardNearestTheMiddle) {
    const os::Size view{375, 500};
    // Cards 335 wide with 10 between them, 20 of inset: centres at 187.5, 532.5, 877.5.
    const std::vector<double> centres = {187.5, 532.5, 877.5};
    // 20 + 1005 + 20 + 20 = 1065, so the furthest offset in a view 375 wide is 1065 - 375 = 690.
    const double content = 20 + 3 * 335 + 2 * 10 + 20;
    struct Case {
        const char* name;
        double proposed, velocity, contentWidth;
        std::vector<double> candidates;
        double expected;
    };
    // The middle of the view is the offset plus 187.5. Offset 200 puts it at 387.5, which is 145
    // from card 1 and 200 from card 0, so the result is 532.5 - 187.5 = 345. Offset 100 puts it at
    // 287.5, nearer card 0, giving 0. In the narrow case the snap alone would give 150 - 187.5 =
    // -37.5; the limit of -75 is applied after it and is not raised to zero.
    const std::vector<Case> cases = {
        {"at rest between cards 0 and 1", 200, 0, content, centres, 345},
        {"at rest nearer card 0", 100, 0, content, centres, 0},
        {"a fast fling moves the target first", 0, 4, content, centres, 345},
        {"the end of the content limits it", 900, 0, content, {877.5}, content - 375},
        {"content narrower than the view", 0, 0, 300, {150}, 300 - 375},
        {"no candidate keeps the proposed offset", 612, 0, content, {}, 612},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The height of 7 has to come back unchanged, since snapping works along x alone.
        auto p = ZVYardMateFlowLayout::targetOffset(os::Point{c.proposed, 7}, c.velocity, view, c.contentWidth, c.candidates);
        EXPECT_DOUBLE_EQ(p.x, c.expected);
        EXPECT_DOUBLE_EQ(p.y, 7);
    }
}

class YardMateCard : public ::testing::Test {
protected:
    // The card is made last, from fresh singletons and with the named colours already set up.
    void SetUp() override {
        os::resetAllSingletons();
        initializeNamedColors();
        card = ZVSavedCarMatchView_iPhone::prototype();
    }
    // Reads the title as plain text. A button without an attributed title gives an empty string,
    // so a comparison fails with a message instead of following a null pointer.
    static std::string title(const os::Ref<os::Button>& b) {
        auto t = b->attributedTitleForState(os::ControlStateNormal);
        return t ? t->string() : "";
    }
    os::Ref<ZVSavedCarMatchView_iPhone> card;
};

TEST_F(YardMateCard, LineButtonsKeepTheirBlanksAndTabsAndDimWhenOff) {
    struct Case {
        // Held as a function so that the setter runs inside the loop, just before its own checks,
        // and not while the table is being built.
        std::function<void()> set;
        os::Ref<os::Button> button;
        std::string text;
        bool enabled;
    };
    // The buttons are fetched while the table is built, before a setter has run, so the setters
    // must change these same buttons and not put new ones in their place. The two payments show
    // that halves round to the even dollar: 412.5 becomes 412 and 413.5 becomes 414.
    const std::vector<Case> cases = {
        {[&] { card->setIncentiveCount(0); }, card->incentivesButton, "   Incentives & Rebates: \t0", false},
        {[&] { card->setIncentiveCount(3); }, card->incentivesButton, "   Incentives & Rebates: \t3", true},
        {[&] { card->setOnLotCountWithDealerName(0, std::string("D")); }, card->otherCarsOnLotButton, "   Also on this Lot: \t\t0", false},
        {[&] { card->setOnLotCountWithDealerName(12, std::string("D")); }, card->otherCarsOnLotButton, "   Also on this Lot: \t\t12", true},
        {[&] { card->setNearbyCountWithRange(1, 50); }, card->otherCarsNearbyButton, "   Same Model Nearby", true},
        {[&] { card->setNearbyCountWithRange(0, 50); }, card->otherCarsNearbyButton, "   Same Model Nearby", false},
        {[&] { card->setCalculatedMonthlyPayment(412.5); }, card->calculateButton, "   Payment Calculator:\t\t$412/month", true},
        {[&] { card->setCalculatedMonthlyPayment(413.5); }, card->calculateButton, "   Payment Calculator:\t\t$414/month", true},
    };
    // The rows share one card and run in order, so they also check the change of state: the
    // incentives button goes from off to on (0, then 3), and the nearby button from on to off (1,
    // then 0). The nearby title carries no count, so there the enabled state and the alpha are
    // what tells the rows apart.
    for (const auto& c : cases) {
        c.set();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(title(c.button), c.text);
        EXPECT_EQ(c.button->isEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(c.button->alpha(), c.enabled ? 1.0 : 0.2);
    }
}

TEST_F(YardMateCard, PriceLinesForSoldListedAndGuaranteedCars) {
    auto listing = os::make<ZVVehicleInventory>();
    listing->make = std::string("Aurelia");
    listing->setInventoryType(std::string("NEW"));
    listing->setMsrpPrice(std::string("31450"));
    card->setMSRPForInventory(*listing);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "   MSRP:  \t\t\t\t$31,450");
    EXPECT_TRUE(card->dealAnchorLogo->isHidden());

    // A missing price keeps the label's lead and tabs and replaces just the amount.
    listing->setMsrpPrice(std::nullopt);
    card->setMSRPForInventory(*listing);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "   MSRP:  \t\t\t\tNot Listed");

    listing->setMsrpPrice(std::string("31450"));
    listing->setGuaranteedPrice(std::string("29900"));
    // With true the guaranteed price itself is shown and the logo appears; with false, below, the
    // guaranteed amount is withheld and the MSRP stands in the line.
    card->setDealAnchorPriceForInventoryShowDealAnchorPrice(*listing, true);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "\t\t\t\t\t\t$29,900");
    EXPECT_FALSE(card->dealAnchorLogo->isHidden());

    card->setDealAnchorPriceForInventoryShowDealAnchorPrice(*listing, false);
    // Locked: the crossed-out amount, then how to get the price that replaces it; the line runs through the
    // amount alone.
    auto shown = card->msrpLabel->attributedText();
    EXPECT_EQ(shown.string(), "   $31,450  Get the Price Now");
    // Positions in the text: 0 to 2 are blanks, 3 to 9 are "$31,450", and the wording starts at
    // 12. So 1, 5 and 14 sample the part before, inside and after the amount.
    EXPECT_FALSE(shown.attributesAt(1).strikethrough.value_or(false));
    EXPECT_EQ(shown.attributesAt(5).strikethrough, std::optional<bool>(true)) << "an Aurelia price may be crossed out";
    EXPECT_FALSE(shown.attributesAt(14).strikethrough.value_or(false));
    // The make decides whether the amount may be struck through: the text stays the same for this
    // one, but the line through it goes.
    listing->make = std::string("Lexus");
    card->setDealAnchorPriceForInventoryShowDealAnchorPrice(*listing, false);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "   $31,450  Get the Price Now");
    EXPECT_FALSE(card->msrpLabel->attributedText().attributesAt(5).strikethrough.value_or(false));
    listing->isSecondGoInventory = true;  // its contact button asks for a quote
    card->setDealAnchorPriceForInventoryShowDealAnchorPrice(*listing, false);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "   $31,450  Get a Price Quote");

    // Runs last on the same card, so it has to replace the price text left by the earlier calls.
    card->setPriceForSoldInventory(listing);
    EXPECT_EQ(card->msrpLabel->attributedText().string(), "Sold");
    EXPECT_TRUE(card->vinDetailsButton->isHidden());
    EXPECT_TRUE(card->dealAnchorLogo->isHidden());
}

TEST(YardMateIncentives, OpenedTextKeysAndTheLinkLine) {
    auto lease = os::make<ZVIncentive>();
    // The lease figures are set on purpose and must not show up in the text below, because this
    // incentive has not been put in a leasing group.
    lease->setSecurityDeposit(std::nullopt);
    lease->setLeaseCapReduction(2999.0);
    lease->setAnnualMileage(12000.0);
    lease->setRestrictions(std::string("Well-qualified lessees."));
    // Not a leasing group's offer: only the restrictions.
    EXPECT_EQ(ZVIncentiveAttributedCell::openedText(*lease).string(), "Restrictions\nWell-qualified lessees.\n");
    // Details come before the restrictions, although they were set later. A section without text
    // leaves out its heading too, which is why the default incentive below gives an empty text.
    lease->setDetails(std::string("Bonus cash."));
    EXPECT_EQ(ZVIncentiveAttributedCell::openedText(*lease).string(),
              "Details\nBonus cash.\nRestrictions\nWell-qualified lessees.\n");
    EXPECT_EQ(ZVIncentiveAttributedCell::openedText(ZVIncentive()).length(), 0u);
    // The key is the section followed by the row. forRowInSection takes the row first, so row 3 of
    // section 1 gives "13".
    EXPECT_EQ(ZVIncentivesViewController::stringForIndexPath(os::IndexPath::forRowInSection(3, 1)), "13");
    EXPECT_EQ(ZVLinkToYardMateViewController::offersText(std::string("Springfield Aurelia")),
              "Yard Mate\u2120 has unlocked all Deal Anchor\u00ae special offers at Springfield Aurelia.");
}

}  // namespace
