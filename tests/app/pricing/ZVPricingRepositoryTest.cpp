/*
 * Runs the shared ZVPricingRepository against a fixture server, covering the two steps a style
 * goes through: loading its configuration, then calculating its price. The vehicle's publication
 * state decides which endpoints are used and where results land: states 0 and 1 fill the new and
 * used option models, state 2 loads benefits and a certified price, and state 3 reads a GRP from
 * the certified endpoint. Completions carry no result, so the tests count them in a Done and read
 * the outcome from the style once waitForIdle has returned.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/ZVCPOBenefits.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

constexpr std::int64_t kStyleId = 200100033;

class ZVPricingRepositoryTest : public pricingtest::BackendTest<::testing::Test> {
protected:
    // Makes a style whose vehicle has the given publication state. The state sits on the vehicle,
    // so the repository has to reach it through the style.
    os::Ref<ZVStyle> style(std::int32_t state) {
        auto v = ZVVehicle::vehicle();
        v->setPublicationState(state);
        auto s = ZVStyle::styleWithTrim(nullptr);
        s->setStyleId(kStyleId);
        v->addStyleWithTrimName(s, std::string("LX"));
        vehicles.push_back(v);
        return s;
    }
    os::Ref<ZVPricingRepository> repository() { return ZVPricingRepository::sharedInstance(); }
    // Collects the completions of one or more requests. onMain starts true and is and-ed on every
    // call, so one call off the main thread turns it false for good; with no calls it stays true,
    // so it means something only together with calls.
    struct Done {
        int calls = 0;
        bool onMain = true;
    };
    ZVPricingRepository::Completion into(Done& d) {
        // The closure holds a reference to the Done, which must therefore outlive the request;
        // draining with waitForIdle before the test ends ensures that.
        return [&d] {
            ++d.calls;
            d.onMain = d.onMain && os::DispatchQueue::isMainThread();
        };
    }

    // Keeps the vehicles alive for the whole test, because style() returns only the style and lets
    // go of its own vehicle reference.
    std::vector<os::Ref<ZVVehicle>> vehicles;
};

TEST_F(ZVPricingRepositoryTest, NewStyleConfigurationThenItsGrp) {
    auto s = style(0);
    Done config;
    repository()->loadStyleConfigWithCallbackAndCancellationKey(s, into(config), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(config.calls, 1);
    EXPECT_TRUE(config.onMain);
    ASSERT_TRUE(s->optionsNew());
    EXPECT_TRUE(s->optionsNew()->hasOptions());
    EXPECT_EQ(*s->optionsNew()->optionGroupWithIndex(0)->name(), "Exterior Color");  // colour groups first
    EXPECT_TRUE(s->optionsNew()->optionGroupWithIndex(0)->optionWithIndex(0)->isColor());
    ASSERT_TRUE(s->price());
    EXPECT_TRUE(s->price()->msrp());
    EXPECT_EQ(server.requestsTo("/mobilerest/api/vehicle/styleconfig/*").at(0).param("fmt"), std::optional<std::string>("json"));

    // Configured now: at once, no request.
    repository()->loadStyleConfigWithCallbackAndCancellationKey(s, into(config), nullptr);
    // The count is read without waitForIdle in between, which is what proves the completion ran
    // inside the call.
    EXPECT_EQ(config.calls, 2);

    auto colour = s->optionsNew()->optionGroupWithIndex(0)->optionWithIndex(0);
    // Selecting the colour first is what puts a colorid into the price request checked below.
    s->optionsNew()->select(colour->optionId());
    Done grp;
    repository()->calculateGRPWithCallbackAndCancellationKey(s, into(grp), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(grp.calls, 1);
    auto request = server.requestsTo("/api/grp/grpservice/calculatenewgrp").at(0);
    EXPECT_EQ(request.param("colorid"), std::optional<std::string>(colour->optionId()));
    EXPECT_EQ(request.param("styleid"), std::optional<std::string>(std::to_string(kStyleId)));
    // Mileage and condition are sent for used styles only, so a new style's request must lack
    // both.
    EXPECT_FALSE(request.param("mileage"));
    EXPECT_FALSE(request.param("condition"));
    EXPECT_TRUE(s->price()->grp());
}

TEST_F(ZVPricingRepositoryTest, UsedAndCertifiedStyles) {
    auto used = style(1);
    Done done;
    repository()->loadStyleConfigWithCallbackAndCancellationKey(used, into(done), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // For used styles the zip is the last segment of the path, after the style id.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-usedappraisal/styleconfig/*").at(0).path,
              "/mobilerest/mobile-rest-usedappraisal/styleconfig/" + std::to_string(kStyleId) + "/62701");
    ASSERT_TRUE(used->optionsUsed());
    used->setMileage(42000);
    repository()->calculateGRPWithCallbackAndCancellationKey(used, into(done), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto request = server.requestsTo("/api/grp/grpservice/calculateusedgrp").at(0);
    EXPECT_EQ(request.param("mileage"), std::optional<std::string>("42000"));
    // The test sets no condition, so AVERAGE is what the repository sends by itself.
    EXPECT_EQ(request.param("condition"), std::optional<std::string>("AVERAGE"));

    auto cpo = style(2);
    server.backend().script("GET", "/mobilerest/mobile-rest-usedappraisal/styleconfig/*",
                            {.body = std::string(R"({"cpoBenefits":[{"id":"warranty","description":"<p>1 year</p>"}],
                                                      "colors":[{"value":"C-1","displayName":"Silver","rgbValue":"1,2,3"}]})")});
    repository()->loadStyleConfigWithCallbackAndCancellationKey(cpo, into(done), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The used style above already sent a request matching this pattern, so back() picks the
    // certified one. Both kinds share the endpoint, and ps=CPO marks the certified request.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-usedappraisal/styleconfig/*").back().param("ps"),
              std::optional<std::string>("CPO"));
    ASSERT_TRUE(cpo->vehicle()->cpoBenefits());
    EXPECT_EQ(cpo->vehicle()->cpoBenefits()->benefitsCount(), 1);
    // The reply lists a colour, yet a certified style gets no option model of either kind. It
    // still counts as configured, so isConfigured() cannot be replaced by a check for options.
    EXPECT_FALSE(cpo->optionsUsed() || cpo->optionsNew());
    EXPECT_TRUE(cpo->isConfigured());

    // Clears any earlier price, so the one found below must have been created by the calculation.
    cpo->setPrice(nullptr);
    // The body is a bare number, not an object; 21500 has to end up in cpo(), with the list price
    // left empty.
    server.backend().script("GET", "/api/grp/grpservice/findcertifiedpriceforstyle", {.body = std::string("21500")});
    repository()->calculateGRPWithCallbackAndCancellationKey(cpo, into(done), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(cpo->price());
    EXPECT_EQ(cpo->price()->cpo(), 21500);
    EXPECT_FALSE(cpo->price()->msrp());
    // The same Done served all four requests of this test, so this covers each of their
    // completions.
    EXPECT_TRUE(done.onMain);
}

TEST_F(ZVPricingRepositoryTest, NoZipCancellationAndState3) {
    ZVLocation::sharedInstance()->setZipCode(std::string(""));
    auto used = style(1);
    Done done;
    repository()->calculateGRPWithCallbackAndCancellationKey(used, into(done), nullptr);
    repository()->loadStyleConfigWithCallbackAndCancellationKey(used, into(done), nullptr);
    // Nothing may have run yet: without a zip the completions are queued rather than called inside
    // the call, unlike those for an already configured style. After the drain both have arrived,
    // and the server has seen no request.
    EXPECT_EQ(done.calls, 0);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(done.calls, 2);
    EXPECT_TRUE(done.onMain);
    EXPECT_TRUE(server.requests().empty());

    ZVLocation::sharedInstance()->setZipCode(std::string("62701"));
    // A plain object serves as the key; the same one is passed to both requests so that one cancel
    // call addresses both.
    auto key = os::make<os::Object>();
    auto fresh = style(0);
    // Holding the replies keeps the requests open until the cancel; otherwise an answer could
    // arrive first and the outcome would depend on timing.
    server.backend().hold("/mobilerest/api/vehicle/styleconfig/*");
    server.backend().hold("/api/grp/grpservice/*");
    Done cancelled;
    repository()->loadStyleConfigWithCallbackAndCancellationKey(fresh, into(cancelled), key);
    repository()->calculateGRPWithCallbackAndCancellationKey(fresh, into(cancelled), key);
    // Makes sure the price request has reached the server before the cancel is issued.
    ASSERT_TRUE(server.backend().waitForHeld("/api/grp/grpservice/*", 1));
    ZCDownloadDelegate::sharedInstance()->cancelDownloadsWithKey(key);
    // The held replies have to be let go before the drain, so that the surviving request can
    // finish.
    server.backend().release("/mobilerest/api/vehicle/styleconfig/*");
    server.backend().release("/api/grp/grpservice/*");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(cancelled.calls, 1);  // only the GRP request came back
    EXPECT_FALSE(fresh->optionsNew());

    auto both = style(3);
    // State 3 uses the same endpoint as state 2, but here the reply is an object, and its nested
    // grp of 28000 goes to grp() instead of cpo().
    server.backend().script("GET", "/api/grp/grpservice/findcertifiedpriceforstyle",
                            {.body = std::string(R"({"grp":{"totalWithOptions":{"grp":28000}}})")});
    repository()->calculateGRPWithCallbackAndCancellationKey(both, into(done), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(both->price()->grp(), 28000);
}

}  // namespace
