// The review and safety repositories against the fixture back end: request paths and queries,
// the page rule, failures and bodies that are no JSON object, cancels, the callback's thread, the
// grade, and a relaunch over one sandbox.
#include <gtest/gtest.h>

#include <atomic>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/ZVSafetyRatingRepository.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

using Text = std::optional<std::string>;
// The constants name what solenne() turns into: make and model in lower case, then year and
// submodel. Changing that helper's names means changing these too, or the request counts below
// silently match nothing.
const char* const kEditorial = "/mobilerest/mobile-rest-reviews/aurelia/solenne/2016/coupe/editorial";
// No query here, although the request carries submodel=coupe: requestsTo and script match on the
// path, and the query is checked apart through param().
const char* const kGrade = "/api/vehicle/v2/grade/aurelia/solenne/2016";
// The star stands for the page number, so one pattern holds, scripts or counts requests for
// different pages.
const char* const kPages = "/mobilerest/mobile-rest-reviews/aurelia/solenne/2016/coupe/crr/*";

// Each call makes a new vehicle with no reviews or ratings, so nothing loaded by one case answers
// the next. Passing an empty submodel gives a vehicle for which no review path can be built.
os::Ref<ZVVehicle> solenne(const char* submodel = "coupe") {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Aurelia"));
    v->setModel(std::string("Solenne"));
    v->setYear(std::string("2016"));
    v->setSubmodel(std::string(submodel));
    return v;
}

// Counts callbacks and whether each ran on the main thread, after the call had returned.
struct Calls {
    // Atomic because a callback that wrongly came on a background thread must still be counted
    // without a race.
    std::atomic<int> count{0}, offMain{0};
    bool returned = true;
    // Clears the flag while the loader's arguments are being evaluated, so a callback made inside
    // the loader call itself finds returned still false. The lambda keeps a pointer to this
    // object, so a test has to wait for idle before its Calls goes out of scope.
    ZVReviewsRepository::Callback callback() {
        returned = false;
        return [this] {
            ++count;
            // The thread is tested first: off the main thread the || stops there, and the plain
            // bool returned is read on the main thread alone.
            if (!os::DispatchQueue::isMainThread() || !returned) ++offMain;
        };
    }
    // Has to follow every loader call that was given callback(); without it a correct later
    // callback would be counted in offMain.
    void called() { returned = true; }
};

