/*
 * Feeds hand-written JSON replies through the dealer assembler and checks the dealers that come
 * out, from merged entries to ratings, address parts, phone links and distances. Replies with a
 * results list go into a dealer list, which also tracks the total and whether more pages are due;
 * detail and review replies fill a single dealer. The assembler and the location service are
 * shared instances, while lists and dealers are made anew in the tests. The distance test depends
 * on its order: it adds one source of position after another and measures again after each. The
 * last test sends a dealer through the keyed archiver and back.
 */
#include <gtest/gtest.h>

#include "app/vehicles/dealers/ZVFindADealerAssembler.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/json/JSONReader.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

namespace {

// The parse result is unwrapped without a check, so the text passed in must be valid JSON.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

// The two entries share the location id 71 but differ in dealer id, name, make and address. This
// one has "N/A" for a phone, and gives its latitude as a number but its longitude as a string, so
// the merge test covers both spellings.
const char* kNewEntry = R"({"dealerName":"Capitol Aurelia","dealerMake":"Acura","dealerId":"1001","dealerPhone":"N/A",
  "dealerLocationId":"71","countMatchedVehicles":"12","dealerAddress":"1 Main St|Springfield, IL 62701",
  "dealerLatitude":39.79,"dealerLongitude":"-89.67","dealerSaleRating":"4.5","dealerServiceRating":"0",
  "dealerInPDP":1,"premierDealer":"0","dealerSalesReviewsCount":"54"})";
const char* kUsedEntry = R"({"dealerName":"Capitol Aurelia Used","dealerMake":"Used","dealerId":"2001",
  "dealerPhone":"(217) 555-0100","dealerLocationId":"71","countMatchedVehicles":"7",
  "dealerAddress":"9 Lot Rd|Chatham, IL 62629","dealerLatitude":39.6,"dealerLongitude":-89.7,"premierDealer":1})";

// The total is independent of the number of entries, so a test can claim 30 results and deliver
// two. Entries are pasted in as raw JSON with a comma before all but the first; an empty vector
// gives a valid empty list.
os::Value page(std::vector<const char*> entries, int total) {
    std::string text = "{\"resultsCount\":" + std::to_string(total) + ",\"resultsList\":[";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + std::string(entries[i]);
    return os::JSONReader::read(text + "]}").value();
}

TEST(ZVDealerTest, NewAndUsedEntriesOfOneRooftopMergeInEitherOrder) {
    auto a = ZVFindADealerAssembler::sharedInstance();
    // With the used entry first, the new entry arrives second and must still supply the main id,
    // make, street and coordinates.
    for (bool usedFirst : {false, true}) {
        auto list = ZVDealerList::dealerList();
        auto dto = usedFirst ? page({kUsedEntry, kNewEntry}, 2) : page({kNewEntry, kUsedEntry}, 2);
        a->updateDealerListWithDtoAndMakeIgnoreUsed(*list, dto, std::string("Acura"), false);
        ASSERT_EQ(list->dealers().size(), 1u) << usedFirst;
        auto d = list->dealers()[0];
        EXPECT_EQ(d->dealerId(), ZVDealerId("1001"));
        EXPECT_EQ(d->usedDealerId(), ZVDealerId("2001"));
        EXPECT_EQ(d->countMatchedNewVehicles(), 12);
        EXPECT_EQ(d->countMatchedUsedVehicles(), 7);
        EXPECT_EQ(d->make(), std::optional<std::string>("Acura"));
        EXPECT_EQ(d->street(), std::optional<std::string>("1 Main St"));
        EXPECT_EQ(d->latitude(), 39.79);
        EXPECT_EQ(d->longitude(), -89.67);
        // The new entry's "N/A" does not count as a number, so the used entry's phone fills the
        // gap.
        EXPECT_EQ(d->phoneNumber(), std::optional<std::string>("(217) 555-0100"));
        // The flag is "0" in the new entry and 1 in the used one, so one premier entry is enough,
        // whichever comes first.
        EXPECT_TRUE(d->premierDealer());
        // Two entries came for a total of two, merged into one dealer: nothing more to load.
        EXPECT_FALSE(list->moreComing());
    }
    auto list = ZVDealerList::dealerList();
    // With the last argument true the used entry adds nothing, not even its id. Two entries
    // received out of 30 leave more to load.
    a->updateDealerListWithDtoAndMakeIgnoreUsed(*list, page({kUsedEntry, kNewEntry}, 30), std::string("Acura"), true);
    ASSERT_EQ(list->dealers().size(), 1u);
    EXPECT_FALSE(list->dealers()[0]->usedDealerId());
    EXPECT_TRUE(list->moreComing());
    a->updateDealerListWithDtoAndMakeIgnoreUsed(*list, page({}, 30), std::string("Acura"), true);
    EXPECT_FALSE(list->moreComing());  // an empty page ends the paging
    // This reply has no results list and gives its count as a string: the total becomes 0, not 9,
    // and the dealer already loaded stays.
    a->updateDealerListWithDtoAndMakeIgnoreUsed(*list, json(R"({"resultsCount":"9"})"), std::nullopt, true);
    EXPECT_EQ(list->totalCount(), 0);
    EXPECT_EQ(list->dealers().size(), 1u);
}

