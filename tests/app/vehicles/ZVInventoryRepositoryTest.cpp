// The saved-inventory synchronisation and the inventory repository against the fixture back end:
// merges, removals of unknown ids, refreshes that keep the list on failure, saves and unsaves
// undone on refusal, listing and stock pages, counts and the older API's parameters.
#include "app/vehicles/listings/ZVInventoryRepository.h"

#include <gtest/gtest.h>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/account/ZCRemoteUserInventory.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/testing/Testing.h"

namespace {

// The two vectors grow together: names[i] and infos[i] belong to the same notification.
struct Posted {
    std::vector<std::string> names;
    std::vector<os::Dictionary> infos;
};

// Gives each test a fixture server, a configuration made while that server is installed, a shopper
// near ZIP 62701 and a signed-in session user. Requests are answered only while waitForIdle runs
// or the clock is advanced, so tests can check the state before a reply and again after it.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server comes before the configuration, which is created from the settings in force
        // at that moment. A failed assertion here also keeps the test body from running.
        ASSERT_TRUE(server.installAsEnvironment());
        ZCNetworkConfiguration::setSharedConfiguration(ZCNetworkConfiguration::createFromSettings());
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        // The ZIP and the radius of 50 are what the counts test later expects to find in a query
        // that does not bring its own.
        service->userLocation()->setZipCode(std::string("62701"));
        service->locationSettings()->setSearchRadius(50);
        bool created = false;
        // Saved listings belong to an account, so the session user must exist before a test saves
        // or fetches. The local flag is captured by reference, which is why the wait comes before
        // SetUp returns.
        ZCRemoteUserSession::createSessionUser([&created](bool success, std::optional<os::Value>) { created = success; });
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(created);
        // Both observers are registered under this fixture, so one removeObserver call drops the
        // pair. They start after the sign-in, so whatever that posts is not recorded.
        for (const char* name : {ZVInventoryRepository::kInventorySavedNotification, ZVInventoryRepository::kInventoryUnSavedNotification})
            os::NotificationCenter::defaultCenter()->addObserver(
                this,
                [this](const os::Notification& n) {
                    posted.names.push_back(n.name);
                    posted.infos.push_back(n.userInfo);
                },
                name);
    }
    void TearDown() override {
        // The observers hold a pointer to this fixture, which is destroyed after the test; left
        // registered, they would write into a dead object.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    // Turns the asynchronous load into a plain call: it waits until idle and then picks the
    // listing out of the reply, or returns null if no list came. The wait uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    os::Ref<ZVVehicleInventory> fixtureListing(const std::string& id) {
        os::Ref<ZVVehicleInventoryList> list;
        ZVInventoryRepository::sharedInstance()->loadInventoriesByIdsCallback({id}, [&list](bool, os::Ref<ZVVehicleInventoryList> l) { list = l; });
        EXPECT_TRUE(os::testing::waitForIdle());
        return list ? list->inventoryForInventoryId(id) : nullptr;
    }
    // The two ids are different things: the first names the saved entry in the account, the second
    // the listing. Items are looked up by the listing id but deleted by the entry id. The
    // modification date is left out, which a test below relies on.
    std::string itemJSON(const std::string& id, const std::string& inventoryId, bool deleted, long long created) {
        return R"({"id":")" + id + R"(","inventoryId":")" + inventoryId + R"(","deleted":)" + (deleted ? "true" : "false") +
               R"(,"dateCreated":)" + std::to_string(created) + R"(,"make":"Aurelia","otherData":{"inventoryType":"USED"}})";
    }
    // The scripted reply serves a single GET, so each fetch needs its own call just before it. A
    // reply left unused would answer a later, unrelated fetch.
    void scriptFetch(const std::vector<std::string>& items) {
        std::string body = "[";
        for (std::size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
        server.backend().script("GET", "/api/users/*", {.body = body + "]", .times = 1});
    }

    // GoogleTest builds a new fixture object for each test, so the scripts and the recorded
    // notifications start out empty.
    os::testing::FixtureServer server;
    Posted posted;
};

