/*
 * Checks the sales tax and default finance rate services, which call the same calculator path and
 * differ in the query parameter they send and the reply field they read. Each hands its callback
 * the rate as text, or nullopt when the reply gives no usable number. The fixture points the
 * shared network configuration at a local server, and the callbacks gather their results in an
 * Answers, which is read after waitForIdle. Requests may finish in either order, so checks over
 * several requests avoid relying on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/calculator/ZVDefaultFinanceRateService.h"
#include "app/pricing/calculator/ZVSalesTaxService.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

// Both services use this path, so one scripted reply answers both and requestsTo(kPath) returns
// their requests mixed together.
constexpr const char* kPath = "/calculators/rest/calculator/getcalculatorresults/";

class ZVRateServicesTest : public ::testing::Test {
protected:
    // The server is a member and so already exists here, which makes its base URL available.
    void SetUp() override {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    // The configuration is global and names this fixture's server, which is destroyed with the
    // fixture, so it must not stay in place for later tests.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    // Keeps one entry per callback, in order of arrival. A nullopt entry means the callback ran
    // without a rate; an empty vector means it never ran.
    struct Answers {
        std::vector<std::optional<std::string>> rates;
        bool allOnMain = true;
    };
    std::function<void(std::optional<std::string>)> into(Answers& a) {
        return [&a](std::optional<std::string> rate) {
            a.allOnMain = a.allOnMain && os::DispatchQueue::isMainThread();
            a.rates.push_back(rate);
        };
    }
    void script(const std::string& body, int status = 200) {
        server.backend().script("GET", kPath, {.status = status, .body = body});
    }

    os::testing::FixtureServer server;
};

TEST_F(ZVRateServicesTest, FixtureRatesArriveAsTextOnTheMainQueue) {
    Answers tax, rate;
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("62701", into(tax));
    ZVDefaultFinanceRateService::sharedInstance()->calculateDefaultFinanceRateCallback("62701", into(rate));
    ASSERT_TRUE(os::testing::waitForIdle());
    // Comparing with a one-element vector checks the text and also that the callback ran exactly
    // once.
    EXPECT_EQ(tax.rates, std::vector<std::optional<std::string>>{"0.0825"});
    EXPECT_EQ(rate.rates, std::vector<std::optional<std::string>>{"4.5"});
    EXPECT_TRUE(tax.allOnMain && rate.allOnMain);
    auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 2u);
    // Either request may have arrived first. value_or takes the parameter from whichever request
    // has it, and the result is an empty string, which fails the check, if neither does.
    EXPECT_EQ(sent[0].param("salesTaxRate").value_or(sent[1].param("salesTaxRate").value_or("")), "zipcode:62701");
    EXPECT_EQ(sent[0].param("financeRate").value_or(sent[1].param("financeRate").value_or("")), "zipcode:62701");
}

// Each body that holds rates has a field for both services, so one table serves both. The status
// 500, truncated and malformed rows carry good numbers, so only the damage named in the row can
// cause the nullopt. Rates given as text are refused too: "0.05" in quotes is not taken for 0.05.
TEST_F(ZVRateServicesTest, BadRepliesGiveNullToBothServices) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool truncated, malformed, close;
    } cases[] = {
        {"empty object", "{}", 200, false, false, false},
        {"status 500", R"({"salesTaxRate":0.05,"financeRate":3})", 500, false, false, false},
        {"rate as text", R"({"salesTaxRate":"0.05","financeRate":"3"})", 200, false, false, false},
        {"rate as list", R"({"salesTaxRate":[1],"financeRate":{}})", 200, false, false, false},
        {"array body", "[0.05]", 200, false, false, false},
        {"truncated", R"({"salesTaxRate":0.05,"financeRate":3})", 200, true, false, false},
        {"malformed", R"({"salesTaxRate":0.05,"financeRate":3})", 200, false, true, false},
        {"connection closed", "{}", 200, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().script("GET", kPath,
                                {.status = c.status, .body = c.body, .truncated = c.truncated, .malformed = c.malformed,
                                 .closeConnection = c.close});
        Answers tax, rate;
        ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("62701", into(tax));
        ZVDefaultFinanceRateService::sharedInstance()->calculateDefaultFinanceRateCallback("62701", into(rate));
        ASSERT_TRUE(os::testing::waitForIdle());
        // Exactly one call with no rate is expected; a callback that was dropped would leave the
        // vector empty and fail here.
        EXPECT_EQ(tax.rates, std::vector<std::optional<std::string>>{std::nullopt});
        EXPECT_EQ(rate.rates, std::vector<std::optional<std::string>>{std::nullopt});
        EXPECT_TRUE(tax.allOnMain && rate.allOnMain);
    }
}

TEST_F(ZVRateServicesTest, TwoQuickCallsAnswerEachInArrivalOrderAndANullCallbackStillSends) {
    Answers a;
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("98101", into(a));
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("78701", into(a));
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("62701", nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(a.rates.size(), 2u);
    // A multiset compares the two rates without regard to order, since either reply may come
    // first. The "-" stands in for a missing rate and matches neither expected value.
    std::multiset<std::string> got{a.rates[0].value_or("-"), a.rates[1].value_or("-")};
    EXPECT_EQ(got, (std::multiset<std::string>{"0.101", "0.0825"}));
    // Three requests but only two answers: the call with a null callback still goes out, and its
    // reply is dropped quietly.
    EXPECT_EQ(server.requestsTo(kPath).size(), 3u);
}

TEST_F(ZVRateServicesTest, AZipWithCharactersIsSentAsOneValue) {
    Answers a;
    // The & and = must be escaped in the query. Unescaped, the server would see
    // salesTaxRate=zipcode:1 followed by a separate financeRate=2, which is what the check for an
    // absent financeRate rules out.
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback("1&financeRate=2", into(a));
    ASSERT_TRUE(os::testing::waitForIdle());
    auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("salesTaxRate"), std::optional<std::string>("zipcode:1&financeRate=2"));
    EXPECT_FALSE(sent[0].param("financeRate"));
    EXPECT_EQ(a.rates, std::vector<std::optional<std::string>>{std::nullopt});
}

}  // namespace
