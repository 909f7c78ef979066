// The tablet finder through the UI driver against the fixture back end: the tray's drawers,
// query texts, the stale-reply rule, failure and retry, the restored selection and drawer, the
// Make drawer opening once, sorting without a query, removed breadcrumbs and the finder grid's
// reactions to the tray. Plus the tables of the tray's small pieces.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/ZHFinderController.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/tray/ZHAvailableFacetRangeController.h"
#include "app/finder/tray/ZHBaseFacetTile.h"
#include "app/finder/tray/ZHBreadcrumbsController.h"
#include "app/finder/tray/ZHFacetGridController.h"
#include "app/finder/tray/ZHFacetsController.h"
#include "app/finder/tray/ZHMakeClusterTile.h"
#include "app/finder/tray/ZHMakeFacetController.h"
#include "app/finder/tray/ZHSortController.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Used both to pick out the recorded queries and to script a failure, so the two cannot drift
// apart.
const std::string kQueryPath = "/mobilerest/mobile-rest-model/stylesandfacets";

// Tests launch a finder, act through the driver or by calling a controller's handler, settle, and
// then read the queries, the tracking log and the controllers. The user defaults carry the
// selection and the open drawer from one launch to the next.
class TabletFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the device, the environment and the shared configuration are set
        // up, so that what follows is built on fresh singletons.
        os::resetAllSingletons();
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        ZHFinderController::registerScene("iPad");
        ZHFacetsController::registerScenes("iPad");
        window = os::make<os::Window>(os::Rect(0, 0, 768, 1024));
        window->makeKeyAndVisible();
        driver = os::testing::UIDriver(window);
    }
    void TearDown() override {
        // The window goes first and the queue is then drained, so work still pending from the
        // finder ends while the shared configuration is in place. Only after that is the
        // configuration removed.
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Builds a new finder and makes it the window's root. A second call within one test acts as a
    // relaunch: the controllers are new, but the saved defaults are still there.
    os::Ref<ZHFinderController> launch() {
        auto finder = os::cast<ZHFinderController>(os::Storyboard::named("iPad")->instantiateViewControllerWithIdentifier("Finder"));
        window->setRootViewController(finder);
        driver.layout();
        settle();
        return finder;
    }
    // One wait is not enough, because a finished reply can start an animation and a finished
    // animation can start more work; hence the alternating rounds. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
        driver.finishTransitions();
        driver.layout();
    }
    // Full targets in the order received, since the last clearRequests(). Tests search them for
    // facet names, so the query string has to be included.
    std::vector<std::string> queries() {
        std::vector<std::string> out;
        for (const auto& r : server.requestsTo(kQueryPath)) out.push_back(r.target);
        return out;
    }
    // Searching backwards from position 0 can match only at the start of a line, which makes this
    // a prefix test. Lines with another prefix are taken from the log too and dropped.
    std::vector<std::string> events(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    static std::vector<std::string> names(const ZHFacetList& facets) {
        std::vector<std::string> out;
        for (const auto& f : facets) out.push_back(f->name());
        return out;
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>();
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    // Replaced in SetUp, once there is a window to drive.
    os::testing::UIDriver driver{nullptr};
};

TEST_F(TabletFinderTest, FirstLaunchQueriesNewOpensTheMakeDrawerOnceAndNarrowsByAMake) {
    auto finder = launch();
    auto tray = finder->facetsController();
    ASSERT_TRUE(tray);
    // The whole list is compared, so a second facet selected by default would fail here.
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), std::vector<std::string>{"New"});
    ASSERT_FALSE(queries().empty());
    EXPECT_GE(finder->styles().size(), 60u);
    // The base facets arrived: the Make drawer opened by itself.
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[0]);
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->boolForKey(ZHFacetsController::kFirstTimeKey));
    EXPECT_EQ(tray->view()->frame().size.height, tray->drawerControllers()[0]->view()->frame().size.height + 122);
    // With a drawer open the content begins 20 above the tray's lower edge. With the tray closed,
    // further down, both values are 82 and nothing overlaps.
    EXPECT_EQ(finder->contentView()->frame().origin.y, tray->view()->frame().size.height - 20);

    // The launch has already sent queries; clearing them makes the count below belong to the tap
    // alone.
    server.clearRequests();
    ASSERT_TRUE(driver.tapLabel("Aurelia"));
    settle();
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_NE(queries()[0].find("Aurelia"), std::string::npos);
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), (std::vector<std::string>{"New", "Aurelia"}));
    for (const auto& s : finder->styles()) EXPECT_EQ(s->makeName(), std::optional<std::string>("Aurelia"));
    for (const auto& s : finder->styles()) EXPECT_TRUE(s->inventoryNewOnly());
    // The selection is saved as it changes, one entry for each facet: New and Aurelia.
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->arrayForKey(ZHFacetsController::kLastFacetsKey)->size(), 2u);

    // The open drawer's button closes the tray; a relaunch keeps the selection and the tray closed.
    ASSERT_TRUE(driver.tapLabel("Make"));
    settle();
    EXPECT_FALSE(tray->selectedDrawer());
    EXPECT_EQ(tray->view()->frame().size.height, 82);
    EXPECT_EQ(finder->contentView()->frame().origin.y, 82);
    // The key has to be absent, not zero: it holds the index of the open drawer, and index 0 is
    // the Make drawer.
    EXPECT_FALSE(os::UserDefaults::standardUserDefaults()->objectForKey(ZHFacetsController::kSelectedDrawerKey));
    auto again = launch();
    EXPECT_EQ(names(again->facetsController()->finderResult()->selectedFacets()), (std::vector<std::string>{"New", "Aurelia"}));
    EXPECT_FALSE(again->facetsController()->selectedDrawer());
}

