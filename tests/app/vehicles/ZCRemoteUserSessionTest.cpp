// The account session against the fixture back end: the session user, saved-listing requests,
// the refusals without a session, the cache and the log kept free of the token.
#include "app/vehicles/account/ZCRemoteUserSession.h"

#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "backend/testing/FixtureServer.h"
#include "os/net/URLCache.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/LogCapture.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"

namespace {

// What a completion reported. The called flag separates a reported failure from a completion that
// never ran, since success starts out false in both cases.
struct Outcome {
    bool called = false;
    bool success = false;
    bool onMain = false;
    std::optional<os::Value> reply;
};

// The completion writes through a reference, so the Outcome must stay in place until the request
// has finished. Using it again overwrites the earlier answer.
ZCRemoteUserSession::Completion record(Outcome& outcome) {
    return [&outcome](bool success, std::optional<os::Value> reply) {
        outcome.called = true;
        outcome.success = success;
        outcome.onMain = os::DispatchQueue::isMainThread();
        outcome.reply = std::move(reply);
    };
}

class ZCRemoteUserSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the shared configuration at this test's own server. It is global, so TearDown()
        // clears it and the next test doesn't inherit the address of a server that is gone.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    // A new session object, as at a launch over the same sandbox.
    os::Ref<ZCRemoteUserSession> launch() { return os::make<ZCRemoteUserSession>(); }
    // Waits for idle before returning, so the completion has run and the local Outcome is no
    // longer referred to by a pending request.
    Outcome createUser(const os::Ref<ZCRemoteUserSession>& session) {
        Outcome outcome;
        session->createRemoteSessionUser(record(outcome));
        EXPECT_TRUE(os::testing::waitForIdle());
        return outcome;
    }

    os::testing::FixtureServer server;
};

