/*
 * Runs a download delegate against a fixture server to check the URLs it builds, the completions
 * it reports, the activity count it keeps and the credentials it installs. The fixture shares a
 * configuration whose "Local" environment points at that server, and the delegate takes its base
 * URL from there. Completions arrive off the main thread, so they are collected under a mutex, and
 * a test waits for idle before it judges the outcome. Holding a path on the server keeps requests
 * outstanding while a test cancels or counts them. The last test checks that a repository observes
 * base URL changes only while it lives.
 */
#include "app/core/ZCDownloadDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkIndicatorManager.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/core/ZCRestRepository.h"
#include "os/net/URLCredentialStorage.h"
#include "os/net/URLError.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"

namespace {

using ItemRef = os::Ref<ZCDownloadQueueItem>;

// Collects the finished items. The callback captures this, so the object must outlive each request
// it was given to.
struct Completions {
    std::mutex mutex;
    std::vector<ItemRef> items;
    int onMain = 0;
    ZCDownloadDelegate::Callback callback() {
        return [this](const ItemRef& item) {
            // The lock covers onMain as well as items, because several requests may complete at
            // the same time on different threads.
            std::lock_guard lock(mutex);
            items.push_back(item);
            if (os::RunLoop::isMainThread()) ++onMain;
        };
    }
    bool contains(const ItemRef& item) {
        std::lock_guard lock(mutex);
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return items.size();
    }
};

class ZCDownloadDelegateTest : public ::testing::Test {
protected:
    // The delegate member is built before this runs, so it cannot have taken its base URL from
    // this configuration at construction. It has to look the configuration up later, when it is
    // used.
    void SetUp() override {
        configuration = os::make<ZCNetworkConfiguration>(
            os::Dictionary{{"Local", server.baseUrl()}, {"Other", "http://other.example.test:8080"}}, "Local");
        ZCNetworkConfiguration::setSharedConfiguration(configuration);
    }
    // Both settings are process-wide, so they are reset here to keep one test's server and REST
    // values out of the next.
    void TearDown() override {
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
        os::Bundle::setMainBundlePath("");
    }

    // A main bundle whose settings hold the given REST values.
    void useSettings(const os::Dictionary& settings) {
        auto folder = std::filesystem::path(os::testing::TestEnvironment::sandboxFolder()) / "bundle";
        std::filesystem::create_directories(folder);
        auto xml = os::PropertyList::write(os::Value(settings));
        // A failed assertion in a helper returns from the helper only. The calling test would go
        // on with the bundle path it had before.
        ASSERT_TRUE(xml);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the bundle path points at it.
        std::ofstream(folder / "Info.plist") << *xml;
        os::Bundle::setMainBundlePath(folder.string());
    }

    // The count belongs to a process-wide manager, not to this delegate, so a request left over
    // from elsewhere would show up here too.
    long calls() { return ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(); }

