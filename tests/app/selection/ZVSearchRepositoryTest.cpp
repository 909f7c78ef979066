/*
 * Checks the search that turns typed text into facet combinations, called readings. The fixture
 * loads the catalogue from a local server, injects a small hand-written set of base facets, and
 * then starts a search repository over both. Results come as two lists, exact readings first and
 * suggestions second, which the tests flatten to strings and compare in order. Further tests cover
 * splitting into words, synonyms, the state before a first search, and rebuilding the index while
 * searches go on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchRepository.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

// Makes and models of the fixture catalogue (Aurelia Varo and Solenne: 2012 to 2016), plus a
// two-word make the catalogue does not know.
os::Value baseFacetReply() {
    // The years list is empty, so the years in the expected readings cannot come from this reply.
    // Every make under "makemodels" is also listed under "makes".
    return os::Value(os::Dictionary{
        {"makes", os::Array{"Aurelia", "Brenholt", "Mesa Ridge"}},
        {"bodytypes", os::Array{"Sedan", "SUV"}},
        {"features", os::Array{"Heated Seats"}},
        {"price", os::Array{"Under $20k"}},
        {"years", os::Array{}},
        {"makemodels", os::Dictionary{{"Aurelia", os::Array{"Varo", "Solenne"}},
                                      {"Brenholt", os::Array{"Harbor"}},
                                      {"Mesa Ridge", os::Array{"Trail"}}}}});
}

// Joins the facets of one reading with single spaces, so a "New" facet followed by "Aurelia Varo"
// reads "New Aurelia Varo". An empty reading gives an empty string.
std::string join(const ZVSearchRepository::Reading& reading) {
    std::string out;
    for (const auto& f : reading) out += (out.empty() ? "" : " ") + f->fullName();
    return out;
}

std::vector<std::string> names(const std::vector<ZVSearchRepository::Reading>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(join(r));
    return out;
}

class SearchRepositoryTest : public ::testing::Test {
protected:
    // Both sources are filled, with a wait for idle after each, before the search starts, so its
    // first index can draw on catalogue and base facets alike. The base repository is a separate
    // instance with its own file in the sandbox, not the shared one.
    void SetUp() override {
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        catalogue = ZVMakeModelYearRepository::sharedInstance();
        catalogue->loadAllMakesCancellationKey([] {}, nullptr);
        os::testing::waitForIdle();
        base = os::make<ZHBaseFacetRepository>(os::Sandbox::documentsPath() + "/BaseFacets.json");
        base->setLastJsonDict(baseFacetReply());
        os::testing::waitForIdle();
        search = os::make<ZVSearchRepository>(base, catalogue);
        search->start();
    }
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    os::testing::FixtureServer server;
    os::Ref<ZVMakeModelYearRepository> catalogue;
    os::Ref<ZHBaseFacetRepository> base;
    os::Ref<ZVSearchRepository> search;
};

TEST_F(SearchRepositoryTest, TextsGiveExactReadingsAndSuggestions) {
    // The year suggestions below depend on this model being in the catalogue, so the test stops
    // here if the fixture lacks it.
    ASSERT_TRUE(catalogue->modelForMakeModelName("Aurelia Varo"));
    const std::vector<std::string> varoYears = {"2016 Aurelia Varo", "2015 Aurelia Varo", "2014 Aurelia Varo",
                                                "2013 Aurelia Varo", "2012 Aurelia Varo"};
    // The head is taken by value, so the years are appended to a copy and varoYears stays usable
    // for the next case.
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Word order decides whether models are added: a make at the end of the text brings its
    // models, so "sedan aurelia" gives three readings and "aurelia sedan" one. With two makes, the
    // last one is expanded, hence "Aurelia Brenholt Harbor". A word that matches nothing, as in
    // "aurelia xyz", empties both lists.
    struct Case {
        const char* text;
        std::vector<std::string> exact, suggestions;
    } cases[] = {
        {"aurelia", {"Aurelia", "Aurelia Solenne", "Aurelia Varo"}, {}},
        {"AURELIA", {"Aurelia", "Aurelia Solenne", "Aurelia Varo"}, {}},
        {"aur", {}, {"Aurelia", "Aurelia Solenne", "Aurelia Varo"}},
        {"varo", {"Aurelia Varo"}, varoYears},
        {"aurelia va", {}, with({"Aurelia Varo"}, varoYears)},
        {"varo aurelia", {"Aurelia Varo"}, varoYears},  // order within one facet does not matter
        {"2015 aurelia varo", {"2015 Aurelia Varo"}, {}},
        {"2009 aurelia varo", {}, {"2012 Aurelia Varo"}},  // corrected into the model's span
        {"2012 2014 aurelia", {"2012 - 2014 Aurelia", "2012 - 2014 Aurelia Solenne", "2012 - 2014 Aurelia Varo"}, {}},
        {"new aury varo", {"New Aurelia Varo"}, {}},  // synonym
        {"mesa ri", {}, {"Mesa Ridge", "Mesa Ridge Trail"}},
        {"mesa aurelia", {"Mesa Ridge Aurelia", "Mesa Ridge Aurelia Solenne", "Mesa Ridge Aurelia Varo"}, {}},
        {"aurelia xyz", {}, {}},
        {"sedan aurelia", {"Sedan Aurelia", "Sedan Aurelia Solenne", "Sedan Aurelia Varo"}, {}},
        {"aurelia sedan", {"Aurelia Sedan"}, {}},
        {"aurelia brenholt", {"Aurelia Brenholt", "Aurelia Brenholt Harbor"}, {}},  // two makes
        {"", {}, {}},
        {"  -- / ", {}, {}},
        {"qqq", {}, {}},
    };
    for (const auto& c : cases) {
        // One repository runs through all the cases, so each text must fully replace the results
        // of the one before.
        search->setSearchText(std::string(c.text));
        auto results = search->results();
        // Both lists are present even for blank text, which makes the two index accesses below
        // valid.
        ASSERT_EQ(results.size(), 2u) << c.text;
        EXPECT_EQ(names(results[0]), c.exact) << c.text;
        EXPECT_EQ(names(results[1]), c.suggestions) << c.text;
        // Suggestions do not count as matches: "aur" has three of them and still reports false.
        EXPECT_EQ(search->hasMatches(), !c.exact.empty()) << c.text;
    }
}

TEST_F(SearchRepositoryTest, TokenizerAndSynonymOrder) {
    // The hyphen and the double space both separate words, and no empty word is left between them.
    EXPECT_EQ(ZVSearchRepository::tokenize("f-150  x5"), (std::vector<std::string>{"f", "150", "x5"}));
    // The accented letter is several bytes long in UTF-8 and must not be taken for a separator.
    EXPECT_EQ(ZVSearchRepository::tokenize(ZVSearchRepository::lowercase("Citroën C4")),
              (std::vector<std::string>{"citroën", "c4"}));
    EXPECT_TRUE(ZVSearchRepository::tokenize(" ,; ").empty());
    // Longest first, then alphabetical; replaced inside longer words too.
    search->setSynonyms({{"va", "xx"}, {"aury", "aurelia"}, {"ab", "yy"}});
    // Exactly three entries show that the new list replaces the former synonyms instead of adding
    // to them.
    ASSERT_EQ(search->synonyms().size(), 3u);
    EXPECT_EQ(search->synonyms()[0].first, "aury");
    EXPECT_EQ(search->synonyms()[1].first, "ab");
    search->setSearchText(std::string("aurelia varo"));
    EXPECT_TRUE(names(search->results()[0]).empty());  // "varo" became "xxro"
}

TEST_F(SearchRepositoryTest, BeforeAnySearchThereAreNoLists) {
    auto fresh = os::make<ZVSearchRepository>(base, catalogue);
    fresh->start();
    // No lists at all, unlike a search for empty text, which gives two empty ones.
    EXPECT_TRUE(fresh->results().empty());
    EXPECT_FALSE(fresh->hasMatches());
}

TEST_F(SearchRepositoryTest, NewBaseFacetsRebuildTheIndexAndRerunTheSearch) {
    int announced = 0;
    search->addObserver(this, "results", [&](const std::string&, os::Object&) { ++announced; });
    search->setSearchText(std::string("harbor"));
    // Read without waiting for idle: setting the text announces the results before it returns, and
    // does so once.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(names(search->results()[0]), (std::vector<std::string>{"Brenholt Harbor"}));
    // The base facets change on a background thread while the main thread keeps searching.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20; ++i) {
            // Each pass changes a fresh reply, with a new body type name so that no two passes
            // carry the same facets.
            auto reply = baseFacetReply();
            (*reply.dictionary())["bodytypes"] = os::Array{os::Value("Sedan"), os::Value("Type " + std::to_string(i))};
            base->setLastJsonDict(reply);
            search->indexFacets();
        }
        // The last reply drops Aurelia and adds Kestrel, so a later hit on "kestrel" can come only
        // from an index built from it. The thread does not call indexFacets after this one,
        // leaving the rebuild to the repositories.
        base->setLastJsonDict(os::Value(os::Dictionary{{"makes", os::Array{"Brenholt"}},
                                                       {"makemodels", os::Dictionary{{"Brenholt", os::Array{"Harbor", "Kestrel"}}}}}));
        done = true;
    });
    // These results are not compared, since they depend on timing. The loop keeps searches and
    // main-thread work going while the index is rebuilt.
    while (!done) {
        search->setSearchText(std::string("brenholt ha"));
        os::testing::runUntilIdle();
    }
    // The thread uses locals of this test by reference, and destroying a std::thread that has not
    // been joined ends the program.
    writer.join();
    search->setSearchText(std::string("harbor"));
    // The text was set before this wait, so the results read next also hold if the index is
    // replaced in between and the search is run again.
    os::testing::waitForIdle();
    EXPECT_EQ(names(search->results()[0]), (std::vector<std::string>{"Brenholt Harbor"}));
    search->setSearchText(std::string("kestrel"));
    EXPECT_EQ(names(search->results()[0]), (std::vector<std::string>{"Brenholt Kestrel"}));
    // The observer's block refers to a local counter, so it must be gone before the test returns.
    search->removeObserver(this);
}

}  // namespace
