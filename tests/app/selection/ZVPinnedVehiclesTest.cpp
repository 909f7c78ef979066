/*
 * Checks that pinned styles survive a restart through a JSON file and are fetched anew from the
 * styles service. relaunch() plays the restart: it drops the singletons, while the file on disk
 * and the fixture server stay, so the next sharedInstance() opens what was saved before.
 * Repository work runs in the background, so a test waits for idle before it looks at the file,
 * the requests or the reloaded list. The cases cover pinning, reopening, unpinning, unusable files
 * and retries after failed loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/storage/FileManager.h"
#include "os/testing/Testing.h"

namespace {

const char* kStyles = "/mobilerest/mobile-rest-model/styles";

class PinnedVehiclesTest : public ::testing::Test {
protected:
    void SetUp() override { relaunch(); }
    void TearDown() override {
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Waits first, so that writes and requests still under way finish before their singletons go.
    // The configuration is set after the reset and points the network at the fixture server.
    void relaunch() {
        os::testing::waitForIdle();
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    std::string path() const { return ZVDocument::documentsPathForFileName(ZVDocument::kPinnedVehiclesFileName); }
    os::Value file() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        // Unreadable text yields a default Value, so a comparison with an empty array also proves
        // that the file holds valid JSON.
        auto v = os::JSONReader::read(s.str());
        return v ? v.value() : os::Value();
    }
    // Two real styles from a finder query.
    std::vector<os::Ref<ZHStyle>> someStyles() {
        os::Ref<ZHFinderResult> result;
        ZHFinderRepository::sharedInstance()->finderResultWithResultCompletion(
            os::make<ZHFinderResult>(), [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
        os::testing::waitForIdle();
        return result && result->styles().size() >= 2
                   ? std::vector<os::Ref<ZHStyle>>{result->styles()[0], result->styles()[1]}
                   : std::vector<os::Ref<ZHStyle>>{};
    }
    os::testing::FixtureServer server;
};

TEST_F(PinnedVehiclesTest, CreatedPinnedSavedAndReopened) {
    auto repo = ZVPinnedVehiclesRepository::sharedInstance();
    os::testing::waitForIdle();
    EXPECT_EQ(file(), os::Value(os::Array{}));
    EXPECT_TRUE(server.requestsTo(kStyles).empty());
    auto styles = someStyles();
    ASSERT_EQ(styles.size(), 2u);
    styles[1]->setPublicationState(1);
    int announced = 0;
    repo->addObserver(this, "pinnedStyles", [&](const std::string&, os::Object&) { ++announced; });
    repo->pin(styles[0]);
    repo->pin(styles[1]);
    repo->pin(styles[1]);  // already pinned: nothing
    EXPECT_EQ(announced, 2);
    // The copy is built from the dictionary, so pins are matched by content and not by object
    // identity.
    EXPECT_TRUE(repo->isPinned(*ZHStyle::initWithDictionary(styles[0]->dictionaryValue())));
    EXPECT_TRUE(repo->isSubmodelPinned(*styles[0]));
    repo->removeObserver(this);
    repo->flushAutosave();
    os::testing::waitForIdle();
    auto written = file();
    const os::Array* stored = written.array();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    // The pinned style's own state is stored.
    EXPECT_EQ((*stored)[1].dictionary()->get("publicationState"), os::Value("USED"));

    server.clearRequests();
    relaunch();
    auto again = ZVPinnedVehiclesRepository::sharedInstance();
    os::testing::waitForIdle();
    // Both pinned styles are fetched with a single request.
    EXPECT_EQ(server.requestsTo(kStyles).size(), 1u);
    ASSERT_EQ(again->pinnedStyles().size(), 2u);

    // Unpinning forgets saved options only when the style is not recently viewed.
    std::vector<std::int64_t> removed;
    struct Removal : ZVStyleOptionsRemoval {
        std::vector<std::int64_t>* removed;
        void removeOptionsOfStyle(const ZHStyle& s) override { removed->push_back(*s.styleId()); }
    };
    struct Recent : ZVRecentStyleQuery {
        std::optional<std::int64_t> recentId;
        // Two empty optionals compare equal, so recentId must be set before this is asked about a
        // style without an id.
        bool isStyleRecentlyViewed(const ZHStyle& s) override { return s.styleId() == recentId; }
    };
    auto removal = std::make_shared<Removal>();
    removal->removed = &removed;
    auto recent = std::make_shared<Recent>();
    recent->recentId = styles[0]->styleId();
    ZVServices::shared().provide<ZVStyleOptionsRemoval>(removal);
    ZVServices::shared().provide<ZVRecentStyleQuery>(recent);
    // styles[0] is the recent one and keeps its options; unpinning styles[1] reports its id. Both
    // are objects from before the relaunch, so unpin() too finds its entry by content.
    again->unpin(styles[0]);
    again->unpin(styles[1]);
    EXPECT_EQ(removed, (std::vector<std::int64_t>{*styles[1]->styleId()}));
    EXPECT_TRUE(again->pinnedStyles().empty());
}

TEST_F(PinnedVehiclesTest, DamagedOrOddFilesOpenEmptyAndFailedLoadsRetry) {
    // An empty file, broken JSON, an object in place of the array, and an array without one usable
    // entry: each opens as an empty list and sends no request.
    for (const char* content : {"", "{not json", "{\"styleId\": 1}", "[1, \"x\", {\"styleId\": \"y\"}]"}) {
        { std::ofstream(path()) << content; }
        server.clearRequests();
        relaunch();
        auto repo = ZVPinnedVehiclesRepository::sharedInstance();
        os::testing::waitForIdle();
        EXPECT_TRUE(repo->pinnedStyles().empty()) << content;
        EXPECT_TRUE(server.requestsTo(kStyles).empty()) << content;
    }
    { std::ofstream(path()) << R"([{"styleId": 1, "subModelIdentifier": "sedan", "publicationState": "NEW"}])"; }
    // Scripted before the relaunch because opening already sends the first request. Requests 1 and
    // 2 get the 500, a retry follows within 10.1 after each, and the third succeeds.
    server.backend().script("POST", kStyles, {.status = 500, .times = 2});
    server.clearRequests();
    relaunch();
    auto repo = ZVPinnedVehiclesRepository::sharedInstance();
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kStyles).size(), 1u);
    os::testing::advance(10.1);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kStyles).size(), 2u);
    os::testing::advance(10.1);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kStyles).size(), 3u);
    os::testing::advance(10.1);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kStyles).size(), 3u);  // succeeded: no more retries
    // The file is never rewritten by reading.
    auto kept = file();
    ASSERT_TRUE(kept.array());
    EXPECT_EQ(kept.array()->size(), 1u);
}

}  // namespace