// Gives each test its own fixture server, points the shared network configuration at it and
// collects log lines. The helpers editorial() and page() wrap the long loader names and do the
// Calls bookkeeping around them.
class ZVReviewsRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        configure();
        // The sink captures the fixture and may be called from worker threads, hence the lock, and
        // hence its removal in TearDown before the members go away.
        os::setLogSink([this](os::LogLevel level, const std::string& line) {
            std::lock_guard lock(mutex);
            logs.push_back({level, line});
        });
    }
    void TearDown() override {
        os::setLogSink(nullptr);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Also run by relaunch(). The server outlives a relaunch, so both times the base address is
    // the same.
    void configure() {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    // Imitates quitting and starting the app. Pending document writes are flushed first, since the
    // new store can read only what reached the sandbox; the configuration is set again last, after
    // the singletons are gone.
    void relaunch() {
        ZCDocumentStore::waitForFlush();
        os::resetAllSingletons();
        configure();
    }
    // Compares the whole line and its level, so a test has to quote the message exactly as the
    // repository logs it.
    bool logged(os::LogLevel level, const std::string& line) {
        std::lock_guard lock(mutex);
        for (const auto& [l, text] : logs)
            if (l == level && text == line) return true;
        return false;
    }
    // Fetched anew on each use and not kept in a member, because relaunch() drops the singletons
    // and a kept reference would go on using the old repository.
    auto repository() { return ZVReviewsRepository::sharedInstance(); }
    void editorial(const os::Ref<ZVVehicle>& v, Calls& calls, ZCDownloadDelegate::Key key = nullptr) {
        repository()->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(v, calls.callback(), key);
        calls.called();
    }
    // The page size is fixed at 2 so that the fixture's five reviews spread over three pages: two,
    // two and one. Sort 2 is DATE.
    void page(const os::Ref<ZVVehicle>& v, long number, Calls& calls, std::int32_t sort = 2, ZCDownloadDelegate::Key key = nullptr) {
        repository()->loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(v, number, 2, sort,
                                                                                                      calls.callback(), key);
        calls.called();
    }

    os::testing::FixtureServer server;
    std::mutex mutex;
    std::vector<std::pair<os::LogLevel, std::string>> logs;
};

// The path builders are static and need neither server nor configuration, so this test does
// without the fixture.
TEST(ZVReviewsPathsTest, PathsAndSortTexts) {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Land Rover"));
    v->setModel(std::string("Range Rover Sport"));
    v->setYear(std::string("2015"));
    v->setSubmodel(std::string("suv"));
    // Make and model become lower case with hyphens for spaces: "Range Rover Sport" gives
    // range-rover-sport.
    EXPECT_EQ(ZVReviewsRepository::editorialPath(*v), Text("/mobilerest/mobile-rest-reviews/land-rover/range-rover-sport/2015/suv/editorial"));
    // The grade service takes the submodel as a query parameter, where the review paths have it as
    // a segment.
    EXPECT_EQ(ZVReviewsRepository::gradePath(*v), Text("/api/vehicle/v2/grade/land-rover/range-rover-sport/2015?submodel=suv"));
    EXPECT_EQ(ZVReviewsRepository::consumerReviewPath(*v, 3), Text("/mobilerest/mobile-rest-reviews/land-rover/range-rover-sport/2015/suv/crr/3"));
    // The index path drops the spaces where the others put hyphens: rangeroversport, not
    // range-rover-sport.
    EXPECT_EQ(ZVReviewsRepository::reviewIndexPath(*v), Text("/mobilerest/mobile-rest-reviews/landrover/rangeroversport/2015/suv/index"));
    // Names from the service cannot add segments or a query.
    v->setModel(std::string("A&B?x=1#y"));
    // The submodel is escaped but not hyphenated: its space turns into %20 and its slash into %2F,
    // so "../sedan plus" remains a single segment.
    v->setSubmodel(std::string("../sedan plus"));
    EXPECT_EQ(ZVReviewsRepository::editorialPath(*v),
              Text("/mobilerest/mobile-rest-reviews/land-rover/a%26b%3Fx%3D1%23y/2015/..%2Fsedan%20plus/editorial"));
    EXPECT_EQ(ZVReviewsRepository::gradePath(*v), Text("/api/vehicle/v2/grade/land-rover/a%26b%3Fx%3D1%23y/2015?submodel=..%2Fsedan%20plus"));
    // Without a submodel there is no grade path either, although there it is only a query
    // parameter.
    v->setSubmodel(std::nullopt);
    EXPECT_FALSE(ZVReviewsRepository::editorialPath(*v));
    EXPECT_FALSE(ZVReviewsRepository::gradePath(*v));

    auto dealer = os::make<ZVDealer>();
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    dealer->setLocationId(ZVLocationId("77"));
    // The state comes out of the joined address text: "Springfield, IL 62701" yields IL. Pages
    // count from 0.
    EXPECT_EQ(ZVReviewsRepository::dealerReviewPath(*dealer, 0), Text("/mobilerest/mobile-rest-reviews/drr/IL/77/0"));
    dealer->setLocationId(ZVLocationId("7/7"));
    EXPECT_EQ(ZVReviewsRepository::dealerReviewPath(*dealer, 1), Text("/mobilerest/mobile-rest-reviews/drr/IL/7%2F7/1"));
    dealer->setLocationId(std::nullopt);
    EXPECT_FALSE(ZVReviewsRepository::dealerReviewPath(*dealer, 0));

    auto review = ZVReview::review(true);
    EXPECT_FALSE(ZVReviewsRepository::reviewDetailsPath(*review));
    review->setReviewId(std::string("R-1?fmt=xml"));
    // The question mark inside the id is escaped, which leaves the builder's own fmt=json as the
    // only query.
    EXPECT_EQ(ZVReviewsRepository::reviewDetailsPath(*review), Text("/api/vehiclereviews/v2/R-1%3Ffmt%3Dxml?fmt=json"));

    EXPECT_EQ(ZVReviewsRepository::sortOrderToString(0), Text("HIGHEST_RATING"));
    EXPECT_EQ(ZVReviewsRepository::sortOrderToString(1), Text("LOWEST_RATING"));
    EXPECT_EQ(ZVReviewsRepository::sortOrderToString(2), Text("DATE"));
    // A number outside 0 to 2 gives no text; the page request then goes out without a sort
    // parameter, as PageRuleSortAndFailures shows.
    EXPECT_EQ(ZVReviewsRepository::sortOrderToString(5), std::nullopt);
    EXPECT_EQ(ZVReviewsRepository::sortOrderToString(-1), std::nullopt);
}

// One call makes two requests in a row, the editorial and then its grade, and calls back once when
// both are done.
TEST_F(ZVReviewsRepositoryTest, EditorialThenGradeKeptOnTheVehicle) {
    auto v = solenne();
    Calls calls;
    editorial(v, calls);
    // Still zero right after the call: the result arrives on a later turn of the main queue.
    EXPECT_EQ(calls.count, 0);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.offMain, 0);
    ASSERT_TRUE(v->reviews() && v->reviews()->editorial());
    auto e = v->reviews()->editorial();
    EXPECT_EQ(e->vehicle(), v);
    EXPECT_TRUE(e->hasEditorialContent());
    ASSERT_TRUE(e->editorialGrade());
    EXPECT_FALSE(e->editorialGrade()->empty());
    auto grades = server.requestsTo(kGrade);
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0].param("submodel"), Text("coupe"));
    // The sequence numbers prove the order. The grade is stored on the editorial, so it is
    // requested only once there is one.
    EXPECT_GT(grades[0].sequence, server.requestsTo(kEditorial)[0].sequence);
    // The editorial response's first page came along.
    EXPECT_GT(v->reviews()->consumerReviewsCount(), 0);

    // Held with its grade: answered at once, on a later turn.
    editorial(v, calls);
    // Even an answer that needs no request is not given inside the call, so callers see the same
    // order of events in both cases.
    EXPECT_EQ(calls.count, 1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(server.requestsTo(kEditorial).size(), 1u);
    EXPECT_EQ(server.requestsTo(kGrade).size(), 1u);
}

