/*
 * Drives the base-facet and finder repositories end to end against a fixture server whose replies
 * can be scripted to come late, cut short, malformed or with an error status. A test starts from
 * fresh singletons pointed at that server, makes repository calls, lets waitForIdle drain the
 * work, and then checks both what the callbacks received and which requests the server recorded. A
 * script has to be in place before the call that should meet it. Callbacks write into locals of
 * the test body, so the wait must come before those locals are read and before they go out of
 * scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

// The same constant serves to script a reply and to count the requests that reached the path, so a
// fault and its check cannot drift apart.
const char* kBaseFacets = "/mobilerest/mobile-rest-model/basefacets";
const char* kStylesAndFacets = "/mobilerest/mobile-rest-model/stylesandfacets";
const char* kStyles = "/mobilerest/mobile-rest-model/styles";

class FinderRepositoriesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new server, for each test; starting through relaunch()
    // gives the first launch the same state as a later one in the middle of a test.
    void SetUp() override { relaunch(); }
    // The configuration holds the address of this fixture's server, which is destroyed with the
    // fixture, so it is withdrawn first.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    // A new process over the same sandbox and back end.
    void relaunch() {
        // Work in flight still belongs to the old singletons. It is drained before they are
        // dropped, or a late reply or file write could land in the middle of the next launch.
        os::testing::waitForIdle();
        os::resetAllSingletons();
        // Installed before a test asks for a repository, so that even the first download goes to
        // the fixture's server.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    // The stored facets file. Tests delete it to force a download, or overwrite it to make the
    // read fail.
    std::string path() const { return ZVDocument::documentsPathForFileName(ZVDocument::kBaseFacetsFileName); }
    os::testing::FixtureServer server;
};

// Follows the facets from the first download, through the saved file, into a second launch in
// which the server must see no base-facet request.
TEST_F(FinderRepositoriesTest, BaseFacetsAreDownloadedStoredAndReopened) {
    int announced = 0;
    bool offMain = false;
    auto repo = ZHBaseFacetRepository::sharedInstance();
    // Added before the first wait, so an announcement made when the download lands is counted. The
    // lambda refers to locals, which is why the observer is removed before the test ends.
    repo->addObserver(this, "baseFacets", [&](const std::string&, os::Object&) {
        ++announced;
        // Latches: one announcement off the main thread sets the flag, and later ones on it cannot
        // clear it.
        offMain |= !os::DispatchQueue::isMainThread();
    });
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kBaseFacets).size(), 1u);
    auto facets = repo->baseFacets();
    ASSERT_TRUE(facets);
    EXPECT_FALSE((*facets)[ZHFacetTypeMake].facets.empty());
    ASSERT_TRUE((*facets)[ZHFacetTypeModel].isDictionary);
    auto index = repo->baseFacetsByName();
    // The index mixes two sources: "Aurelia Varo" comes from the server's reply, while "Cpo" is
    // generated and is there even after a failed download, as the next test shows.
    EXPECT_TRUE(index.count("Aurelia Varo"));
    EXPECT_TRUE(index.count("2015"));
    EXPECT_TRUE(index.count("Cpo"));
    EXPECT_TRUE(repo->baseFacetsLoaded());
    EXPECT_GE(announced, 1);
    EXPECT_FALSE(offMain);
    repo->removeObserver(this);
    // Saved without a delegate, so the next launch has the facets without a download.
    ASSERT_TRUE(repo->flushAutosave() || os::FileManager::defaultManager()->fileExistsAtPath(path()));
    os::testing::waitForIdle();
    // Leaves only the second launch's requests to be counted.
    server.clearRequests();
    relaunch();
    auto again = ZHBaseFacetRepository::sharedInstance();
    os::testing::waitForIdle();
    EXPECT_TRUE(server.requestsTo(kBaseFacets).empty());
    EXPECT_TRUE(again->baseFacetsByName().count("Aurelia Varo"));
}

// Covers three ways to end up without usable facets: a bad reply, a failed download with nothing
// stored, and a damaged file. In each the repository has to stay usable.
TEST_F(FinderRepositoriesTest, BadRepliesAndFilesLeaveEmptyListsAndRetry) {
    // The faults go from the status inwards: an error status, a body cut short, malformed text,
    // valid JSON with an array on top, and an object whose members have the wrong kinds. The last
    // one passes a check of the top-level value and so reaches the reading of the single members.
    struct Case { const char* name; backend::ScriptedReply reply; } cases[] = {
        {"500", {.status = 500}},
        {"truncated", {.truncated = true}},
        {"malformed", {.malformed = true}},
        {"wrong shape", {.body = std::string("[1,2,3]")}},
        {"wrong kinds", {.body = std::string(R"({"makes":{"a":1},"price":null,"makemodels":[1]})")}},
    };
    for (const auto& c : cases) {
        // Drops the previous case's script, so that only this case's reply can answer.
        server.backend().clearScripts();
        server.backend().script("GET", kBaseFacets, c.reply);
        // A file left from an earlier case would be read in place of the download and hide the
        // fault, so it goes before the relaunch.
        os::FileManager::defaultManager()->removeItemAtPath(path());
        relaunch();
        auto repo = ZHBaseFacetRepository::sharedInstance();
        os::testing::waitForIdle();
        auto facets = repo->baseFacets();
        // No facets at all and lists with nothing in them are both accepted. What must not happen
        // is an entry made out of the bad reply.
        if (facets) {
            for (const auto& entry : *facets) EXPECT_TRUE(entry.all().empty()) << c.name;
        }
        // The generated year and state facets are there all the same.
        EXPECT_TRUE(repo->baseFacetsByName().count("Cpo")) << c.name;
    }
    // With nothing stored, a failed download retries every 5 s until it succeeds.
    server.backend().clearScripts();
    // With times = 1 the script is used up by the first request, and the retry gets the fixture's
    // normal reply.
    server.backend().script("GET", kBaseFacets, {.status = 503, .times = 1});
    os::FileManager::defaultManager()->removeItemAtPath(path());
    relaunch();
    auto repo = ZHBaseFacetRepository::sharedInstance();
    os::testing::waitForIdle();
    // The failed request is already recorded; clearing it leaves the retry alone in the count.
    server.clearRequests();
    // Just past the 5 s interval, so one retry falls due, while a second would need 10 s.
    os::testing::advance(5.1);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kBaseFacets).size(), 1u);
    EXPECT_TRUE(repo->baseFacetsByName().count("Aurelia Varo"));
    // A damaged file reads as a failed read and starts a download.
    os::testing::waitForIdle();
    { std::ofstream(path()) << "{\"makes\": [\"Aur"; }
    // The temporary stream above closes at the end of its statement, so the cut-off JSON is on
    // disk before the new launch reads it.
    server.clearRequests();
    relaunch();
    // Asking for the instance is enough to start the read and, once that fails, the download.
    ZHBaseFacetRepository::sharedInstance();
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kBaseFacets).size(), 1u);
}

// The two scripted failures are spent on the first download and on the manual retry, so the timed
// retry is the first request to succeed.
TEST_F(FinderRepositoriesTest, AFailedDownloadIsToldAndTryAgainAsksAtOnceWithoutDoublingTheRetries) {
    server.backend().script("GET", kBaseFacets, {.status = 503, .times = 2});
    os::FileManager::defaultManager()->removeItemAtPath(path());
    relaunch();
    auto repo = ZHBaseFacetRepository::sharedInstance();
    int told = 0;
    // The first failure arrives during the wait below, so the observer has to be in place before
    // it.
    repo->addObserver(this, ZHBaseFacetRepository::kDownloadFailedKey, [&](const std::string&, os::Object&) { ++told; });
    os::testing::waitForIdle();
    EXPECT_TRUE(repo->downloadFailed());
    EXPECT_EQ(told, 1);
    // Asked again at once; the second failure is told as well.
    server.clearRequests();
    // The clock is not advanced here, so the request counted below can only come from this call
    // and not from the 5 s timer.
    repo->retryDownload();
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kBaseFacets).size(), 1u);
    EXPECT_EQ(told, 2);
    // The first failure's timed retry gives way to the second's: one request 5 s on, which succeeds.
    server.clearRequests();
    os::testing::advance(5.1);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kBaseFacets).size(), 1u);
    // The failed state lasts until a download succeeds, and is then cleared without a further
    // call.
    EXPECT_FALSE(repo->downloadFailed());
    EXPECT_TRUE(repo->baseFacetsLoaded());
    repo->removeObserver(this);
}

TEST_F(FinderRepositoriesTest, FinderQueryCancelsTheEarlierOne) {
    auto repo = ZHFinderRepository::sharedInstance();
    // Only the first query is held back, by 300 ms, so it is still outstanding when the second one
    // is made.
    server.backend().script("GET", kStylesAndFacets, {.delay = std::chrono::milliseconds(300), .times = 1});
    std::atomic<int> first{0}, second{0};
    std::atomic<bool> offMain{false};
    // Both calls use the same query object. An identical finder query still replaces the earlier
    // one, whereas two identical style detail loads share a download.
    auto query = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia")});
    repo->finderResultWithResultCompletion(query, [&](os::Ref<ZHFinderResult>, std::optional<os::Error>) { ++first; });
    repo->finderResultWithResultCompletion(query, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error> e) {
        if (r && !e && !r->styles().empty()) ++second;
        // The flag turns true if this completion runs on the main thread, so the expectation of
        // false below says that finder results are delivered on another thread. A caller that
        // touches views has to switch threads itself.
        offMain = offMain || os::DispatchQueue::isMainThread();
    });
    os::testing::waitForIdle();
    // A cancelled query is silent: its completion is not called, not even with an error.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(offMain);
    // A failed query reports its error.
    server.backend().script("GET", kStylesAndFacets, {.status = 500, .times = 1});
    std::optional<os::Error> failure;
    repo->finderResultWithResultCompletion(query, [&](os::Ref<ZHFinderResult>, std::optional<os::Error> e) { failure = e; });
    os::testing::waitForIdle();
    EXPECT_TRUE(failure);
}

// A query for every state brings a reply large enough to be read compact; the result is the one
// the same reply read into a Value gives.
TEST_F(FinderRepositoriesTest, ALargeReplyReadsAsItsValueDoes) {
    // Fetches the same request twice, once through the repository's own completion and once as a
    // raw download, then compares the two results as lists of strings.
    auto repo = ZHFinderRepository::sharedInstance();
    ZHFacetList states{ZHFacet::newCarOnlyFacet(), ZHFacet::usedCarOnlyFacet(),
                       os::make<ZHFacet>(ZHFacetTypeYear, "Cpo")};
    os::Ref<ZHFinderResult> result;
    repo->finderResultWithSelectedFacetsCompletion(states, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error> e) {
        EXPECT_FALSE(e);
        result = r;
    });
    os::testing::waitForIdle();
    ASSERT_TRUE(result);

    auto query = os::make<ZHFinderResult>(states);
    // The path and query string have to match what the repository sent for these facets; otherwise
    // the results could differ for reasons unrelated to how the reply is read.
    auto request = repo->requestForPathCacheEncode(
        std::string(ZHFinderRepository::kStylesAndFacetsPath) +
            query->queryStringForPlatformFacetsOnly(ZHFinderResult::currentIdiom(), false),
        true, false);
    std::shared_ptr<const os::JSONContent> content;
    std::optional<os::Value> value;
    // One download yields both forms of the reply: the content, whose compact flag is checked, and
    // the Value from which the expected result is built.
    repo->downloadURLRequestPriorityIsJsonKeyCallback(request, os::QueuePriority::High, true, nullptr,
                                                      [&](const os::Ref<ZHDownload>& download) {
                                                          content = download->jsonContent();
                                                          value = download->item();
                                                      });
    os::testing::waitForIdle();
    ASSERT_TRUE(content && value);
    // If the fixture's reply became too small to be read compact, the comparison would still pass
    // but prove nothing; this check makes that visible.
    EXPECT_TRUE(content->isCompact());
    auto expected = ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(*value, states, false);
    // Flattens a result into strings in their order, so that one comparison covers the styles,
    // their sequence and the available facets. A missing id is written as 0 and a missing price as
    // a dash.
    auto summary = [](const ZHFinderResult& r) {
        std::vector<std::string> out;
        for (const auto& s : r.styles())
            out.push_back(std::to_string(s->styleId().value_or(0)) + " " + std::to_string(s->publicationState()) + " " +
                          s->displayPrice().value_or("-") + " " + s->makeModelName());
        for (const auto& list : *r.availableFacetsByType())
            for (const auto& f : list) out.push_back(f->fullName());
        return out;
    };
    // Two empty results would compare equal, so the styles are counted first.
    EXPECT_GT(result->styles().size(), 50u);
    EXPECT_EQ(summary(*result), summary(*expected));
}

// Loads styles again by posting what is held of them, then runs the same call against three
// faults.
TEST_F(FinderRepositoriesTest, StylesReloadFromTheirStoredForm) {
    auto repo = ZHFinderRepository::sharedInstance();
    // Take real ids from a query first.
    os::Ref<ZHFinderResult> result;
    repo->finderResultWithResultCompletion(os::make<ZHFinderResult>(),
                                           [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
    os::testing::waitForIdle();
    ASSERT_TRUE(result);
    ASSERT_GE(result->styles().size(), 2u);
    std::vector<os::Ref<ZHStyle>> stored{result->styles()[0], result->styles()[1]};
    std::optional<std::vector<os::Ref<ZHStyle>>> styles;
    bool onMain = false;
    auto key = os::make<os::Object>();
    repo->loadStylesKeyCallback(stored, key, [&](std::optional<std::vector<os::Ref<ZHStyle>>> s, std::optional<os::Error>) {
        styles = s;
        // Unlike the finder completions, this callback is expected on the main thread.
        onMain = os::DispatchQueue::isMainThread();
    });
    os::testing::waitForIdle();
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->size(), 2u);
    EXPECT_TRUE(onMain);
    // Both styles travel in the body of a single POST. Only the presence of the id field is
    // checked, not its values.
    auto posted = server.requestsTo(kStyles);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].body.find("\"styleId\""), std::string::npos);
    // Faults: the callback gets no styles and an error, never a crash.
    for (auto reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.truncated = true},
                       backend::ScriptedReply{.body = std::string("{\"styles\": 3}")}}) {
        server.backend().clearScripts();
        server.backend().script("POST", kStyles, reply);
        // Shows that the callback ran at all; without it, the expectation inside would be skipped
        // unnoticed.
        bool called = false;
        repo->loadStylesKeyCallback(stored, key, [&](std::optional<std::vector<os::Ref<ZHStyle>>> s, std::optional<os::Error>) {
            called = true;
            EXPECT_TRUE(!s || s->empty());
        });
        os::testing::waitForIdle();
        EXPECT_TRUE(called);
    }
}

// A real style of the fixture, read as the tablet reads it.
os::Ref<ZHStyle> firstStyle(ZHFinderRepository& repo) {
    // Sends an empty query and returns its first style, or null if the query failed or found
    // nothing, so callers assert before use. The wait also drains whatever else the test has
    // outstanding, and the query is added to the server's record.
    os::Ref<ZHFinderResult> result;
    repo.finderResultWithSelectedFacetsCompletion({}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
    os::testing::waitForIdle();
    return result && !result->styles().empty() ? result->styles()[0] : nullptr;
}

TEST_F(FinderRepositoriesTest, StyleDetailKeepsTheSubmodelAskedForAndReportsFaults) {
    auto repo = ZHFinderRepository::sharedInstance();
    auto style = firstStyle(*repo);
    ASSERT_TRUE(style);
    // The space and the ampersand test the escaping: the target below must hold "sedan%20lx%26x".
    // An unescaped & would end the submodel value at "lx".
    style->setSubModelIdentifier("sedan lx&x");
    style->setSubModelName("Sedan LX");
    auto key = os::make<os::Object>();
    os::Ref<ZHStyle> loaded;
    bool onMain = false;
    int calls = 0;
    for (int i = 0; i < 2; ++i)  // the same request twice shares one download
        repo->loadStyleKeyPriorityWidthCallback(style, key, 800, [&](os::Ref<ZHStyle> s, std::optional<os::Error>) {
            loaded = s;
            onMain = os::DispatchQueue::isMainThread();
            ++calls;
        });
    os::testing::waitForIdle();
    // Sharing a download still answers each caller: two callbacks here, against one recorded
    // request below.
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(loaded->subModelIdentifier(), "sedan lx&x");
    EXPECT_EQ(loaded->subModelName(), "Sedan LX");
    auto sent = server.requestsTo("/mobilerest/mobile-rest-detail/*");
    ASSERT_EQ(sent.size(), 1u);
    // The whole target is compared, so the order of the parameters counts as well as their values.
    EXPECT_EQ(sent[0].target, "/mobilerest/mobile-rest-detail/" + std::to_string(*style->styleId()) +
                                  "?submodel=sedan%20lx%26x&submodelName=Sedan%20LX&crrPageSize=25&priorityWidth=800");
    for (auto reply : {backend::ScriptedReply{.status = 404}, backend::ScriptedReply{.malformed = true},
                       backend::ScriptedReply{.body = std::string("[1]")}}) {
        server.backend().clearScripts();
        server.backend().script("GET", "/mobilerest/mobile-rest-detail/*", reply);
        std::optional<os::Error> error;
        bool called = false;
        // Width 801 gives a different URL from the successful load at 800, so that result cannot
        // stand in for the scripted fault. The body "[1]" is valid JSON, yet it has to be reported
        // as an error too.
        repo->loadStyleKeyPriorityWidthCallback(style, key, 801, [&](os::Ref<ZHStyle> s, std::optional<os::Error> e) {
            called = true;
            EXPECT_FALSE(s);
            error = e;
        });
        os::testing::waitForIdle();
        EXPECT_TRUE(called);
        EXPECT_TRUE(error);
    }
}

// Review pages are added to the style object that the caller passes in, so the checks read the
// style and not the callback's argument.
TEST_F(FinderRepositoriesTest, OwnerReviewPagesSurviveAFinderQueryAndSkipHeldReviews) {
    auto repo = ZHFinderRepository::sharedInstance();
    auto style = firstStyle(*repo);
    ASSERT_TRUE(style);
    auto page = os::make<os::Object>();
    const std::string path = "/mobilerest/mobile-rest-reviews/*";
    // The 200 ms delay keeps the review page outstanding while the finder query starts, which is
    // the moment a cancellation would hit it.
    server.backend().script("GET", path, {.delay = std::chrono::milliseconds(200), .times = 1});
    int calls = 0;
    std::optional<os::Error> error;
    repo->loadCrrForSortByPageSizeKeyCallback(style, "created:desc", 0, 25, page,
                                              [&](os::Ref<ZHStyle>, std::optional<os::Error> e) {
                                                  ++calls;
                                                  error = e;
                                              });
    repo->finderResultWithSelectedFacetsCompletion({}, [](os::Ref<ZHFinderResult>, std::optional<os::Error>) {});
    os::testing::waitForIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
    auto sent = server.requestsTo(path);
    ASSERT_EQ(sent.size(), 1u);
    // The page number is part of the path, while size and sort are in the query, where the colon
    // of created:desc stays unescaped.
    EXPECT_NE(sent[0].target.find("/crr/0?pageSize=25&sort=created:desc&submodelName="), std::string::npos);
    ASSERT_TRUE(style->consumerReviews());
    int held = style->consumerReviews()->reviewCount();
    // A page that repeats the held reviews adds only the new one.
    os::Array repeated;
    // Sends the held reviews back by id alone, followed by one unknown id. If 25 are held, the
    // reply carries 26 and the count has to rise from 25 to 26, not to 51.
    for (const auto& r : style->consumerReviews()->reviews()) repeated.push_back(os::Dictionary{{"reviewId", *r->reviewId()}});
    repeated.push_back(os::Dictionary{{"reviewId", "new-one"}});
    auto body = os::JSONWriter::write(os::Value(os::Dictionary{{"crrReviews", os::Dictionary{{"reviews", repeated}}}}));
    server.backend().script("GET", path, {.body = body.value(), .times = 1});
    repo->loadCrrForSortByPageSizeKeyCallback(style, "created:desc", 1, 25, page,
                                              [&](os::Ref<ZHStyle>, std::optional<os::Error>) { ++calls; });
    os::testing::waitForIdle();
    EXPECT_EQ(style->consumerReviews()->reviewCount(), held + 1);
    // A failure reaches the callback with the style; no callback, no request.
    server.backend().script("GET", path, {.status = 500, .times = 1});
    repo->loadCrrForSortByPageSizeKeyCallback(style, "created:desc", 2, 25, page,
                                              [&](os::Ref<ZHStyle>, std::optional<os::Error> e) {
                                                  ++calls;
                                                  error = e;
                                              });
    repo->loadCrrForSortByPageSizeKeyCallback(style, "created:desc", 3, 25, page, nullptr);
    os::testing::waitForIdle();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(error);
    // Four pages were asked for, but the one without a callback sent nothing, which leaves three
    // requests.
    EXPECT_EQ(server.requestsTo(path).size(), 3u);
}

TEST_F(FinderRepositoriesTest, TrimRequestsCancelTheirKeyAndFailuresCallNobody) {
    auto repo = ZHFinderRepository::sharedInstance();
    // The slash in the submodel is escaped to %2F, and the two flags are written differently: TRUE
    // in capitals, false in small letters.
    EXPECT_EQ(ZHFinderRepository::trimPath(7, 3, std::string("sedan/lx"), true, false),
              "/mobilerest/mobile-rest-trim/7?smId=sedan%2Flx&ps=USED&skipOtherYears=TRUE&includeStyleFeatures=false");
    auto style = firstStyle(*repo);
    ASSERT_TRUE(style && style->modelYearId());
    auto key = os::make<os::Object>();
    const std::string path = "/mobilerest/mobile-rest-trim/*";
    server.backend().script("GET", path, {.delay = std::chrono::milliseconds(200), .times = 1});
    int first = 0;
    os::Ref<ZHYearTrimResult> result;
    // This call and the next carry the same key, and that is what ties them: the second cancels
    // the first, whose callback then stays silent.
    repo->loadAvailableTrimYearForModelYearId(style->modelYearId(), 0, style->subModelIdentifier(), key, false, false,
                                              [&](os::Ref<ZHYearTrimResult>, std::optional<os::Error>) { ++first; });
    repo->loadAvailableTrimYearForModelYearId(style->modelYearId(), 1, style->subModelIdentifier(), key, false, true,
                                              [&](os::Ref<ZHYearTrimResult> r, std::optional<os::Error>) { result = r; });
    os::testing::waitForIdle();
    EXPECT_EQ(first, 0);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->trims().empty());
    for (auto reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.truncated = true},
                       backend::ScriptedReply{.body = std::string("\"trims\"")}}) {
        server.backend().clearScripts();
        server.backend().script("GET", path, reply);
        bool called = false;
        // Unlike the other loaders, this one does not report a failure, so a caller must not rely
        // on the callback to end a waiting state.
        repo->loadAvailableTrimYearForModelYearId(style->modelYearId(), 2, std::nullopt, key, true, false,
                                                  [&](os::Ref<ZHYearTrimResult>, std::optional<os::Error>) { called = true; });
        os::testing::waitForIdle();
        EXPECT_FALSE(called);
    }
}

TEST_F(FinderRepositoriesTest, TheTabletReadsTechnologiesWithTheirTitledIconsAndTheDetailsArticles) {
    // The device configuration is shared by the whole process. It stays on tablet while the reply
    // is read, and the phone is restored before the first ASSERT, because a failing ASSERT returns
    // at once and would leave the tablet set for later tests.
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    auto repo = ZHFinderRepository::sharedInstance();
    auto style = firstStyle(*repo);
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    ASSERT_TRUE(style);
    ASSERT_FALSE(style->technologies().empty());
    EXPECT_TRUE(style->technologies()[0]->titledIconPath());
    EXPECT_FALSE(style->performance().empty());
    // Index 0 is the tablet's query, the only one sent so far; it carries no platform parameter.
    EXPECT_EQ(server.requestsTo(kStylesAndFacets)[0].query.find("platform"), std::string::npos);
    // The phone reads none of it.
    auto phone = firstStyle(*repo);
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->technologies().empty());

    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    os::Ref<ZHStyle> detail;
    repo->loadStyleKeyPriorityWidthCallback(style, repo, 800, [&](os::Ref<ZHStyle> s, std::optional<os::Error>) { detail = s; });
    // The wait has to stay between the two switches, so that the detail is read while the tablet
    // is still current.
    os::testing::waitForIdle();
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    ASSERT_TRUE(detail);
    ASSERT_FALSE(detail->technologies().empty());
    EXPECT_FALSE(detail->technologies()[0]->articles().empty());
    EXPECT_FALSE(detail->technologies()[0]->videoAssets().empty());
    ASSERT_TRUE(detail->consumerReviews());
    EXPECT_TRUE(detail->review());
}

}  // namespace
