/*
 * Checks that the shared assembler reads both a style reply and the bare array used for storage
 * into an ordered list of benefits, and writes that list back unchanged.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVCPOBenefitAssembler.h"
#include "os/json/JSONReader.h"

namespace {

os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

// A missing name becomes an empty string, so positions still match the benefits.
std::vector<std::string> titles(const ZVCPOBenefits& b) {
    std::vector<std::string> out;
    for (const auto& x : b.benefits()) out.push_back(x->name().value_or(""));
    return out;
}

TEST(ZVCPOBenefitsTest, ReplyKeepsKnownKindsInReplyOrderWithoutHtml) {
    auto reply = json(R"({"cpoBenefits":[{"id":"warranty","description":"<p>12 months</p>"},
        {"id":"spaceTravel","description":"x"},{"id":"maxMiles","description":"6 years / 80,000 miles"},
        "oops",{"id":7}]})");
    auto a = ZVCPOBenefitAssembler::sharedInstance();
    // Of five entries two remain: the unknown kind, the bare string and the numeric id are skipped
    // without failing the rest.
    auto benefits = a->createCPOBenefitsFromStyleConfig(&reply);
    ASSERT_TRUE(benefits);
    EXPECT_EQ(titles(*benefits), (std::vector<std::string>{"Warranty Terms", "Maximum Age/Mileage"}));
    EXPECT_EQ(benefits->benefitForIndex(0)->benefitDescription(), std::optional<std::string>("12 months"));
    // Sorts in place, which here reverses the reply's order.
    benefits->sortBenefits();
    EXPECT_EQ(titles(*benefits), (std::vector<std::string>{"Maximum Age/Mileage", "Warranty Terms"}));

    auto none = json("{}");
    auto empty = a->createCPOBenefitsFromStyleConfig(&none);
    ASSERT_TRUE(empty);
    // A reply without the list gives an empty object; only a null reply gives nullptr.
    EXPECT_EQ(empty->benefitsCount(), 0);
    EXPECT_EQ(a->createCPOBenefitsFromStyleConfig(nullptr), nullptr);
}

TEST(ZVCPOBenefitsTest, CacheRoundTripKeepsTagsIdsAndOrder) {
    auto a = ZVCPOBenefitAssembler::sharedInstance();
    auto stored = json(R"([{"id":"roadsideAssistance","description":"<b>24/7</b>"},{"id":"deductible"}])");
    auto benefits = a->createCPOBenefits(&stored);
    ASSERT_TRUE(benefits);
    // Stored text keeps its tags, unlike text from a reply, so writing can reproduce it exactly.
    EXPECT_EQ(benefits->benefitForIndex(0)->benefitDescription(), std::optional<std::string>("<b>24/7</b>"));
    auto written = a->writeCPOBenefits(benefits);
    ASSERT_TRUE(written);
    EXPECT_EQ(os::Value(*written), stored);
    auto emptyList = json("[]");
    // For the stored form an empty array counts as nothing stored.
    EXPECT_EQ(a->createCPOBenefits(&emptyList), nullptr);
    EXPECT_EQ(a->createCPOBenefits(nullptr), nullptr);
    EXPECT_FALSE(a->writeCPOBenefits(nullptr));
    // Two benefits occupy indexes 0 and 1, so 2 is just past the end.
    EXPECT_EQ(benefits->benefitForIndex(2), nullptr);
}

}  // namespace