// A grade that can't be had must not cost the user the editorial: the review stays, the callback
// comes, and only the missing part is fetched next time.
TEST_F(ZVReviewsRepositoryTest, FailedGradeAndGradeOnlyRequest) {
    struct Case {
        backend::ScriptedReply reply;
    };
    // Three ways to fail: an error status, a grade that is a number and not a string, and a body
    // that isn't JSON at all.
    for (auto reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.body = std::string(R"({"grade":4})")},
                       backend::ScriptedReply{.body = std::string("A")}}) {
        // Resetting clears scripted replies and recorded requests alike; the counts after the
        // second reset rely on that, as the first round did request the editorial.
        server.backend().reset();
        server.backend().script("GET", kGrade, reply);
        auto v = solenne();
        Calls calls;
        editorial(v, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls.count, 1);
        ASSERT_TRUE(v->reviews() && v->reviews()->hasEditorial());
        EXPECT_EQ(v->reviews()->editorial()->editorialGrade(), std::nullopt);

        // The next call asks for the grade alone.
        server.backend().reset();
        server.backend().script("GET", kGrade, {.body = std::string(R"({"grade":"B+"})")});
        editorial(v, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls.count, 2);
        EXPECT_EQ(calls.offMain, 0);
        // The editorial from the first round is still on the vehicle, so a held review with no
        // grade leads to the grade request alone.
        EXPECT_TRUE(server.requestsTo(kEditorial).empty());
        EXPECT_EQ(server.requestsTo(kGrade).size(), 1u);
        EXPECT_EQ(v->reviews()->editorial()->editorialGrade(), Text("B+"));
    }
}

