// The tablet style grid and its tiles through the UI driver against the fixture back end: the
// drawn card texts, tile texts and start indexes, nearby counts and their failures, the subnav
// kept over relaunches, the scroll guard, the zoom into the style-detail screen and back with
// its page events, and both paths of the recently viewed grid.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/grid/ZHAvailableYearsLabel.h"
#include "app/research/grid/ZHListLabel.h"
#include "app/research/grid/ZHRecentController.h"
#include "app/research/grid/ZHRecentFinderResultTile.h"
#include "app/research/grid/ZHReviewCardView.h"
#include "app/research/grid/ZHStyleGridController.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/selection/ZVRecentRepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/ui/Nib.h"
#include "os/device/Device.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Path without the query, used to find count requests in the server's log and to script their
// failure. The full query is checked in CountRequestPath.
const std::string kCountPath = "/api/uinventory/getvehicleinventory";

// A grid of given styles, as the finder grid is without its tray.
class TestGrid : public ZHStyleGridController {
public:
    // Becomes part of the tracking line: pageViews("test_grid") looks for lines that begin with
    // "mobile_app_test_grid:page_enter".
    std::optional<std::string> pageNameForTracking() const override { return std::string("test_grid"); }
    // Ends up as the suffix of the defaults keys for the last style, such as
    // "kZHModelsControllerLastStyleId-TestGrid". The zoom test spells these keys out, so a new
    // name here must be changed there too.
    std::string className() const override { return "TestGrid"; }
};

// The style-detail screen as the grid sees it.
class StubStyleScreen : public os::ViewController, public ZHStyleHolder {
public:
    void setStyleControllerDelegate(const std::shared_ptr<ZHStyleControllerDelegate>& d) override { delegate = d; }
    void setSubnav(unsigned s) override { subnav = s; }
    void setStyle(std::shared_ptr<ZHStyle> s) override { style = std::move(s); }
    void setStartIndex(std::optional<int> i) override { startIndex = i; }
    // Held weakly, so the stub does not keep the grid alive; the zoom test locks it to compare it
    // with the grid.
    std::weak_ptr<ZHStyleControllerDelegate> delegate;
    // Starts at a value the tests do not expect, so a later 0 proves that the grid really passed
    // its subnav on.
    unsigned subnav = 99;
    std::shared_ptr<ZHStyle> style;
    std::optional<int> startIndex;
};

