// Listings, their lists, queries and leads: derived fields, the guarantee and unlock rules on the
// virtual clock, the countdown texts across month ends, list paging and the query's filters.
#include "app/vehicles/listings/ZVVehicleInventory.h"

#include <gtest/gtest.h>

#include "app/core/ZVServices.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/dealers/ZVLead.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"
#include "os/text/Locale.h"
#include "os/text/TimeZone.h"

namespace {

// Midnight UTC of a day, and noon of it.
double day(int y, int m, int d) {
    // UTC is named outright so that the result does not move when a test changes the default time
    // zone.
    os::Calendar calendar(os::TimeZone::utc());
    return calendar.dateFromComponents({.year = y, .month = m, .day = d}).secondsSince1970;
}
// Noon keeps the date the same in the zones used here: on the Pacific coast it is 04:00 of that
// day in November.
void setToday(int y, int m, int d) { os::Clock::useVirtual(day(y, m, d) + 12 * 3600); }

os::Ref<ZVLocationService> locationService() {
    auto service = ZVLocationService::sharedInstance();
    // This runs on every use of the helper, also after values have been set. The query test sets a
    // ZIP code, calls the helper again and still expects that code, so repeated calls must not
    // reset the location.
    service->lazyInitialize();
    return service;
}

// Without the optional arguments the listing has neither a guaranteed price nor an expiry date,
// and so no guarantee.
os::Ref<ZVVehicleInventory> listing(const std::string& vin, std::optional<std::string> guaranteed = std::nullopt,
                                    std::optional<std::string> expiry = std::nullopt) {
    auto l = ZVVehicleInventory::vehicleInventory();
    l->vin = vin;
    l->setGuaranteedPrice(guaranteed);
    l->setGuaranteedPriceExpirationDate(expiry);
    return l;
}

TEST(ZVVehicleInventoryTest, SettersDeriveTypesNumbersColoursMileageAndNames) {
    auto l = ZVVehicleInventory::vehicleInventory();
    l->setInventoryType(std::string("cpo"));
    EXPECT_EQ(l->type(), 2);
    EXPECT_EQ(l->humanReadableType(), "Cert. Pre-Owned");
    // Lower-case "cpo" is recognised, but "Used" in mixed case gives 0. Upper-case texts are used
    // wherever the type matters below.
    l->setInventoryType(std::string("Used"));
    EXPECT_EQ(l->type(), 0);

    l->setInventoryType(std::string("USED"));
    l->setGrpPrice(std::string("18,500"));
    // The same text gives 0 for a USED listing and 18500 for a NEW one. The type is set before the
    // price in both cases; keep that order.
    EXPECT_EQ(l->grp(), 0);
    l->setInventoryType(std::string("NEW"));
    l->setGrpPrice(std::string("18,500"));
    EXPECT_EQ(l->grp(), 18500);
    l->setMsrpPrice(std::string("24,995"));
    l->setInventoryPrice(std::string("not a price"));
    EXPECT_EQ(l->msrp(), 24995);
    EXPECT_FALSE(l->usedPrice());
    // The listing is NEW at this point and its inventory price was unreadable, so the actual price
    // is the MSRP.
    EXPECT_EQ(l->actualPrice(), 24995);

    l->setMileage(std::string("12345"));
    EXPECT_EQ(l->mileageNumber(), "12,345");
    l->setFeatures(std::vector<std::string>{"Heated Seats", "Sunroof"});
    EXPECT_EQ(l->formattedFeatures(), "Heated Seats, Sunroof");
    l->setStyleName(std::string("LX 4dr Sedan (2.4L 4cyl 5A)"));
    // The short name ends before the bracket with the engine details.
    EXPECT_EQ(l->shortStyleName(), "LX 4dr Sedan");

    l->setExteriorColorParts(std::string("Silver|192,192,192"));
    EXPECT_EQ(l->exteriorColorName(), "Silver");
    ASSERT_TRUE(l->exteriorColor());
    // The text is a name, a bar and three components from 0 to 255, so 192 becomes about 0.753.
    // Alpha is not in the text and is 1.
    EXPECT_NEAR(l->exteriorColor()->r(), 192 / 255.0, 1e-9);
    EXPECT_EQ(l->exteriorColor()->a(), 1);
    l->setInteriorColorParts(std::string("N/A"));
    EXPECT_EQ(l->interiorColorName(), "N/A");
    // Text without a colour part still serves as the name, and the colour is a fully transparent
    // object, not null.
    EXPECT_EQ(l->interiorColor()->a(), 0);
}

TEST(ZVVehicleInventoryTest, ServiceTextReadsTheSameInADecimalCommaLocaleAndAnotherTimeZone) {
    // In this locale the comma is the decimal mark, so a reader that followed the locale would
    // turn "24,995" into 24.995.
    os::Locale::setCurrent(os::Locale("de_DE"));
    os::TimeZone::setDefault(*os::TimeZone::named("US/Pacific"));
    setToday(2026, 11, 10);
    auto l = ZVVehicleInventory::vehicleInventory();
    l->setMsrpPrice(std::string("24,995"));
    l->setInvoicePrice(std::string("17995.50"));
    l->setGuaranteedPrice(std::string("21,000"));
    l->setGuaranteedPriceExpirationDate(std::string("2026-11-10"));
    EXPECT_EQ(l->msrp(), 24995);
    EXPECT_EQ(l->invoice(), 17995.5);
    // The date is read in the default zone set above. Pacific time is eight hours behind UTC in
    // November, hence the 8 * 3600 seconds added below.
    ASSERT_TRUE(l->guaranteedPriceExpiration());
    // Midnight at the start of that day on the Pacific coast.
    EXPECT_EQ(l->guaranteedPriceExpiration()->secondsSince1970, day(2026, 11, 10) + 8 * 3600);
    // "2026-02-30" has the right form but names no real day. The listing held a valid date before
    // the loop, so a bad text must also clear the old value.
    for (const char* bad : {"2026-02-30", "N/A", "soon"}) {
        l->setGuaranteedPriceExpirationDate(std::string(bad));
        EXPECT_FALSE(l->guaranteedPriceExpiration()) << bad;
    }
    // Locale and zone are process-wide. Later tests set the clock in UTC and expect dates to be
    // read in the same zone.
    os::Locale::setCurrent(os::Locale("en_US"));
    os::TimeZone::setDefault(os::TimeZone::utc());
}

TEST(ZVVehicleInventoryTest, DriveTrainLines) {
    auto l = ZVVehicleInventory::vehicleInventory();
    // With no field set there is no line at all, while fields that are set but unusable give an
    // empty string, as checked further down.
    EXPECT_FALSE(l->getDrivetrainInfo());
    l->engineSize = "6";
    l->engineValvegear = "dohc";
    l->transmission = "automatic";
    l->driveTrain = "front wheel drive";
    EXPECT_EQ(l->getDrivetrainInfo(), "6 Cylinder, Dohc, Automatic, FWD");
    // A drive the line cannot name, or no transmission, leaves no separator hanging.
    l->driveTrain = "four wheel drive";
    EXPECT_EQ(l->getDrivetrainInfo(), "6 Cylinder, Dohc, Automatic");
    l->transmission.reset();
    l->driveTrain = "all wheel drive";
    EXPECT_EQ(l->getDrivetrainInfo(), "6 Cylinder, Dohc, AWD");
    l->engineSize = "0";
    l->engineValvegear = "N/A";
    l->driveTrain.reset();
    // A size of "0" and the text "N/A" count as unknown and are left out of the line.
    EXPECT_EQ(l->getDrivetrainInfo(), "");
    l->engineSize = "6";
    l->engineValvegear = "dohc";
    l->transmission = "automatic";
    l->driveTrain = "front wheel drive";
    l->setStyleName(std::string("LX 4dr Sedan (2.4L 4cyl 5A)"));
    // Engine and gears come from the bracket in the style name: "2.4L 4cyl" is used although
    // engineSize says 6, and "5A" supplies the five speeds.
    EXPECT_EQ(l->mapDrivetrainInfoToReadableString(), "2.4L 4cyl 5-speed Automatic FWD");
    l->setStyleName(std::string("Base"));
    l->driveTrain = "other";
    // The style name has no bracket and the drive no short form, so the text is "N/A", even though
    // engineSize and transmission are still set.
    EXPECT_EQ(l->mapDrivetrainInfoToReadableString(), "N/A");
}

TEST(ZVVehicleInventoryTest, TheGuaranteeCountsThroughItsExpiryDayAndIsReadEachTime) {
    setToday(2026, 11, 10);
    EXPECT_TRUE(listing("V1", "21,000", "2026-11-10")->isPriceGuaranteed());
    EXPECT_FALSE(listing("V2", "21,000", "2026-11-09")->isPriceGuaranteed());
    EXPECT_FALSE(listing("V3", "0", "2026-12-01")->isPriceGuaranteed());
    EXPECT_FALSE(listing("V4", "21,000")->isPriceGuaranteed());
    auto kept = listing("V5", "21,000", "2026-11-10");
    // One minute past midnight after the expiry day, the same object must change its answer, so
    // the result may not be stored when the date is set.
    os::Clock::setVirtualNow(day(2026, 11, 11) + 60);
    EXPECT_FALSE(kept->isPriceGuaranteed());
}

TEST(ZVVehicleInventoryTest, TheGuaranteedPriceUnlocksForASentLeadOrAtTheNearestDealer) {
    setToday(2026, 11, 10);
    auto l = listing("VLEAD", "21,000", "2026-11-10");
    l->setDealer(ZVDealer::dealer());
    l->dealer()->setDealerId(ZVDealerId("D-1"));
    // Neither a lead nor a nearest dealer matches yet, so a valid guarantee by itself does not
    // unlock the price.
    EXPECT_FALSE(l->isDealAnchorUnlocked());
    struct Leads : ZVLeadLookup {
        bool hasLeadForVin(const std::string& vin) override { return vin == "VLEAD"; }
    };
    ZVServices::shared().provide<ZVLeadLookup>(std::make_shared<Leads>());
    EXPECT_TRUE(l->isDealAnchorUnlocked());  // the whole expiry day, not only until its start
    // The lookup is taken away so that the next unlock can come only from the nearest dealer, and
    // so that later tests do not find it.
    ZVServices::shared().provide<ZVLeadLookup>(nullptr);

    auto nearest = ZVDealer::dealer();
    nearest->setDealerId(ZVDealerId("D-1"));
    // This is a different dealer object from the one on the listing, with the same id "D-1", so
    // the match is made by id.
    locationService()->userLocation()->setNearestDealer(nearest);
    EXPECT_TRUE(l->isDealAnchorUnlocked());
    EXPECT_FALSE(listing("VX", "0", "2026-11-10")->isDealAnchorUnlocked());
}

TEST(ZVVehicleInventoryTest, CountdownTextsFollowTheDaysLeftInTheMonth) {
    struct Case {
        int y, m, d;
        const char* daysFromNow;
        const char* offer;
    };
    // The day count includes today: on 20 November it is 30 - 20 + 1 = 11. On 1 December 31 days
    // are left, yet the first text says 14 while the second says 31. The last row falls in a leap
    // year, where 28 February leaves two days.
    const Case cases[] = {
        {2026, 11, 30, "Expires Today!", "Offer expires in 1 day."},
        {2026, 11, 29, "Expires Tomorrow!", "Offer expires in 2 days."},
        {2026, 11, 20, "available for 11 more days.", "Offer expires in 11 days."},
        {2026, 12, 1, "available for 14 more days.", "Offer expires in 31 days."},
        {2028, 2, 28, "Expires Tomorrow!", "Offer expires in 2 days."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d));
        setToday(c.y, c.m, c.d);
        // No price or expiry date is set, so both texts depend on the clock alone.
        auto l = ZVVehicleInventory::vehicleInventory();
        EXPECT_EQ(l->guaranteedPriceExpirationDaysFromNow(), c.daysFromNow);
        EXPECT_EQ(l->guaranteedPriceOfferExpriationMessage(), c.offer);
    }
}