TEST_F(ZCRemoteUserSessionTest, TheSessionUserIsCreatedOnceAndFoundAgainAtTheNextLaunch) {
    auto session = launch();
    EXPECT_FALSE(session->isLoaded());
    auto outcome = createUser(session);
    ASSERT_TRUE(outcome.called);
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.onMain);
    EXPECT_TRUE(session->isLoaded());

    auto requests = server.requestsTo("/api/users/v2");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_NE(requests[0].body.find("\"authType\":\"SESSION\""), std::string::npos) << requests[0].body;
    auto profile = session->sessionProfile();
    ASSERT_TRUE(profile->sessionId);
    EXPECT_TRUE(profile->dateCreated);

    // Forgetting the requests so far lets the check at the end prove that the second session
    // loaded its profile without asking the back end.
    server.clearRequests();
    auto relaunched = launch();
    EXPECT_TRUE(relaunched->isLoaded());
    // Only id and token are compared, the values a later launch needs to go on as the same user.
    EXPECT_EQ(relaunched->sessionProfile()->sessionId, profile->sessionId);
    EXPECT_EQ(relaunched->sessionProfile()->zemvaleToken, profile->zemvaleToken);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZCRemoteUserSessionTest, AFailedCreationLeavesTheSessionNotLoaded) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    };
    // Ways in which creating the user can fail: by status, by an unreadable body, by the
    // connection, and by a well-formed reply whose token is of no use.
    const Case cases[] = {
        {"201 is no success here", {.status = 201}},
        {"server error", {.status = 500}},
        {"not JSON", {.malformed = true}},
        {"closed connection", {.closeConnection = true}},
        {"a token of the empty text", {.body = std::string(R"({"id":"u-9","zemvaleToken":""})")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().script("POST", "/api/users/v2", c.reply);
        auto session = launch();
        auto outcome = createUser(session);
        ASSERT_TRUE(outcome.called);
        // The state of the session is what counts: whatever the reply was, it must not leave the
        // session looking usable.
        EXPECT_FALSE(session->isLoaded());
        session->setSessionProfile(nullptr);
    }
}

TEST_F(ZCRemoteUserSessionTest, WithoutASessionAccountRequestsFailAtOnceAndSendNothing) {
    auto session = launch();
    // Sized up front because each completion holds a reference to its element; adding elements
    // later could move them and leave those references dangling.
    std::vector<Outcome> outcomes(5);
    session->getUser(record(outcomes[0]));
    session->deleteUser(record(outcomes[1]));
    session->addNewInventory(os::Data{'[', ']'}, record(outcomes[2]));
    session->removeSingleInventory("item-1", record(outcomes[3]));
    session->getSavedInventory(record(outcomes[4]), std::nullopt, false);
    // These checks come before the wait, so the completions must have run inside the calls
    // themselves.
    for (const auto& o : outcomes) {
        EXPECT_TRUE(o.called);
        EXPECT_FALSE(o.success);
    }
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZCRemoteUserSessionTest, SavedListingsAreAddedFetchedAndRemovedWithTheSessionsToken) {
    auto session = launch();
    ASSERT_TRUE(createUser(session).success);
    // The token is optional and read without a check; the assertion above, that creation
    // succeeded, has to come first.
    std::string token = *session->sessionProfile()->zemvaleToken;

    Outcome added;
    std::string item = R"([{"inventoryId":"U-1","make":"Aurelia","model":"Solenne","year":"2015"}])";
    session->addNewInventory(os::Data(item.begin(), item.end()), record(added));
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(added.success);
    // Each part guards the next, so a missing reply or one that isn't an array fails the assertion
    // and isn't dereferenced.
    ASSERT_TRUE(added.reply && added.reply->array() && added.reply->array()->size() == 1);
    // The id comes from the reply and differs in kind from the "inventoryId" that was sent; the
    // removals below need this one.
    std::string itemId = *(*added.reply->array())[0].dictionary()->get("id").text();

    // The fetch: "since" in whole milliseconds (the rest cut), "show_deleted" as text.
    Outcome fetched;
    // The fraction .999 shows that milliseconds survive: the value sent ends in 999 and is not
    // rounded to a whole second.
    session->getSavedInventory(record(fetched), os::Date{1420070400.999}, true);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(fetched.success && fetched.onMain);
    auto fetches = server.requestsTo("/api/users/*");
    ASSERT_FALSE(fetches.empty());
    // The pattern also matches the earlier request that created the user, so the last match is
    // taken, which is the fetch.
    EXPECT_EQ(fetches.back().param("since"), "1420070400999");
    EXPECT_EQ(fetches.back().param("show_deleted"), "true");
    EXPECT_EQ(fetches.back().param("zemvale_token"), token);
    Outcome all;
    session->getSavedInventory(record(all), std::nullopt, false);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Without a date the parameter is left out altogether and not sent empty.
    EXPECT_FALSE(server.requests().back().param("since"));
    EXPECT_EQ(server.requests().back().param("show_deleted"), "false");
    ASSERT_TRUE(all.reply && all.reply->array());
    EXPECT_EQ(all.reply->array()->size(), 1u);

    // A refused removal is reported as one; an accepted one (any 2xx, empty body too) as done.
    struct Case {
        const char* name;
        std::optional<backend::ScriptedReply> reply;
        bool success;
    };
    // The scripted replies are limited to one use, so the last case, which has no script, is
    // answered by the fixture itself.
    const Case cases[] = {
        {"server error", backend::ScriptedReply{.status = 500, .times = 1}, false},
        {"no content", backend::ScriptedReply{.status = 204, .body = std::string(), .times = 1}, true},
        {"the fixture's own answer", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.backend().script("DELETE", "/api/users/*", *c.reply);
        Outcome removed;
        // The same item is removed on each pass; the first two answers are scripted, and only the
        // third is the fixture's own.
        session->removeSingleInventory(itemId, record(removed));
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(removed.called);
        EXPECT_EQ(removed.success, c.success);
    }
}

TEST_F(ZCRemoteUserSessionTest, LogoutForgetsTheStoredProfileEvenWhenTheNewUserFails) {
    auto session = launch();
    ASSERT_TRUE(createUser(session).success);
    // Scripted only after the first user exists, so that it hits the creation that logging out
    // starts.
    server.backend().script("POST", "/api/users/v2", {.status = 500});
    Outcome outcome;
    session->logoutWithCompletion(record(outcome));
    ASSERT_TRUE(os::testing::waitForIdle());
    // The completion reports on the new user's creation, not on the forgetting, which has taken
    // place even though this is false.
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(session->isLoaded());
    // A fresh session reads what is stored, so this shows that the old profile left the store and
    // not just the session's memory.
    EXPECT_FALSE(launch()->isLoaded());
}

TEST_F(ZCRemoteUserSessionTest, TheTokenReachesNoLogLineAndNoCache) {
    // A real shared cache has to be in place before the requests; without one, the check that
    // nothing was kept would prove nothing.
    os::URLCache::setSharedURLCache(os::make<os::URLCache>(1 << 20, 1 << 22, os::testing::TestEnvironment::sandboxFolder() +
                                                                                 "/Library/Caches/URLCache"));
    // A reply the cache would keep if it were allowed to.
    server.backend().script("*", "/api/users/*", {.headers = {{"Cache-Control", "max-age=600"}}});
    // The capture begins before the session is made, so lines logged while the user is created are
    // searched too.
    os::testing::LogCapture log;
    auto session = launch();
    ASSERT_TRUE(createUser(session).success);
    std::string token = *session->sessionProfile()->zemvaleToken;
    Outcome user, fetched;
    session->getUser(record(user));
    session->getSavedInventory(record(fetched), std::nullopt, false);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(user.success);
    EXPECT_TRUE(fetched.success);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Asked again: both go to the back end, nothing was kept.
    auto before = server.requests().size();
    session->getUser(record(user));
    session->getSavedInventory(record(fetched), std::nullopt, false);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requests().size(), before + 2);
    // The cache is shared by the whole process, so it is taken away again for the tests that
    // follow.
    os::URLCache::setSharedURLCache(nullptr);
}

}  // namespace