    // Members are destroyed in reverse order, completions first and the server last. A test that
    // passes the collector's callback to a request therefore has to wait for idle before it ends.
    os::testing::FixtureServer server;
    os::Ref<ZCNetworkConfiguration> configuration;
    ZCDownloadDelegate delegate;
    Completions completions;
};

// An array writes "name=value&" for each element and keeps its last ampersand, while a final
// scalar has none. So a=1, b=[x], c=2 gives "?a=1&b=x&c=2", but an array at the end leaves "&"
// behind. An empty array at the end adds no text, yet the "&" after "a=1" stays. A null at the end
// is dropped together with its separator.
TEST_F(ZCDownloadDelegateTest, QueryStringsKeepDictionaryOrderAndTheTrailingAmpersandRule) {
    struct Case {
        const char* name;
        ZCDownloadDelegate::Parameters parameters;
        // No value means no query string at all, not a lone "?". Both missing and empty parameters
        // give this.
        std::optional<std::string> expected;
    };
    // Colons and commas stay readable in values, but characters that could end or split a
    // parameter are escaped: "A&B" becomes "A%26B", and a literal "%" becomes "%25". Non-ASCII
    // text is escaped byte by byte in UTF-8, so "é" turns into "%C3%A9".
    std::vector<Case> cases = {
        {"nil", std::nullopt, std::nullopt},
        {"empty", os::Dictionary{}, std::nullopt},
        {"final array", os::Dictionary{{"submodels", os::Array{"a", "b"}}}, "?submodels=a&submodels=b&"},
        {"scalars", os::Dictionary{{"zip", "90210"}, {"n", 5}, {"r", 2.5}}, "?zip=90210&n=5&r=2.5"},
        {"array in the middle", os::Dictionary{{"a", 1}, {"b", os::Array{"x"}}, {"c", 2}}, "?a=1&b=x&c=2"},
        {"empty array last", os::Dictionary{{"a", 1}, {"b", os::Array{}}}, "?a=1&"},
        {"null left out", os::Dictionary{{"a", 1}, {"b", nullptr}}, "?a=1"},
        {"space and non-ASCII", os::Dictionary{{"q", "a b"}, {"city", "Montréal"}}, "?q=a%20b&city=Montr%C3%A9al"},
        {"value syntax stays", os::Dictionary{{"sort", "price:asc"}, {"trim", "LX,EX"}}, "?sort=price:asc&trim=LX,EX"},
        {"outside text cannot add parameters", os::Dictionary{{"make", "A&B=C/D?E#F+G%"}},
         "?make=A%26B%3DC%2FD%3FE%23F%2BG%25"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delegate.paramString(c.parameters), c.expected);
    }
}

TEST_F(ZCDownloadDelegateTest, URLIsBasePlusPathWithBlanksEscapedPlusQuery) {
    auto status = delegate.requestWithPathParamsCallbackAndCancellation(
        "/mobilerest/mobile-rest-vd/status", os::Dictionary{{"submodels", os::Array{"a", "b"}}}, completions.callback(),
        nullptr);
    // Only the blanks change. The "%2F" already in the path must not become "%252F", and the query
    // that is part of the path must keep its "?" and "=".
    auto spaced = delegate.requestWithPathAndCallback("/x y z/a%2Fb?c=d", completions.callback());
    ASSERT_TRUE(status->url());
    EXPECT_EQ(status->url()->absoluteString(),
              server.baseUrl() + "/mobilerest/mobile-rest-vd/status?submodels=a&submodels=b&");
    ASSERT_TRUE(spaced->url());
    EXPECT_EQ(spaced->url()->absoluteString(), server.baseUrl() + "/x%20y%20z/a%2Fb?c=d");
    ASSERT_TRUE(os::testing::waitForIdle());

    auto recorded = server.requestsTo("/mobilerest/mobile-rest-vd/status");
    ASSERT_EQ(recorded.size(), 1u);
    // The trailing ampersand in the URL does not add a third, empty value on the server side.
    EXPECT_EQ(recorded[0].paramValues("submodels"), (std::vector<std::string>{"a", "b"}));

    // An environment switch applies to the next request.
    configuration->setSelectedEnvironment("Other");
    // The same delegate object reports the new base, so the value is not cached from the earlier
    // requests.
    EXPECT_EQ(delegate.baseURL(), "http://other.example.test:8080");
    configuration->setSelectedEnvironment("Local");
}

TEST_F(ZCDownloadDelegateTest, APathClimbingOutOfItsFolderIsNotSentAndFailsOnce) {
    // Once dot segments are resolved, "/api/region/zip/.." means "/api/region/" and
    // "/api/region/zip/." means "/api/region/zip/". Either would ask for something other than the
    // intended resource.
    for (const std::string segment : {"..", "."}) {
        SCOPED_TRACE(segment);
        auto before = completions.count();
        auto item = delegate.requestWithPathAndCallback("/api/region/zip/" + ZCNetworkUtil::encodePathSegment(segment) +
                                                            "?fmt=json",
                                                        completions.callback());
        ASSERT_TRUE(os::testing::waitForIdle());
        // The caller still gets its one completion, so a path refused locally looks like any other
        // failed request.
        EXPECT_EQ(completions.count(), before + 1);
        ASSERT_TRUE(item->error());
        EXPECT_EQ(item->error()->code, os::URLErrorCode::BadURL);
    }
    // Neither the folder itself nor its parent may see a request, which covers where "." and ".."
    // would have led.
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());
    EXPECT_TRUE(server.requestsTo("/api/region/*").empty());
    EXPECT_EQ(calls(), 0);
}