// Gives each test a tablet-sized window, new singletons and its own fixture server. GoogleTest
// builds a new fixture object per test, so the log, the server and the window are not carried
// over.
class StyleGridTest : public ::testing::Test {
protected:
    // The singletons are reset first, so that the configuration, location service and scenes set
    // up afterwards belong to this test and not to the one before.
    void SetUp() override {
        os::resetAllSingletons();
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        // The second argument picks the "Local" entry of the dictionary, which points at the
        // fixture server's own address.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        ZVLocationService::sharedInstance()->lazyInitialize();
        ZHStyleGridTile::registerNib();
        ZHRecentController::registerScene();
        // The controller and its view are registered as two steps: the first block makes the grid,
        // the second fills in its view. The title set here comes back in the page event as
        // ":title=Test Styles".
        os::Storyboard::registerScene("test", "Grid",
                                      {.controller = []() -> os::Ref<os::ViewController> {
                                           auto c = os::make<TestGrid>();
                                           c->setTitle("Test Styles");
                                           return c;
                                       },
                                       .view = [](os::ViewController& c) { ZHStyleGridController::buildView(static_cast<TestGrid&>(c)); }});
        // Registers the stub as the "Style" scene of "iPad_StyleDetail". The zoom test relies on
        // it when it casts the grid's styleController() to StubStyleScreen.
        os::Storyboard::registerScene("iPad_StyleDetail", "Style",
                                      {.controller = []() -> os::Ref<os::ViewController> { return os::make<StubStyleScreen>(); }});
        window = os::make<os::Window>(os::Rect(0, 0, 768, 1024));
        window->makeKeyAndVisible();
        // The member was built without a window, so it is replaced once the window exists.
        driver = os::testing::UIDriver(window);
    }
    // The window goes first, then the work still pending is run while the server and the
    // configuration exist, and the configuration is cleared last.
    void TearDown() override {
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Runs three rounds because finished work can start timers, and timers can start new work. It
    // moves the driver's clock on by 3 seconds, so it also outlasts the 0.3 s scroll guard and the
    // 0.5 s zoom; tests that check those times step the clock themselves. A failed ASSERT in here
    // leaves this helper, not the calling test.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
        driver.finishTransitions();
        driver.layout();
    }
    // The completion writes into a local through a reference, so the wait has to end before the
    // function returns. A failed request gives an empty list, which is why several callers check
    // the size first. EXPECT is used because ASSERT cannot return from a function with a result.
    std::vector<os::Ref<ZHStyle>> fixtureStyles() {
        std::vector<os::Ref<ZHStyle>> out;
        ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
            {ZHFacet::newCarOnlyFacet()}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { if (r) out = r->styles(); });
        EXPECT_TRUE(os::testing::waitForIdle());
        return out;
    }
    // The order matters: the view is made before the styles are set, the first layout gives the
    // carousel its size in the window, and the reload then builds tiles for that size. The vector
    // is copied at the call but holds references, so a test's styles and the grid's are the same
    // objects.
    os::Ref<TestGrid> openGrid(std::vector<os::Ref<ZHStyle>> styles) {
        auto grid = os::cast<TestGrid>(os::Storyboard::named("test")->instantiateViewControllerWithIdentifier("Grid"));
        grid->view();
        grid->setStyles(std::move(styles));
        window->setRootViewController(grid);
        driver.layout();
        grid->reload();
        driver.layout();
        return grid;
    }
    // take() empties the log, so a second call returns just the lines written since the first, and
    // lines of other pages are dropped with it. Comparing rfind at position 0 with 0 tests for a
    // prefix.
    std::vector<std::string> pageViews(const std::string& page) {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.rfind("mobile_app_" + page + ":page_enter", 0) == 0) out.push_back(line);
        return out;
    }
    // The index counts visible tiles, not styles. An index past the end, or a tile of another
    // class, gives null.
    os::Ref<ZHStyleGridTile> visibleTile(const os::Ref<ZHStyleGridController>& grid, std::size_t i = 0) {
        const auto& tiles = grid->gridCarousel()->visibleTiles();
        return i < tiles.size() ? std::dynamic_pointer_cast<ZHStyleGridTile>(tiles[i]) : nullptr;
    }
    // Changes the shared user location, which SetUp renews for each test. The count test calls it
    // late, to cover the state without a ZIP code first.
    static void setZip(const char* zip) { ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string(zip)); }

    // Declared first and so destroyed last, after the driver, the window and the server.
    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>();
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::testing::UIDriver driver{nullptr};
};

// ---- Drawn card texts ----

TEST(DrawnCardTexts, YearsLine) {
    auto label = os::make<ZHAvailableYearsLabel>(os::Rect(0, 0, 300, 16));
    // The years go in oldest first and are printed newest first.
    std::vector<long> span;
    for (long y = 2000; y <= 2015; ++y) span.push_back(y);
    label->setYears(span);
    // Sixteen years are cut down around the selected one. 2012 and 2011 are among the five newest,
    // so those five are printed, then an ellipsis and the oldest. 2010 is the sixth: the two
    // newest, an ellipsis for 2013 to 2011, then 2010 and 2009, an ellipsis and 2000. With 2003
    // just one year, 2001, lies between 2002 and 2000, and it is printed instead of an ellipsis.
    // 1999 is not in the span, which leaves the bare prefix.
    struct Case {
        long selected;
        const char* line;
    } cases[] = {
        {2010, "Avail Years: 2015, 2014, ..., 2010, 2009, ..., 2000"},
        {2012, "Avail Years: 2015, 2014, 2013, 2012, 2011, ..., 2000"},
        {2011, "Avail Years: 2015, 2014, 2013, 2012, 2011, ..., 2000"},
        {2003, "Avail Years: 2015, 2014, ..., 2003, 2002, 2001, 2000"},
        {1999, "Avail Years: "},
    };
    for (auto c : cases) {
        // The same label takes the cases one after another, so this also checks that a new
        // selection replaces the former line.
        label->setSelectedYearFromNumber(c.selected);
        EXPECT_EQ(label->displayText(), c.line) << c.selected;
    }
    // Unsorted years come out sorted, a list of three has no ellipsis, and the selection may also
    // be given as text.
    label->setYears({2012, 2014, 2013});
    label->setSelectedYear("2013");
    EXPECT_EQ(label->displayText(), "Avail Years: 2014, 2013, 2012");
}