TEST(ZVVehicleInventoryTest, ListsKeepOneListingPerVinAndPageByLastLoaded) {
    setToday(2026, 11, 10);
    auto list = ZVVehicleInventoryList::inventoryList();
    auto guaranteed = listing("A", "21,000", "2026-11-30");
    guaranteed->trim = "N/A";
    guaranteed->make = "Aurelia";
    guaranteed->submodel = "Sedan";
    list->addInventory(guaranteed);
    list->addInventory(listing("A"));
    list->addInventory(nullptr);
    EXPECT_EQ(list->inventoryCount(), 1);
    // The second "A" carries no guarantee; a count of 1 shows that the listing added first was
    // kept.
    EXPECT_EQ(list->inventoryDACount(), 1);
    // Adding a listing changes the object itself: a trim of "N/A" is replaced by make and
    // submodel.
    EXPECT_EQ(guaranteed->trim, "Aurelia Sedan");
    // A listing that is not held gives the largest 32-bit integer, not -1, so a test for a
    // negative index would miss it.
    EXPECT_EQ(list->indexForInventory(listing("missing")), 2147483647);
    EXPECT_FALSE(list->inventoryAtIndex(5));

    auto noVin = ZVVehicleInventory::vehicleInventory();
    EXPECT_TRUE(noVin->isEqual(*noVin));
    // Without a VIN, equality falls back to identity: a listing equals itself and no other.
    EXPECT_FALSE(noVin->isEqual(*ZVVehicleInventory::vehicleInventory()));
    // Without a VIN a listing is held once, and never taken for another without one.
    list->addInventory(noVin);
    list->addInventory(noVin);
    list->addInventory(ZVVehicleInventory::vehicleInventory());
    // The three are "A", the listing without a VIN held once, and the second one without a VIN.
    EXPECT_EQ(list->inventoryCount(), 3);
    // A removed listing may come back; the others stay.
    list->removeInventory(listing("A"));
    list->removeInventory(noVin);
    // "A" was removed through another object with the same VIN. What is left is the listing
    // without a VIN that was never named for removal.
    EXPECT_EQ(list->inventoryCount(), 1);
    list->addInventory(listing("A"));
    list->addInventory(noVin);
    list->addInventory(listing("A"));
    EXPECT_EQ(list->inventoryCount(), 3);

    list->clearAllInventory();
    for (int i = 0; i < 40; ++i) list->addInventory(listing("V" + std::to_string(i)));
    // No page has been marked as loaded, so there is no last page, although 40 listings are held.
    EXPECT_TRUE(list->lastPageWithSize(25).empty());
    list->lastPageLoaded = 2;
    auto page = list->lastPageWithSize(25);
    // Page 2 starts at (2 - 1) * 25 = 25 and runs to the end, V25 to V39, which makes 15.
    ASSERT_EQ(page.size(), 15u);
    EXPECT_EQ(page.front()->vin, "V25");
    list->totalInventoryCount = 40;
    // More is expected only while the stated total exceeds the number held: 40 against 40 is
    // complete, 41 is not.
    EXPECT_FALSE(list->moreComing());
    list->totalInventoryCount = 41;
    EXPECT_TRUE(list->moreComing());
}

