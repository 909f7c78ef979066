/*
 * Tests the list of recently viewed styles and finder searches, which is kept in a JSON file,
 * oldest first. The items themselves come straight from that file, while recentStyles() is a
 * second list, newest first, that is dirty after opening or a memory warning and is refilled by a
 * request to the styles service. Tests push items, save() them, relaunch() to reopen the file and
 * request() the styles. Saving and reloading run in the background, so a wait for idle belongs
 * between an action and its check, except where an answer at once is the point.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "app/selection/ZVRecentRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/testing/Testing.h"

namespace {

const char* kStyles = "/mobilerest/mobile-rest-model/styles";

// Notes, in call order, the styles whose saved options are dropped; one without an id is noted as
// 0.
struct Removal : ZVStyleOptionsRemoval {
    std::vector<std::int64_t> removed;
    void removeOptionsOfStyle(const ZHStyle& s) override { removed.push_back(s.styleId().value_or(0)); }
};

os::Ref<ZHStyle> style(std::int64_t id) {
    return ZHStyle::initWithDictionary(
        os::Dictionary{{"styleId", id}, {"subModelIdentifier", "sedan"}, {"publicationState", "NEW"}});
}

os::Ref<ZHFinderResult> search(const std::vector<std::string>& makes) {
    ZHFacetList facets;
    for (const auto& m : makes) facets.push_back(ZHFacet::initWithFacetTypeName(0, m));
    return os::make<ZHFinderResult>(facets);
}

// What the items are, oldest first: "s<id>" for a style, "f<facet names>" for a finder result.
std::vector<std::string> names(const std::vector<os::Ref<os::Object>>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) {
        if (auto s = std::dynamic_pointer_cast<ZHStyle>(i)) out.push_back("s" + std::to_string(s->styleId().value_or(0)));
        else if (auto r = std::dynamic_pointer_cast<ZHFinderResult>(i)) {
            // Facet names follow each other without a separator in the order the result holds
            // them, so the text shows which of two equal searches was kept; a search without
            // facets reads "f".
            std::string n = "f";
            for (const auto& f : r->selectedFacets()) n += f->name();
            out.push_back(n);
        } else out.push_back("?");
    }
    return out;
}

std::vector<std::int64_t> ids(const std::vector<os::Ref<ZHStyle>>& styles) {
    std::vector<std::int64_t> out;
    for (const auto& s : styles) out.push_back(s->styleId().value_or(0));
    return out;
}

class RecentRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        relaunch();
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++notices; }, ZVRecentRepository::kChangedNotification);
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Acts as an app restart: the file and the fixture server stay, the singletons go. Waiting
    // first lets pending writes and requests finish while their owners still exist.
    void relaunch() {
        os::testing::waitForIdle();
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    // Flushing starts the write and the wait lets it end; without the wait a test could read the
    // file too early.
    void save() {
        ZVRecentRepository::sharedInstance()->flushAutosave();
        os::testing::waitForIdle();
    }
    std::string path() const { return ZVDocument::documentsPathForFileName(ZVDocument::kRecentlyViewedFileName); }
    // Gives the raw text, since some checks are about the characters and not the parsed value. A
    // missing file reads as an empty string.
    std::string fileText() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Real styles of the fixture, from a finder query.
    std::vector<os::Ref<ZHStyle>> fixtureStyles() {
        os::Ref<ZHFinderResult> result;
        ZHFinderRepository::sharedInstance()->finderResultWithResultCompletion(
            os::make<ZHFinderResult>(), [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
        os::testing::waitForIdle();
        return result ? result->styles() : std::vector<os::Ref<ZHStyle>>{};
    }
    // Asks for the recent styles; the answers land in `answers`.
    struct Answer {
        std::vector<std::int64_t> ids;
        bool failed = false;
    };
    // Appends to the given vector by reference, so the vector has to outlive the callback.
    // Repeated calls with one vector give answers[0], answers[1] and so on, in order of arrival.
    void request(std::vector<Answer>& answers) {
        ZVRecentRepository::sharedInstance()->recentStylesWithCallback(
            [&answers](std::vector<os::Ref<ZHStyle>> styles, std::optional<os::Error> error) {
                answers.push_back({ids(styles), error.has_value()});
            });
    }
    os::testing::FixtureServer server;
    int notices = 0;
};

TEST_F(RecentRepositoryTest, PushesMoveItemsAndTheTwentyFifthDropsTheOldest) {
    auto repo = ZVRecentRepository::sharedInstance();
    os::testing::waitForIdle();
    EXPECT_EQ(fileText(), "[]");  // created at opening
    auto removal = std::make_shared<Removal>();
    ZVServices::shared().provide<ZVStyleOptionsRemoval>(removal);

    auto pinned = style(101);
    ZVPinnedVehiclesRepository::sharedInstance()->pin(pinned);
    repo->pushRecentItem(pinned);
    repo->pushRecentItem(style(102));
    repo->pushRecentItem(search({"Aurelia", "Corvane"}));
    repo->pushRecentItem(style(103));
    // Pushed again: moved to the newest place, not doubled; the same facets in another order are
    // the same search.
    repo->pushRecentItem(style(102));
    repo->pushRecentItem(search({"Corvane", "Aurelia"}));
    // Trace: 101, 102, search, 103; pushing 102 again gives 101, search, 103, 102; the search then
    // moves to the end. The facet order of the later push is the one kept. recentStyles() reads
    // backwards and skips the search.
    EXPECT_EQ(names(repo->recentItems()), (std::vector<std::string>{"s101", "s103", "s102", "fCorvaneAurelia"}));
    EXPECT_EQ(ids(repo->recentStyles()), (std::vector<std::int64_t>{102, 103, 101}));
    // Six pushes, six notices: a move counts as much as a new item, and opening the repository
    // posts none.
    EXPECT_EQ(notices, 6);

    // Another kind of object records nothing but still counts as a change.
    save();
    repo->pushRecentItem(os::make<ZHFacet>());
    repo->pushRecentItem(nullptr);
    EXPECT_EQ(repo->count(), 4u);
    EXPECT_EQ(notices, 8);
    EXPECT_TRUE(repo->hasUnsavedChanges());

    // The recorded items are copies: the caller's object may change afterwards.
    auto mine = style(104);
    repo->pushRecentItem(mine);
    mine->setStyleId(999);
    EXPECT_TRUE(repo->isRecent(*style(104)));
    EXPECT_FALSE(repo->isRecent(*mine));
    // Searches match as whole sets of facets: order is ignored, but a subset is another search.
    EXPECT_TRUE(repo->isRecent(*search({"Aurelia", "Corvane"})));
    EXPECT_FALSE(repo->isRecent(*search({"Aurelia"})));

    // Order now: 101 (pinned), 103, 102, the search, 104; fill up to 24.
    for (std::int64_t id = 200; repo->count() < ZVRecentRepository::kMaxItems; ++id) repo->pushRecentItem(style(id));
    EXPECT_TRUE(removal->removed.empty());
    struct Drop {
        std::int64_t pushed;
        std::string dropped;
        std::vector<std::int64_t> removed;  // options forgotten so far
    };
    // A push into the full list drops the front item. 301 drops 101, whose options stay because it
    // is pinned; 302 and 303 drop 103 and 102 and their options go; 304 drops the search, which
    // triggers no removal, so the removed list stays at two entries.
    for (const Drop& d : std::vector<Drop>{{301, "s101", {}},  // pinned: keeps its options
                                           {302, "s103", {103}},
                                           {303, "s102", {103, 102}},
                                           {304, "fCorvaneAurelia", {103, 102}}}) {  // a search only leaves
        ASSERT_EQ(names(repo->recentItems()).front(), d.dropped);
        repo->pushRecentItem(style(d.pushed));
        EXPECT_EQ(repo->count(), ZVRecentRepository::kMaxItems) << d.pushed;
        EXPECT_NE(names(repo->recentItems()).front(), d.dropped) << d.pushed;
        EXPECT_EQ(removal->removed, d.removed) << d.pushed;
        EXPECT_EQ(repo->recentStyles().front()->styleId(), d.pushed);
    }
    // 101 leaves the recent list like the others; its pin saves its options, not its place.
    for (std::int64_t gone : {101, 102, 103}) {
        auto styles = ids(repo->recentStyles());
        EXPECT_EQ(std::count(styles.begin(), styles.end(), gone), 0) << gone;
    }
}

TEST_F(RecentRepositoryTest, TheFileKeepsTheItemsOldestFirstAndOddFilesOpenEmpty) {
    auto repo = ZVRecentRepository::sharedInstance();
    repo->pushRecentItem(style(11));
    repo->pushRecentItem(search({"Aurelia"}));
    repo->pushRecentItem(style(12));
    save();
    std::string text = fileText();
    EXPECT_NE(text.find('\n'), std::string::npos);  // pretty-printed
    auto written = os::JSONReader::read(text);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written.value().array());
    ASSERT_EQ(written.value().array()->size(), 3u);
    const os::Value& first = (*written.value().array())[0];
    EXPECT_EQ(*first.find("itemClass"), os::Value("style"));
    EXPECT_EQ(*first.find("itemData"), style(11)->dictionaryValue());
    EXPECT_EQ(*(*written.value().array())[1].find("itemClass"), os::Value("finderResult"));

    relaunch();
    auto again = ZVRecentRepository::sharedInstance();
    EXPECT_EQ(names(again->recentItems()), (std::vector<std::string>{"s11", "fAurelia", "s12"}));
    // The items are back at once, but the file's styles don't count as fresh: recentStyles() stays
    // empty until a reload has answered.
    EXPECT_TRUE(again->dirty());
    EXPECT_TRUE(again->recentStyles().empty());

    std::string many = "[";
    for (int i = 1; i <= 30; ++i)
        many += std::string(i > 1 ? "," : "") + R"({"itemClass":"style","itemData":{"styleId":)" + std::to_string(i) + "}}";
    many += "]";
    struct Case {
        std::string content;
        std::vector<std::string> items;
    };
    // Of the 30 styles written, 24 fit; the file is oldest first, so 1 to 6 are left out and 7 to
    // 30 remain.
    std::vector<std::string> newest;
    for (int i = 7; i <= 30; ++i) newest.push_back("s" + std::to_string(i));
    // Unusable entries are skipped one by one and don't spoil the rest. In the mixed array, wrong
    // types, unknown classes, a text id and missing data vanish; the finder result with 3 for its
    // facets survives as a search without facets, read as "f"; and style 5, listed twice, is kept
    // once.
    for (const Case& c : std::vector<Case>{
             {"", {}},
             {"{not json", {}},
             {R"({"itemClass":"style","itemData":{"styleId":1}})", {}},
             {R"([1, "x", null, {"itemClass":"car","itemData":{"styleId":1}}, {"itemClass":7,"itemData":{}},
                 {"itemClass":"style","itemData":[]}, {"itemClass":"style","itemData":{"styleId":"x"}},
                 {"itemClass":"style"}, {"itemClass":"finderResult","itemData":{"selectedFacets":3}},
                 {"itemClass":"style","itemData":{"styleId":5}}, {"itemClass":"style","itemData":{"styleId":5}}])",
              {"f", "s5"}},
             {many, newest},
         }) {
        { std::ofstream(path()) << c.content; }
        // The inner block closes the stream, so the text is on disk before the relaunch.
        relaunch();
        auto odd = ZVRecentRepository::sharedInstance();
        EXPECT_EQ(names(odd->recentItems()), c.items) << c.content;
        EXPECT_TRUE(odd->dirty()) << c.content;
    }
    // An unreadable file is replaced at the next save.
    { std::ofstream(path()) << "{not json"; }
    relaunch();
    ZVRecentRepository::sharedInstance()->pushRecentItem(style(40));
    save();
    EXPECT_EQ(fileText().find("not json"), std::string::npos);
    relaunch();
    EXPECT_EQ(names(ZVRecentRepository::sharedInstance()->recentItems()), (std::vector<std::string>{"s40"}));
}

TEST_F(RecentRepositoryTest, RecentStylesReloadThroughTheFinderWhenDirty) {
    // Real styles are needed because the service has to return them on reload.
    auto styles = fixtureStyles();
    ASSERT_GE(styles.size(), 2u);
    auto repo = ZVRecentRepository::sharedInstance();
    repo->pushRecentItem(styles[0]);
    repo->pushRecentItem(search({"Aurelia"}));
    repo->pushRecentItem(styles[1]);
    save();
    std::vector<std::int64_t> newestFirst{*styles[1]->styleId(), *styles[0]->styleId()};

    // After a relaunch the list is reloaded once, newest first; then it is answered at once.
    relaunch();
    server.clearRequests();
    std::vector<Answer> answers;
    request(answers);
    // Still empty here: a dirty list is answered when the service has replied, not during the
    // call.
    EXPECT_TRUE(answers.empty());
    os::testing::waitForIdle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].ids, newestFirst);
    EXPECT_FALSE(answers[0].failed);
    EXPECT_FALSE(ZVRecentRepository::sharedInstance()->dirty());
    auto posted = server.requestsTo(kStyles);
    ASSERT_EQ(posted.size(), 1u);
    auto body = os::JSONReader::read(posted[0].body);
    ASSERT_TRUE(body);
    // One request carries all recent styles as an array of their dictionaries, newest first.
    EXPECT_EQ(body.value(), os::Value(os::Array{styles[1]->dictionaryValue(), styles[0]->dictionaryValue()}));
    request(answers);
    ASSERT_EQ(answers.size(), 2u);  // synchronously
    EXPECT_EQ(answers[1].ids, newestFirst);
    EXPECT_EQ(server.requestsTo(kStyles).size(), 1u);

    // A second request before the answer cancels the first; only the second calls back.
    ZVRecentRepository::sharedInstance()->didReceiveMemoryWarning();
    // The warning empties the styles and makes them dirty again, which is how the steps below
    // force a new request.
    EXPECT_TRUE(ZVRecentRepository::sharedInstance()->recentStyles().empty());
    std::vector<Answer> first, second;
    server.backend().hold(kStyles);
    request(first);
    // Makes sure that the first request is really at the server, so that the second one has
    // something to cancel.
    ASSERT_TRUE(server.backend().waitForHeld(kStyles, 1));
    request(second);
    server.backend().release(kStyles);
    os::testing::waitForIdle();
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].ids, newestFirst);

    // A failed reload hands over the list as it was and stays dirty; the next request tries again.
    struct Fault {
        const char* name;
        backend::ScriptedReply reply;
    };
    // times = 1 spoils a single reply, so the second request of the same round gets the normal
    // one. The last entry is valid JSON but an array where the reply should be an object.
    for (const Fault& f : std::vector<Fault>{{"500", {.status = 500, .times = 1}},
                                             {"malformed", {.malformed = true, .times = 1}},
                                             {"truncated", {.truncated = true, .times = 1}},
                                             {"closed", {.closeConnection = true, .times = 1}},
                                             {"not an object", {.body = "[1, 2]", .times = 1}}}) {
        ZVRecentRepository::sharedInstance()->didReceiveMemoryWarning();
        server.backend().script("POST", kStyles, f.reply);
        std::vector<Answer> failed;
        request(failed);
        os::testing::waitForIdle();
        ASSERT_EQ(failed.size(), 1u) << f.name;
        EXPECT_TRUE(failed[0].failed) << f.name;
        EXPECT_TRUE(failed[0].ids.empty()) << f.name;
        EXPECT_TRUE(ZVRecentRepository::sharedInstance()->dirty()) << f.name;
        request(failed);
        os::testing::waitForIdle();
        ASSERT_EQ(failed.size(), 2u) << f.name;
        EXPECT_FALSE(failed[1].failed) << f.name;
        EXPECT_EQ(failed[1].ids, newestFirst) << f.name;
    }
    // A slow answer still arrives.
    ZVRecentRepository::sharedInstance()->didReceiveMemoryWarning();
    server.backend().script("POST", kStyles, {.delay = std::chrono::milliseconds(300), .times = 1});
    std::vector<Answer> slow;
    request(slow);
    os::testing::waitForIdle();
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_EQ(slow[0].ids, newestFirst);
    // The items are never touched by a reload.
    EXPECT_EQ(ZVRecentRepository::sharedInstance()->count(), 3u);
}

}  // namespace