// Goes through the ways a request can end: success, HTTP error, unparsable path, and cancellation
// in a batch or singly. After each of them the activity count must be back where it started.
TEST_F(ZCDownloadDelegateTest, EveryRaiseOfTheIndicatorHasExactlyOneLower) {
    server.backend().script("GET", "/t/ok", {.status = 200, .body = R"({"ok":true})"});
    server.backend().hold("/t/slow");
    auto key = os::make<os::Object>();
    auto ok = delegate.requestWithPathAndCallback("/t/ok", completions.callback());
    auto missing = delegate.requestWithPathAndCallback("/t/missing", completions.callback());
    auto unparsable = delegate.requestWithPathAndCallback("/t/{bad}", completions.callback());
    std::vector<ItemRef> held;
    for (int i = 0; i < 6; ++i) held.push_back(delegate.requestWithPathCallbackAndCancellation("/t/slow", completions.callback(), key));
    // Four requests at the server show that part of the batch is really running before the cancel.
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 4));
    // Some held requests run, others still wait in the queue: cancelling covers both.
    delegate.cancelDownloadsWithKey(key);
    // One more cancelled on its own.
    auto single = delegate.requestWithPathAndCallback("/t/slow", completions.callback());
    // The cancel comes before the release, so no reply can complete this request first.
    ZCDownloadQueue::cancelItem(single);
    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());

    // Cancelled requests get no callback, so their share of the count has to be lowered on another
    // path than the completion.
    EXPECT_EQ(calls(), 0);
    // The three are ok, missing and unparsable. The six held requests and the single one were
    // cancelled and must not call back.
    EXPECT_EQ(completions.count(), 3u);
    EXPECT_EQ(completions.onMain, 0);
    EXPECT_TRUE(ok->isSuccessful());
    EXPECT_EQ(ok->jsonDictionary()->get("ok").boolean(), true);
    EXPECT_FALSE(missing->isSuccessful());
    EXPECT_EQ(missing->error()->code, 404);
    // A path that does not parse fails at once with a bad-URL error.
    EXPECT_EQ(unparsable->url(), nullptr);
    ASSERT_TRUE(unparsable->error());
    EXPECT_EQ(unparsable->error()->domain, os::kURLErrorDomain);
    EXPECT_EQ(unparsable->error()->code, os::URLErrorCode::BadURL);
    for (auto& item : held) EXPECT_FALSE(completions.contains(item));
}

TEST_F(ZCDownloadDelegateTest, IndicatorStaysUpWhileARequestIsOutstanding) {
    server.backend().hold("/t/slow");
    delegate.requestWithPathAndCallback("/t/slow", completions.callback());
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 1));
    // The request is known to have reached the server and cannot be answered yet, so the value 1
    // does not depend on timing.
    EXPECT_EQ(calls(), 1);
    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls(), 0);
}

