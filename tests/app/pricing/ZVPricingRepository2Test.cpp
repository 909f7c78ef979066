/*
 * Runs ZVPricingRepository2 against a local fixture server and reads the results back from the
 * style that was passed in. SetUp gives each test its own vehicle with one attached style, so
 * prices and selections do not carry over between tests. The repository answers asynchronously, so
 * a test starts a load, drains the queues with waitForIdle and only then looks at the callback
 * results, the style and the recorded requests. Scripted replies replace the server's answer where
 * a test needs a failure or an exact body.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/ZVPricingRepository2.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

class ZVPricingRepository2Test : public pricingtest::BackendTest<::testing::Test> {
protected:
    void SetUp() override {
        // This override hides the base version, so the shared backend setup has to be called by
        // hand, and before anything that may depend on it.
        BackendTest::SetUp();
        vehicle = ZVVehicle::vehicle();
        style = ZVStyle::styleWithTrim(nullptr);
        style->setStyleId(200100033);
        vehicle->addStyleWithTrimName(style, std::string("LX"));
    }

    os::Ref<ZVVehicle> vehicle;
    os::Ref<ZVStyle> style;
};

// One load succeeds and one fails. The counter must go from 0 to 1 to 2, so a failed request still
// reports back, and no load may report twice.
TEST_F(ZVPricingRepository2Test, EstimatedPriceAlwaysCallsBackOnce) {
    auto repository = ZVPricingRepository2::newInstance();
    int calls = 0;
    repository->loadEstimatedDealAnchorPriceFromStyleCallback(style, [&] { ++calls; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    // Stops the test here if no price was made, because the next lines dereference it.
    ASSERT_TRUE(style->price());
    EXPECT_TRUE(style->price()->estimatedDealAnchorPrice());
    // This load fills in the anchor price only; a list price appearing here would mean it had
    // written more than it should.
    EXPECT_FALSE(style->price()->msrp());
    auto before = style->price()->estimatedDealAnchorPrice();
    // From here on the price endpoint answers 500. The value saved in before must survive that, so
    // a failed refresh keeps the last good price.
    server.backend().script("GET", "/api/inventory-pricing/v1/style/*", {.status = 500});
    repository->loadEstimatedDealAnchorPriceFromStyleCallback(style, [&] { ++calls; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(style->price()->estimatedDealAnchorPrice(), before);
    EXPECT_EQ(server.requestsTo("/api/inventory-pricing/v1/style/*").at(0).param("zip"), std::optional<std::string>("62701"));
}

TEST_F(ZVPricingRepository2Test, ConfiguratorRequestTextAndReply) {
    auto options = ZVStyleOptions::newInstance(style);
    // The space in "A 1" is deliberate: it must appear as A%201 in the request text below.
    auto a = ZVStyleOption::optionWithOptionId("A 1"), b = ZVStyleOption::optionWithOptionId("B");
    options->addStyleOptionGroupName(a, std::string("Package"));
    options->addStyleOptionGroupName(b, std::string("Package"));
    style->setOptionsNew(options);
    style->setPrice(ZVPrice::stylePrice());
    auto repository = ZVPricingRepository2::newInstance();
    // B is not selected yet, so choosing it is sent as selected=B. The current selection is empty,
    // so there is no optionid parameter.
    EXPECT_EQ(repository->configuratorRequestText(*style, {}, *b),
              "/api/configurator/withOptions?zip=62701&styleid=200100033&selected=B&fmt=json");
    options->select("A 1");
    // A 1 is selected by now, so choosing it again is sent as deselected. It is also still in the
    // current selection, which is why the same id appears a second time as optionid.
    EXPECT_EQ(repository->configuratorRequestText(*style, options->selectedOptions(), *a),
              "/api/configurator/withOptions?zip=62701&styleid=200100033&deselected=A%201&optionid=A%201&fmt=json");

    server.backend().script("GET", "/api/configurator/withOptions",
                            {.body = std::string(R"({"selectedOption":"B","deselectedOption":"A 1","furtherAdditions":[],
                                                      "includedItems":[],"excludedItems":["A 1"],
                                                      "grp":{"totalWithOptions":{"baseMSRP":31000,"grp":29000}}})")});
    // Starts out holding an error, so the later EXPECT_FALSE passes only if the callback really
    // ran and delivered an empty optional.
    std::optional<os::Error> error = os::Error("x", 1);
    bool onMain = false;
    repository->loadOptionConfigurationsCurrentOptionsSelectedOptionCallback(style, options->selectedOptions(), b,
                                                                            [&](std::optional<os::Error> e) {
                                                                                error = e;
                                                                                onMain = os::DispatchQueue::isMainThread();
                                                                            });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(error);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(b->selected());
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(a->excluded());
    EXPECT_EQ(style->price()->msrp(), 31000);

    // Three ways to fail: an error status, valid JSON that is an array instead of an object, and a
    // malformed reply.
    for (backend::ScriptedReply reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.body = std::string("[1]")},
                                         backend::ScriptedReply{.malformed = true}}) {
        // Drops the earlier script first, so that each round is answered by its own reply.
        server.backend().clearScripts();
        server.backend().script("GET", "/api/configurator/withOptions", reply);
        std::optional<os::Error> failed;
        int calls = 0;
        repository->loadOptionConfigurationsCurrentOptionsSelectedOptionCallback(style, options->selectedOptions(), a,
                                                                                [&](std::optional<os::Error> e) {
                                                                                    ++calls;
                                                                                    failed = e;
                                                                                });
        // The callback writes to locals of this loop round through references, so the work has to
        // finish before the round ends.
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(failed);
        // B was selected by the successful reply above; a failed request must leave that selection
        // alone.
        EXPECT_TRUE(b->selected());
    }
}

}  // namespace
