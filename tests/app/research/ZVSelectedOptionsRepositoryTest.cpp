// The selected-options document: what a save writes and skips, a relaunch over the same sandbox,
// unreadable files, and the pinned and recent lists forgetting a style's options through the
// installed removal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/research/ZVSelectedOptionsRepository.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "app/selection/ZVRecentRepository.h"
#include "app/shell/ZVInstaller.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/storage/FileManager.h"
#include "os/testing/Testing.h"

// Declared outside the unnamed namespace, because a declaration inside it would name a different
// function, local to this file.
void zvInstallSelection(ZVInstaller& installer);
void zvInstallResearch(ZVInstaller& installer);

namespace {

using Repo = ZVSelectedOptionsRepository;

// Makes an option set from the ids on offer and the ids chosen among them. The options are added
// first, so that the selection finds them.
os::Ref<ZVStyleOptions> options(const std::vector<std::string>& all, const std::vector<std::string>& selected) {
    auto o = os::make<ZVStyleOptions>();
    for (const auto& id : all) o->addStyleOptionGroupName(ZVStyleOption::optionWithOptionId(id), std::nullopt);
    o->selectOptions(selected);
    return o;
}

// Builds a new style on each call, so the tests show that the repositories match styles by id and
// not by object. A null option set means that the style has no such options, unlike a set with
// nothing selected.
os::Ref<ZHStyle> style(std::int64_t id, os::Ref<ZVStyleOptions> fresh = nullptr, os::Ref<ZVStyleOptions> used = nullptr) {
    auto s = ZHStyle::initWithDictionary(os::Dictionary{{"styleId", id}, {"subModelIdentifier", "sedan"}});
    s->setOptionsNew(std::move(fresh));
    s->setOptionsUsed(std::move(used));
    return s;
}

class SelectedOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { relaunch(); }
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    // Acts out a restart over the same files. Unsaved changes are flushed before the reset, as
    // they would be lost with the singletons. The file check keeps the first call, from SetUp,
    // from creating a store merely to flush it. The next sharedInstance() then reads from disk.
    void relaunch() {
        os::testing::waitForIdle();
        if (os::FileManager::defaultManager()->fileExistsAtPath(path())) Repo::sharedInstance()->flushAutosave();
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    std::string path() const { return ZVDocument::legacyPathForFileName(Repo::kFileName); }
    // Reads the disk directly and not through the repository, so it shows what was really written.
    // Text that does not parse gives an empty value.
    os::Value file() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        auto parsed = os::JSONReader::read(s.str());
        return parsed ? parsed.value() : os::Value();
    }
    os::testing::FixtureServer server;
};