TEST_F(ZCDownloadDelegateTest, ServiceCachePolicyFollowsTheCachingSwitch) {
    EXPECT_EQ(delegate.serviceCachePolicy(), os::URLRequestCachePolicy::UseProtocolCachePolicy);
    // The switch is flipped after the delegate was built, and the next call must already follow
    // it.
    configuration->setIsServiceCachingEnabled(false);
    EXPECT_EQ(delegate.serviceCachePolicy(), os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    // A null callback is accepted; the request still runs, hence the wait at the end.
    auto item = delegate.requestWithPathAndCallback("/t/x", nullptr);
    EXPECT_EQ(item->cachePolicy(), os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    ASSERT_TRUE(os::testing::waitForIdle());
}

TEST_F(ZCDownloadDelegateTest, CredentialIsInstalledWhenUserOrPasswordIsSet) {
    struct Case {
        const char* user;
        const char* password;
        bool installed;
    };
    // Either value alone is enough to install a credential; only the pair with both empty installs
    // none.
    for (auto c : {Case{"", "", false}, Case{"tester", "", true}, Case{"", "secret", true}, Case{"tester", "secret", true}}) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        auto storage = os::URLCredentialStorage::sharedCredentialStorage();
        // The storage is shared by the whole process. Without this, a credential from the previous
        // case could satisfy the lookup below.
        storage->removeAll();
        useSettings({{"REST Username", c.user}, {"REST Password", c.password}, {"REST Authentication Realm", "zv-realm"}});
        // Installing the credential is a side effect of this call, so the settings must be written
        // first. It takes effect on every pass, not just the first time the shared instance is
        // fetched.
        ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString());
        auto url = os::URL::URLWithString(server.baseUrl());
        os::URLProtectionSpace space{url->host(), url->port(), "http", "zv-realm", os::kURLAuthenticationMethodHTTPDigest};
        auto credential = storage->defaultCredentialForProtectionSpace(space);
        EXPECT_EQ(credential != nullptr, c.installed);
        if (credential) {
            EXPECT_EQ(credential->user(), c.user);
            EXPECT_EQ(credential->persistence(), os::URLCredentialPersistence::ForSession);
        }
    }
    // Plain initialisation installs nothing.
    os::URLCredentialStorage::sharedCredentialStorage()->removeAll();
    // The settings of the last case, with user and password, are still in the bundle, so an empty
    // storage shows that the constructor does not act on them.
    ZCDownloadDelegate plain;
    EXPECT_TRUE(os::URLCredentialStorage::sharedCredentialStorage()->allProtectionSpaces().empty());
}

TEST_F(ZCDownloadDelegateTest, DigestProtectedBackEndAnswersWithTheInstalledCredential) {
    server.backend().requireDigest("zv-realm", "tester", "secret", "/t/*");
    server.backend().script("GET", "/t/ok", {.status = 200, .body = "{}"});
    // No credential has been installed by this test yet, so the server's refusal is the final
    // answer.
    auto refused = delegate.requestWithPathAndCallback("/t/ok", completions.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(refused->status(), 401);
    EXPECT_FALSE(refused->isSuccessful());

    useSettings({{"REST Username", "tester"}, {"REST Password", "secret"}, {"REST Authentication Realm", "zv-realm"}});
    // Without a base URL argument the shared instance still reaches the fixture server, through
    // the configuration.
    auto shared = ZCDownloadDelegate::sharedInstanceWithBaseURL(std::nullopt);
    auto accepted = shared->requestWithPathAndCallback("/t/ok", completions.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(accepted->status(), 200);
    EXPECT_TRUE(accepted->isSuccessful());
    os::URLCredentialStorage::sharedCredentialStorage()->removeAll();
}

// Replaces the inherited change handler with one that records key paths, so the test can see what
// the repository is notified of.
class ObservingRepository : public ZCRestRepository {
public:
    using ZCRestRepository::ZCRestRepository;
    void observeValueForKeyPathOfObjectChangeContext(const std::string& keyPath, os::Object&, const os::Dictionary&,
                                                     void*) override {
        seen.push_back(keyPath);
    }
    std::vector<std::string> seen;
};

TEST(ZCRestRepository, HearsOfEveryBaseUrlChangeUntilItGoes) {
    auto configuration = os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"A", "http://a.example.test"}, {"B", "http://b.example.test"}}, "A");
    auto builder = os::make<ZCObjectManagerBuilder>(configuration);
    {
        // The inner scope ends the repository's life while the builder and configuration live on.
        ObservingRepository repository(builder);
        EXPECT_FALSE(repository.caching());
        EXPECT_EQ(repository.objectManagerBuilder(), builder);
        configuration->setSelectedEnvironment("B");
        // One switch of environment must give one notification; a second entry would mean a double
        // registration.
        EXPECT_EQ(repository.seen, std::vector<std::string>{"networkConfiguration.baseUrl"});
    }
    // The repository has to unregister when it is destroyed, or the next switch would call into a
    // dead object.
    EXPECT_FALSE(builder->hasObservers("networkConfiguration.baseUrl"));
    configuration->setSelectedEnvironment("A");  // no observer left to call
}

}  // namespace