TEST_F(ZVReviewsRepositoryTest, FailedOrMistypedEditorialLeavesNoReview) {
    // Error status, a JSON array, HTML, a body cut short and a dropped connection all have to end
    // the same way: one callback and no editorial.
    for (auto reply : {backend::ScriptedReply{.status = 404}, backend::ScriptedReply{.body = std::string("[1,2]")},
                       backend::ScriptedReply{.body = std::string("<html>")}, backend::ScriptedReply{.truncated = true},
                       backend::ScriptedReply{.closeConnection = true}}) {
        server.backend().reset();
        server.backend().script("GET", kEditorial, reply);
        auto v = solenne();
        Calls calls;
        editorial(v, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls.count, 1);
        EXPECT_EQ(calls.offMain, 0);
        EXPECT_FALSE(v->reviews() && v->reviews()->hasEditorial());
        // With no editorial to attach it to, the grade request is not made.
        EXPECT_TRUE(server.requestsTo(kGrade).empty());
    }
}

TEST_F(ZVReviewsRepositoryTest, NamesReachTheServiceAsOneSegment) {
    auto v = solenne("coupe #2");
    v->setModel(std::string("Solenne & Co?x=1"));
    Calls calls;
    editorial(v, calls);
    page(v, 0, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 2);
    auto sent = server.requests();
    // Just two requests, since neither name has a fixture editorial and the grade step is
    // therefore not reached.
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        // r.path is the decoded form and r.target the raw one. Checking both shows that the
        // reserved characters travelled escaped and came back as part of one segment each.
        EXPECT_TRUE(r.path.starts_with("/mobilerest/mobile-rest-reviews/aurelia/solenne-&-co?x=1/2016/coupe #2/")) << r.path;
        EXPECT_NE(r.target.find("solenne-%26-co%3Fx%3D1/2016/coupe%20%232/"), std::string::npos) << r.target;
    }
}

// Covers which page numbers lead to a request, how the sort order reaches the query, and that a
// failed page leaves the loaded reviews as they were.
TEST_F(ZVReviewsRepositoryTest, PageRuleSortAndFailures) {
    auto v = solenne();
    Calls calls;
    page(v, 0, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(v->reviews()->lastPageLoaded(), 0);
    EXPECT_EQ(v->reviews()->consumerReviewsCount(), 2);
    EXPECT_EQ(v->reviews()->totalConsumerReviewCount(), 5);
    // Two of five reviews are held, so there is more to load.
    EXPECT_TRUE(v->reviews()->moreComing());
    auto sent = server.requestsTo(kPages);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "pageSize=2&sort=DATE");

    // Pretends pages up to 2 were loaded. Page 1 then lies below the last one and is answered by a
    // callback alone.
    v->reviews()->setLastPageLoaded(2);
    server.clearRequests();
    page(v, 1, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 2);
    EXPECT_TRUE(server.requestsTo(kPages).empty());
    // Page 2 equals the last page loaded and is still requested; only lower numbers are skipped.
    // Sort 5 has no text, so its query is pageSize=2 and nothing else.
    page(v, 2, calls, 5);
    page(v, 3, calls, 0);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 4);
    sent = server.requestsTo(kPages);
    ASSERT_EQ(sent.size(), 2u);
    // Both requests are under way together and may arrive in either order, so the targets are
    // compared as a set.
    std::set<std::string> targets{sent[0].target, sent[1].target};
    EXPECT_TRUE(targets.count("/mobilerest/mobile-rest-reviews/aurelia/solenne/2016/coupe/crr/2?pageSize=2"));
    EXPECT_TRUE(targets.count("/mobilerest/mobile-rest-reviews/aurelia/solenne/2016/coupe/crr/3?pageSize=2&sort=HIGHEST_RATING"));
    // Page 0 brought reviews 1 and 2, page 2 starts at review 5 and adds one, page 3 would start
    // at review 7 and adds none: 2 + 1 = 3.
    EXPECT_EQ(v->reviews()->consumerReviewsCount(), 3);  // page 3 of 2 lies past the fifth review

    // A failed page and a body that is no JSON object change nothing and still call back.
    long count = v->reviews()->consumerReviewsCount();
    std::int32_t last = v->reviews()->lastPageLoaded();
    for (auto reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.body = std::string("not json")},
                       backend::ScriptedReply{.body = std::string("\"text\"")}, backend::ScriptedReply{.malformed = true}}) {
        server.backend().reset();
        server.backend().script("GET", kPages, reply);
        // Page 7 lies above the last loaded page, so the page rule lets it through and the
        // scripted failure is really met.
        page(v, 7, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(v->reviews()->lastPageLoaded(), last);
        EXPECT_EQ(v->reviews()->consumerReviewsCount(), count);
    }
    // Four earlier calls plus one for each of the four failing replies.
    EXPECT_EQ(calls.count, 8);
    EXPECT_EQ(calls.offMain, 0);
}