TEST(DrawnCardTexts, ListTopsAndReviewCleaning) {
    auto list = os::make<ZHListLabel>(os::Rect(0, 0, 140, 200));
    // At a width of 140 the middle item needs more than one line, which the check on the third top
    // depends on.
    list->setItems({"300 hp", "3.5L V6 with a long name that wraps", "AWD"});
    list->setItemSpacing(2);
    auto tops = list->itemTops();
    ASSERT_EQ(tops.size(), 3u);
    // Measures with the label's own font and box, so the expected tops follow the font and need no
    // fixed numbers.
    auto height = [&](const std::string& s) {
        return os::boundingRectWithSize(os::AttributedString(s), {140, 200}, os::UsesLineFragmentOrigin, list->font()).size.height;
    };
    EXPECT_EQ(tops[0], 0);
    // A top is the former top plus that item's height plus the spacing of 2. The first item takes
    // one line; the second wraps, so the step to the third top must be larger.
    EXPECT_DOUBLE_EQ(tops[1], height("300 hp") + 2);
    EXPECT_GT(tops[2] - tops[1], height("300 hp") + 2);
    EXPECT_EQ(ZHReviewCardView::cleaned("<p>Quiet cabin</p>"), "Quiet cabin");
    EXPECT_EQ(ZHOverviewCardView::countText(0), "None nearby");
    EXPECT_EQ(ZHOverviewCardView::countText(12), "12 Nearby");
    // A missing count reads like a count of zero here. The "Searching..." text seen in the grid
    // test is what the card shows before a count has arrived.
    EXPECT_EQ(ZHOverviewCardView::countText(std::nullopt), "None nearby");
}

TEST(StyleTileTables, CountRequestPath) {
    auto style = os::make<ZHStyle>();
    style->setMakeName(std::string("Aurelia"));
    style->setModelName(std::string("Quilla & Co"));
    style->setSubModelIdentifier(std::string("sedan"));
    style->setYear(2016);
    // The path is compared as a whole, so the order of the parameters counts too. The ampersand in
    // the model name has to be escaped as %26, or it would start a new parameter.
    EXPECT_EQ(ZHStyleGridTile::inventoryPath(*style, "62701", 50),
              "/api/uinventory/getvehicleinventory?pageNumber=0&pageSize=1&zipcode=62701&range=50&make=Aurelia"
              "&model=Quilla%20%26%20Co&submodel=sedan&years=2016&zvdirectOnly=true");
    // Without a submodel id: the last word as submodel, the rest as model; new only and a price range.
    style->setSubModelIdentifier(std::nullopt);
    style->setModelName(std::string("Grand Tourer Coupe"));
    style->setInventoryNewOnly(true);
    // The range is a start and a length, not two ends: 20000 and 15000 give 20000:35000 in the
    // path.
    style->setInventoryPriceRange(ZHStyle::Range{20000, 15000});
    EXPECT_EQ(ZHStyleGridTile::inventoryPath(*style, "62701", 50),
              "/api/uinventory/getvehicleinventory?pageNumber=0&pageSize=1&zipcode=62701&range=50&make=Aurelia"
              "&model=Tourer%20Coupe&submodel=Coupe&years=2016&types=NEW&range=20000:35000&zvdirectOnly=true");
}

// ---- Tiles ----