TEST_F(TabletFinderTest, TheMakeDrawersLetterStripShowsEveryLetterAndJumpsToItsCluster) {
    auto finder = launch();
    auto drawer = os::cast<ZHMakeFacetController>(finder->facetsController()->drawerControllers()[0]);
    ASSERT_TRUE(drawer && drawer->carousel && drawer->alphaSelector);
    auto carousel = drawer->carousel;
    EXPECT_EQ(drawer->alphaSelector->subviews().size(), 26u);
    // The letters lie inside the drawer, above the tray's handle.
    for (const auto& letter : drawer->alphaSelector->subviews())
        EXPECT_LE(drawer->alphaSelector->convertRectToView(letter->frame(), drawer->view()).maxY(), drawer->view()->bounds().height());
    const int clusters = carousel->count();
    // Guards the fixed index used below: the cluster for D is expected at index 3.
    ASSERT_GE(clusters, 6);

    ASSERT_TRUE(driver.tapLabel("K"));  // the last make's letter: the carousel's end comes into view
    settle();
    // The right edge is compared because the last cluster need not reach the carousel's left edge
    // when scrolling stops at the end. The 0.5 allows for rounding.
    EXPECT_GE(carousel->contentOffset().x + carousel->bounds().width() + 0.5, carousel->rectForTileAtIndex(clusters - 1).maxX());
    ASSERT_TRUE(driver.tapLabel("D"));
    settle();
    EXPECT_EQ(carousel->contentOffset().x, carousel->rectForTileAtIndex(3).minX());
    ASSERT_TRUE(driver.tapLabel("A"));
    settle();
    EXPECT_EQ(carousel->contentOffset().x, 0);
    ASSERT_TRUE(driver.tapLabel("G"));  // no make: the letter before it that has one (F)
    settle();
    // Kept to compare with F's own position. The strip goes back to A in between, so the tap on F
    // has to scroll there itself rather than find the carousel already in place.
    const double g = carousel->contentOffset().x;
    EXPECT_GT(g, 0);
    ASSERT_TRUE(driver.tapLabel("A"));
    settle();
    ASSERT_TRUE(driver.tapLabel("F"));
    settle();
    EXPECT_EQ(carousel->contentOffset().x, g);
}

