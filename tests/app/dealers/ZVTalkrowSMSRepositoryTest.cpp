// The texting-number lookup against the fixture: what each answer leaves in the dealer, the two
// request forms, and one completion on the main queue after the dealer is written.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

using Text = std::optional<std::string>;

// Each test drives the repository through run(), which waits for the queue to go idle before it
// returns, so a test can read the dealer and the server's recorded requests straight afterwards.
class ZVTalkrowSMSRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.installAsEnvironment("Local", {{ZVTalkrowSMSRepository::kBaseURLSetting, ""}});
        repository = ZVTalkrowSMSRepository::newInstance();
    }

    // An absent location id leaves the dealer's id unset rather than setting an empty one. The
    // number is passed on even when absent, so by default the dealer starts without one.
    static os::Ref<ZVDealer> dealer(Text locationId = std::string("71"), Text number = std::nullopt) {
        auto d = os::make<ZVDealer>();
        if (locationId) d->setLocationId(ZVLocationId(*locationId));
        d->setTalkRowPhoneNumber(number);
        return d;
    }

    // Runs one lookup to its end: the completions seen, each on the main thread, and the
    // number the dealer held when the (last) completion ran.
    struct Outcome {
        // A count rather than a flag, so a completion that runs twice is seen. With no completion
        // at all allOnMain stays true, which is why tests check calls as well.
        int calls = 0;
        bool allOnMain = true;
        Text numberAtCompletion;
    };
    // The outcome is shared with the callback because the completion may run after start has
    // returned. A null target is allowed and leaves numberAtCompletion empty.
    template <class Start> Outcome run(const os::Ref<ZVDealer>& target, Start start) {
        auto outcome = std::make_shared<Outcome>();
        start([outcome, target] {
            ++outcome->calls;
            outcome->allOnMain = outcome->allOnMain && os::DispatchQueue::isMainThread();
            if (target) outcome->numberAtCompletion = target->talkRowPhoneNumber();
        });
        // EXPECT is needed here: the ASSERT macros return without a value and would not compile in
        // a function that returns an Outcome.
        EXPECT_TRUE(os::testing::waitForIdle());
        return *outcome;
    }
    Outcome lookUpDealer(const os::Ref<ZVDealer>& d) {
        return run(d, [&](auto done) { repository->getTalkrowSMSNumberForDealerCallback(d, done); });
    }

    os::testing::FixtureServer server;
    os::Ref<ZVTalkrowSMSRepository> repository;
};

TEST_F(ZVTalkrowSMSRepositoryTest, EachAnswerLeavesTheNumberOrKeepsTheOldOne) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
        Text expected;  // with "OLD" held before
    };
    // The line runs between replies that parse as a complete JSON object with a good status and
    // all the rest. The first kind overwrites the old number, with an empty text when smsNumber is
    // missing or is not a string; the second kind leaves "OLD" in place.
    std::vector<Case> cases = {
        {"ten digits", {.body = std::string(R"({"smsNumber":"2175550199"})")}, "2175550199"},
        {"an empty text", {.body = std::string(R"({"smsNumber":""})")}, ""},
        {"no number", {.body = std::string("{}")}, ""},
        {"a JSON number", {.body = std::string(R"({"smsNumber":2175550199})")}, ""},
        {"JSON null", {.body = std::string(R"({"smsNumber":null})")}, ""},
        {"an object", {.body = std::string(R"({"smsNumber":{"n":"1"}})")}, ""},
        {"a JSON array", {.body = std::string(R"(["2175550199"])")}, "OLD"},
        {"an empty body", {.body = std::string()}, "OLD"},
        {"an HTML error page", {.body = std::string("<html><body>Bad gateway</body></html>")}, "OLD"},
        {"a truncated object", {.body = std::string(R"({"smsNumber":"2175550199"})"), .truncated = true}, "OLD"},
        {"status 404", {.status = 404}, "OLD"},
        {"status 500", {.status = 500, .body = std::string(R"({"smsNumber":"1"})")}, "OLD"},
        {"connection closed", {.closeConnection = true}, "OLD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().script("GET", "/v1/zemvale/dealer-rooftops/71", c.reply);
        // Starting from "OLD" tells a kept number apart from one overwritten with an empty text.
        auto d = dealer("71", std::string("OLD"));
        auto outcome = lookUpDealer(d);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.allOnMain);
        // The number is compared twice: as the completion saw it, which proves the dealer was
        // written first, and after the queue went idle, which proves nothing changed it later.
        EXPECT_EQ(outcome.numberAtCompletion, c.expected);
        EXPECT_EQ(d->talkRowPhoneNumber(), c.expected);
    }
}