TEST_F(InventoryTest, FetchesMergeByListingIdAndTellWhatIsNew) {
    auto inventory = ZCRemoteUserInventory::sharedInstance();
    scriptFetch({itemJSON("s1", "U-1", false, 1000), itemJSON("s2", "U-2", false, 2000)});
    bool ok = false;
    // The first argument selects the kind of fetch: 1 replaces the known items with the reply, 0
    // merges the reply into them.
    inventory->getSavedInventoryCompletion(1, [&ok](bool s, std::vector<os::Ref<ZCRemoteUserInventoryItem>>) { ok = s; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(ok);
    EXPECT_EQ(inventory->savedItems().size(), 2u);
    ASSERT_EQ(posted.infos.size(), 1u);
    // Both new items are announced in a single notification that carries their number, not in one
    // notification each.
    EXPECT_EQ(posted.infos[0].get("all_saved"), os::Value(std::int64_t{2}));
    EXPECT_EQ(inventory->savedItems().at("U-1")->dateModified.secondsSince1970, 0);  // no "dateModified": 1970

    // The same again: nothing new is announced, the fetch time moves on.
    scriptFetch({itemJSON("s1", "U-1", false, 1000)});
    auto before = inventory->lastFetchedDate();
    // Moves the test clock on, so that the second fetch time is strictly later than the first.
    os::testing::advance(5);
    inventory->getSavedInventoryCompletion(0, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(posted.infos.size(), 1u);
    EXPECT_GT(inventory->lastFetchedDate()->secondsSince1970, before->secondsSince1970);

    struct Case {
        const char* name;
        std::vector<std::string> reply;
        bool keepsU1;
    };
    // When a reply names a listing twice, the first entry decides in these cases: deleted then
    // live leaves it out, live then deleted keeps it.
    const Case cases[] = {
        {"deleted", {itemJSON("s1", "U-1", true, 1000)}, false},
        {"deleted, then live", {itemJSON("s1", "U-1", true, 1000), itemJSON("s1", "U-1", false, 1000)}, false},
        {"live, then deleted", {itemJSON("s1", "U-1", false, 1000), itemJSON("s1", "U-1", true, 1000)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts U-1 back as a live item first, because the case before may have removed it; without
        // this a removal would prove nothing.
        scriptFetch({itemJSON("s1", "U-1", false, 1000)});
        inventory->getSavedInventoryCompletion(0, nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        scriptFetch(c.reply);
        inventory->getSavedInventoryCompletion(0, nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(inventory->savedItems().count("U-1") == 1, c.keepsU1);
    }

    // A full refresh replaces the known items; a failed fetch keeps them and says so.
    scriptFetch({itemJSON("s9", "U-9", false, 9000)});
    inventory->getSavedInventoryCompletion(1, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Only U-9 from this reply is left. U-1, which the last case kept, is gone because the refresh
    // replaces instead of merging.
    EXPECT_EQ(inventory->savedItems().size(), 1u);
    server.backend().script("GET", "/api/users/*", {.status = 500, .times = 1});
    // Both start at the opposite of what is expected, so a callback that never runs fails the test
    // too.
    bool failedOk = true;
    std::size_t reported = 0;
    inventory->getSavedInventoryCompletion(1, [&](bool s, std::vector<os::Ref<ZCRemoteUserInventoryItem>> items) {
        failedOk = s;
        reported = items.size();
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(failedOk);
    EXPECT_EQ(reported, 1u);
}

TEST_F(InventoryTest, RemovingAnUnknownIdLooksItUpFirst) {
    auto inventory = ZCRemoteUserInventory::sharedInstance();
    // Not in the account either: done, without a DELETE.
    int calls = 0;
    bool removed = false;
    // The callback must run exactly once, hence the counter. An id that the account does not know
    // counts as removed, so the result is true.
    inventory->removeInventoryItemCompletion("U-404", [&](bool s) {
        ++calls;
        removed = s;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(removed);
    for (const auto& r : server.requests()) EXPECT_NE(r.method, "DELETE");

    // Known after the fetch: deleted by its saved item id.
    scriptFetch({itemJSON("s7", "U-7", false, 7000)});
    // The id is still unknown locally. The lookup takes the scripted reply and learns that listing
    // U-7 is saved as entry s7, which is the id the DELETE needs.
    inventory->removeInventoryItemCompletion("U-7", [&](bool s) {
        ++calls;
        removed = s;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 2);
    auto deletes = server.requestsTo("/api/users/*");
    bool sentDelete = false;
    // The pattern also matches the GET of the lookup, so the loop picks out the DELETE and checks
    // that its path carries s7 and not U-7.
    for (const auto& r : deletes) sentDelete = sentDelete || (r.method == "DELETE" && r.path.find("/inventory/s7") != std::string::npos);
    EXPECT_TRUE(sentDelete);
}

TEST_F(InventoryTest, SavingAndUnsavingChangeAtOnceAndAreUndoneWhenRefused) {
    auto repository = ZVInventoryRepository::sharedInstance();
    auto listing = fixtureListing("U-100008");
    ASSERT_TRUE(listing);
    // The next two checks come before the wait, so they see the change made ahead of any reply.
    // The list holds the very same listing object, not a copy.
    repository->addToRemoteSavedInventory(listing);
    EXPECT_TRUE(listing->saved);
    EXPECT_EQ(repository->objectInSavedInventoryAtIndex(0), listing);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(posted.names, std::vector<std::string>{ZVInventoryRepository::kInventorySavedNotification});

    // A refused unsave comes back.
    server.backend().script("DELETE", "/api/users/*", {.status = 500, .times = 1});
    // The mark is cleared at once. When the 500 arrives, the listing must regain both its mark and
    // its place in the saved list.
    repository->unsaveRemoteInventory(listing);
    EXPECT_FALSE(listing->saved);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(listing->saved);
    EXPECT_TRUE(repository->isSaved(listing));
    // The scripted refusal was good for one DELETE only, so this second attempt goes through and
    // stays.
    repository->unsaveRemoteInventory(listing);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(repository->isSaved(listing));
    EXPECT_EQ(posted.names.back(), ZVInventoryRepository::kInventoryUnSavedNotification);

    // A refused save goes away again.
    auto other = fixtureListing("U-100009");
    server.backend().script("POST", "/api/users/*", {.status = 500, .times = 1});
    // The optimistic save is taken back when the POST fails, and the listing ends up as it was
    // before the call.
    repository->addToRemoteSavedInventory(other);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(other->saved);
    EXPECT_FALSE(repository->isSaved(other));

    // An unsave while the save waits: the listing is removed from the account once it has it.
    server.backend().script("POST", "/api/users/*", {.delay = std::chrono::milliseconds(200), .times = 1});
    repository->addToRemoteSavedInventory(other);
    // The POST is still held back for 200 ms, so the account has no entry to delete yet. The mark
    // must go at once all the same, with the removal following when the save is answered.
    repository->unsaveRemoteInventory(other);
    EXPECT_FALSE(other->saved);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(repository->isSaved(other));
    // The account's items are checked as well as the repository's list, since a late reply to the
    // save could bring the listing back in just one of them.
    EXPECT_FALSE(ZCRemoteUserInventory::sharedInstance()->savedItems().count("U-100009"));

    // Unsaving what is not saved does nothing.
    auto before = server.requests().size();
    // Everything earlier has settled, so a higher request count after this could only come from
    // this call.
    repository->unsaveRemoteInventory(other);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(InventoryTest, ARefreshListsTheSavedNewestFirstAndMarksWhatIsGone) {
    auto repository = ZVInventoryRepository::sharedInstance();
    // The dates are out of order on purpose. Sorted newest first they give U-GONE with 3000,
    // U-100009 with 2000 and U-100008 with 1000.
    scriptFetch({itemJSON("a", "U-100008", false, 1000), itemJSON("b", "U-GONE", false, 3000),
                 itemJSON("c", "U-100009", false, 2000)});
    bool ok = false;
    repository->loadRemoteSavedInventoryWithCallback(1, [&ok](bool s) { ok = s; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(ok);
    ASSERT_EQ(repository->countOfSavedInventory(), 3u);
    EXPECT_EQ(repository->objectInSavedInventoryAtIndex(0)->inventoryId, "U-GONE");
    // The listing lookup does not return U-GONE. It keeps its place in the list and is marked, so
    // the shopper still sees that it was saved.
    EXPECT_TRUE(repository->objectInSavedInventoryAtIndex(0)->notAvailable);
    EXPECT_EQ(repository->objectInSavedInventoryAtIndex(1)->inventoryId, "U-100009");
    EXPECT_FALSE(repository->objectInSavedInventoryAtIndex(1)->notAvailable);

    // A failed refresh keeps the list.
    server.backend().script("GET", "/api/uinventory/getvehicleinventoriesforids", {.status = 500, .times = 1});
    // Here the account answers with one item and only the lookup of the listings fails. The
    // refresh has two steps, and the list must keep its three entries instead of shrinking to that
    // one.
    scriptFetch({itemJSON("a", "U-100008", false, 1000)});
    repository->loadRemoteSavedInventoryWithCallback(1, [&ok](bool s) { ok = s; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(ok);
    EXPECT_EQ(repository->countOfSavedInventory(), 3u);

    // A save and an unsave made while a refresh waits for the account stand over its reply. The
    // unsave looks the item up in the account first (the failed refresh left it unknown): that
    // lookup and the refresh get the same scripted account, in whichever order the server
    // answers them, and the account takes the removal.
    auto saved = fixtureListing("U-100011");
    ASSERT_TRUE(saved);
    server.backend().script("GET", "/api/users/*",
                            {.delay = std::chrono::milliseconds(200),
                             .body = "[" + itemJSON("a", "U-100008", false, 1000) + "," +
                                     itemJSON("c", "U-100009", false, 2000) + "]",
                             .times = 2});
    server.backend().script("DELETE", "/api/users/*", {.status = 200, .body = std::string("{}"), .times = 1});
    // The order matters: the refresh is sent first, then the unsave and the save are made while
    // its reply is held back for 200 ms.
    repository->loadRemoteSavedInventoryWithCallback(1, [&ok](bool s) { ok = s; });
    repository->unsaveRemoteInventory(repository->objectInSavedInventoryAtIndex(1));  // U-100009
    repository->addToRemoteSavedInventory(saved);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(ok);
    // The reply lists U-100008 and U-100009. The unsave takes U-100009 away and the save adds
    // U-100011 on top as the newest, which leaves two. U-GONE drops out because this reply no
    // longer has it.
    ASSERT_EQ(repository->countOfSavedInventory(), 2u);
    EXPECT_EQ(repository->objectInSavedInventoryAtIndex(0)->inventoryId, "U-100011");
    EXPECT_EQ(repository->objectInSavedInventoryAtIndex(1)->inventoryId, "U-100008");
}

TEST_F(InventoryTest, ListingPagesStockAndCountsSendTheOlderAPIsKeys) {
    auto repository = ZVInventoryRepository::sharedInstance();
    auto vehicle = os::make<ZVVehicle>();
    vehicle->setMake(std::string("Istrane"));
    vehicle->setModel(std::string("Tavi"));
    vehicle->setYear(std::string("2015"));
    bool ok = false;
    // The numbers are inventory type 1, page 1, page size 25 and sort order 2. The request spells
    // the type as USED and the order as "price|asc", and sends the model under two keys.
    repository->loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
        vehicle, 1, 1, 25, 2, [&ok](bool s) { ok = s; }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(ok);
    auto sent = server.requestsTo(ZVInventoryRepository::kInventoryPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("model"), "Tavi");
    EXPECT_EQ(sent[0].param("submodel"), "Tavi");
    EXPECT_EQ(sent[0].param("types"), "USED");
    EXPECT_EQ(sent[0].param("sort"), "price|asc");
    EXPECT_EQ(sent[0].param("zvdirectOnly"), "true");
    ASSERT_TRUE(vehicle->inventory());
    // The vehicle remembers the last page it loaded, which is how the repeated call below can be
    // answered without a request.
    EXPECT_EQ(vehicle->inventory()->lastPageLoaded, 1);
    // Page 1 again: answered without a request.
    repository->loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
        vehicle, 1, 1, 25, 2, [&ok](bool s) { ok = s; }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(ZVInventoryRepository::kInventoryPath).size(), 1u);

    auto dealer = ZVDealer::dealer();
    dealer->setDealerId(ZVDealerId("1000101"));
    dealer->setUsedDealerId(ZVDealerId("2000101"));
    // Drops the recorded vehicle request, so that the first entry below is the dealer's own.
    server.clearRequests();
    repository->loadInventoryForDealerWithInventoryTypePageNumberPageSizeSortByAddStockPhotosCallbackAndCancellationKey(
        dealer, 1, 1, 1000, 2, true, [&ok](bool s) { ok = s; }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    sent = server.requestsTo(ZVInventoryRepository::kInventoryPath);
    ASSERT_EQ(sent.size(), 1u);
    // For used stock the dealer's separate used id is sent, not 1000101. The result goes the same
    // way: it fills the used inventory and leaves the other one unset.
    EXPECT_EQ(sent[0].param("dealerId"), "2000101");
    EXPECT_EQ(sent[0].param("optimize"), "true");
    ASSERT_TRUE(dealer->usedInventory());
    EXPECT_FALSE(dealer->inventory());

    // Two cards ask for counts one after the other: both are answered.
    int answers = 0;
    // Both queries are completed in place, so the changes show in these variables afterwards. The
    // first has a range equal to the user's radius of 50 and keeps its ZIP; the second has 10, so
    // its ZIP and range are replaced with 62701 and 50.
    ZVInventoryQuery first, second;
    first.make = second.make = "Aurelia";
    first.range = 50;
    first.zipcode = "90210";  // kept: the range equals the radius
    second.range = 10;        // takes the user's ZIP and radius
    repository->loadYardMateInventoryCountsForInventoryQueryCallback(first, [&answers](bool, auto) { ++answers; });
    repository->loadYardMateInventoryCountsForInventoryQueryCallback(second, [&answers](bool, auto) { ++answers; });
    ASSERT_TRUE(os::testing::waitForIdle());
    // The second request must not cancel or replace the first, or one card would wait for its
    // counts for ever.
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(first.zipcode, "90210");
    EXPECT_EQ(second.zipcode, "62701");
    EXPECT_EQ(second.range, 50);

    bool idsOk = false;
    // Starts as a real list, so that finding null afterwards proves the callback handed it over.
    os::Ref<ZVVehicleInventoryList> none = ZVVehicleInventoryList::inventoryList();
    auto beforeIds = server.requests().size();
    // Without ids the callback runs before the call returns: there is no wait before the checks,
    // and no request is sent.
    repository->loadInventoriesByIdsCallback({}, [&](bool s, os::Ref<ZVVehicleInventoryList> l) {
        idsOk = s;
        none = l;
    });
    EXPECT_TRUE(idsOk);
    EXPECT_FALSE(none);
    EXPECT_EQ(server.requests().size(), beforeIds);

    ZVInventoryQuery priced;
    priced.maxPrice = 20000;
    // A maximum alone gives a range that is open below, written with a star.
    EXPECT_EQ(repository->paramsForQuery(priced).get("priceRange"), os::Value("[* TO 20000]"));
    priced.maxPrice.reset();
    priced.minPrice = 5000;
    // A minimum alone sends no range at all; the upper price is what makes the parameter appear.
    EXPECT_FALSE(repository->paramsForQuery(priced).contains("priceRange"));
}

// Plays a restart of the app with saved listings still in the local document, and follows them
// into the account.
TEST_F(InventoryTest, TheLegacySavedDocumentMovesIntoTheAccountOnce) {
    auto listing = fixtureListing("U-100011");
    ASSERT_TRUE(listing);
    // The document is written and flushed before the singletons are dropped, so that the new
    // instances can read it back from storage.
    ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(
        ZVVehicleInventoryAssembler::sharedInstance()->writeVehicleInventories({listing}), ZVInventoryRepository::kSavedInventoryDocument);
    ZCDocumentStore::defaultDocumentStore()->waitUntilFlushed();
    // From here on new instances are in use, so the server environment and the configuration are
    // put in place again before the repository is created.
    os::resetAllSingletons();
    ASSERT_TRUE(server.installAsEnvironment());
    ZCNetworkConfiguration::setSharedConfiguration(ZCNetworkConfiguration::createFromSettings());
    // Merely creating the repository starts the move; the test calls nothing else on it.
    ZVInventoryRepository::sharedInstance();
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(ZCRemoteUserInventory::sharedInstance()->savedItems().count("U-100011"));
    auto document = ZCDocumentStore::defaultDocumentStore()->jsonArrayWithId(ZVInventoryRepository::kSavedInventoryDocument);
    ASSERT_TRUE(document);
    // The document stays but is emptied, so a later start finds nothing to move and cannot save
    // the same listings a second time.
    EXPECT_TRUE(document->empty());
}

}  // namespace