TEST_F(TabletFinderTest, EachDrawerSendsItsQueryAndTheYearSegmentsSwapNewForARange) {
    auto finder = launch();
    auto tray = finder->facetsController();
    // Type: a body type that the result offers.
    ASSERT_TRUE(driver.tapLabel("Type"));
    settle();
    server.clearRequests();
    ASSERT_TRUE(driver.tapLabel("SUV"));
    settle();
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_NE(queries()[0].find("SUV"), std::string::npos);
    // Price: a finished drag replaces the default by a range facet.
    auto price = std::dynamic_pointer_cast<ZHPriceDrawer>(tray->drawerControllers()[3]);
    ASSERT_TRUE(price);
    // Setting the value stands in for the drag, and rangeValueUpdateFinish() for its end, which is
    // when the query is expected.
    price->slider->setRangeValueAnimated({20000, 35000}, false);
    server.clearRequests();
    price->rangeValueUpdateFinish();
    settle();
    ASSERT_EQ(queries().size(), 1u);
    for (const auto& s : finder->styles()) {
        EXPECT_TRUE(s->inventoryNewOnly());
        // The second number is a length, not an upper bound: 35000 - 20000 = 15000.
        EXPECT_EQ(s->inventoryPriceRange(), (ZHStyle::Range{20000, 15000}));
    }
    // Year: the range segment takes the drawer's last range instead of New, in one change.
    auto year = std::dynamic_pointer_cast<ZHYearDrawer>(tray->drawerControllers()[4]);
    ASSERT_TRUE(year && year->showNewCarSegments);
    server.clearRequests();
    // The handler is called by hand after the index is set. Segment 1 is the year range and
    // segment 0 is New only.
    year->showNewCarSegments->setSelectedSegmentIndex(1);
    year->showNewCarSegmentsChanged();
    settle();
    // Dropping New and adding the range must reach the tray together; as two changes they could
    // send two queries, the first for a selection nobody chose.
    ASSERT_EQ(queries().size(), 1u);
    auto selected = tray->finderResult()->selectedFacets();
    EXPECT_FALSE(ZHFacetListContains(selected, *ZHFacet::newCarOnlyFacet()));
    // The slider is fully opaque while the range is in use and dimmed to 0.3 once New only is
    // back.
    EXPECT_EQ(year->slider->alpha(), 1);
    // New only again: the range is remembered and New is back.
    year->showNewCarSegments->setSelectedSegmentIndex(0);
    year->showNewCarSegmentsChanged();
    settle();
    EXPECT_TRUE(ZHFacetListContains(tray->finderResult()->selectedFacets(), *ZHFacet::newCarOnlyFacet()));
    EXPECT_EQ(year->slider->alpha(), 0.3);
    // Dimming the slider does not discard its range, so going back to the range segment can
    // restore it.
    EXPECT_TRUE(year->lastSelectedFacetRange() && year->lastSelectedFacetRange()->isRange());
}

TEST_F(TabletFinderTest, AReplyForAnOlderSelectionIsDroppedAndAFailureKeepsTheGrid) {
    auto finder = launch();
    auto tray = finder->facetsController();
    auto shown = finder->styles();
    ASSERT_FALSE(shown.empty());
    // A reply whose selection is not the tray's is dropped, touching nothing.
    auto stale = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::newCarOnlyFacet(), ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Kelmont")});
    // The reply carries New and Kelmont while the tray holds another selection, and that mismatch
    // alone must be enough to reject it.
    tray->applyReply(stale, std::nullopt, false);
    // Compares the objects themselves, not their contents: the stale result must not have been
    // installed.
    EXPECT_NE(tray->finderResult(), stale);
    EXPECT_EQ(finder->styles(), shown);

    // A failed query for a new selection: grid kept, and the selection back to the one the grid
    // shows, which needs no retry ring; an alert says so and its Try Again queries the new one.
    auto before = tray->finderResult()->selectedFacets();
    // The failure is scripted for one request only, so the retry at the end gets the fixture's
    // normal answer.
    server.backend().script("GET", kQueryPath, {.status = 500, .times = 1});
    ASSERT_TRUE(driver.tapLabel("Type"));
    settle();
    ASSERT_TRUE(driver.tapLabel("SUV"));
    settle();
    EXPECT_FALSE(tray->facetsChanged());
    EXPECT_NE(finder->activitySpinner()->state(), 2);
    EXPECT_EQ(finder->styles(), shown);
    auto now = tray->finderResult()->selectedFacets();
    // Equal size plus containment compares the two selections without regard to order.
    ASSERT_EQ(now.size(), before.size());
    for (const auto& f : before) EXPECT_TRUE(ZHFacetListContains(now, *f)) << f->name();
    auto alerts = os::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), std::optional<std::string>(ZHFacetsController::kSelectionFailedText));
    server.clearRequests();
    // Index 1 is the Try Again button. The failed selection has been rolled back in the tray by
    // now, so the alert itself must lead back to the new one.
    alerts[0]->dismissWithClickedButtonIndex(1, false);
    settle();
    EXPECT_EQ(queries().size(), 1u);
    // The grid has to change this time, which shows that the retry asked for the SUV selection and
    // not for the one already on screen.
    EXPECT_NE(finder->styles(), shown);
}

