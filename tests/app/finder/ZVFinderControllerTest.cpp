// The phone result list through the UI driver against the fixture back end: its header, rows and
// page view, a reply cut short by another screen's query, a failed load, an empty result and a
// memory warning.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// The tests script, hold and count requests on this one path, so it has to match what the list
// asks for: with a wrong path the scripted replies would go unused and the check for no new
// request would pass for nothing.
const std::string kPath = "/mobilerest/mobile-rest-model/stylesandfacets";

// Three facets, which the header test reads back as "New, Aurelia, Aurelia Varo": the model facet
// carries its make too, so that part shows both names.
ZHFacetList aureliaVaro() {
    return {ZHFacet::newCarOnlyFacet(), ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia"),
            ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, "Varo", std::string("Aurelia"))};
}

class FinderResultsTest : public ::testing::Test {
protected:
    // Singletons are reset before anything is installed, so nothing set up below is lost, and the
    // scene is registered before open() asks the storyboard for it.
    void SetUp() override {
        os::resetAllSingletons();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        ZVFinderController_iPhone::registerScene();
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        nav = os::make<os::NavigationController>(os::make<os::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    // The window goes first, then settle() lets pending work finish while the shared configuration
    // is still in place; clearing it earlier would take it from under a running load.
    void TearDown() override {
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Sets the facets before the push, so they are in place when the list appears. It does not
    // settle, which lets a test look at the list while its load is still under way.
    os::Ref<ZVFinderController_iPhone> open(const ZHFacetList& facets) {
        auto list = os::cast<ZVFinderController_iPhone>(
            os::Storyboard::named(ZVFinderController_iPhone::kStoryboard)
                ->instantiateViewControllerWithIdentifier(ZVFinderController_iPhone::kSceneIdentifier));
        list->setSelectedFacets(facets);
        nav->pushViewControllerAnimated(list, false);
        driver.layout();
        return list;
    }
    // Runs three rounds because finished background work can start timed work and the other way
    // round. The ASSERT leaves just this helper when it fails, so the calling test carries on.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
        driver.finishTransitions();
        driver.layout();
    }
    long rows(const os::Ref<ZVFinderController_iPhone>& list) {
        auto table = list->table();
        return table->numberOfSections() ? table->numberOfRowsInSection(0) : 0;
    }
    // Returns the page views since the last call and drops the other lines. The first test expects
    // 1 from two calls in a row, which relies on take() emptying the log.
    std::vector<std::string> pageViews() {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.rfind("mobile_app_cars_srp:page_enter", 0) == 0) out.push_back(line);
        return out;
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>();
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::testing::UIDriver driver{nullptr};
    os::Ref<os::NavigationController> nav;
};

TEST_F(FinderResultsTest, HeaderRowsAndOnePageViewPerAppearance) {
    auto list = open(aureliaVaro());
    settle();
    EXPECT_EQ(list->facetHeaderLabel()->text(), "New, Aurelia, Aurelia Varo");
    EXPECT_FALSE(list->headerView()->layer()->masksToBounds());
    EXPECT_GT(rows(list), 0);
    EXPECT_FALSE(list->activitySpinner()->isAnimating());
    EXPECT_TRUE(list->noResultsLabel()->isHidden());
    // The bottom inset equals the ad's height, so the last row can scroll clear of the ad.
    EXPECT_EQ(list->table()->contentInset().bottom, list->adView()->frame().size.height);
    EXPECT_EQ(list->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    auto views = pageViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NE(views[0].find("findermake=Aurelia"), std::string::npos);
    EXPECT_NE(views[0].find("search_type=tap"), std::string::npos);
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/finder/reference/FinderResults.png"));

    // Back from the overview: one more page view, no new request.
    server.clearRequests();
    list->viewDidAppear(false);
    settle();
    EXPECT_EQ(pageViews().size(), 1u);
    EXPECT_TRUE(server.requestsTo(kPath).empty());

    // A memory warning drops the result; the next appearance asks again.
    list->sendMemoryWarning();
    EXPECT_FALSE(list->finderResult());
    list->viewDidAppear(false);
    settle();
    EXPECT_EQ(server.requestsTo(kPath).size(), 1u);
    EXPECT_TRUE(list->finderResult());
    EXPECT_GT(rows(list), 0);
}

// Covers an error status, a body cut short and valid JSON of the wrong kind, an array instead of
// an object. Each is scripted for one request, so the retry gets the fixture's normal reply.
TEST_F(FinderResultsTest, AFailureStopsTheSpinnerAndChangesNothingElse) {
    for (auto reply : {backend::ScriptedReply{.status = 500, .times = 1}, backend::ScriptedReply{.truncated = true, .times = 1},
                       backend::ScriptedReply{.body = std::string("[]"), .times = 1}}) {
        server.backend().script("GET", kPath, reply);
        auto list = open(aureliaVaro());
        settle();
        EXPECT_FALSE(list->activitySpinner()->isAnimating());
        EXPECT_TRUE(list->noResultsLabel()->isHidden());
        EXPECT_EQ(rows(list), 0);
        EXPECT_TRUE(list->loadFailed());
        // The page view is logged after a load succeeds, not on the appearance itself: none here,
        // one after the retry.
        EXPECT_TRUE(pageViews().empty());
        // The next appearance tries again.
        list->viewDidAppear(false);
        settle();
        EXPECT_GT(rows(list), 0);
        EXPECT_EQ(pageViews().size(), 1u);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FinderResultsTest, EmptyResultShowsTheLabelAndALaterListHidesIt) {
    server.backend().script("GET", kPath, {.body = std::string(R"({"styles":[]})"), .times = 1});
    auto list = open(aureliaVaro());
    settle();
    EXPECT_FALSE(list->noResultsLabel()->isHidden());
    EXPECT_EQ(list->noResultsLabel()->text(), ZVFinderController_iPhone::kNoResultsText);
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/finder/reference/FinderResultsEmpty.png"));
    // The warning drops the result; an appearance with a result in hand sends no request, as the
    // first test shows.
    list->sendMemoryWarning();
    list->viewDidAppear(false);
    settle();
    EXPECT_TRUE(list->noResultsLabel()->isHidden());
    EXPECT_GT(rows(list), 0);
}

TEST_F(FinderResultsTest, AQueryCutShortByAnotherScreenKeepsTheSpinnerUntilTheNextAppearance) {
    server.backend().hold(kPath);
    auto first = open(aureliaVaro());
    // Advances time without settle(), which would wait for idle while the reply is still held.
    driver.advance(1);
    EXPECT_TRUE(first->activitySpinner()->isAnimating());
    // Another list's query cancels the held one, whose reply never reaches the first list.
    auto second = open({ZHFacet::usedCarOnlyFacet()});
    driver.advance(1);
    server.backend().release(kPath);
    settle();
    EXPECT_GT(rows(second), 0);
    EXPECT_TRUE(first->activitySpinner()->isAnimating());
    EXPECT_FALSE(first->finderResult());
    // Popping the second list makes the first appear again, and having no result it asks anew.
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(first->finderResult());
    EXPECT_GT(rows(first), 0);
    EXPECT_FALSE(first->activitySpinner()->isAnimating());
}

TEST_F(FinderResultsTest, YearRangesListTheNewestYearFirst) {
    auto list = open({ZHFacet::newCarOnlyFacet(), ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, 2012, 2016)});
    settle();
    ASSERT_TRUE(list->finderResult());
    ASSERT_TRUE(list->finderResult()->hasYearRange());
    const auto& styles = list->styles();
    ASSERT_GT(styles.size(), 1u);
    // Equal years may follow each other. A missing year reads as 0, so a style without one passes
    // only at the end.
    for (std::size_t i = 1; i < styles.size(); ++i)
        EXPECT_GE(styles[i - 1]->year().value_or(0), styles[i]->year().value_or(0));
}

}  // namespace
