/*
 * Feeds literal JSON through the shared assembler and checks the listing, photo and dealer objects
 * that come out, then sends listings back through its writers and reads the result again. One full
 * used listing serves the reading and round-trip tests, while small inline objects cover absent,
 * mistyped and repeated data. What is read must survive two saved forms, the archive record and
 * the account item, and damaged input must cost only the damaged part. Listings and dealers refer
 * to each other, so the test that fills a dealer's lists empties them before it ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/json/JSONReader.h"

namespace {

// The result is unwrapped without a check, so each text passed in must be well-formed JSON.
// Damaged data is therefore expressed as valid JSON with the wrong types or shapes.
os::Value json(std::string_view text) { return os::JSONReader::read(text).value(); }
const auto& assembler() { return *ZVVehicleInventoryAssembler::sharedInstance(); }
// The assembler gets the address of a local value that is gone once this returns, so the listing
// must not refer back into the parsed object.
os::Ref<ZVVehicleInventory> read(std::string_view text) {
    auto object = json(text);
    return assembler().inventoryWithDictionary(&object);
}

// The mix of forms is deliberate: "N/A" placeholders, numbers as text and as numbers, and colours
// and an address packed with bars. Four tests depend on these values, so a change here shifts
// expectations well below. The guarantee's date lies far ahead, which keeps the result independent
// of the day the tests run.
const char* kListing = R"J({
  "inventoryType":"USED","inventoryId":"U-1","vin":"2HG1","make":"Istrane","model":"Tavi","submodel":"Coupe",
  "year":"2015","modelLinkCode":"ist-tav","submodelId":"401300","modelYearId":100540001,"trim":"LX",
  "displayTrim":"N/A","styleName":"LX 2dr (2.0L)","exteriorColor":"Silver|190,190,190","interiorColor":"Black|0,0,0",
  "exteriorGenericColor":"Silver","mileage":"23110","sellersComments":"N/A","options":["Bluetooth"],
  "features":["Heated seats","Sunroof"],"carfaxes":[],"msrpPrice":"17995","inventoryPrice":"16995",
  "invoicePrice":"15000","grpinventoryPrice":"16000","guaranteedPrice":"15995","gpexperiationDate":"2099-07-31",
  "stockNumber":"P4471","styleId":"200501234","cityMpg":"22","hwyMpg":"N/A",
  "f34PhotoUrlE":"http://h/p/x_1_500_300.jpg","f34PhotoUrlT":"http://h/p/x_1_175.jpg","photoCount":3,
  "franchiseId":"1234","dealerName":"North Motors","dealerInPDP":"1","premierDealer":0,"dealerPhone":"(217) 555-0100",
  "dealerAddress":"12 Main St|Springfield, IL 62701","dealerSaleRating":"4.5","dealerSalesReviewsCount":54,
  "dealerLocationId":"77","dealerLatitude":39.8,"dealerLongitude":-89.6})J";

TEST(ZVVehicleInventoryAssemblerTest, ListingObjectRules) {
    auto l = read(kListing);
    EXPECT_EQ(l->type(), 1);
    // The same "N/A" has two outcomes: the display trim becomes a present but empty string, while
    // the seller's comments on the next line become absent.
    EXPECT_EQ(l->displayTrim, std::optional<std::string>(""));
    EXPECT_FALSE(l->dealerComments);
    EXPECT_EQ(l->submodelId, 401300);
    // The highway figure is "N/A" and drops out along with its slash, leaving only the city half
    // of "22 city/30 hwy".
    EXPECT_EQ(l->mpgInfo, std::optional<std::string>("22 city"));
    // The last number before the extension is replaced by 1280, so x_1_500_300.jpg turns into
    // x_1_500_1280.jpg.
    EXPECT_EQ(l->enlargedUrl, std::optional<std::string>("http://h/p/x_1_500_1280.jpg"));
    EXPECT_EQ(l->msrp(), 17995);
    EXPECT_EQ(l->usedPrice(), 16995);
    EXPECT_EQ(l->grp(), 0);  // not a new listing
    EXPECT_TRUE(l->isPriceGuaranteed());
    EXPECT_TRUE(l->hasDetails);
    ASSERT_TRUE(l->photos);
    // Only one enlarged and one thumbnail URL are given; the three photos come from photoCount.
    ASSERT_EQ(l->photos->totalCount(), 3);
    EXPECT_EQ(l->photos->parentInventory(), l);
    ASSERT_TRUE(l->dealer());
    EXPECT_EQ(l->dealer()->street(), std::optional<std::string>("12 Main St"));
    EXPECT_EQ(l->dealer()->cityStateZipcode(), std::optional<std::string>("Springfield, IL 62701"));
    EXPECT_TRUE(l->dealer()->isPDP());
    EXPECT_FALSE(l->dealer()->premierDealer());
    EXPECT_EQ(l->dealer()->locationId(), ZVLocationId("77"));

    struct Case {
        const char* object;
        // Here {} expects an absent value and "" a present, empty one. The address "|x|y" splits
        // into an empty street and the city "x", with the third part dropped, while an address
        // without a bar fills the street alone.
        std::optional<std::string> enlarged, mpg, street, city;
        // Two thumbnails and a null against one enlarged URL make one photo, so an entry without
        // its partner does not count. A photoCount of 0, or a numeric URL beside a count given as
        // text, makes none.
        long photos;
    } cases[] = {
        {R"({"f34PhotoUrlE":"a_175.jpg","photoCount":0,"inventoryType":"USED"})", "a_1280.jpg", "N/A", {}, {}, 0},
        {R"({"f34PhotoUrlE":"a.jpg,b.jpg","cityMpg":22,"hwyMpg":30,"dealerAddress":"12 Main St"})", {}, "22 city/30 hwy",
         "12 Main St", {}, 0},
        {R"({"inventoryType":"NEW","photoUrlsT":["t1","t2",null],"photoUrlsE":["e1"],"hwyMpg":"31"})", {}, "31 hwy", {}, {}, 1},
        {R"({"vin":5,"f34PhotoUrlE":7,"dealerAddress":"|x|y","photoCount":"2"})", {}, "N/A", "", "x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        auto listing = read(c.object);
        EXPECT_EQ(listing->enlargedUrl, c.enlarged);
        EXPECT_EQ(listing->mpgInfo, c.mpg);
        EXPECT_EQ(listing->dealer()->street(), c.street);
        EXPECT_EQ(listing->dealer()->cityStateZipcode(), c.city);
        EXPECT_EQ(listing->photos->totalCount(), c.photos);
        // Accepts a missing VIN but not an empty one, which covers the row whose VIN is the number
        // 5.
        EXPECT_FALSE(listing->vin && listing->vin->empty());
    }
}

TEST(ZVVehicleInventoryAssemblerTest, DealerPhotosAreNumbered) {
    auto l = read(
        (R"({"f34PhotoUrlE":"http://h/x_1_500.jpg","f34PhotoUrlT":"http://h/x_1_175.jpg","photoCount":3})"));
    std::vector<std::string> enlarged;
    for (const auto& media : l->photos->allMedia()) {
        // Widths and paths run in parallel from small to large, so front() is the thumbnail and
        // back() the enlarged rendition in the checks that follow.
        EXPECT_EQ(media->assetWidths(), (std::vector<long>{175, 500}));
        ASSERT_EQ(media->assetPaths().size(), 2u);
        enlarged.push_back(media->assetPaths().back());
    }
    // The photo's own number replaces the 1 after "x_", while the width at the end stays: photo 3
    // is x_3_500.jpg.
    EXPECT_EQ(enlarged, (std::vector<std::string>{"http://h/x_1_500.jpg", "http://h/x_2_500.jpg", "http://h/x_3_500.jpg"}));
    EXPECT_EQ(l->photos->allMedia()[1]->assetPaths().front(), "http://h/x_2_175.jpg");
    // Without a thumbnail the one photo keeps its enlarged rendition alone.
    auto single = read(R"({"f34PhotoUrlE":"http://h/y_1_500.jpg","photoCount":2})");
    // photoCount says 2, yet one photo results: without a thumbnail URL the count is not used to
    // derive further names.
    ASSERT_EQ(single->photos->allMedia().size(), 1u);
    EXPECT_EQ(single->photos->allMedia()[0]->assetWidths(), (std::vector<long>{500}));
    EXPECT_EQ(single->photos->allMedia()[0]->assetPaths(), (std::vector<std::string>{"http://h/y_1_500.jpg"}));
}

TEST(ZVVehicleInventoryAssemblerTest, PagesAndCounts) {
    auto reply = json(R"({"totalCount":42,"resultsList":[{"vin":"A","trim":"N/A","make":"Istrane","submodel":"Coupe"},
                                                         {"vin":"A"}, 7, {"vin":"B"}]})");
    // With the faceting flag set, the total is taken from the reply but no listings are built,
    // even though the reply carries some.
    auto faceting = assembler().inventoryListWithDictionaryIsFaceting(reply, true);
    EXPECT_EQ(faceting->totalInventoryCount, 42);
    EXPECT_EQ(faceting->inventoryCount(), 0);
    auto page = assembler().inventoryListWithDictionary(reply);
    // Of the four entries, the second repeats VIN "A" and the third is a bare number. Both are
    // dropped, which leaves the first "A" and "B".
    ASSERT_EQ(page->inventoryCount(), 2);
    // A trim of "N/A" is replaced by the make and submodel. This also shows that the first of the
    // two "A" entries is the one kept, since the second has neither.
    EXPECT_EQ(page->listings()[0]->trim, std::optional<std::string>("Istrane Coupe"));
    // An object where the array belongs still gives a page, just an empty one, so callers can ask
    // for its count.
    EXPECT_EQ(assembler().inventoryListWithDictionary(json(R"({"totalCount":"42","resultsList":{}})"))->inventoryCount(), 0);
    // The total is read from a number only; the text "42" leaves it unset instead of being
    // converted.
    EXPECT_FALSE(assembler().inventoryListWithDictionary(json(R"({"totalCount":"42"})"))->totalInventoryCount);
    auto counts = assembler().inventoryListCountsOnlyWithDictionary(json(R"({"totalOnLotCount":9,"daCount":2})"));
    EXPECT_EQ(counts->totalInventoryCount, 9);
    EXPECT_EQ(counts->totalDACount, 2);
}

// Even threads add to the new list and odd ones to the used list. Each list gets 4 threads times
// 40 pages times 2 listings, which is 320, so a lost update shows as a smaller count.
TEST(ZVVehicleInventoryAssemblerTest, ConcurrentDealerPagesKeepEveryListing) {
    auto dealer = ZVDealer::dealer();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &dealer] {
            for (int page = 0; page < 40; ++page) {
                // Thread and page together make each VIN unique. Repeated VINs would be liable to
                // collapse into one listing and spoil the expected totals.
                std::string id = std::to_string(t) + "-" + std::to_string(page);
                auto reply = json(R"({"totalCount":640,"resultsList":[{"vin":"N)" + id + R"("},{"vin":"M)" + id + R"("}]})");
                if (t % 2) assembler().updateDealerUsedInventoryWithItem(dealer, reply);
                else assembler().updateDealerNewInventoryWithItem(dealer, reply);
            }
        });
    }
    // The workers hold the dealer by reference and the lists are read right after this, so all of
    // them must have finished first.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(dealer->inventory()->inventoryCount(), 320);
    EXPECT_EQ(dealer->usedInventory()->inventoryCount(), 320);
    EXPECT_EQ(dealer->usedInventory()->listings().front()->dealer(), dealer);
    dealer->setInventory(nullptr);  // the listings point back at their dealer
    dealer->setUsedInventory(nullptr);
}

TEST(ZVVehicleInventoryAssemblerTest, SavedListingRoundTripKeepsTheGuarantee) {
    auto original = read(kListing);
    // The fixture's display trim reads as an empty string, which could not show whether the writer
    // keeps it, so a real value is put in.
    original->displayTrim = std::string("LX Sport");
    auto saved = assembler().writeVehicleInventory(original);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->contains("grpinventoryPrice"));  // used listing
    // Both flags are written as text, although the fixture gave one as "1" and the other as the
    // number 0.
    EXPECT_EQ(saved->get("dealerInPDP"), os::Value("1"));
    EXPECT_EQ(saved->get("premierDealer"), os::Value("0"));
    auto back = assembler().createVehicleInventory(os::Value(*saved));
    EXPECT_EQ(back->vin, original->vin);
    EXPECT_EQ(back->msrpPrice(), original->msrpPrice());
    EXPECT_EQ(back->inventoryPrice(), original->inventoryPrice());
    EXPECT_EQ(back->invoicePrice(), original->invoicePrice());
    EXPECT_EQ(back->stockNumber, original->stockNumber);
    EXPECT_EQ(back->exteriorColorName(), original->exteriorColorName());
    EXPECT_EQ(back->interiorColorParts(), original->interiorColorParts());
    EXPECT_EQ(back->mpgInfo, original->mpgInfo);
    EXPECT_EQ(back->styleName(), original->styleName());
    EXPECT_EQ(back->features(), original->features());
    EXPECT_EQ(back->photos->totalCount(), 3);
    // The photo list must point at the restored listing and not at the one it was saved from.
    EXPECT_EQ(back->photos->parentInventory(), back);
    EXPECT_EQ(back->dealer()->dealerId(), original->dealer()->dealerId());
    EXPECT_EQ(back->dealer()->name(), original->dealer()->name());
    EXPECT_EQ(back->dealer()->street(), original->dealer()->street());
    EXPECT_EQ(back->dealer()->cityStateZipcode(), original->dealer()->cityStateZipcode());
    EXPECT_EQ(back->dealer()->latitude(), original->dealer()->latitude());
    EXPECT_EQ(back->dealer()->salesReviewsCount(), 54);
    EXPECT_TRUE(back->dealer()->isPDP());
    // Read back as written (the writer's four keys are no longer lost).
    EXPECT_EQ(back->displayTrim, std::optional<std::string>("LX Sport"));
    EXPECT_EQ(back->modelLinkCode, std::optional<std::string>("ist-tav"));
    EXPECT_EQ(back->guaranteedPrice(), std::optional<std::string>("15995"));
    EXPECT_EQ(back->guaranteedPriceExpirationDate(), std::optional<std::string>("2099-07-31"));
    EXPECT_TRUE(back->isPriceGuaranteed());
    // The listing read from a full reply had its details, but one restored from a saved record
    // does not claim them.
    EXPECT_FALSE(back->hasDetails);
    EXPECT_FALSE(back->exteriorGenericColor);  // never written
}

TEST(ZVVehicleInventoryAssemblerTest, UserAccountItemAndListingWithoutDealer) {
    auto listing = read(kListing);
    auto item = assembler().buildInventoryItemJson(listing);
    ASSERT_TRUE(item);
    // The account item spells this key with a capital M, unlike the "submodel" of listing replies
    // and page entries.
    EXPECT_EQ(item->get("subModel"), os::Value("Coupe"));
    EXPECT_EQ(item->get("franchiseId"), os::Value("1234"));
    const os::Value& other = item->get("otherData");
    // The account item keeps this price for a used listing, whereas the archive writer in the
    // previous test leaves it out.
    EXPECT_EQ(other["grpinventoryPrice"], os::Value("16000"));
    auto back = assembler().inventoryWithDictionary(&other);
    assembler().updateVehicleInventoryWithDealerInformation(back, &other);
    EXPECT_EQ(back->guaranteedPrice(), std::optional<std::string>("15995"));
    EXPECT_EQ(back->dealer()->street(), std::optional<std::string>("12 Main St"));

    // A listing without a dealer must still be writable: the flags fall back to "0", the
    // identifier is omitted, and the address is reduced to its separator.
    auto bare = ZVVehicleInventory::vehicleInventory();
    bare->vin = std::string("X");
    auto saved = assembler().writeVehicleInventory(bare);
    EXPECT_EQ(saved->get("dealerInPDP"), os::Value("0"));
    EXPECT_EQ(saved->get("premierDealer"), os::Value("0"));
    EXPECT_EQ(saved->get("dealerAddress"), os::Value("|"));
    EXPECT_FALSE(saved->contains("franchiseId"));
    auto withDealer = ZVVehicleInventory::vehicleInventory();
    withDealer->setDealer(ZVDealer::dealer());
    withDealer->dealer()->setStreet(std::string("1 Elm"));
    // The bar is written even when the city half is missing, so a reader can still tell the street
    // from the city.
    EXPECT_EQ(assembler().writeVehicleInventory(withDealer)->get("dealerAddress"), os::Value("1 Elm|"));
    EXPECT_TRUE(assembler().writeVehicleInventories({}).empty());
}

TEST(ZVVehicleInventoryAssemblerTest, AUsedCarOfferSurvivesTheSavedRecordsAndADetailReply) {
    auto offer = read(kListing);
    // Set by hand because the shared fixture does not carry the flag; the second, untouched
    // listing is the control.
    offer->isSecondGoInventory = true;
    auto plain = read(kListing);
    // The local archive and the account's saved item.
    auto archived = assembler().createVehicleInventory(os::Value(*assembler().writeVehicleInventory(offer)));
    EXPECT_TRUE(archived->isSecondGoInventory);
    // Held by value because the item is a temporary that is gone after this statement.
    const os::Value other = assembler().buildInventoryItemJson(offer)->get("otherData");
    EXPECT_TRUE(assembler().inventoryWithDictionary(&other)->isSecondGoInventory);
    EXPECT_FALSE(assembler().createVehicleInventory(os::Value(*assembler().writeVehicleInventory(plain)))->isSecondGoInventory);
    const os::Value plainOther = assembler().buildInventoryItemJson(plain)->get("otherData");
    // For a plain listing the key is left out altogether instead of being written as false.
    EXPECT_FALSE(plainOther.dictionary()->contains("usedAnchorInventory"));
    EXPECT_FALSE(assembler().inventoryWithDictionary(&plainOther)->isSecondGoInventory);
    // A detail reply, which never names the programme, leaves the offer in place.
    assembler().updateVehicleInventoryWithDictionary(archived, json(kListing));
    EXPECT_TRUE(archived->isSecondGoInventory);
}

TEST(ZVVehicleInventoryAssemblerTest, DamagedSavedArrayLosesOnlyItsBadEntries) {
    auto document = json(R"([{"vin":"A","photos":{"x":1}}, 5, null, "text", [1], {"vin":"B","photos":[7,{"a":1}]},
                              {"vin":7,"inventoryType":["NEW"],"mileage":{"n":1},"features":[1,"x"]}])");
    auto listings = assembler().createVehicleInventories(&document);
    // Seven entries go in and only the three objects survive. The bad photos in the first two and
    // the mistyped fields in the last do not cost the listing itself.
    ASSERT_EQ(listings.size(), 3u);
    EXPECT_EQ(listings[0]->vin, std::optional<std::string>("A"));
    EXPECT_EQ(listings[1]->vin, std::optional<std::string>("B"));
    EXPECT_FALSE(listings[2]->vin);
    // The array is filtered entry by entry: the number 1 goes and "x" stays.
    EXPECT_EQ(listings[2]->features(), (std::optional<std::vector<std::string>>{{"x"}}));
    auto notArray = json(R"({"vin":"A"})");
    // A single object is not taken as a list of one. It gives an empty result, just as a null
    // pointer does.
    EXPECT_TRUE(assembler().createVehicleInventories(&notArray).empty());
    EXPECT_TRUE(assembler().createVehicleInventories(nullptr).empty());
}

}  // namespace