// One key covers both kinds of request, so a screen that goes away can drop all it started with a
// single cancel.
TEST_F(ZVReviewsRepositoryTest, CancelledRequestsNeverCallBack) {
    server.backend().hold(kPages);
    server.backend().hold(kEditorial);
    auto v = solenne();
    auto key = os::make<os::Object>();
    Calls calls;
    page(v, 0, calls, 2, key);
    editorial(v, calls, key);
    // Waits until both requests have reached the server; otherwise the cancel might hit requests
    // not yet sent and the test would prove less.
    ASSERT_TRUE(server.backend().waitForHeld(kPages, 1));
    ASSERT_TRUE(server.backend().waitForHeld(kEditorial, 1));
    ZCDownloadDelegate::sharedInstance()->cancelDownloadsWithKey(key);
    // Replies are let go only after the cancel, to show that a late answer neither calls back nor
    // touches the vehicle.
    server.backend().release(kPages);
    server.backend().release(kEditorial);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 0);
    // Not even an empty reviews object is created for a cancelled load.
    EXPECT_FALSE(v->reviews());
    EXPECT_TRUE(server.requestsTo(kGrade).empty());
}

TEST_F(ZVReviewsRepositoryTest, OverlappingRequestsForOnePageBothApplyOnce) {
    server.backend().hold(kPages);
    server.backend().script("GET", kPages, {.delay = std::chrono::milliseconds(50)});
    auto v = solenne();
    Calls calls;
    page(v, 0, calls);
    page(v, 0, calls);
    // Two held requests show that the second call isn't folded into the first: each goes to the
    // server and each gets its own callback.
    ASSERT_TRUE(server.backend().waitForHeld(kPages, 2));
    EXPECT_EQ(calls.count, 0);
    server.backend().release(kPages);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(calls.offMain, 0);
    EXPECT_EQ(v->reviews()->consumerReviewsCount(), 2);  // merged by id
    EXPECT_EQ(v->reviews()->lastPageLoaded(), 0);
}