TEST_F(StyleGridTest, TileTextsTitleFallbackAndStartIndexes) {
    auto styles = fixtureStyles();
    ASSERT_GE(styles.size(), 60u);
    // A lone tile from the nib that SetUp registered, without a grid or a window around it.
    auto tile = os::Nib::nibWithName(ZHStyleGridTile::kNibName)->instantiateFirst<ZHStyleGridTile>();
    ASSERT_TRUE(tile);
    auto style = styles[0];
    tile->setUserObject(style);
    EXPECT_EQ(tile->titleLabel()->text(), *style->makeName() + " " + *style->subModelName());
    EXPECT_EQ(tile->showingBaseModelLabel->text(), "Showing " + std::to_string(*style->year()) + " Model");
    EXPECT_EQ(tile->titleLabel()->font().pointSize(), 19);
    // The flag is set before the style is given again, because the texts are filled in by
    // setUserObject.
    tile->showNameInsteadOfYear = true;
    tile->setUserObject(style);
    EXPECT_EQ(tile->titleLabel()->text(), std::to_string(*style->year()) + " " + *style->makeName() + " " + *style->modelName());
    EXPECT_EQ(tile->availableYearsLabel->text(), style->name().value_or(""));
    EXPECT_EQ(tile->showingBaseModelLabel->text(), "");
    // A copy is changed so that the fixture style keeps its names. The longer title makes the font
    // drop from 19 to 15 points, and the year is still that of the original.
    auto longName = style->copy();
    longName->setMakeName(std::string("Brenholt"));
    longName->setSubModelName(std::string("Grand Touring Extended Cab"));
    tile->showNameInsteadOfYear = false;
    tile->setUserObject(longName);
    EXPECT_EQ(tile->titleLabel()->font().pointSize(), 15);
    EXPECT_EQ(tile->availableYearsLabel->text(), "Available " + std::to_string(*style->year()));

    // Start indexes: the photos icon whatever card, the nearby area of the overview, a badge.
    auto centre = [](const os::Rect& r) { return os::Point{r.midX(), r.midY()}; };
    // The icon's frame is used as it stands, in the tile's coordinates. The areas inside the cards
    // lie deeper in the view tree and have to be converted to the tile first.
    tile->setSubnav(1);
    EXPECT_EQ(tile->startIndexForPoint(centre(tile->photosIcon.lock()->frame())), std::optional<int>(99));
    // A point outside the special areas gives no start index, which differs from index 0.
    EXPECT_EQ(tile->startIndexForPoint({20, 260}), std::nullopt);
    // The nearby area is tried with the overview card showing, which is subnav 0, and answers 98.
    tile->setSubnav(0);
    auto area = tile->inventoryView.lock();
    EXPECT_EQ(tile->startIndexForPoint(centre(area->convertRectToView(area->bounds(), tile))), std::optional<int>(98));
    tile->setSubnav(2);
    // The second badge of the tech card answers with its own position, 1.
    auto badge = tile->techCard->techBadges()[1];
    EXPECT_EQ(tile->startIndexForPoint(centre(badge->convertRectToView(badge->bounds(), tile))), std::optional<int>(1));
    EXPECT_EQ(tile->startIndexForPoint({1, 299}), std::nullopt);
    EXPECT_FALSE(tile->techCard->isHidden());
    EXPECT_TRUE(tile->overviewCard->isHidden());
}