TEST(ZVDealerTest, ItemFieldsRatingsAndDerivedTexts) {
    auto a = ZVFindADealerAssembler::sharedInstance();
    // A rating of 0 means unrated and stays out of the average: 4.5 with 0 gives 4.5, not 2.25,
    // while 4 with 3 gives 3.5. Two zeros give 0.
    struct Rating { const char* sales; const char* service; double combined; } ratings[] = {
        {"4.5", "0", 4.5}, {"4", "3", 3.5}, {"0", "0", 0}, {"0", "3.8", 3.8f}};
    for (const auto& r : ratings) {
        auto list = ZVDealerList::dealerList();
        std::string item = std::string(R"({"dealerLocationId":"1","dealerSaleRating":")") + r.sales +
                           R"(","dealerServiceRating":")" + r.service + R"("})";
        a->updateDealerListWithDtoAndMakeIgnoreUsed(*list, page({item.c_str()}, 1), std::nullopt, false);
        // Both sides are narrowed to float, because 3.8f widened to double is not the double
        // nearest to 3.8.
        EXPECT_FLOAT_EQ(static_cast<float>(*list->dealers()[0]->combinedRating()), static_cast<float>(r.combined));
    }
    auto list = ZVDealerList::dealerList();
    // Counts must be numbers as a whole: "many" and "3x" read as absent, not as 0 or 3. An address
    // without the "|" separator is all street, and a missing latitude reads as 0.
    a->updateDealerListWithDtoAndMakeIgnoreUsed(
        *list, page({R"({"countMatchedVehicles":"many","dealerSalesReviewsCount":"3x","dealerAddress":"Only street"})"}, 1),
        std::nullopt, false);
    auto d = list->dealers()[0];
    EXPECT_FALSE(d->countMatchedNewVehicles());
    EXPECT_FALSE(d->salesReviewsCount());
    EXPECT_EQ(d->street(), std::optional<std::string>("Only street"));
    EXPECT_FALSE(d->cityStateZipcode());
    EXPECT_EQ(d->latitude(), 0);

    struct Line { const char* line; const char* city; const char* state; const char* zip; } lines[] = {
        {"Los Angeles, CA 90012", "Los Angeles", "CA", "90012"}, {"Anytown", "Anytown", nullptr, "Anytown"}};
    auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const auto& l : lines) {
        d->setCityStateZipcode(std::string(l.line));
        EXPECT_EQ(d->city(), opt(l.city));
        EXPECT_EQ(d->stateCode(), opt(l.state));
        EXPECT_EQ(d->zipCode(), opt(l.zip));
    }
    // The link keeps the digits and a leading plus; spaces, brackets, "*", "#", commas and
    // semicolons drop out, so "*67#217,555;0100" becomes 672175550100. Text without a digit gives
    // no link.
    struct Phone { const char* text; const char* url; } phones[] = {
        {"(217) 555-0100", "tel:2175550100"}, {"+1 217 555 0100", "tel:+12175550100"},
        {"*67#217,555;0100", "tel:672175550100"}, {"N/A", nullptr}};
    for (const auto& p : phones) {
        d->setPhoneNumber(std::string(p.text));
        auto url = d->phoneNumberURL();
        if (p.url) {
            ASSERT_TRUE(url) << p.text;
            EXPECT_EQ(url->absoluteString(), p.url);
        } else {
            EXPECT_FALSE(url) << p.text;
        }
    }
    // One decimal at most, and none when it would be zero: 12.04 rounds to 12.0 and shows as "12",
    // 0.46 rounds up to "0.5".
    struct Distance { double miles; const char* text; } distances[] = {{12.04, "12"}, {0.46, "0.5"}, {3.2, "3.2"}};
    auto plain = ZVDealer::dealer();
    for (const auto& x : distances) {
        plain->setDistance(x.miles);
        EXPECT_EQ(plain->formattedDistance(), x.text);
    }

    // The dealer sits under "dealerDetail"; a reply without that key gives no dealer, as the "{}"
    // case below shows.
    auto single = a->getDealerWithDealerInfo(json(R"({"dealerDetail":{"dealerMake":"Brenholt","dealerId":"9",
        "dealerLocationId":"90","dealerLatitude":1,"dealerLongitude":2}})"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->make(), std::optional<std::string>("Brenholt"));
    EXPECT_FALSE(a->getDealerWithDealerInfo(json("{}")));
    // Averages arrive as numbers and are kept as text without a padded decimal, so 4 becomes "4"
    // and not "4.0".
    a->updateDealerRatingForDealerWithDto(*single, json(R"({"salesReview":{"averageRating":4.7,"totalCount":120},
        "serviceReview":{"averageRating":4}})"));
    EXPECT_EQ(single->salesRating(), std::optional<std::string>("4.7"));
    EXPECT_EQ(single->salesReviewsCount(), 120);
    EXPECT_EQ(single->serviceRating(), std::optional<std::string>("4"));
    a->updateDealerDetailsForDealerWithDto(*single, json(R"({"operations":{"Monday":"9-5"}})"));
    EXPECT_EQ(single->hoursOfOperation()->get("Monday"), os::Value("9-5"));
    // The same 3 means different things in these two calls: as a publication state it leads to the
    // dealer's own id, as an inventory type to none.
    EXPECT_EQ(single->dealerIdForPublicationState(3), ZVDealerId("9"));
    EXPECT_FALSE(single->dealerIdForInventoryType(3));
}