TEST_F(SelectedOptionsTest, SavesOnlyChangesAndKeepsNewAndUsedApart) {
    auto repo = Repo::sharedInstance();
    // The file is checked after the wait, since creating it may still be under way when
    // sharedInstance() returns.
    os::testing::waitForIdle();
    EXPECT_TRUE(os::FileManager::defaultManager()->fileExistsAtPath(path()));  // created empty
    EXPECT_EQ(file(), os::Value(os::Dictionary{}));

    // The steps run in order on one repository and one style id, so each starts from the entry the
    // former left. Giving b, a after a, b is no change: the order of the ids does not count.
    // Deselecting everything is a change in the last step, where an entry exists, but not in the
    // second, where there is none.
    struct Step {
        const char* name;
        os::Ref<ZHStyle> style;
        bool changes;
    } steps[] = {
        {"no options at all", style(1), false},
        {"nothing selected, no entry", style(1, options({"a"}, {})), false},
        {"two new ids", style(1, options({"a", "b"}, {"a", "b"})), true},
        {"the same again", style(1, options({"a", "b"}, {"b", "a"})), false},
        {"one id moved to the used list", style(1, options({"a", "b"}, {"a"}), options({"b"}, {"b"})), true},
        {"all deselected", style(1, options({"a", "b"}, {}), options({"b"}, {})), true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Clears the unsaved mark, so that what is checked below comes from this step alone.
        repo->flushAutosave();
        repo->saveOptions(*s.style);
        EXPECT_EQ(repo->hasUnsavedChanges(), s.changes);
        if (std::string(s.name) == "two new ids") {
            // Style ids are stored as text keys, and the used list is written even when it is
            // empty.
            EXPECT_EQ(repo->styleIdForOptionsDict(),
                      (os::Dictionary{{"1", os::Dictionary{{Repo::kNewKey, os::Array{"a", "b"}}, {Repo::kUsedKey, os::Array{}}}}}));
        }
    }
    // The last step removed the whole entry instead of leaving two empty lists.
    EXPECT_TRUE(repo->styleIdForOptionsDict().empty());
    // Removing a style without an entry still marks a change.
    repo->flushAutosave();
    repo->removeOptions(*style(9));
    EXPECT_TRUE(repo->hasUnsavedChanges());
}

TEST_F(SelectedOptionsTest, SurvivesARelaunchAndUnreadableFilesStartEmpty) {
    Repo::sharedInstance()->saveOptions(*style(7, options({"x"}, {"x"}), options({"y"}, {"y"})));
    relaunch();
    EXPECT_EQ(file().find("7")->find(Repo::kUsedKey)->array()->size(), 1u);
    EXPECT_EQ(Repo::sharedInstance()->styleIdForOptionsDict().size(), 1u);
    // The first text is cut off, and the second is valid JSON but not a dictionary; neither yields
    // an entry. In the third, entry 7 is a number and is dropped, while entry 8 is kept although
    // it has no used list.
    for (const char* text : {"{\"7\": ", "[1, 2]", "{\"7\": 3, \"8\": {\"kZVSelectedOptionsRepositoryNew\": [\"z\"]}}", ""}) {
        SCOPED_TRACE(text);
        os::testing::waitForIdle();
        // The reset comes before the write, so the old store cannot save over the new text.
        // relaunch() would not do here, because it flushes first.
        os::resetAllSingletons();
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the repository reads it.
        std::ofstream(path()) << text;
        auto repo = Repo::sharedInstance();
        auto entries = repo->styleIdForOptionsDict();
        EXPECT_EQ(entries.size(), std::string(text).find("\"8\"") != std::string::npos ? 1u : 0u);
        // Still usable: a save lands.
        repo->saveOptions(*style(5, options({"q"}, {"q"})));
        EXPECT_TRUE(repo->styleIdForOptionsDict().find("5"));
    }
}

TEST_F(SelectedOptionsTest, UnpinnedOrDroppedStylesLoseTheirOptionsUnlessKeptByTheOtherList) {
    // The two lists' real answers: the recent list's query and the store's removal.
    zvInstallSelection(ZVInstaller::shared());
    zvInstallResearch(ZVInstaller::shared());
    auto repo = Repo::sharedInstance();
    auto pinned = ZVPinnedVehiclesRepository::sharedInstance();
    auto recent = ZVRecentRepository::sharedInstance();
    os::testing::waitForIdle();
    // The three styles start with one saved option each, so a missing entry later on means that it
    // was removed.
    for (std::int64_t id : {1, 2, 3}) repo->saveOptions(*style(id, options({"a"}, {"a"})));

    // 1: pinned and recent, then unpinned: kept. 2: pinned only, unpinned: forgotten.
    pinned->pin(style(1));
    recent->pushRecentItem(style(1));
    pinned->pin(style(2));
    pinned->unpin(style(1));
    pinned->unpin(style(2));
    EXPECT_TRUE(repo->styleIdForOptionsDict().find("1"));
    EXPECT_FALSE(repo->styleIdForOptionsDict().find("2"));

    // 3: recent and not pinned, pushed off the list by 24 newer items: forgotten; 1 goes too.
    pinned->pin(style(4));
    recent->pushRecentItem(style(3));
    // Ids 100 to 123 make 24 newer items, enough to push out both 3 and the older 1. Style 1 was
    // kept just for being recent, so its options go now as well.
    for (std::int64_t id = 100; id < 124; ++id) recent->pushRecentItem(style(id));
    EXPECT_FALSE(repo->styleIdForOptionsDict().find("3"));
    EXPECT_FALSE(repo->styleIdForOptionsDict().find("1"));
    os::testing::waitForIdle();
}

}  // namespace

#include "app/research/ZHResearchInterface.h"

namespace {

// A nib's owner takes the top view through its outlet, which is empty again after each load.
TEST(ResearchNibTest, TheOwnersOutletIsClearedAfterEachLoad) {
    // Stands in for a nib's owner. The outlet is weak, so the loader has to take a strong
    // reference from it before clearing it.
    struct Owner : os::Object {
        os::Weak<os::View> tile;
    };
    auto owner = os::make<Owner>();
    int loads = 0;
    // Registered under the name that kNibs[0] must hold; the load count at the end confirms that
    // this block ran.
    os::Nib::registerNib("ZHStyleGridTile", [&loads](const os::Ref<os::Object>& o) {
        auto view = os::make<os::View>(os::Rect(0, 0, 10, 10));
        if (auto* holder = dynamic_cast<Owner*>(o.get())) holder->tile = view;
        ++loads;
        return std::vector<os::Ref<os::Object>>{view};
    });
    std::vector<os::Ref<os::View>> tiles;
    for (int i = 0; i < 2; ++i) {
        auto tile = zhresearch::loadNibTopView<os::View>(
            zhresearch::kNibs[0], owner, [&] { return owner->tile.lock(); }, [&] { owner->tile.reset(); });
        ASSERT_TRUE(tile);
        // The tile still holds the view here, so the outlet is empty because the loader cleared it
        // and not because the view is gone.
        EXPECT_FALSE(owner->tile.lock());
        // Keeping the first view alive means the second cannot reuse its address, so the
        // comparison below is meaningful.
        tiles.push_back(tile);
    }
    EXPECT_NE(tiles[0], tiles[1]);
    EXPECT_EQ(loads, 2);
    // An unknown name gives null, and the empty callbacks must not be called on the way.
    EXPECT_FALSE(zhresearch::loadNibTopView<os::View>("ZHNoSuchNib", owner, nullptr, nullptr));
    // The registered block refers to a local counter, so it must not outlive this test.
    os::Nib::removeAllNibs();
}

}  // namespace
