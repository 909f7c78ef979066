/*
 * Price, mileage and expiry texts are set on fresh listings and read back as numbers, grouped
 * digits or a yes or no. The expiry test also depends on two process-wide settings, the virtual
 * clock and the default time zone, which must be in place before the dates are set.
 */
#include <gtest/gtest.h>

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"
#include "os/text/TimeZone.h"

namespace {

TEST(ZVVehicleInventoryNumbersTest, AmountTextsReadTheSameInEveryForm) {
    struct Case {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"23995", 23995},   {"21000.75", 21000.75}, {"-5", -5},        {"007", 7},          {"1,000", 1000},
        {"12.345", 12.345}, {"N/A", std::nullopt},  {"", std::nullopt}, {"$5", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = ZVVehicleInventory::vehicleInventory();
        l->setMsrpPrice(std::string(c.text));
        // A comma is dropped as a grouping mark, so "1,000" is 1000, whereas "$5" is refused whole
        // and not read as 5.
        EXPECT_EQ(l->msrp(), c.number);
    }
    struct Mileage {
        const char* text;
        std::optional<std::string> grouped;
    } mileages[] = {{"999", "999"}, {"12000", "12,000"}, {"1234567", "1,234,567"}, {"0", "0"}, {"N/A", std::nullopt}};
    for (const auto& m : mileages) {
        SCOPED_TRACE(m.text);
        auto l = ZVVehicleInventory::vehicleInventory();
        l->setMileage(std::string(m.text));
        EXPECT_EQ(l->mileageNumber(), m.grouped);
    }
}

TEST(ZVVehicleInventoryNumbersTest, ExpiryDayFollowsTheTimeZoneInForce) {
    // 2026-11-10 23:30 in New York is already 2026-11-11 in Tokyo.
    auto newYork = *os::TimeZone::named("America/New_York");
    os::TimeZone::setDefault(newYork);
    os::Calendar calendar(newYork);
    os::Clock::useVirtual(calendar.dateFromComponents({.year = 2026, .month = 11, .day = 10, .hour = 23, .minute = 30})
                              .secondsSince1970);
    auto l = ZVVehicleInventory::vehicleInventory();
    l->setGuaranteedPrice(std::string("21000"));
    l->setGuaranteedPriceExpirationDate(std::string("2026-11-10"));
    EXPECT_TRUE(l->isPriceGuaranteed());
    os::TimeZone::setDefault(*os::TimeZone::named("Asia/Tokyo"));
    // The instant is unchanged, but 23:30 in New York is 13:30 on the 11th in Tokyo, so the 10th
    // is over. A new listing is made so that its date is set under the new zone.
    auto tokyo = ZVVehicleInventory::vehicleInventory();
    tokyo->setGuaranteedPrice(std::string("21000"));
    tokyo->setGuaranteedPriceExpirationDate(std::string("2026-11-10"));
    EXPECT_FALSE(tokyo->isPriceGuaranteed());
    // The default zone outlives the test, so it is put back for those that follow.
    os::TimeZone::resetDefault();
}

}  // namespace
