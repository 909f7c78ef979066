/*
 * Hand-written JSON replies go through the incentives assembler, and the resulting groups are
 * checked for membership, order, titles and counts. Small helpers build the reply from the inside
 * out: offers go into a category, and categories go into the reply object. The last test goes
 * through the repository instead, which asks the fixture server and hands the assembled groups to
 * a callback. Its callbacks write into local variables, so a test waits for the queues to go idle
 * before it reads them or returns.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/ZVIncentivesAssembler.h"
#include "app/pricing/ZVIncentivesRepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "os/json/JSONReader.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

// The result is unwrapped without a check, so the text must be well-formed JSON.
os::Value json(const std::string& text) { return os::JSONReader::read(std::string_view(text)).value(); }

// The word "incentives" is used at two levels: the outer list made here holds categories, and the
// list inside a subcategory holds the offers. Several categories are passed as one string with
// commas between them.
os::Ref<ZVIncentiveGroups> groupsOf(const std::string& categories) {
    auto reply = json(R"({"incentives":[)" + categories + "]}");
    return ZVIncentivesAssembler::sharedInstance()->createIncentives(&reply);
}

// Puts the offers in a single subcategory, the nesting the assembler reads.
std::string category(const char* name, const std::string& incentives) {
    return std::string(R"({"name":")") + name + R"(","subcategories":[{"incentives":[)" + incentives + "]}]}";
}

// The "(none)" marker keeps a missing title apart from an empty one, which the financing check
// below expects as "".
std::vector<std::string> titles(const os::Ref<ZVIncentiveGroup>& group) {
    std::vector<std::string> out;
    for (const auto& i : group->incentives()) out.push_back(i->title().value_or("(none)"));
    return out;
}

// The test clock reads 2026-01-15: an offer that ended the day before is gone, one ending today
// stays, as do offers without a readable end date.
TEST(ZVIncentivesTest, AnExpiredOfferIsNeitherListedNorCounted) {
    // Of the four rebates only the one ending 2026-01-14 goes. "01/31/2016" is long past but not
    // in the readable form, so that offer stays. The sole financing offer has expired, which
    // empties its group.
    auto groups = groupsOf(category("REBATES", R"({"rebateAmount":100,"endDate":"2026-01-14"},
                                                  {"rebateAmount":200,"endDate":"2026-01-15"},
                                                  {"rebateAmount":300},{"rebateAmount":400,"endDate":"01/31/2016"})") +
                           "," + category("FINANCING", R"({"apr":0.9,"termMonths":36,"endDate":"2015-08-31"})"));
    ASSERT_EQ(groups->count(), 1) << "a group left with no live offer is not shown";
    EXPECT_EQ(groups->totalIncentiveCount(), 3);
    // The amounts arrive as 200, 300, 400 and come out highest first.
    EXPECT_EQ(titles(groups->groups()[0]),
              (std::vector<std::string>{"$400 Customer Cash", "$300 Customer Cash", "$200 Customer Cash"}));
}

TEST(ZVIncentivesTest, GroupsInKindOrderWithTheirOrdersAndTitles) {
    // The categories arrive out of kind order and REBATES comes twice. Both REBATES entries end up
    // in one group, so six categories give five groups.
    auto groups = groupsOf(
        category("DEALER", R"({"dealerCashAmount":500},{"dealerCashAmount":1500})") + "," +
        category("REBATES", R"({"rebateAmount":500,"endDate":"2026-06-30"},{"rebateAmount":1000,"sourceType":"REGIONAL_PROGRAM"},
                              {"rebateAmount":500,"endDate":"2026-05-31","contentType":"CUSTOMER_BONUS_CASH","sourceType":"UNKNOWN"})") + "," +
        category("FINANCING", R"({"apr":0.9,"termMonths":36},{"apr":1.9,"termMonths":60},{"apr":0.9,"termMonths":60},{"termMonths":48})") + "," +
        category("LEASING", R"({"contentType":"CUSTOMER_BONUS_CASH","rebateAmount":750},
                              {"contentType":"LEASE","leaseCapReduction":2000,"monthlyPayment":299,"termMonths":36},
                              {"contentType":"LEASE","leaseCapReduction":1500,"monthlyPayment":329,"termMonths":36})") + "," +
        category("SPECIAL", R"({"userMessaging":"<p>Recent college graduates receive an extra allowance on every model</p>"},
                              {"userMessaging":"One two three four five"},{"name":"Loyalty"})") + "," +
        category("REBATES", R"({"rebateAmount":250})"));
    ASSERT_EQ(groups->count(), 5);
    std::vector<long> kinds;
    for (const auto& g : groups->groups()) kinds.push_back(g->type());
    EXPECT_EQ(kinds, (std::vector<long>{0, 1, 2, 3, 4}));
    // 2 dealer, 3 + 1 rebates, 4 financing, 3 leasing and 3 special offers.
    EXPECT_EQ(groups->totalIncentiveCount(), 16);
    EXPECT_EQ(*groups->groups()[0]->title(), "Customer Rebates");
    // The two $500 offers tie on amount; the one ending 2026-05-31 stands before the one ending
    // 2026-06-30, though it is sent later. A sourceType of UNKNOWN adds no suffix to the title.
    EXPECT_EQ(titles(groups->groups()[0]), (std::vector<std::string>{"$1,000 Customer Cash - Regional Program",
                                                                     "$500 Bonus Cash", "$500 Customer Cash", "$250 Customer Cash"}));
    // Lowest APR first, and for equal APRs the longer term first: none, 0.9 for 60, 0.9 for 36,
    // 1.9 for 60.
    auto financing = titles(groups->groups()[1]);
    EXPECT_EQ(financing[0], "");  // no APR: comes first (0 %) and its title falls back to its (missing) name
    EXPECT_EQ(financing[1], "0.9% APR for 60 Months");
    EXPECT_EQ(financing[3], "1.9% APR for 60 Months");
    // The $329 lease leads with the smaller leaseCapReduction, 1500 against 2000.
    // CUSTOMER_BONUS_CASH is titled "Leasing Bonus" here but "Bonus Cash" among the rebates.
    EXPECT_EQ(titles(groups->groups()[2]), (std::vector<std::string>{"$329 for 36 Months", "$299 for 36 Months",
                                                                     "$750 Leasing Bonus"}));
    EXPECT_TRUE(groups->groups()[2]->incentiveAtIndex(0)->isLeaseLease());
    EXPECT_EQ(titles(groups->groups()[3]), (std::vector<std::string>{"$1,500 Dealer Cash", "$500 Dealer Cash"}));
    auto other = titles(groups->groups()[4]);
    EXPECT_EQ(other.size(), 3u);
    // Tags are removed and the message is cut after seven words. The five-word message below gets
    // the dots as well. Both are searched for, so their order in the group is left open.
    EXPECT_NE(std::find(other.begin(), other.end(), "Recent college graduates receive an extra allowance ..."), other.end());
    EXPECT_NE(std::find(other.begin(), other.end(), "One two three four five ..."), other.end());
    auto second = groups->groups()[1]->incentiveAtIndex(0);
    // The flattened index counts offers across groups and skips no place for a group header: four
    // rebates come first, so the first financing offer is 4. An offer outside the groups gives -1.
    EXPECT_EQ(groups->flattenedIndexForIncentive(second), 4);
    EXPECT_EQ(groups->flattenedIndexForIncentive(ZVIncentive::incentive()), -1);

    auto emptyReply = json("{}");
    auto empty = ZVIncentivesAssembler::sharedInstance()->createIncentives(&emptyReply);
    // An object without incentives gives an empty result, while a null reply gives no result at
    // all.
    EXPECT_EQ(empty->count(), 0);
    EXPECT_FALSE(ZVIncentivesAssembler::sharedInstance()->createIncentives(nullptr));
}

class ZVIncentivesRepositoryTest : public pricingtest::BackendTest<::testing::Test> {
protected:
};

TEST_F(ZVIncentivesRepositoryTest, LoadsForTheZipInForce) {
    // An optional tells a callback that never ran from one that reported false.
    std::optional<bool> ok;
    os::Ref<ZVIncentiveGroups> groups;
    bool onMain = false;
    ZVIncentivesRepository::sharedInstance()->loadIncentivesForStyleWithCallbackAndCancellationKey(
        std::string("200100033"),
        [&](bool success, os::Ref<ZVIncentiveGroups> g) {
            ok = success;
            groups = g;
            onMain = os::DispatchQueue::isMainThread();
        },
        nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(ok, true);
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(groups);
    // The zip 62701 is not passed in the call; the repository adds it to the path itself.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-incentives/*").at(0).path,
              "/mobilerest/mobile-rest-incentives/200100033/62701");

    std::optional<bool> refused;
    ZVIncentivesRepository::sharedInstance()->loadIncentivesForStyleWithCallbackAndCancellationKey(
        std::string(""), [&](bool success, os::Ref<ZVIncentiveGroups>) { refused = success; }, nullptr);
    // An empty style id is refused before the call returns, so no wait is needed here.
    EXPECT_EQ(refused, false);  // at once
    server.backend().script("GET", "/mobilerest/mobile-rest-incentives/*", {.status = 500});
    std::optional<bool> failed;
    ZVIncentivesRepository::sharedInstance()->loadIncentivesForStyleWithCallbackAndCancellationKey(
        std::string("200100033"), [&](bool success, os::Ref<ZVIncentiveGroups> g) { failed = success; EXPECT_FALSE(g); }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(failed, false);
}

}  // namespace