TEST_F(TabletFinderTest, SortingSendsNoQueryAndARemovedBreadcrumbQueriesAtOnce) {
    auto finder = launch();
    auto tray = finder->facetsController();
    ASSERT_TRUE(driver.tapLabel("Aurelia"));
    settle();
    server.clearRequests();
    // Throws away what the launch and the tap logged, so that the count at the end covers only the
    // sort and the removal.
    log->take();
    // The table's delegate method is called directly with row 4, the row that sorts by ascending
    // price.
    tray->sortController()->tableViewDidSelectRowAtIndexPath(*tray->sortController()->tableView(), os::IndexPath::forRowInSection(4, 0));
    settle();
    EXPECT_TRUE(queries().empty());
    const auto& styles = finder->styles();
    // Neighbours are compared, starting from the second style. A style without a price counts as
    // 0, so it passes only ahead of the priced ones.
    for (std::size_t i = 1; i < styles.size(); ++i)
        EXPECT_LE(styles[i - 1]->displayPriceNumber().value_or(0), styles[i]->displayPriceNumber().value_or(0));
    // The make's breadcrumb removed: queried at once, tracked as a deletion.
    tray->breadcrumbsControllerWillRemoveBreadcrumb(*tray->breadcrumbsController(), tray->finderResult()->selectedFacets()[1]);
    settle();
    EXPECT_EQ(queries().size(), 1u);
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), std::vector<std::string>{"New"});
    // Exactly one event for both steps together: the removal is tracked once and the sort adds
    // none of this kind.
    EXPECT_EQ(events("mobile_app_cars_srp:check_uncheck").size(), 1u);
}

TEST_F(TabletFinderTest, ADrawerOpenTakesTheFirstTileTapAndTheRestoredSelectionReadsWhatItCan) {
    // The defaults are written before launch() because the finder restores its selection and its
    // drawer while starting.
    auto defaults = os::UserDefaults::standardUserDefaults();
    // Entries of the wrong kinds are dropped; a year range keeps New away.
    defaults->setObjectForKey(os::Value(os::Array{os::Value("Aurelia"), os::Value(os::Dictionary{{"facetType", os::Value("x")}}),
                                                  os::Value(ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia")->dictionaryValue()),
                                                  os::Value(ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, 2014, 2016)->dictionaryValue())}),
                              ZHFacetsController::kLastFacetsKey);
    // Index 1 is the second drawer, as the check after the launch confirms.
    defaults->setIntegerForKey(1, ZHFacetsController::kSelectedDrawerKey);
    // Marks the first launch as done; otherwise the Make drawer could open by itself in place of
    // the restored one.
    defaults->setBoolForKey(true, ZHFacetsController::kFirstTimeKey);
    auto finder = launch();
    auto tray = finder->facetsController();
    auto selected = tray->finderResult()->selectedFacets();
    // Of the four saved entries the plain string and the dictionary with an unknown facet type are
    // dropped. The make and the year range remain in their saved order, and New is not added.
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0]->name(), "Aurelia");
    EXPECT_EQ(selected[1]->facetType(), ZHFacetTypeYear);
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[1]);
    ASSERT_FALSE(finder->styles().empty());
    // With the drawer open the first tap on a tile only closes it.
    finder->carouselDidSelectIndex(*finder->gridCarousel(), 0);
    settle();
    // The tap is used up by closing the drawer: no style opens and the subnavigation stays where
    // it was.
    EXPECT_FALSE(tray->selectedDrawer());
    EXPECT_FALSE(finder->styleController());
    EXPECT_TRUE(finder->subnavView()->transform().isIdentity());
}

// ---- Tables ----