// Goes through four states of the same grid: no ZIP code, failing requests, working requests, and
// a card other than the overview. The requests are cleared between phases where a new count has to
// start from zero.
TEST_F(StyleGridTest, CountsForVisibleTilesOnlyOnTheOverviewAndAFailureKeepsTheText) {
    auto styles = fixtureStyles();
    ASSERT_FALSE(styles.empty());
    // No ZIP code: nothing asked, the card keeps searching.
    auto grid = openGrid(styles);
    settle();
    EXPECT_TRUE(server.requestsTo(kCountPath).empty());
    ASSERT_TRUE(visibleTile(grid));
    EXPECT_EQ(visibleTile(grid)->overviewCard->inventoryVal->text(), "Searching...");
    // A failed count keeps the card's text.
    setZip("62701");
    // The failure is scripted for 100 requests, so that it does not run out while the visible
    // tiles ask for their counts.
    server.backend().script("GET", kCountPath, {.status = 500, .times = 100});
    grid->downloadVisibleTilesResources();
    settle();
    EXPECT_FALSE(server.requestsTo(kCountPath).empty());
    EXPECT_EQ(visibleTile(grid)->overviewCard->inventoryVal->text(), "Searching...");
    // A failure stores nothing on the style, so the count stays unknown and the next notice can
    // ask for it again.
    EXPECT_FALSE(styles[0]->inventoryCount());
    // Both the scripted failure and the logged requests have to go, or the next phase would fail
    // again or count old requests.
    server.backend().clearScripts();
    server.clearRequests();
    // The ZIP notice counts the visible tiles once; a known count is not asked again.
    os::NotificationCenter::defaultCenter()->post(ZHStyleGridController::kZipUpdatedNotification);
    settle();
    auto asked = server.requestsTo(kCountPath).size();
    // One request per visible tile, although the grid holds many more styles than it shows.
    EXPECT_EQ(asked, grid->gridCarousel()->visibleTiles().size());
    EXPECT_TRUE(styles[0]->inventoryCount());
    EXPECT_EQ(visibleTile(grid)->overviewCard->inventoryVal->text(), ZHOverviewCardView::countText(styles[0]->inventoryCount()));
    server.clearRequests();
    // The second notice finds the counts already stored on the styles, so it sends nothing.
    os::NotificationCenter::defaultCenter()->post(ZHStyleGridController::kZipUpdatedNotification);
    settle();
    EXPECT_TRUE(server.requestsTo(kCountPath).empty());
    // Off the overview no count is asked.
    grid->setSubnavAnimated(3, true);
    // The stored counts are wiped first. Otherwise the lack of requests could come from known
    // counts and would prove nothing about the card.
    for (auto& s : styles) s->setInventoryCount(std::nullopt);
    grid->downloadVisibleTilesResources();
    settle();
    EXPECT_TRUE(server.requestsTo(kCountPath).empty());
}

// ---- Grid ----

TEST_F(StyleGridTest, SubnavSurvivesRelaunchAndFlipsFromTopOrBottom) {
    auto styles = fixtureStyles();
    auto grid = openGrid(styles);
    settle();
    EXPECT_EQ(grid->subnav(), 0u);
    log->take();
    ASSERT_TRUE(driver.tapLabel("Specs"));
    settle();
    // The choice is written to the user defaults at the tap; a new grid reads its first subnav
    // from there.
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->integerForKey(ZHStyleGridController::kSubnavKey), 3);
    EXPECT_FALSE(visibleTile(grid)->specCard->isHidden());
    // Going from card 0 up to card 3 must flip from the bottom. The transition kind is a number
    // held in bits 20 to 23 of the options, so those bits are masked out and compared as a whole.
    // The list may hold other animations as well, hence the search.
    bool flippedFromBottom = false;
    for (const auto& a : os::ViewAnimation::recentAnimations())
        if (a.kind == os::ViewAnimationKind::Transition && (a.options & (15u << 20)) == os::ViewAnimationOptionTransitionFlipFromBottom &&
            a.duration == 1.0)
            flippedFromBottom = true;
    EXPECT_TRUE(flippedFromBottom);
    // A second grid in the same window stands for the relaunch. The singletons are not reset, so
    // the defaults carry the choice over.
    auto again = openGrid(styles);
    settle();
    EXPECT_EQ(again->subnav(), 3u);
    EXPECT_FALSE(visibleTile(again)->specCard->isHidden());
}

