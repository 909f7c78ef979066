/*
 * Fills a single table cell from listings made in memory and checks what it shows: price line,
 * offer line, details, dealer, photo and save button. fill() goes through the same utility as the
 * app, and since a test fills one cell several times, it also shows that no leftovers of the last
 * listing remain. The price checks read the attributed text, where amountRun() finds the amount
 * and amountLook() names its style. Photo checks compare the image before and after the pending
 * downloads finish, so the order of fill, check and wait matters.
 */
#include <gtest/gtest.h>

#include "ListingsTestSupport.h"
#include "app/core/ZVServices.h"
#include "app/listings/ZVInventoryTVCDelegate.h"
#include "app/listings/ZVInventoryTableViewCellUtility.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "os/gfx/Image.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

namespace {

using listingstest::ListingsTest;

// The amount's run: the bold 22 one.
const os::AttributedString::Run* amountRun(const os::AttributedString& line) {
    // Looks at the size alone and returns the first match, so no other part of a price line may
    // use size 22. Null means that the line has no amount.
    for (const auto& r : line.runs())
        if (r.attributes.font && r.attributes.font->pointSize() == 22) return &r;
    return nullptr;
}

// How the price amount is drawn: "plain", "struck", "grey" or "green".
std::string amountLook(const os::AttributedString& line) {
    const auto* run = amountRun(line);
    if (!run) return "none";
    const auto& a = run->attributes;
    // The strike is tested before the colours, so a struck amount counts as "struck" whatever its
    // colour. "plain" is what remains when neither the strike nor one of the two colours is found.
    if (a.strikethrough.value_or(false)) return "struck";
    if (a.color == os::Color::fromRGB255(204, 204, 204)) return "grey";
    if (a.color == os::Color::fromRGB255(88, 162, 0)) return "green";
    return "plain";
}

class ZVInventoryCellTest : public ListingsTest {
protected:
    void SetUp() override {
        // The base comes first, because the cell is made and filled in the environment it
        // prepares.
        ListingsTest::SetUp();
        cell = ZVVehicleInventoryTableViewCell::makePrototype("DealAnchorAndExclusiveTableViewCell", true);
    }
    // Leaving out the delegate passes null, which also covers a cell that nobody listens to.
    void fill(const os::Ref<ZVVehicleInventory>& l, const std::shared_ptr<ZVInventoryTVCDelegate>& d = nullptr) {
        ZVInventoryTableViewCellUtility::configureInventoryCellWithInventoryWithDelegate(cell, l, d);
    }
    os::Ref<ZVVehicleInventoryTableViewCell> cell;
};

TEST_F(ZVInventoryCellTest, PriceOfferAndDetailLinesByTypeGuaranteeAndOffer) {
    // Unlocked: a lead was sent for VINs starting with "L".
    struct Leads : ZVLeadLookup {
        // rfind with position 0 can match only at the start, so this is a prefix test: "L1" has a
        // lead, the default "VIN1" has none.
        bool hasLeadForVin(const std::string& vin) override { return vin.rfind("L", 0) == 0; }
    };
    // Provided before the first fill, since the lock state of a listing is asked for while the
    // cell is being filled.
    ZVServices::shared().provide<ZVLeadLookup>(std::make_shared<Leads>());
    // U+2120 is the service mark sign. U+FFFC is the character that holds the place of an image in
    // attributed text, here the badge's icon.
    const std::string mark = "Deal Anchor\u2120", badge = "\uFFFC Exclusive Offer", how = "  Get the Price Now",
                      quote = "  Get a Price Quote";
    struct Case {
        const char* name;
        ListingSpec spec;
        std::string price, look, offer, left;
    };
    // New listings show the MSRP, used and certified ones their own price. A guarantee without a
    // lead keeps that amount, struck or grey, and adds a prompt; with a lead the guaranteed price
    // appears in green. An excluded make changes grey for struck while locked and makes no
    // difference once unlocked. SecondGo changes the prompt to a quote and loses its badge when
    // unlocked.
    std::vector<Case> cases = {
        {"new", {.type = "NEW", .msrp = "30000", .price = "29000"}, "MSRP $30,000", "plain", "", "Ext"},
        {"new locked", {.type = "NEW", .msrp = "30000", .price = "29000", .guaranteed = "28500"},
         "MSRP $30,000" + how, "struck", mark, "Ext"},
        {"new locked, excluded make", {.type = "NEW", .make = "Lexus", .msrp = "30000", .guaranteed = "28500"},
         "MSRP $30,000" + how, "grey", mark, "Ext"},
        {"new unlocked", {.type = "NEW", .msrp = "30000", .guaranteed = "28500", .vin = "L1"}, "$28,500", "green", mark,
         "Ext"},
        {"new without MSRP", {.type = "NEW", .price = "29000"}, "Not Listed", "plain", "", "Ext"},
        {"used", {.price = "18500", .mileage = "23456"}, "$18,500", "plain", "", "Mileage 23,456   Ext"},
        {"used SecondGo", {.price = "18500", .mileage = "23456", .secondGo = true}, "$18,500", "plain", badge,
         "Mileage 23,456   Ext"},
        {"used SecondGo locked", {.price = "18500", .guaranteed = "18000", .secondGo = true}, "$18,500" + quote, "struck",
         mark + " | " + badge, "Ext"},
        {"used SecondGo locked, excluded make",
         {.make = "Mercedes-Benz", .price = "18500", .guaranteed = "18000", .secondGo = true}, "$18,500" + quote, "grey",
         mark + " | " + badge, "Ext"},
        {"used SecondGo unlocked", {.price = "18500", .guaranteed = "18000", .secondGo = true, .vin = "L2"}, "$18,000",
         "green", mark, "Ext"},
        {"used without price or mileage", {}, "Not Listed", "plain", "", "Ext"},
        {"certified locked", {.type = "CPO", .price = "21900", .mileage = "9000", .guaranteed = "21000"}, "$21,900" + how,
         "struck", mark, "Mileage 9,000   Ext"},
        {"certified unlocked, excluded make",
         {.type = "CPO", .make = "Audi", .price = "21900", .guaranteed = "21000", .vin = "L3"}, "$21,000", "green",
         mark, "Ext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One cell serves all cases in turn, so each fill also has to clear the offer, colour and
        // mileage of the case before.
        fill(listing(c.spec));
        auto price = cell->priceLabel()->attributedText();
        EXPECT_EQ(price.string(), c.price);
        EXPECT_EQ(amountLook(price), c.look);
        // The amount is bold 22; an "MSRP " prefix and the line after a crossed-out amount keep the label's own
        // font and are never struck.
        ASSERT_NE(amountRun(price), nullptr);
        // The prefix is a run of its own, and the attribute must be absent there, not merely
        // false.
        if (price.string().rfind("MSRP ", 0) == 0) { EXPECT_FALSE(price.runs().front().attributes.strikethrough); }
        if (c.look == "struck" || c.look == "grey") {
            // For these two looks the last run is the prompt, such as "Get the Price Now", and not
            // the amount.
            const auto& tail = price.runs().back().attributes;
            EXPECT_FALSE(tail.strikethrough.value_or(false));
            EXPECT_NE(tail.font->pointSize(), 22);
        }
        EXPECT_EQ(cell->specialOfferLabel()->attributedText().string(), c.offer);
        EXPECT_EQ(cell->leftDetailLabel()->text(), c.left);
    }
}

TEST_F(ZVInventoryCellTest, TextsDealerLineAndSaveState) {
    // A price of 1 will do, as this test does not look at the price line.
    auto l = listing({.type = "CPO", .price = "1"});
    l->saved = true;
    fill(l);
    EXPECT_EQ(cell->publicationStateLabel()->text(), "CPO");
    EXPECT_EQ(cell->yearMakeLabel()->text(), "2015 Aurelia");
    EXPECT_EQ(cell->modelTrimLabel()->text(), "Solenne EX");
    EXPECT_TRUE(cell->saveButton()->isSelected());
    auto dealer = cell->rightDetailLabel()->attributedText();
    // The distance is a run of its own at the end of the line, which the size check below relies
    // on.
    EXPECT_EQ(dealer.string(), "Main Street Motors 3.4 mi away");
    EXPECT_EQ(dealer.runs().back().attributes.font->pointSize(), 11);
    // Parsed from the numbers after the bar in the listing's colour text.
    EXPECT_EQ(*cell->colorChip()->backgroundColor(), os::Color::fromRGB255(160, 24, 30));

    // This spec leaves the listing unsaved, so the same cell also has to take back the selected
    // state of its save button.
    fill(listing({.trim = std::nullopt, .dealerDistance = std::nullopt}));
    EXPECT_EQ(cell->modelTrimLabel()->text(), "Solenne");
    // The space after the name stays when there is no distance to follow it.
    EXPECT_EQ(cell->rightDetailLabel()->text(), "Main Street Motors ");
    EXPECT_FALSE(cell->saveButton()->isSelected());
    // The swatch keeps its light border from the prototype.
    EXPECT_EQ(cell->colorChip()->layer()->borderWidth(), 1);
}

TEST_F(ZVInventoryCellTest, PhotosArePlaceholderFirstThenCroppedOrScaledAndNeverStale) {
    // Requested for the size the cell uses. The checks below compare image objects, so another
    // size would not match.
    auto placeholder = ZCImageRepository::sharedInstance()->placeholderForSize({600, 214});
    std::string base = server.baseUrl();
    struct Case {
        std::string path;
        // -1 marks the photo whose width is not fixed here but compared with the repository's own
        // result.
        int width;  // of the photo shown
    };
    std::vector<Case> cases = {
        {base + "/photos/u1_1_1280.jpg", 1200},  // a full address: kept at its size, 40 px cut off each side
        {"/photos/u2_1_300.jpg", -1},            // a path: scaled by the repository to cover 600 x 214, not cut
        {base + "/photos/u3_1_80.jpg", 80},      // too narrow to cut: shown whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fill(listing({.photo = c.path}));
        // Checked straight after the fill, before the waiting below lets the download deliver.
        EXPECT_EQ(cell->vehicleImage()->image(), placeholder);
        EXPECT_EQ(cell->url(), c.path);
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_NE(cell->vehicleImage()->image(), placeholder);
        auto shown = cell->vehicleImage()->image();
        if (c.width > 0) {
            EXPECT_EQ(shown->pixelWidth(), c.width);
        } else {
            // Exactly the repository's scaled image (a cache hit now), uncut.
            os::Ref<os::Image> scaled;
            // The image is already in the cache, so the callback has run by the time this call
            // returns, and the next line can test the result without waiting.
            ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetinaSkipRescaling(
                c.path, nullptr, {600, 214}, [&](os::Ref<os::Image> i, std::optional<os::Error>) { scaled = i; }, false,
                false);
            ASSERT_TRUE(scaled);
            EXPECT_EQ(shown->pixelWidth(), scaled->pixelWidth());
        }
    }

    // Re-filled for another listing before the first photo arrives: only the second one shows.
    fill(listing({.photo = base + "/photos/u4_1_1000.jpg", .vin = "A"}));
    // Both downloads may finish, but the cell has moved on to the second address. That photo is
    // 500 wide and loses 40 on each side, giving 420; the first would have shown as 920.
    fill(listing({.photo = base + "/photos/u5_1_500.jpg", .vin = "B"}));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(cell->vehicleImage()->image()->pixelWidth(), 420);

    // No photo path: "no photo" and no request; a failed download says that it failed, not loading.
    server.clearRequests();
    // Comes after a cleared request log, so that the count at the end covers this fill and the
    // failing one together.
    fill(listing({}));
    EXPECT_EQ(cell->url(), "");
    // The last argument picks the picture: false for a listing without a photo, true for a
    // download that failed.
    EXPECT_EQ(cell->vehicleImage()->image(), ZCImageRepository::sharedInstance()->unavailableImageForSize({600, 214}, false));
    server.backend().script("GET", "/photos/broken*", {.status = 404});
    fill(listing({.photo = base + "/photos/broken_1_300.jpg"}));
    EXPECT_EQ(cell->vehicleImage()->image(), placeholder);
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    EXPECT_EQ(cell->vehicleImage()->image(), ZCImageRepository::sharedInstance()->unavailableImageForSize({600, 214}, true));
    // The single request is the broken photo's: the fill without a photo sent none, and the
    // failure was not tried again.
    EXPECT_EQ(server.requestsTo("/photos/*").size(), 1u);
}

TEST_F(ZVInventoryCellTest, SaveTapGoesToTheDelegateAndReuseClearsTheCell) {
    struct Owner : ZVInventoryTVCDelegate {
        // Counts calls, so the test can tell one tap passed on from none and from two.
        int taps = 0;
        void inventorySaveStateChanged(ZVVehicleInventoryTableViewCell&) override { ++taps; }
    };
    cell->saveButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);  // no delegate: nothing
    auto owner = std::make_shared<Owner>();
    // Given a photo so that the address is not empty before the reuse; otherwise the check for ""
    // would prove nothing.
    auto l = listing({.photo = std::string("/photos/x_1_300.jpg")});
    l->saved = true;
    fill(l, owner);
    cell->saveButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);
    EXPECT_EQ(owner->taps, 1);
    EXPECT_TRUE(cell->saveButton()->isSelected());  // the owner changes the button, not the cell

    // Reuse also drops the delegate: the tap after it leaves the count at 1, so a recycled cell
    // cannot report to the owner of its former row.
    cell->prepareForReuse();
    EXPECT_EQ(cell->url(), "");
    EXPECT_FALSE(cell->saveButton()->isSelected());
    cell->saveButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);
    EXPECT_EQ(owner->taps, 1);
}

}  // namespace