TEST(ZVDealerTest, DistanceFromTheShopperOrTheZipCentroid) {
    auto service = ZVLocationService::sharedInstance();
    service->lazyInitialize();
    auto location = service->userLocation();
    auto dealer = ZVDealer::dealer();
    dealer->setLatitude(39.80);
    dealer->setLongitude(-89.65);
    dealer->setDistance(99);
    // No region and no position is set yet, so the stored 99 is returned as it stands.
    EXPECT_EQ(dealer->distance(), 99);  // nothing to measure from
    auto region = ZVRegion::region();
    region->setZipLatitude(39.80);
    region->setZipLongitude(-89.70);
    location->setRegion(region);
    location->setZipCode(std::string("62701"));
    double fromCentroid = *dealer->distance();
    // Dealer and centroid share a latitude and lie 0.05 degrees of longitude apart. At 39.8
    // degrees north that is 0.05 × cos(39.8°) × about 69.2, or 2.66 miles.
    EXPECT_NEAR(fromCentroid, 2.66, 0.05);
    // The shopper's own position now takes precedence over the centroid. It equals the dealer's,
    // so the distance falls to zero, give or take rounding.
    location->updateWithLatLon(39.80, -89.65);
    EXPECT_NEAR(*dealer->distance(), 0, 1e-6);
}

TEST(ZVDealerTest, ArchiveKeepsTheArchivedFields) {
    ZVDealer::registerArchiveClass();
    auto d = ZVDealer::dealer();
    d->setDealerId(ZVDealerId("1001"));
    d->setUsedDealerId(ZVDealerId("2001"));
    d->setLocationId(ZVLocationId("71"));
    d->setName(std::string("Capitol Aurelia"));
    d->setLatitude(39.7935);
    d->setCombinedRating(4.55);
    d->setIsPDP(true);
    // An empty string must come back as an empty string and not as an absent value.
    d->setTalkRowPhoneNumber(std::string(""));
    d->setDistance(3);
    d->setHoursOfOperation(os::Dictionary{{"Monday", "9-5"}});
    auto data = os::KeyedArchiver::archivedDataWithRootObject(os::Value(d));
    ASSERT_TRUE(data);
    auto back = os::KeyedUnarchiver::unarchivedObjectOfClass<ZVDealer>(*data);
    ASSERT_TRUE(back);
    // Equality holds although the opening hours do not survive the archive, so the hours take no
    // part in the comparison.
    EXPECT_TRUE(back->isEqual(*d));
    EXPECT_EQ(back->dealerId(), d->dealerId());
    EXPECT_EQ(back->usedDealerId(), d->usedDealerId());
    EXPECT_EQ(back->name(), d->name());
    EXPECT_EQ(back->latitude(), 39.7935);
    EXPECT_EQ(back->combinedRating(), 4.55);
    EXPECT_TRUE(back->isPDP());
    EXPECT_EQ(back->talkRowPhoneNumber(), std::optional<std::string>(""));
    EXPECT_FALSE(back->hoursOfOperation());
}

}  // namespace