TEST(ZVInventoryQueryTest, QueriesFromAVehicleAndFromAListing) {
    EXPECT_EQ(ZVInventoryQuery().pageNum, 0);
    EXPECT_EQ(ZVInventoryQuery().sortOrder, 0u);
    locationService()->userLocation()->setZipCode(std::string("60601"));
    locationService()->locationSettings()->setSearchRadius(75);

    auto vehicle = os::make<ZVVehicle>();
    vehicle->setMake(std::string("Aurelia"));
    vehicle->setModel(std::string("Solenne"));
    vehicle->setSubmodel(std::string("sedan"));
    vehicle->setYear(std::string("2015"));
    ZVInventoryQuery fromVehicle(*vehicle);
    // The submodel text joins model and submodel, while the identifier keeps the submodel alone.
    EXPECT_EQ(fromVehicle.submodel, "Solenne sedan");
    EXPECT_EQ(fromVehicle.submodelIdentifier, "sedan");
    EXPECT_EQ(fromVehicle.year, 2015);
    // A query made from a vehicle starts at page 1; one made from a listing stays at 0, as the
    // loop below checks.
    EXPECT_EQ(fromVehicle.pageNum, 1);
    EXPECT_EQ(fromVehicle.zipcode, "60601");
    EXPECT_EQ(fromVehicle.range, 75);
    vehicle->setYear(std::string("soon"));
    // A year that is not a number becomes 0 and does not fail the query.
    EXPECT_EQ(ZVInventoryQuery(*vehicle).year, 0);

    for (auto [text, state] : {std::pair{"USED", 1}, {"CPO", 2}, {"NEW", 0}}) {
        auto l = ZVVehicleInventory::vehicleInventory();
        l->setInventoryType(std::string(text));
        ZVInventoryQuery fromListing(*l);
        EXPECT_EQ(fromListing.publicationState, state) << text;
        EXPECT_EQ(fromListing.pageNum, 0);
    }
}