TEST(TabletFinderTables, ClusterGeometry) {
    // Tiles stack three to a column and each further column adds 135: 175 for up to three, 310 for
    // four to six, 445 for seven. An empty cluster keeps the width of one column.
    struct Case {
        int count;
        double width;
    } cases[] = {{0, 175}, {1, 175}, {3, 175}, {4, 310}, {6, 310}, {7, 445}};
    for (auto c : cases) EXPECT_EQ(ZHMakeClusterTile::widthForCount(c.count), c.width) << c.count;
    EXPECT_EQ(ZHMakeClusterTile::frameForIndex(0), os::Rect(17.5, 7, 135, 77));
    // Index 4 is the second tile of the second column: x is 17.5 + 140 and y is 7 + 82, a gap of 5
    // each way between tiles of 135 by 77.
    EXPECT_EQ(ZHMakeClusterTile::frameForIndex(4), os::Rect(157.5, 89, 135, 77));
}

TEST(TabletFinderTables, ButtonRow) {
    // 503 / 5 is 100.6, so each button gets the whole part, 100, and the last one takes what is
    // left: 503 - 400 = 103. Without that a strip of 3 would stay uncovered at the right.
    auto frames = ZHFacetsController::buttonFrames(503, 5, 40);
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[i].size.width, 100);
    EXPECT_EQ(frames[4], os::Rect(400, 0, 103, 40));
    auto even = ZHFacetsController::buttonFrames(500, 5, 40);
    EXPECT_EQ(even[4].size.width, 100);
}

TEST(TabletFinderTables, SortLabelsAndPriceMarkers) {
    EXPECT_EQ(ZHSortController::accessibilityLabelForRow(5, true), "MPG-Selected");
    EXPECT_EQ(ZHSortController::accessibilityLabelForRow(0, false), "Name A to Z");
    // A row past the last sort order gives an empty label instead of reading beyond the list.
    EXPECT_EQ(ZHSortController::accessibilityLabelForRow(7, false), "");
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "$0k"}, {25000, "$25k"}, {75000, "$75k"}, {80000, "80k+"}};
    // Values are shown in thousands, so 25000 reads "$25k". At 80000 the text turns into the
    // open-ended form, which has no dollar sign.
    for (auto c : cases) EXPECT_EQ(ZHPriceDrawer::markerLabel(c.value), c.text);
}

TEST(TabletFinderTables, BreadcrumbWidthsAndTileKeys) {
    auto font = os::Font::boldSystemFont(13);
    // Both facets have the same name, so the text width cancels out in the difference below and
    // only the 25 that depends on the facet type remains.
    auto make = ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "2015");
    auto year = ZHFacet::initWithFacetTypeName(ZHFacetTypeYear, "2015");
    auto a = ZHBreadcrumbsController::tileSizeForFacet(*make, font), b = ZHBreadcrumbsController::tileSizeForFacet(*year, font);
    EXPECT_EQ(a.width - b.width, 25);
    EXPECT_EQ(a.height, 44);
    EXPECT_EQ(ZHBaseFacetTile::imageKey("Sport Utility"), "sportutility");
    // Letters are lowered and spaces and hyphens removed, while underscores and digits stay. Image
    // names have to follow the same rule to be found.
    EXPECT_EQ(ZHBaseFacetTile::imageKey("Crew-Cab_2"), "crewcab_2");
    EXPECT_EQ(ZHFacetGridController::tileSizeForType(ZHFacetTypeType), os::Size(156, 103));
    EXPECT_EQ(ZHFacetGridController::tileSizeForType(ZHFacetTypeFeatures), os::Size(224, 47));
    // Without a facet type there is no tile to measure, and the size is zero rather than a
    // default.
    EXPECT_EQ(ZHFacetGridController::tileSizeForType(std::nullopt), os::Size(0, 0));
}

TEST(TabletFinderTables, TrackingParametersJoinRepeatedKeys) {
    auto sedan = ZHFacet::initWithFacetTypeName(ZHFacetTypeType, "Sedan");
    auto coupe = ZHFacet::initWithFacetTypeName(ZHFacetTypeType, "Coupe");
    // Both facets are of one type and so share a tracking name. Storing the second under the same
    // key would lose the first, hence the join with a comma in the order given.
    auto params = ZHFacetsController::trackingParamsForFacets({sedan, coupe});
    auto value = params.find(sedan->trackingName());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->stringValue(), sedan->trackingValue() + "," + coupe->trackingValue());
}

}  // namespace
