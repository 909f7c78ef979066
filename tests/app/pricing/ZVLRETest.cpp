/*
 * Cost estimates are read from JSON, written back and read again, first alone and then as part of
 * a stored style. The repository tests then load them from the fixture server into a style and
 * count the callbacks. Those tests share a fixture that builds a style on a vehicle in a given
 * publication state and waits until the load has finished. Two rules run through them: a load
 * calls back exactly once whatever happens, and an estimate already held is replaced only by a
 * good reply.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/lre/ZVLREAssembler.h"
#include "app/pricing/lre/ZVLRERepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "os/json/JSONReader.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

os::Value json(std::string_view text) { return os::JSONReader::read(text).value(); }

// Holds the edge cases on purpose: a fractional amount, a null inside maintenance and an empty
// repairs list. The category order differs from the one values() returns.
constexpr const char* kFull = R"({"lre":38210,"totalCashPrice":25100,"federalTaxCredit":7500,"costPerMile":0.51,
  "depreciation":[3000,2000,1000.5],"taxesAndFees":[900],"insurance":[1400,1400],"financing":[800,600],
  "fuelCost":[1500],"maintenance":[400,null,650],"repairs":[]})";

TEST(ZVLREAssemblerTest, ReadsTotalsAndCategories) {
    auto doc = json(kFull);
    auto lre = ZVLREAssembler::sharedInstance()->createStyleLRE(&doc, nullptr);
    ASSERT_TRUE(lre);
    EXPECT_TRUE(lre->isValid());
    EXPECT_EQ(lre->totalLRE, 38210);
    EXPECT_EQ(lre->taxCredit, 7500);
    // 3000 + 2000 + 1000.5.
    EXPECT_FLOAT_EQ(lre->depreciation->total(), 6000.5f);
    EXPECT_EQ(lre->maintenance->values(), (std::vector<double>{400, 650}));  // null skipped
    EXPECT_EQ(lre->repairs->total(), 0.0f);
    // Totals come in a fixed category order: depreciation, financing, insurance, taxes and fees,
    // maintenance, fuel, repairs. The empty repairs list still counts as present and gives 0,
    // unlike a missing category, which is left out.
    EXPECT_EQ(lre->values(), (std::vector<double>{6000.5, 1400, 2800, 900, 1050, 1500, 0}));

    // Written and read back: the same totals and yearly values.
    auto written = ZVLREAssembler::sharedInstance()->writeStyleLRE(lre);
    ASSERT_TRUE(written);
    os::Value again(*written);
    auto back = ZVLREAssembler::sharedInstance()->createStyleLRE(&again, nullptr);
    EXPECT_EQ(back->values(), lre->values());
    EXPECT_EQ(back->depreciation->values(), lre->depreciation->values());
    EXPECT_EQ(back->costPerMile, 0.51);
}

TEST(ZVLREAssemblerTest, AMissingCategoryKeepsTheOthersWithTheirOwnCategory) {
    // The numbers follow the category order, with 2 left free for financing, so a shifted category
    // would show at once.
    auto doc = json(R"({"lre":1,"depreciation":[1],"insurance":[3],"taxesAndFees":[4],"maintenance":[5],
                        "fuelCost":[6],"repairs":[7],"financing":null})");
    auto lre = ZVLREAssembler::sharedInstance()->createStyleLRE(&doc, nullptr);
    EXPECT_EQ(lre->values(), (std::vector<double>{1, 3, 4, 5, 6, 7}));
    auto totals = lre->categoryTotals();
    ASSERT_EQ(totals.size(), 6u);
    // With financing absent, insurance moves up to position 1. Callers must therefore take the
    // category from the entry and not from its index.
    EXPECT_EQ(totals[1].category, ZVStyleLRE::Insurance);
    EXPECT_STREQ(ZVStyleLRE::categoryTitle(totals[1].category), "Insurance");
}

TEST(ZVLREAssemblerTest, MistypedValuesReadAsAbsent) {
    // The string "38210" is not converted to a number. Wrong elements inside a list are skipped
    // one by one, but a category that is not a list at all, like fuelCost here, is absent.
    auto doc = json(R"({"lre":"38210","costPerMile":true,"depreciation":["a",2,{"x":1},3],"fuelCost":"none"})");
    auto lre = ZVLREAssembler::sharedInstance()->createStyleLRE(&doc, nullptr);
    ASSERT_TRUE(lre);
    // The object exists but lacks a usable total, so a non-null result alone does not mean a valid
    // estimate.
    EXPECT_FALSE(lre->isValid());
    EXPECT_FALSE(lre->costPerMile);
    EXPECT_EQ(lre->depreciation->values(), (std::vector<double>{2, 3}));
    EXPECT_FALSE(lre->fuel);
    // A root that is not an object gives null, not an empty estimate.
    os::Value list = json("[1]");
    EXPECT_FALSE(ZVLREAssembler::sharedInstance()->createStyleLRE(&list, nullptr));
    EXPECT_FALSE(ZVLREAssembler::sharedInstance()->createStyleLRE(nullptr, nullptr));
}

TEST(ZVLREAssemblerTest, TheStoredStyleCarriesItsEstimate) {
    auto styleDoc = json(std::string(R"({"styleId":7,"name":"LX","lre":)") + kFull + "}");
    auto style = ZVStyleAssembler::sharedInstance()->createStyle(styleDoc);
    ASSERT_TRUE(style && style->lre());
    // The estimate points back to the very style object that was created around it.
    EXPECT_EQ(style->lre()->style(), style);
    auto written = ZVStyleAssembler::sharedInstance()->writeStyle(style);
    auto again = ZVStyleAssembler::sharedInstance()->createStyle(os::Value(*written));
    ASSERT_TRUE(again->lre());
    EXPECT_EQ(again->lre()->values(), style->lre()->values());

    // A damaged stored estimate reads as absent; the rest of the style stays.
    for (const char* damaged : {R"("lre":"x")", R"("lre":{"lre":"38210","depreciation":[1]})", R"("lre":[1,2])"}) {
        // The second shape is an object, which the estimate assembler alone would return as an
        // invalid estimate. The style must drop it too, not just the text and the list.
        auto doc = json(std::string(R"({"styleId":8,"name":"EX",)") + damaged + "}");
        auto s = ZVStyleAssembler::sharedInstance()->createStyle(doc);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->lre()) << damaged;
        EXPECT_EQ(s->name(), std::optional<std::string>("EX"));
    }
}

class ZVLRERepositoryTest : public pricingtest::BackendTest<::testing::Test> {
protected:

    // The vehicle goes into a member so that it outlives this helper. A second call replaces it,
    // and the fixture then no longer holds the earlier style's vehicle.
    os::Ref<ZVStyle> style(std::int64_t id = 200100001, std::int32_t state = 0) {
        vehicle = ZVVehicle::vehicle();
        vehicle->setPublicationState(state);
        auto s = ZVStyle::styleWithTrim(nullptr);
        s->setStyleId(id);
        vehicle->addStyleWithTrimName(s, std::string("LX"));
        s->setSelectedPublicationState(state == 2 ? 2 : state);
        return s;
    }
    // Returns how often the callback ran. The wait comes before the return because the callback
    // writes to a local, and because a late second call has to be counted too.
    int load(const os::Ref<ZVStyle>& s, bool force, bool* onMain = nullptr) {
        int calls = 0;
        repository->loadLREForStyleForceLoadCallback(s, force, [&](bool) {
            ++calls;
            if (onMain) *onMain = os::DispatchQueue::isMainThread();
        });
        EXPECT_TRUE(os::testing::waitForIdle());
        return calls;
    }
    std::string lrePath(std::int64_t id = 200100001) { return "/mobilerest/mobile-rest-lre/" + std::to_string(id) + "/62701"; }

    os::Ref<ZVVehicle> vehicle;
    // A new repository for each test, not a shared one.
    os::Ref<ZVLRERepository> repository = ZVLRERepository::newInstance();
};

TEST_F(ZVLRERepositoryTest, LoadsTheFixtureEstimateOnTheMainQueueWithItsState) {
    for (std::int32_t state : {0, 1}) {
        auto s = style(200100001, state);
        bool onMain = false;
        EXPECT_EQ(load(s, false, &onMain), 1);
        EXPECT_TRUE(onMain);
        ASSERT_TRUE(s->lre());
        EXPECT_TRUE(s->lre()->isValid());
        EXPECT_EQ(s->lre()->values().size(), 7u);
        // Both passes ask for the same path and the log is not cleared between them, so the last
        // request is the one that belongs to this pass. State 0 is sent as NEW and 1 as USED.
        auto sent = server.requestsTo(lrePath());
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().param("ps"), std::optional<std::string>(state ? "USED" : "NEW"));
    }
}

TEST_F(ZVLRERepositoryTest, HeldEstimatesCertifiedStylesAndMissingZipsSendNothing) {
    auto s = style();
    ASSERT_EQ(load(s, false), 1);
    auto first = s->lre();
    // Clearing the log after the first load makes the checks below count later requests only.
    server.clearRequests();
    EXPECT_EQ(load(s, false), 1);  // held: at once
    EXPECT_EQ(s->lre(), first);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(load(s, true), 1);  // forced: asked again and replaced
    // A forced load puts a new estimate object in place, so the pointers differ even though the
    // fixture gives the same reply.
    EXPECT_NE(s->lre(), first);
    EXPECT_EQ(server.requestsTo(lrePath()).size(), 1u);

    server.clearRequests();
    // State 2 is asked for with force and still sends nothing, yet the callback runs. The empty
    // zip below behaves the same way, and one check of the log at the end covers both.
    auto cpo = style(200100002, 2);
    EXPECT_EQ(load(cpo, true), 1);
    EXPECT_FALSE(cpo->lre());
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string());
    auto noZip = style(200100003);
    EXPECT_EQ(load(noZip, true), 1);
    EXPECT_FALSE(noZip->lre());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZVLRERepositoryTest, FailedAndOddRepliesKeepTheHeldEstimateAndCallBackOnce) {
    auto s = style();
    ASSERT_EQ(load(s, false), 1);
    auto held = s->lre();
    // The array body arrives with an ordinary reply, so success of the request is not enough: the
    // body must also have the right shape before it replaces what is held.
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    } cases[] = {
        {"status 500", {.status = 500}},
        {"array body", {.body = std::string("[1,2]")}},
        {"truncated", {.truncated = true}},
        {"malformed", {.malformed = true}},
        {"closed", {.closeConnection = true}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().script("GET", lrePath(), c.reply);
        EXPECT_EQ(load(s, true), 1);
        // Compares the object itself, so even an equal copy would fail.
        EXPECT_EQ(s->lre(), held);
    }
}

TEST_F(ZVLRERepositoryTest, TheZipIsEncodedAsOnePathSegment) {
    // Unencoded, the slash would start another path segment and the question mark a query. The
    // dots may stay as they are.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode("../x?y");
    auto s = style();
    EXPECT_EQ(load(s, true), 1);
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The target is searched for the escapes themselves, so the slash must be there as %2F and the
    // question mark as %3F.
    EXPECT_NE(sent[0].target.find("/mobilerest/mobile-rest-lre/200100001/..%2Fx%3Fy"), std::string::npos) << sent[0].target;
}

}  // namespace