// Two separate rules: a loader given no callback makes no request, and a loader given a callback
// but nothing to ask for still calls back once.
TEST_F(ZVReviewsRepositoryTest, MissingCallbackOrVehicle) {
    auto v = solenne();
    repository()->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(v, nullptr, nullptr);
    repository()->loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(v, 0, 10, 2, nullptr, nullptr);
    repository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(os::make<ZVDealer>(), 0, 10, 2,
                                                                                               nullptr, nullptr);
    repository()->loadReviewIndexForVehiclePageSizeSortOrderWithCallbackAndCancellationKey(v, 10, 2, nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requests().empty());
    // The wording is matched whole, so the odd spelling of these messages has to be kept here and
    // in the repository together.
    EXPECT_TRUE(logged(os::LogLevel::Error, "**** Warning loadReviewIndexForVehicle:withCallback: requires a callback."));
    EXPECT_TRUE(logged(os::LogLevel::Error, "loadConsumerReviewForVehicle:page:pageSizewithCallback: requires a callback."));

    // Nothing to ask for: one callback, later, without a request.
    Calls calls;
    editorial(nullptr, calls);
    page(nullptr, 0, calls);
    editorial(solenne(""), calls);
    repository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(nullptr, 0, 10, 2, calls.callback(), nullptr);
    repository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(os::make<ZVDealer>(), 0, 10, 2,
                                                                                               calls.callback(), nullptr);
    // A new review has no id and so no details path; the callback still comes. The line after it
    // passes neither review nor callback and only has to do nothing.
    repository()->loadConsumerReviewDetailsForReviewWithCallBack(ZVReview::review(true), calls.callback());
    repository()->loadConsumerReviewDetailsForReviewWithCallBack(nullptr, nullptr);
    calls.called();
    EXPECT_EQ(calls.count, 0);
    ASSERT_TRUE(os::testing::waitForIdle());
    // One for each of the six loader calls above that had a callback; the last, with none, adds
    // nothing.
    EXPECT_EQ(calls.count, 6);
    EXPECT_EQ(calls.offMain, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZVReviewsRepositoryTest, DealerPagesAndReviewDetails) {
    auto dealer = os::make<ZVDealer>();
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    dealer->setLocationId(ZVLocationId("71"));
    Calls calls;
    repository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(dealer, 0, 10, 2, calls.callback(), nullptr);
    calls.called();
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(calls.count, 1);
    ASSERT_TRUE(dealer->reviews());
    // Ten of the dealer's fourteen reviews fill page 0; page 1 brings the remaining four, after
    // which moreComing is false.
    EXPECT_EQ(dealer->reviews()->consumerReviewsCount(), 10);
    EXPECT_EQ(dealer->reviews()->totalConsumerReviewCount(), 14);
    EXPECT_TRUE(dealer->reviews()->moreComing());
    EXPECT_EQ(dealer->reviews()->lastPageLoaded(), 0);
    repository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(dealer, 1, 10, 2, calls.callback(), nullptr);
    calls.called();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(dealer->reviews()->consumerReviewsCount(), 14);
    EXPECT_FALSE(dealer->reviews()->moreComing());
    auto sent = server.requestsTo("/mobilerest/mobile-rest-reviews/drr/*");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].target, "/mobilerest/mobile-rest-reviews/drr/IL/71/1?pageSize=10&sort=DATE");

    // The category ratings of one owner review; a type the service adds later is left out.
    auto v = solenne();
    page(v, 0, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto review = v->reviews()->consumerReviewWithIndex(0);
    ASSERT_TRUE(review && review->reviewId());
    repository()->loadConsumerReviewDetailsForReviewWithCallBack(review, calls.callback());
    calls.called();
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two dealer pages, one vehicle page and one details request.
    EXPECT_EQ(calls.count, 4);
    EXPECT_EQ(calls.offMain, 0);
    ASSERT_GE(review->consumerRatings().size(), 8u);
    EXPECT_EQ(review->consumerRatings()[0]->categoryDisplayName(), Text("Performance"));
    for (const auto& r : review->consumerRatings()) EXPECT_TRUE(r->categoryDisplayName()) << r->category();
    // Repeated calls repeat the request; a failed one keeps the ratings.
    server.backend().script("GET", "/api/vehiclereviews/v2/*", {.status = 503});
    // Unlike the page loaders, this one sends its request even without a callback, as the count of
    // two below shows.
    repository()->loadConsumerReviewDetailsForReviewWithCallBack(review, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo("/api/vehiclereviews/v2/*").size(), 2u);
    EXPECT_GE(review->consumerRatings().size(), 8u);
}

// Inherits the server, log capture and relaunch, and adds vehicles with a default style, whose id
// is the key of a safety request.
class ZVSafetyRatingRepositoryTest : public ZVReviewsRepositoryTest {
protected:
    // The id goes straight into the path: 200100037 asks for mobile-rest-safety/200100037.
    os::Ref<ZVVehicle> rated(std::int64_t styleId) {
        auto v = solenne();
        auto style = ZVStyle::styleWithTrim(nullptr);
        style->setStyleId(styleId);
        v->setDefaultStyle(style);
        return v;
    }
    void load(const os::Ref<ZVVehicle>& v, Calls& calls) {
        ZVSafetyRatingRepository::sharedInstance()->loadSafetyRatingsForVehicleWithCallback(v, calls.callback());
        calls.called();
    }
};