// Follows one visit to the style screen from the blocked tap to the close. The clock is stepped by
// hand while the guard and the zoom run, because settle() would jump past both.
TEST_F(StyleGridTest, ScrollGuardZoomAndPageEvents) {
    auto styles = fixtureStyles();
    auto grid = openGrid(styles);
    // The appearance is reported by hand, and the test expects exactly one page event from it,
    // with "price" as the content for subnav 0.
    grid->viewDidAppear(false);
    settle();
    auto views = pageViews("test_grid");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NE(views[0].find(":content=price"), std::string::npos);
    EXPECT_NE(views[0].find(":title=Test Styles"), std::string::npos);
    // A tap while scrolling, or within 0.3 s after, opens nothing.
    grid->carouselIsScrolling(*grid->gridCarousel());
    grid->carouselDidSelectIndex(*grid->gridCarousel(), 0);
    driver.advance(0.2);
    grid->carouselDidSelectIndex(*grid->gridCarousel(), 0);
    EXPECT_FALSE(grid->styleController());
    driver.advance(0.2);
    grid->carouselDidSelectIndex(*grid->gridCarousel(), 0);
    auto screen = std::dynamic_pointer_cast<StubStyleScreen>(grid->styleController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->style, styles[0]);
    EXPECT_EQ(screen->subnav, 0u);
    // The grid is converted to its delegate base, so that both sides are pointers to the same part
    // of the object.
    EXPECT_EQ(screen->delegate.lock().get(), static_cast<ZHStyleControllerDelegate*>(grid.get()));
    bool zoom = false;
    // Looks for an animation of 0.5 s that is still running, which has to be checked before the
    // clock moves on.
    for (const auto& a : os::ViewAnimation::recentAnimations()) zoom = zoom || (a.duration == 0.5 && a.running);
    EXPECT_TRUE(zoom);
    EXPECT_FALSE(grid->tileTransform().isIdentity());
    driver.advance(0.5);
    driver.finishTransitions();
    // After 0.5 s the screen stands at full size and opacity. The subnav keeps its transform as
    // long as the screen is open and gets it back to identity on closing.
    EXPECT_TRUE(screen->view()->transform().isIdentity());
    EXPECT_EQ(screen->view()->alpha(), 1);
    EXPECT_FALSE(grid->subnavView()->transform().isIdentity());
    // A second tap while open opens nothing; the screen's loaded style is kept per grid.
    grid->carouselDidSelectIndex(*grid->gridCarousel(), 1);
    EXPECT_EQ(grid->styleController(), screen);
    // Called here in place of the screen, since the stub does not report its style. It stores the
    // id and the submodel under keys that end in the class name, so grids of different classes do
    // not overwrite each other.
    grid->setLastStyle(styles[0]);
    auto defaults = os::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->integerForKey("kZHModelsControllerLastStyleId-TestGrid"), *styles[0]->styleId());
    EXPECT_TRUE(defaults->objectForKey("kZHModelsControllerLastSubmodel-TestGrid"));
    EXPECT_EQ(grid->lastStyle()->styleId(), styles[0]->styleId());
    // No page event may come from opening the screen. The call also empties the log for the count
    // after closing.
    EXPECT_TRUE(pageViews("test_grid").empty());
    // Closing shrinks it back over 0.5 s, forgets the style and reports the page again.
    grid->dismissStyleController(screen);
    driver.advance(0.4);
    EXPECT_TRUE(grid->styleController());
    driver.advance(0.2);
    driver.finishTransitions();
    settle();
    EXPECT_FALSE(grid->styleController());
    EXPECT_FALSE(screen->view()->superview());
    EXPECT_FALSE(defaults->objectForKey("kZHModelsControllerLastStyleId-TestGrid"));
    EXPECT_TRUE(grid->subnavView()->transform().isIdentity());
    EXPECT_EQ(pageViews("test_grid").size(), 1u);
}

TEST_F(StyleGridTest, EmptyStylesShowTheNoResultsView) {
    auto grid = openGrid({});
    settle();
    EXPECT_FALSE(grid->noResultsView()->isHidden());
    EXPECT_EQ(grid->gridCarousel()->visibleTiles().size(), 0u);
    // Setting styles is enough to hide the notice; no reload is needed.
    grid->setStyles(fixtureStyles());
    EXPECT_TRUE(grid->noResultsView()->isHidden());
}

// ---- Recently viewed ----

