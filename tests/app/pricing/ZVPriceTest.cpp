/*
 * Checks the condition catalogue and the two assemblers that move prices between JSON replies and
 * price objects. The catalogue is one shared list whose entries are compared by pointer, so index,
 * id and object must lead back to one another. The assembler tests feed small inline JSON texts
 * through the reader and look at which fields end up set, cleared or left alone. Much of what they
 * pin down is the difference between a missing value, a null, a text and a number.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPriceAssembler.h"
#include "app/pricing/ZVPriceAssembler2.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/json/JSONReader.h"

namespace {

// The reader's result is unwrapped without a check, so the literals passed in must be well-formed
// JSON.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

TEST(ZVGRPConditionTest, CatalogueOrderLookupsAndIdentity) {
    const auto& all = ZVGRPCondition::grpConditions();
    ASSERT_EQ(all.size(), 5u);
    std::vector<std::string> ids;
    for (const auto& c : all) ids.push_back(c->conditionId());
    EXPECT_EQ(ids, (std::vector<std::string>{"OUTSTANDING", "CLEAN", "AVERAGE", "ROUGH", "DAMAGED"}));
    // Both calls give the same list object, which is what lets the pointers taken from it be
    // compared by identity below.
    EXPECT_EQ(&ZVGRPCondition::grpConditions(), &all);
    EXPECT_EQ(ZVGRPCondition::grpConditionForId("AVERAGE"), all[2]);
    // Ids match by exact case: the lowercase form of a known id finds nothing.
    EXPECT_EQ(ZVGRPCondition::grpConditionForId("average"), nullptr);
    // Both ends just outside 0 to 4 give null rather than an entry.
    EXPECT_EQ(ZVGRPCondition::grpConditionForIndex(-1), nullptr);
    EXPECT_EQ(ZVGRPCondition::grpConditionForIndex(5), nullptr);
    // Goes from index to condition and back, so lookup by index and lookup by object must agree on
    // all five positions.
    for (long i = 0; i < 5; ++i) EXPECT_EQ(ZVGRPCondition::indexOfCondition(ZVGRPCondition::grpConditionForIndex(i)), i);
    // Two descriptions end without a full stop, as the service's texts do.
    EXPECT_EQ(all[2]->description().back(), 'g');
    EXPECT_EQ(all[0]->tooltip().back(), 'n');
    EXPECT_EQ(all[1]->name(), "Clean");
    // An equal copy is not the same condition.
    auto copy = ZVGRPCondition::grpConditionWithIdNameDescriptionAndTooltip("CLEAN", "Clean", "", "");
    EXPECT_FALSE(ZVGRPCondition::indexOfCondition(copy).has_value());
}

TEST(ZVPriceAssemblerTest, PriceDictionariesReadAndWriteBack) {
    auto a = ZVPriceAssembler::sharedInstance();
    EXPECT_EQ(a->createPrice(nullptr), nullptr);
    EXPECT_EQ(a->createPrice(os::Value()), nullptr);
    EXPECT_EQ(a->createPrice(os::Value("text")), nullptr);
    // An empty dictionary still makes a price object, with its fields unset; input that is no
    // dictionary makes none.
    auto empty = a->createPrice(json("{}"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->msrp() || empty->grp() || empty->cpo() || empty->grpRating());

    auto p = a->createPrice(json(R"({"grp":30123.5,"usedGrpRetail":null,"baseMSRP":32000,"baseInvoice":"30000",
        "deliveryCharges":995,"usedTradeIn":18000,"usedPrivateParty":21000,"certifiedUsedPrice":24000,
        "grpRecommendedRating":null})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->grp(), 30123.5);
    EXPECT_FALSE(p->usedGRPRetail());
    EXPECT_FALSE(p->invoice());  // a text is no number
    EXPECT_FALSE(p->grpRating());
    EXPECT_EQ(p->msrp(), 32000);

    // With two fields set, the written dictionary holds two keys: unset fields are left out, not
    // written as null.
    auto only = ZVPrice::stylePrice();
    only->setMsrp(32000);
    only->setCpo(24000);
    auto written = a->writePrice(only);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->keys(), (std::vector<std::string>{"baseMSRP", "certifiedUsedPrice"}));
    // Reading the written dictionary again must give the same two numbers, so both directions have
    // to use the same keys.
    auto back = a->createPrice(os::Value(*written));
    EXPECT_EQ(back->msrp(), 32000);
    EXPECT_EQ(back->cpo(), 24000);
    // No price gives no dictionary, which differs from an empty one.
    EXPECT_FALSE(a->writePrice(nullptr));
}

TEST(ZVPriceAssemblerTest, GrpReplyReplacesEightFieldsAndKeepsTheRest) {
    auto a = ZVPriceAssembler::sharedInstance();
    // Gives each field its own value, so a failed check shows which field was kept or overwritten.
    auto filled = [] {
        auto p = ZVPrice::stylePrice();
        p->setGrp(1);
        p->setMsrp(2);
        p->setInvoice(3);
        p->setTradeIn(4);
        p->setGrpRating(5);
        p->setEstimatedDealAnchorPrice(6);
        p->setCpo(7);
        return p;
    };
    auto p = filled();
    // Even an empty reply clears the prices it governs. The rating (5) and the anchor price (6)
    // lie outside that set and survive.
    a->udpatePriceWithConfiguredPrice(*p, json("{}"));
    EXPECT_FALSE(p->grp() || p->msrp() || p->invoice() || p->tradeIn() || p->cpo());
    EXPECT_EQ(p->grpRating(), 5);
    EXPECT_EQ(p->estimatedDealAnchorPrice(), 6);

    p = filled();
    // The certified price sits directly under "grp", while the prices in the next case sit one
    // level deeper. Without "totalWithOptions" the old value 1 of grp is cleared.
    a->udpatePriceWithConfiguredPrice(*p, json(R"({"grp":{"certifiedUsedPrice":21000}})"));
    EXPECT_EQ(p->cpo(), 21000);
    EXPECT_FALSE(p->grp());

    p = filled();
    // The reply has no invoice here, so the earlier 3 must go instead of staying beside the new
    // prices.
    a->udpatePriceWithConfiguredPrice(
        *p, json(R"({"grp":{"totalWithOptions":{"grp":28000,"baseMSRP":30000,"usedTradeIn":15000}}})"));
    EXPECT_EQ(p->grp(), 28000);
    EXPECT_EQ(p->msrp(), 30000);
    EXPECT_EQ(p->tradeIn(), 15000);
    EXPECT_FALSE(p->invoice());
}

TEST(ZVPriceAssemblerTest, CertifiedPriceAndConfigurationAndEstimatedPrice) {
    auto a = ZVPriceAssembler::sharedInstance();
    // The leading number of the text counts: "19999.5 USD" gives 19999.5. Empty or non-numeric
    // text gives 0, a set value, not an unset one.
    struct Case { const char* text; double cpo; } cases[] = {{"21500", 21500}, {"", 0}, {"abc", 0}, {"19999.5 USD", 19999.5}};
    for (const auto& c : cases) {
        auto p = ZVPrice::stylePrice();
        a->updatePriceWithCPO(*p, c.text);
        EXPECT_EQ(p->cpo(), c.cpo) << c.text;
    }
    // Three cases by style id: 101 has a price, 102 has a null one and 103 is absent. The last two
    // both give no price object.
    auto dto = json(R"({"101":{"price":{"baseMSRP":25000}},"102":{"price":null}})");
    EXPECT_EQ(a->createPriceWithConfigurationDtoAndStyleId(dto, "101")->msrp(), 25000);
    EXPECT_EQ(a->createPriceWithConfigurationDtoAndStyleId(dto, "102"), nullptr);
    EXPECT_EQ(a->createPriceWithConfigurationDtoAndStyleId(dto, "103"), nullptr);

    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setPrice(ZVPrice::stylePrice());
    style->price()->setEstimatedDealAnchorPrice(100);
    // The estimated price comes as a text and leaves the anchor price at 100, while the savings
    // come as a number and are stored.
    ZVPriceAssembler2().updateStyleEstimatedPriceJson(*style, json(R"({"estimatedPrice":"27000","estimatedSavings":1200})"));
    EXPECT_EQ(style->price()->estimatedDealAnchorPrice(), 100);
    EXPECT_EQ(style->price()->estimatedDealAnchorSavings(), 1200);
}

}  // namespace
