/*
 * Follows the make, model and year catalogue from its cache file and the back end to its callers.
 * A load takes makes from the file when it can, asks the server when the file is missing, stale or
 * unreadable, and reports through a callback and a notice. The fixture counts both and records
 * whether either came off the main thread, while the server's request list shows whether the
 * network was used. Cache age and the retry delay run on a simulated clock that the tests advance,
 * and relaunch rebuilds the singletons but leaves the cache file in place, so one run can read
 * what another wrote.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/KeyedArchiver.h"
#include "os/testing/Testing.h"

namespace {

// Used both for scripting replies and for counting requests, so the two cannot drift apart.
const char* kMakesPath = "/mobilerest/mobile-rest-vd/getallmakemodelsforyears";

class ZVMakeModelYearRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { relaunch(); }
    // A new process over the same sandbox and back end.
    void relaunch() {
        // The observer leaves before the singletons are reset, and the configuration and observer
        // are set up again afterwards for the new instances. The counters, the server's request
        // list and the cache file are left alone, so a test that compares counts across a relaunch
        // must clear them itself.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        observe();
        os::testing::advance(1.0);  // some time passes between runs
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    void observe() {
        // Once offMain is set, nothing clears it, so one check at the end covers the notices and
        // callbacks up to that point.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++notices; if (!os::DispatchQueue::isMainThread()) offMain = true; },
            ZVMakeModelYearRepository::kLoadedNotification);
    }
    // Makes a callback that counts on this fixture, so several loads can share one total. It
    // captures the fixture by pointer and must not run after the test has ended.
    ZVMakeModelYearRepository::Callback counting() {
        return [this] {
            ++callbacks;
            if (!os::DispatchQueue::isMainThread()) offMain = true;
        };
    }
    // A cache file holding one make, written `age` seconds ago.
    void cacheFile(double age, const char* makeName = "Filed") {
        // Mirrors the nesting the repository reads: makes hold models, and models hold groups of a
        // publication state with its list of years. One make is enough, because its count of 1
        // sets it apart from the server's larger catalogue.
        os::Value document(os::Array{os::Value(os::Dictionary{
            {"make", makeName}, {"niceName", "filed"},
            {"models", os::Array{os::Value(os::Dictionary{
                           {"model", "One"}, {"niceName", "one"},
                           {"pss", os::Array{os::Value(os::Dictionary{{"ps", "NEW"}, {"y", os::Array{2015}}})}}})}}})});
        auto path = ZVMakeModelYearRepository::cacheFilePath();
        // A failed assertion ends only this helper and not the calling test, which would then go
        // on without a usable file.
        ASSERT_TRUE(os::KeyedArchiver::archiveRootObjectToFile(document, path));
        // Age is judged by the modification date, so it is moved back after writing. It is worked
        // out from the simulated clock, which means that advancing the clock ages the file as
        // well: an age of 7200 dates it two hours before the present simulated time.
        os::FileManager::defaultManager()->setModificationDate(path, os::Date{os::Clock::now() - age});
    }
    double fileAge() {
        // Gives the age in seconds on the simulated clock, or -1 when there is no modification
        // date to read.
        auto date = os::FileManager::defaultManager()->modificationDateOfItemAtPath(ZVMakeModelYearRepository::cacheFilePath());
        return date ? os::Clock::now() - date->secondsSince1970 : -1;
    }
    os::Ref<ZVMakeModelYearRepository> repository() { return ZVMakeModelYearRepository::sharedInstance(); }

    os::testing::FixtureServer server;
    int callbacks = 0;
    int notices = 0;
    bool offMain = false;
};

TEST_F(ZVMakeModelYearRepositoryTest, FirstStartWithoutCacheFileLoadsOnceAndWritesTheFile) {
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    // Read before any waiting, so it shows that the load only starts here and finishes later.
    EXPECT_TRUE(repository()->makeModelYearCallPending());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(kMakesPath)[0].param("fromYear"), std::optional<std::string>("1990"));
    EXPECT_FALSE(repository()->makeModelYearCallPending());
    ASSERT_TRUE(repository()->hasMakeModelYears());
    EXPECT_GT(repository()->makes()->size(), 3u);
    EXPECT_TRUE(os::FileManager::defaultManager()->fileExistsAtPath(ZVMakeModelYearRepository::cacheFilePath()));

    auto aurelia = repository()->makeForMakeName("Aurelia");
    ASSERT_TRUE(aurelia);
    auto model = aurelia->models()[0];
    // Models are looked up by make name, one space and model name. Matching is case-sensitive,
    // which is why the same key with a small "a" finds nothing below.
    std::string key = "Aurelia " + *model->name();
    EXPECT_EQ(repository()->modelForMakeModelName(key), model);
    EXPECT_EQ(repository()->modelYearsForMakeModelName(key)->size(), model->years().size());
    EXPECT_FALSE(repository()->modelForMakeModelName("aurelia " + *model->name()));

    // Loaded, with a callback: only the callback, on the main queue.
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 1u);
}

TEST_F(ZVMakeModelYearRepositoryTest, FreshAndStaleCacheFiles) {
    // 600 seconds counts as fresh and 7200, used further down, as stale; the limit lies somewhere
    // between.
    cacheFile(600);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(ZVMakeModelYearRepository::cacheFilePath().c_str(), &before), 0);
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    EXPECT_EQ(repository()->makes()->size(), 1u);  // from the file, at once
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(server.requestsTo(kMakesPath).empty());
    EXPECT_FALSE(repository()->shouldRefreshMMYData());
    EXPECT_LT(fileAge(), 1.0);  // dated at the load
    // The file just read is not written again (an atomic write would put a new file there).
    ASSERT_EQ(::stat(ZVMakeModelYearRepository::cacheFilePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);

    relaunch();
    // A relaunch keeps the counters, so the totals from the fresh part have to be cleared before
    // the stale part is counted.
    callbacks = notices = 0;
    cacheFile(7200);
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // A stale file is still used: its makes are reported at once, and the server's answer brings
    // the second callback and notice. Callers must therefore expect to be called twice for one
    // load.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 1u);
    EXPECT_GT(repository()->makes()->size(), 1u);  // the answer replaced the file's makes
}

TEST_F(ZVMakeModelYearRepositoryTest, FailedRefreshKeepsTheMakesHeld) {
    cacheFile(7200);
    server.backend().script("GET", kMakesPath, {.status = 500});
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // A refresh that fails still reports a second time after the report for the file, so a waiting
    // caller is not left without an end.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(notices, 2);
    ASSERT_TRUE(repository()->makes());
    EXPECT_EQ(repository()->makes()->size(), 1u);
    EXPECT_TRUE(repository()->makeForMakeName("Filed"));
    EXPECT_FALSE(repository()->makeModelYearCallPending());

    // These replies arrive but cannot be used: valid JSON of the wrong shape, a body cut short,
    // and malformed data. None of them may push out the makes already held.
    for (backend::ScriptedReply reply : {backend::ScriptedReply{.body = std::string("{\"not\":\"an array\"}")},
                                         backend::ScriptedReply{.truncated = true},
                                         backend::ScriptedReply{.malformed = true}}) {
        server.backend().clearScripts();
        server.backend().script("GET", kMakesPath, reply);
        // Makes the file two hours old again, so that it counts as stale in this pass whatever an
        // earlier load did to its date.
        os::FileManager::defaultManager()->setModificationDate(ZVMakeModelYearRepository::cacheFilePath(),
                                                               os::Date{os::Clock::now() - 7200});
        repository()->loadAllMakesCancellationKey(nullptr, nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_TRUE(repository()->makeForMakeName("Filed"));
    }
}

TEST_F(ZVMakeModelYearRepositoryTest, EmptyOrFailedCatalogueIsRetriedAfterFiveSeconds) {
    // Only the first request gets the empty list; the retry then reaches the normal catalogue.
    server.backend().script("GET", kMakesPath, {.body = std::string("[]"), .times = 1});
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(repository()->makes());
    EXPECT_TRUE(repository()->makes()->empty());
    // An empty answer counts as having a catalogue, but it is not written to the cache file, where
    // it would greet the next launch as valid data.
    EXPECT_TRUE(repository()->hasMakeModelYears());
    EXPECT_FALSE(os::FileManager::defaultManager()->fileExistsAtPath(ZVMakeModelYearRepository::cacheFilePath()));
    // The two steps bracket the delay: at 4.9 seconds there is still one request, and at 5.1 the
    // second has gone out.
    os::testing::advance(4.9);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 1u);
    os::testing::advance(0.2);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 2u);
    EXPECT_GT(repository()->makes()->size(), 1u);
    EXPECT_EQ(callbacks, 1);  // the retry has no callback
    // One notice for the empty answer and one for the retry. Observers hear of the retry, while
    // the original caller does not.
    EXPECT_EQ(notices, 2);

    relaunch();
    server.clearRequests();
    // The successful retry above wrote a cache file, and the relaunch would read it. It has to go
    // so that the next load depends on the server.
    os::FileManager::defaultManager()->removeItemAtPath(ZVMakeModelYearRepository::cacheFilePath());
    // Two dropped connections mean three requests in total: the first load fails, the retry after
    // 5 seconds fails, and the one after 10 succeeds.
    server.backend().script("GET", kMakesPath, {.closeConnection = true, .times = 2});
    repository()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Unlike an empty answer, a failed one leaves no catalogue at all.
    EXPECT_FALSE(repository()->hasMakeModelYears());
    for (int i = 0; i < 2; ++i) {
        os::testing::advance(5.0);
        // Waiting inside the loop lets one retry finish before the clock moves on; the next is
        // only due 5 seconds after that failure.
        ASSERT_TRUE(os::testing::waitForIdle());
    }
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 3u);
    EXPECT_TRUE(repository()->hasMakeModelYears());
}

TEST_F(ZVMakeModelYearRepositoryTest, RelaunchReadsTheCacheFileAndAnUndecodableOneIsReplaced) {
    repository()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Kept as the measure for the later runs: whether the makes come from the file or the server,
    // their number must match.
    auto count = repository()->makes()->size();
    relaunch();
    // Forgets the first run's request, so the later counts begin at zero.
    server.clearRequests();
    repository()->loadAllMakesCancellationKey(nullptr, nullptr);
    // Checked before any waiting: makes from the cache file have to be there when the load call
    // returns.
    ASSERT_TRUE(repository()->makes());
    EXPECT_EQ(repository()->makes()->size(), count);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(kMakesPath).empty());

    relaunch();
    ASSERT_TRUE(os::FileManager::defaultManager()->writeText("garbage", ZVMakeModelYearRepository::cacheFilePath(), true));
    repository()->loadAllMakesCancellationKey(counting(), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(kMakesPath).size(), 1u);
    EXPECT_EQ(repository()->makes()->size(), count);
    // An unreadable file brings no early report; the only callback belongs to the server's answer.
    EXPECT_EQ(callbacks, 1);
    relaunch();
    repository()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(repository()->makes());
    EXPECT_EQ(repository()->makes()->size(), count);  // the answer replaced the file
}

TEST_F(ZVMakeModelYearRepositoryTest, SubmodelsOnDemand) {
    repository()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto make = repository()->makeForMakeName("Aurelia");
    auto model = make->models()[0];
    auto year = model->years()[0];
    // Atomic, so that the count holds even if a callback came in on another thread, which is the
    // very fault onMain is there to detect.
    std::atomic<int> done{0};
    bool onMain = true;
    auto item = repository()->findSubmodelsForModelYearCallbackCancellationKey(
        year, [&] { ++done; onMain = onMain && os::DispatchQueue::isMainThread(); }, nullptr);
    // A work item is returned when a request is on its way. The second call below returns none,
    // because the submodels are already held, yet its callback still runs.
    EXPECT_TRUE(item);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(year->hasSubmodels());
    // The newest request is taken, which keeps the check independent of earlier ones to the same
    // address.
    auto request = server.requestsTo("/mobilerest/mobile-rest-vd/getsubmodelsformmy").back();
    EXPECT_EQ(request.param("make"), make->niceName());
    EXPECT_EQ(request.param("model"), model->niceName());
    EXPECT_EQ(request.param("year"), year->name());
    EXPECT_EQ(request.param("version"), std::optional<std::string>("2"));
    EXPECT_EQ(request.param("ps"), std::optional<std::string>("NEW"));

    EXPECT_FALSE(repository()->findSubmodelsForModelYearCallbackCancellationKey(year, [&] { ++done; }, nullptr));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(done, 2);
    // Without a callback the same year gives a work item again, even though its submodels are
    // already held.
    EXPECT_TRUE(repository()->findSubmodelsForModelYearCallbackCancellationKey(year, nullptr, nullptr));
    ASSERT_TRUE(os::testing::waitForIdle());

    // Without nice names the display names go and "version" stays out; state 3 asks for "USED".
    auto bare = ZVModel::model();
    bare->setName(std::string("Solo Model"));
    auto bareYear = ZVModelYear::modelYear();
    bareYear->setYear(2016);
    bareYear->setPublicationState(3);
    // Ties the year to its model, from which the request takes the model name. The model belongs
    // to no make, so "make" is left out.
    bare->addModelYears({bareYear});
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/getsubmodelsformmy", {.status = 404});
    repository()->findSubmodelsForModelYearCallbackCancellationKey(bareYear, [&] { ++done; }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The third callback comes despite the 404: callers are told that the search ended, not that
    // it succeeded.
    EXPECT_EQ(done, 3);
    auto last = server.requestsTo("/mobilerest/mobile-rest-vd/getsubmodelsformmy").back();
    EXPECT_EQ(last.param("model"), std::optional<std::string>("Solo Model"));
    EXPECT_FALSE(last.param("version"));
    EXPECT_FALSE(last.param("make"));
    EXPECT_EQ(last.param("ps"), std::optional<std::string>("USED"));
    EXPECT_FALSE(bareYear->hasSubmodels());
    // A failed request must not mark the submodels as unavailable, which would treat an error as a
    // definite answer.
    EXPECT_FALSE(bareYear->submodelsNotAvailable());
}

}  // namespace