TEST_F(StyleGridTest, RecentGridLoadsFullOnceThenReordersTheSameObjects) {
    auto styles = fixtureStyles();
    ASSERT_GE(styles.size(), 3u);
    auto recent = ZVRecentRepository::sharedInstance();
    // The list puts the newest item first, so pushing 0 and then 1 gives the order 1, 0.
    recent->pushRecentItem(styles[0]);
    recent->pushRecentItem(styles[1]);
    auto grid = os::cast<ZHRecentController>(os::Storyboard::named("iPad")->instantiateViewControllerWithIdentifier("Recent"));
    window->setRootViewController(grid);
    driver.layout();
    grid->viewDidAppear(false);
    settle();
    ASSERT_EQ(grid->styles().size(), 2u);
    // Compared by id, since the grid loads its styles itself and they need not be the same
    // objects. The reorder check below compares the objects instead.
    EXPECT_EQ(grid->styles()[0]->styleId(), styles[1]->styleId());
    auto tile = visibleTile(grid);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->showNameInsteadOfYear);
    EXPECT_EQ(tile->showingBaseModelLabel->text(), "");
    EXPECT_EQ(pageViews("other_recently_viewed").size(), 1u);
    // A reorder: the grid keeps its objects (and their counts), no styles request.
    auto held = grid->styles();
    // The count of 7 serves as a marker: it is still there after the reload if the grid kept this
    // very object and did not load a new one.
    held[1]->setInventoryCount(7);
    recent->pushRecentItem(held[1]);
    EXPECT_TRUE(grid->stylesHaveChanged());
    // Cleared right before the reload, so that the first load's requests do not count against it.
    server.clearRequests();
    grid->reloadAnimated(false);
    settle();
    ASSERT_EQ(grid->styles().size(), 2u);
    EXPECT_EQ(grid->styles()[0], held[1]);
    EXPECT_EQ(grid->styles()[0]->inventoryCount(), std::optional<long>(7));
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-model/styles").empty());
    // A style the grid does not hold: the full path.
    recent->pushRecentItem(styles[2]);
    grid->reloadAnimated(false);
    settle();
    ASSERT_EQ(grid->styles().size(), 3u);
    EXPECT_EQ(grid->styles()[0]->styleId(), styles[2]->styleId());
}

TEST_F(StyleGridTest, RecentFinderResultTileShowsTitleAndThePictureOfItsFile) {
    auto tile = os::make<ZHRecentFinderResultTile>(os::Rect(0, 0, 200, 150));
    // The outlets are filled by hand, as the tile is made without a nib.
    tile->setTitleLabel(os::make<os::Label>(os::Rect(0, 120, 200, 20)));
    tile->setImageView(os::make<os::ImageView>(os::Rect(0, 0, 200, 110)));
    std::string path = os::Sandbox::documentsPath() + "/recent-search.png";
    auto png = os::Image::filled({40, 30}, os::Color::withRGBA(0.8, 0.1, 0.1, 1))->pngData();
    ASSERT_TRUE(png);
    ASSERT_TRUE(os::FileManager::defaultManager()->writeData(*png, path, true));
    auto first = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia")});
    first->setPhotoSrc(path);
    server.clearRequests();
    tile->setUserObject(first);
    EXPECT_EQ(tile->titleLabel()->text(), first->title());
    // Read before any waiting, so the picture must already be there when setUserObject returns.
    // The width of 40 shows that it is the one just written.
    auto shown = tile->imageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size().width, 40);
    // Read at once from the file: nothing is downloaded.
    settle();
    EXPECT_TRUE(server.requests().empty());
    // Without a photo, or with a file that is missing or holds no picture, the picture stays.
    std::string text = os::Sandbox::documentsPath() + "/not-a-picture.png";
    ASSERT_TRUE(os::FileManager::defaultManager()->writeData(os::Data{'a', 'b', 'c'}, text, true));
    // Three sources in turn: no path, a path without a file, and a file whose three bytes are no
    // image. The title changes each time, while the image is still the same object as before.
    for (std::optional<std::string> src : {std::optional<std::string>{}, std::optional<std::string>{path + ".gone"},
                                           std::optional<std::string>{text}}) {
        auto other = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Kelmont")});
        other->setPhotoSrc(src);
        tile->setUserObject(other);
        EXPECT_EQ(tile->titleLabel()->text(), other->title());
        EXPECT_EQ(tile->imageView()->image(), shown);
    }
}

}  // namespace