TEST(ZVInventoryQueryTest, BasicFiltersAndSortTexts) {
    ZVInventoryQuery query;
    query.addBasicFilterValueNegated(std::string("dealer_location_id"), std::string(""), true);
    ASSERT_TRUE(query.basicFilters());
    // An empty value creates the filter set but adds no entry, so a set that exists may still be
    // empty.
    EXPECT_TRUE(query.getBasicFilters().keys().empty());
    query.addBasicFilterValueNegated(std::string("dealer_location_id"), std::string("77"), true);
    // Negation is expressed in the key, which gets a leading minus, and the value stays as given.
    EXPECT_EQ(query.getBasicFilters().get("-dealer_location_id"), os::Value("77"));
    ZVInventoryQuery other;
    other.excludeDealerInventoryFromQuery(*ZVDealer::dealer());
    // This dealer was given no id, so there is nothing to exclude and not even an empty filter set
    // is created.
    EXPECT_FALSE(other.basicFilters());
    // Code 0, the default of a new query, shares its text with 7, 8 and 100, so a code without an
    // order of its own still gives a usable sort.
    for (std::uint32_t code : {0u, 7u, 8u, 100u}) EXPECT_EQ(inventorySortOrderString(code), "distance|asc,price|asc");
    EXPECT_EQ(inventorySortOrderString(6), "model|asc,price|asc");
}

TEST(ZVLeadTest, ALeadKeepsWhatItWasMadeWith) {
    auto lead = ZVLead::leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(listing("L1"), "Ada", "Vale",
                                                                              "ada@example.test", "555-0100", std::nullopt);
    EXPECT_FALSE(lead->bannerCode());
    EXPECT_EQ(lead->phoneNumber(), "555-0100");
    EXPECT_FALSE(lead->dealAnchorCertificateURL());
    lead->setDealAnchorCertificateURL(std::string("http://127.0.0.1:8765/certificate"));
    EXPECT_EQ(lead->dealAnchorCertificateURL(), "http://127.0.0.1:8765/certificate");
    // The description must not contain the e-mail address the lead was made with.
    EXPECT_EQ(lead->description().find("ada@"), std::string::npos);
}

}  // namespace