TEST_F(ZVTalkrowSMSRepositoryTest, DealerFormAsksTheRooftopWithoutAQuery) {
    // The fixture's own rooftops: one with a texting number, one without.
    auto withNumber = dealer("71");
    EXPECT_EQ(lookUpDealer(withNumber).calls, 1);
    EXPECT_EQ(withNumber->talkRowPhoneNumber(), Text("2175551000"));
    auto without = dealer("72");
    lookUpDealer(without);
    // An empty text, not an absent value: the dealer began with no number, so this shows that the
    // answer was stored.
    EXPECT_EQ(without->talkRowPhoneNumber(), Text(""));

    auto sent = server.requestsTo("/v1/zemvale/dealer-rooftops/*");
    ASSERT_EQ(sent.size(), 2u);
    // The target includes any query string, so this equality also proves that none was sent.
    EXPECT_EQ(sent[0].target, "/v1/zemvale/dealer-rooftops/71");
    EXPECT_EQ(sent[1].target, "/v1/zemvale/dealer-rooftops/72");
    EXPECT_FALSE(sent[0].header("Authorization"));
}

TEST_F(ZVTalkrowSMSRepositoryTest, ListingFormSendsVinStockAndInventoryId) {
    auto listing = os::make<ZVVehicleInventory>();
    listing->vin = std::string("1ZV4A5B6C7D800001");
    listing->inventoryId = std::string("INV-9");
    listing->setDealer(dealer("71"));

    struct Case {
        const char* name;
        Text stock;
        Text locationId;
        // stockSent is the literal text expected in the query. A listing without a stock number
        // still sends the parameter, as "nil".
        std::string path, stockSent;
    };
    std::vector<Case> cases = {
        {"with a stock number", std::string("A123"), std::string("71"), "/v1/zemvale/dealer-rooftops/71", "A123"},
        {"without one", std::nullopt, std::string("71"), "/v1/zemvale/dealer-rooftops/71", "nil"},
        {"dealer without a location id", std::string("A123"), std::nullopt, "/v1/zemvale/dealer-rooftops/", "A123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        listing->stockNumber = c.stock;
        listing->setDealer(dealer(c.locationId));
        // The dealer is read back from the listing so that run() watches the same object the
        // lookup writes to.
        auto target = listing->dealer();
        auto outcome = run(target, [&](auto done) { repository->getTalkrowSMSNumberForInventoryCallback(listing, done); });
        EXPECT_EQ(outcome.calls, 1);
        auto sent = server.requestsTo("/v1/zemvale/dealer-rooftops/*");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, c.path);
        // The exact count catches an added parameter, which the three checks below would miss.
        EXPECT_EQ(sent[0].params.size(), 3u);
        EXPECT_EQ(sent[0].param("vin"), Text("1ZV4A5B6C7D800001"));
        EXPECT_EQ(sent[0].param("stock"), Text(c.stockSent));
        EXPECT_EQ(sent[0].param("inv_id"), Text("INV-9"));
    }
}

TEST_F(ZVTalkrowSMSRepositoryTest, OutsideIdsStayInsideTheirPathSegmentAndMissingOnesSendNothing) {
    // A location id from the service cannot add a query or climb out of the rooftop resource.
    server.backend().script("GET", "/v1/zemvale/dealer-rooftops/*", {.body = std::string(R"({"smsNumber":"5"})")});
    // Each reserved character has to arrive escaped: "/" as %2F, "?" as %3F, "=" as %3D and "#" as
    // %23. The whole id then stays one path segment.
    auto odd = dealer(std::string("7/1?stock=x#y"));
    EXPECT_EQ(lookUpDealer(odd).calls, 1);
    auto sent = server.requestsTo("/v1/zemvale/dealer-rooftops/*");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/v1/zemvale/dealer-rooftops/7%2F1%3Fstock%3Dx%23y");
    EXPECT_EQ(sent[0].query, "");
    // Escaping cannot help with "..", since dots are legal in a segment and the path would still
    // climb one level. The wildcard reply above would have stored "5", so the missing number shows
    // that no answer was taken.
    auto dots = dealer(std::string(".."));
    auto refused = lookUpDealer(dots);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_TRUE(refused.allOnMain);
    EXPECT_FALSE(dots->talkRowPhoneNumber());

    // Cleared here so that the empty list at the end speaks for the next two lookups only.
    server.clearRequests();
    // Unlike the listing form, which still asks with an empty last segment, the dealer form sends
    // nothing without a location id. It completes once and keeps the old number.
    auto noLocation = dealer(std::nullopt, std::string("OLD"));
    auto outcome = lookUpDealer(noLocation);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.allOnMain);
    EXPECT_EQ(noLocation->talkRowPhoneNumber(), Text("OLD"));
    // A listing without a dealer has nowhere to store a number, yet its caller still gets one
    // completion.
    auto orphan = os::make<ZVVehicleInventory>();
    auto none = run(nullptr, [&](auto done) { repository->getTalkrowSMSNumberForInventoryCallback(orphan, done); });
    EXPECT_EQ(none.calls, 1);
    EXPECT_TRUE(server.requestsTo("/v1/zemvale/dealer-rooftops/*").empty());
}

TEST_F(ZVTalkrowSMSRepositoryTest, TheServiceAddressComesFromTheSettings) {
    // The address ends in a slash, so a location id can be appended to it directly.
    EXPECT_EQ(repository->talkRowSMSBaseURL(), server.baseUrl() + "/v1/zemvale/dealer-rooftops/");
}

}  // namespace