// Ratings already on the vehicle are not requested again, and a vehicle without a style id leads
// to a callback but no request.
TEST_F(ZVSafetyRatingRepositoryTest, OncePerVehicleByDefaultStyle) {
    auto v = rated(200100037);
    Calls calls;
    load(v, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 1);
    ASSERT_TRUE(v->safetyRatings());
    EXPECT_EQ(v->safetyRatings()->vehicle(), v);
    EXPECT_NE(v->safetyRatings()->frontalOffset(), 0);
    EXPECT_TRUE(v->safetyRatings()->overallVehicleRating());
    load(v, calls);
    EXPECT_EQ(calls.count, 1);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.count, 2);
    // The wildcard count and the exact count are both one, so the single request was the one for
    // this style.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-safety/*").size(), 1u);
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-safety/200100037").size(), 1u);

    // No default style, or no id: nothing to ask for.
    load(solenne(), calls);
    load(rated(0), calls);
    auto noId = solenne();
    noId->setDefaultStyle(ZVStyle::styleWithTrim(nullptr));
    load(noId, calls);
    load(nullptr, calls);
    ZVSafetyRatingRepository::sharedInstance()->loadSafetyRatingsForVehicleWithCallback(v, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two loads of the first vehicle and four of the vehicles below it. The call with a null
    // callback adds only a log line.
    EXPECT_EQ(calls.count, 6);
    EXPECT_EQ(calls.offMain, 0);
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-safety/*").size(), 2u);  // style id 0 is asked for
    EXPECT_TRUE(logged(os::LogLevel::Error, "Callback is required on ZVSafetyRatingRepository.loadSafetyRatingsForVehicle:withCallback:"));
}

// Each bad reply is followed by a good one for the same vehicle, which shows that a failure isn't
// remembered as an answer.
TEST_F(ZVSafetyRatingRepositoryTest, EmptyOrFailedRepliesAskAgain) {
    Calls calls;
    // The first reply is a valid JSON object with nothing in it; it counts as no ratings, just
    // like the failures after it.
    for (auto reply : {backend::ScriptedReply{.body = std::string("{}")}, backend::ScriptedReply{.status = 500},
                       backend::ScriptedReply{.body = std::string("[]")}, backend::ScriptedReply{.body = std::string("<p>")},
                       backend::ScriptedReply{.truncated = true}}) {
        server.backend().reset();
        server.backend().script("GET", "/mobilerest/mobile-rest-safety/200100037", reply);
        auto v = rated(200100037);
        load(v, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_FALSE(v->safetyRatings());
        // Drops the scripted reply, so the fixture's own ratings are served, and clears the
        // record, so the count below covers the second load alone.
        server.backend().reset();
        load(v, calls);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_TRUE(v->safetyRatings());
        EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-safety/*").size(), 1u);
    }
    // Five replies, two loads each.
    EXPECT_EQ(calls.count, 10);
    EXPECT_EQ(calls.offMain, 0);
}

TEST_F(ZVSafetyRatingRepositoryTest, RecentsKeepReviewsAndSafetyAcrossARelaunch) {
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    auto v = rated(200100037);
    bool added = false;
    // The vehicle has to be among the recents before anything is loaded for it, as the results are
    // stored along with that list.
    ZVVehicleRepository::sharedInstance()->addVehicleToRecentsWithCallback(v, [&](os::Ref<ZVVehicle>) { added = true; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(added);
    // Each load stores the recents.
    Calls calls;
    editorial(v, calls);
    load(v, calls);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(v->reviews()->editorial()->editorialGrade());
    auto frontal = v->safetyRatings()->frontalOffset();
    auto pros = v->reviews()->editorial()->pros();
    // Writes happen in the background, so the document is read back only after the flush.
    ZCDocumentStore::waitForFlush();
    auto before = ZCDocumentStore::defaultDocumentStore()->jsonArrayWithId(ZVVehicleRepository::kRecentsDocument);
    ASSERT_TRUE(before && before->size() == 1) << (before ? os::Value(*before).description() : "none");

    relaunch();
    // The same server goes on running, so the earlier requests have to be forgotten before
    // counting what the new start asks for.
    server.clearRequests();
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    ZVVehicleRepository::sharedInstance()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto recents = ZVVehicleRepository::sharedInstance()->recentVehicles();
    ASSERT_EQ(recents.size(), 1u);
    auto r = recents[0];
    ASSERT_TRUE(r->reviews() && r->reviews()->editorial());
    EXPECT_EQ(r->reviews()->editorial()->pros(), pros);
    EXPECT_EQ(r->reviews()->editorial()->editorialGrade(), std::nullopt);  // the document keeps no grade
    // The stored document carries the editorial but no owner reviews; those are loaded again by
    // page.
    EXPECT_EQ(r->reviews()->consumerReviewsCount(), 0);
    ASSERT_TRUE(r->safetyRatings());
    EXPECT_EQ(r->safetyRatings()->frontalOffset(), frontal);

    // Only the grade is asked for again, and it is stored with the recents.
    Calls again;
    editorial(r, again);
    load(r, again);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(again.count, 2);
    // Editorial and ratings restored from the document count as held, so neither is requested
    // again.
    EXPECT_TRUE(server.requestsTo(kEditorial).empty());
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-safety/*").empty());
    EXPECT_EQ(server.requestsTo(kGrade).size(), 1u);
    ASSERT_TRUE(r->reviews()->editorial()->editorialGrade());
    ZCDocumentStore::waitForFlush();
    auto stored = ZCDocumentStore::defaultDocumentStore()->jsonArrayWithId(ZVVehicleRepository::kRecentsDocument);
    ASSERT_TRUE(stored && stored->size() == 1);
    EXPECT_TRUE((*stored)[0]["reviews"]["editorial"].isDictionary());
    // The grade now sits on the vehicle in memory but is left out of the document, so each
    // relaunch fetches it afresh.
    EXPECT_FALSE((*stored)[0]["reviews"]["editorial"].dictionary()->contains("grade"));
    // Ratings are stored as the service's text and turned back into numbers on reading, which is
    // why the number from before the relaunch compares equal.
    EXPECT_EQ((*stored)[0]["safetyRatings"]["iihsFrontalOffset"], os::Value(ZVSafetyRating::iihsRatingToString(frontal)));
}

TEST_F(ZVSafetyRatingRepositoryTest, AnOlderRecentsFileStillReads) {
    // As the earlier build wrote it: the service's dictionaries kept as they came, owner pages
    // and odd values included.
    auto older = os::JSONReader::read(std::string_view(R"([{"make":"Aurelia","model":"Solenne","year":"2016",
      "submodel":"coupe","reviews":{"editorial":{"pro":"<p>Old pro</p>","grade":"A"},
      "crrReviews":{"reviews":[{"reviewId":"R-1","title":"Kept"}],"totalConsumerReviewCount":1}},
      "safetyRatings":{"iihsSideImpact":"Good","nhtsaOverall":"4 stars","extra":true}},
      {"make":"Aurelia","model":"Varo","year":"2015","submodel":"sedan","reviews":"broken","safetyRatings":[1]}])"));
    ASSERT_TRUE(older);
    // The old form is written through the current store and then read by a fresh one, the way an
    // updated app would meet it.
    ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(*older.value().array(), ZVVehicleRepository::kRecentsDocument);
    relaunch();
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    ZVVehicleRepository::sharedInstance()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto recents = ZVVehicleRepository::sharedInstance()->recentVehicles();
    // The second vehicle is kept although its reviews are a string and its ratings an array; only
    // the unreadable parts are lost.
    ASSERT_EQ(recents.size(), 2u);
    auto a = recents[0], b = recents[1];
    // The order of the restored list is not relied on.
    if (a->model() != Text("Solenne")) std::swap(a, b);
    EXPECT_EQ(a->reviews()->editorial()->pros(), Text("<p>Old pro</p>"));
    // The old file does hold a grade, "A", but it is ignored on reading.
    EXPECT_EQ(a->reviews()->editorial()->editorialGrade(), std::nullopt);
    EXPECT_EQ(a->reviews()->consumerReviewWithIndex(0)->userReviewTitle(), Text("Kept"));
    // "Good" reads as 1 and "4 stars" as 4; the unknown key "extra" does no harm.
    EXPECT_EQ(a->safetyRatings()->sideImpact(), 1);
    EXPECT_EQ(a->safetyRatings()->overallVehicleRating(), 4);
    ASSERT_TRUE(b->reviews());  // made for every restored vehicle
    EXPECT_FALSE(b->reviews()->hasEditorial());
    EXPECT_FALSE(b->safetyRatings());
}

}  // namespace
