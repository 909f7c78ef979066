/*
 * Tests the finder's search screen together with the result list and the make and facet lists it
 * opens. Each test launches the app state afresh over a fixture server, shows the scene, types or
 * taps through the driver, and compares the table's texts with the lines gathered in a tracking
 * log. The search text and results live in a shared repository, so they can outlast the screen.
 * Taking lines from the log empties it, so tests often take once just before an action to see only
 * what that action reports.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/selection/ZVFinderSearchController.h"
#include "app/selection/ZVSearchFacetController.h"
#include "app/selection/ZVSearchMakeController.h"
#include "app/selection/ZVSearchRepository.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/gfx/Image.h"
#include "os/storage/FileManager.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// A differing picture is reported without ending the test.
void keep(const os::Ref<os::Image>& image, const std::string& name) {
    EXPECT_TRUE(os::testing::matchesReference(image, "tests/app/selection/reference/" + name));
}


// Keeps the list's order, so comparing with a vector checks the order of the facets as well as
// their names.
std::vector<std::string> names(const ZHFacetList& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f->fullName());
    return out;
}

// Keeps the server and the log across launches, while singletons and the window are made anew.
// This lets a test launch a second time with other server replies.
class FinderSearchTest : public ::testing::Test {
protected:
    void SetUp() override { launch(); }
    // A new process over the same sandbox and back end.
    void launch() {
        // Comes first, so that everything set up below lands in the new singletons and nothing is
        // left from an earlier launch.
        os::resetAllSingletons();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        // The same log object is handed over on each launch, so lines from before and after a
        // relaunch end up in one place.
        zvtest::provideKitBackends(log);
        ZVSearchMakeController::registerScene();
        ZVSearchFacetController::registerScene();
        ZVFinderController_iPhone::registerScene();
        ZVFinderSearchController::registerScene();
        // The base facets come from the fixture back end.
        ZHBaseFacetRepository::sharedInstance();
        settle();
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
    }
    void TearDown() override {
        // The window goes first and pending work is run while the server's configuration is still
        // set; only then is the configuration cleared.
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    // The scene in the window; `screen` is its root.
    void show() {
        // This scene is a navigation controller itself, so it becomes the window's root without
        // being wrapped in another. A failed ASSERT leaves only show(), not the test that called
        // it.
        nav = os::cast<os::NavigationController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("FinderSearch"));
        ASSERT_TRUE(nav);
        screen = os::cast<ZVFinderSearchController>(nav->topViewController());
        ASSERT_TRUE(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        driver.layout();
        settle();
    }
    // Three rounds let chained requests and timers follow each other. Transitions and layout are
    // finished at the end, so the table's cells can be read straight afterwards.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
        driver.finishTransitions();
        driver.layout();
    }
    // Callers that start a new query run clear() first.
    void type(const std::string& text) {
        ASSERT_TRUE(driver.type(screen->searchBar()->searchField(), text));
        settle();
    }
    // Does not settle, so a test can look at the screen before any new results arrive.
    void clear() {
        screen->searchBar()->setText("");
    }
    // Pops without animation down to the search screen, however many screens lie above it.
    // Settling also lets that screen report its page view, which tests expect or discard.
    void back() {
        nav->popToViewControllerAnimated(screen, false);
        settle();
    }
    // The texts the table shows, section by section.
    std::vector<std::vector<std::string>> rows() {
        // There is one inner list per section even when the section has no rows. Two empty
        // sections therefore mean a search without matches, while a single section means the
        // categories.
        auto table = screen->table();
        std::vector<std::vector<std::string>> out(static_cast<std::size_t>(table->numberOfSections()));
        for (long s = 0; s < table->numberOfSections(); ++s)
            for (long r = 0; r < table->numberOfRowsInSection(s); ++r)
                out[static_cast<std::size_t>(s)].push_back(driver.cellAt(table, {s, r})->textLabel()->text());
        return out;
    }
    std::string headerText(long section) {
        auto header = std::dynamic_pointer_cast<os::TableViewHeaderFooterView>(
            screen->tableViewViewForHeaderInSection(*screen->table(), section));
        return header ? header->textLabel()->text() : "<none>";
    }
    // Null when the top screen is of another type, which the tests use to check that a result list
    // was opened.
    os::Ref<ZVFinderController_iPhone> finderOnTop() { return os::cast<ZVFinderController_iPhone>(nav->topViewController()); }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>();
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::testing::UIDriver driver{nullptr};
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVFinderSearchController> screen;
};

// Goes from the categories to results and back, checking rows, headers and heights at each stage.
TEST_F(FinderSearchTest, BrowseModeSearchModeAndClearingBackAtOnce) {
    show();
    EXPECT_EQ(screen->table()->accessibilityLabel(), "Search Suggestions");
    EXPECT_EQ(screen->searchBar()->accessibilityLabel(), "Search Box");
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_EQ(screen->headerHeight(), 28);
    EXPECT_FALSE(screen->searching());
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"Brand", "Type", "Feature"}}));
    EXPECT_EQ(headerText(0), "Browse by Category");
    EXPECT_EQ(screen->table()->rectForHeaderInSection(0).height(), 28);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_adv_search_index:page_enter"}));
    keep(driver.snapshot(), "finder_search_browse.png");

    // Exact readings, and the suggestions under their titled header.
    type("varo");
    ASSERT_TRUE(screen->searching());
    // Section 0 holds the exact readings of the text and section 1 the suggestions.
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Aurelia Varo"}));
    ASSERT_FALSE(shown[1].empty());
    // The year in front may vary. The length of 17 and the text after the first four characters
    // are checked instead, so any four-character year passes.
    EXPECT_EQ(shown[1][0].size(), std::string("2016 Aurelia Varo").size()) << shown[1][0];
    EXPECT_EQ(shown[1][0].substr(4), " Aurelia Varo");
    EXPECT_EQ(driver.cellAt(screen->table(), {0, 0})->reuseIdentifier(), "Search");
    // The section of exact readings has neither a header view nor any header height, so its rows
    // start at the top of the table.
    EXPECT_EQ(headerText(0), "<none>");
    EXPECT_EQ(screen->table()->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(headerText(1), "Search Suggestions");
    EXPECT_TRUE(screen->searchBar()->isSearchResultsButtonSelected());
    keep(driver.snapshot(), "finder_search_results.png");

    // Without suggestions the header keeps its height but has no text.
    clear();
    type("aurelia");
    shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].size(), 5u);  // the make and its four models
    EXPECT_TRUE(shown[1].empty());
    EXPECT_EQ(headerText(1), "");
    EXPECT_EQ(screen->table()->rectForHeaderInSection(1).height(), 28);

    // Clearing: the lists are the categories again before any results arrive.
    clear();
    EXPECT_FALSE(screen->searching());
    // The screen is asked directly, before settle(), to show that the categories are back at once
    // and not only when the results have changed.
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->table()), 1);
    EXPECT_EQ(screen->textForRow({0, 0}), "Brand");
    settle();
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"Brand", "Type", "Feature"}}));
    EXPECT_FALSE(screen->searchBar()->isSearchResultsButtonSelected());
    // Checked at the end, after the table has gone through categories, two searches and back.
    EXPECT_TRUE(screen->table()->updateConsistencyFailures().empty());
}

// Runs the search key over four texts and checks the opened facets, the tracking line and the
// state on return. "aurelia va" has no exact reading and so falls back to the first suggestion;
// "2015 aurelia varo" opens as two facets, the year and the model.
TEST_F(FinderSearchTest, SearchKeyOpensTheFirstExactReadingElseTheFirstSuggestion) {
    show();
    struct Case {
        const char* text;
        std::vector<std::string> opened;
        const char* params;  // the result's own tracking parameters
    } cases[] = {
        {"varo", {"Aurelia Varo"}, "make=Aurelia:model=Varo:findermake=Aurelia:"},  // exact readings win over suggestions
        {"aurelia", {"Aurelia"}, "make=Aurelia:findermake=Aurelia:"},
        {"aurelia va", {"Aurelia Varo"}, "make=Aurelia:model=Varo:findermake=Aurelia:"},  // suggestions only
        {"2015 aurelia varo", {"2015", "Aurelia Varo"},
         "year=2015:make=Aurelia:model=Varo:findermake=Aurelia:finderyear=2015-2015:"},
    };
    for (const auto& c : cases) {
        clear();
        type(c.text);
        // Discards what was logged up to here, so the lines taken later come from the search key.
        log->take();
        // Takes the first exact reading or, when section 0 is empty, the first suggestion. It is
        // read before the key is pressed, while the search screen is still on top.
        std::string firstRow = rows()[rows()[0].empty() ? 1 : 0][0];
        screen->searchBar()->pressSearchButton();
        settle();
        auto finder = finderOnTop();
        ASSERT_TRUE(finder) << c.text;
        EXPECT_EQ(names(finder->selectedFacets()), c.opened) << c.text;
        EXPECT_FALSE(screen->table()->indexPathForSelectedRow()) << c.text;
        // The result list reports its selection and the search text of the screen below it, with
        // the row as tid.
        auto lines = log->take();
        ASSERT_FALSE(lines.empty()) << c.text;
        // The parameters already end in a colon, so the rest is joined directly. For "varo" the
        // end of the line reads findermake=Aurelia:search_type=text:search_text=varo:tid=Aurelia
        // Varo.
        EXPECT_EQ(lines.back(), "mobile_app_cars_srp:page_enter:" + std::string(c.params) +
                                    "search_type=text:search_text=" + std::string(c.text) + ":tid=" + firstRow)
            << c.text;
        back();
        // Coming back shows the same search.
        EXPECT_EQ(screen->searchBar()->text(), c.text);
        EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_adv_search_index:page_enter"})) << c.text;
    }
}

// Opens a reading by tapping its row, then shows the same facets in a list that has no search
// screen below it.
TEST_F(FinderSearchTest, TappingAReadingOpensItsFacets) {
    show();
    type("aurelia");
    ASSERT_TRUE(driver.tapLabel("Aurelia Solenne"));
    settle();
    auto finder = finderOnTop();
    ASSERT_TRUE(finder);
    EXPECT_EQ(names(finder->selectedFacets()), (std::vector<std::string>{"Aurelia Solenne"}));
    EXPECT_FALSE(finder->styles().empty());
    back();
    // A list opened on its own (not below the search) reports a tap.
    auto alone = os::cast<ZVFinderController_iPhone>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("FinderResults"));
    alone->setSelectedFacets(finder->selectedFacets());
    // A separate navigation controller with a plain root, so the new list finds no search screen
    // beneath it.
    auto other = os::make<os::NavigationController>(os::make<os::ViewController>());
    other->pushViewControllerAnimated(alone, false);
    // This controller is not in the window, so the test loads the view and reports the appearance
    // by hand.
    alone->view();
    alone->viewDidAppear(false);
    settle();
    auto lines = log->take();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, because the log also holds lines from the first list.
    // Without a search there is neither a search text nor a tid.
    EXPECT_EQ(lines.back(), "mobile_app_cars_srp:page_enter:make=Aurelia:model=Solenne:findermake=Aurelia:search_type=tap");
}

// The error row belongs to pressing the search key, not to typing: a text without matches shows
// two empty sections until the key is pressed.
TEST_F(FinderSearchTest, NoResultsShowsTheErrorRowOnceUntilTheNextKeystroke) {
    show();
    // An empty field has nothing to open and no error row.
    screen->searchBar()->pressSearchButton();
    settle();
    EXPECT_FALSE(screen->showingError());
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"Brand", "Type", "Feature"}}));

    type("qqq");
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{}, {}}));
    log->take();
    // Pressed twice on purpose. There must still be one error row and one tracking line.
    screen->searchBar()->pressSearchButton();
    screen->searchBar()->pressSearchButton();
    settle();
    EXPECT_TRUE(screen->showingError());
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"No results for 'qqq'"}, {}}));
    EXPECT_EQ(driver.cellAt(screen->table(), {0, 0})->reuseIdentifier(), "Empty");
    EXPECT_EQ(log->take(), (std::vector<std::string>{"mobile_app_adv_search_index:submit:name=error:search_text=qqq"}));
    // Tapping it opens nothing.
    ASSERT_TRUE(driver.selectRow(screen->table(), {0, 0}));
    settle();
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(screen->table()->indexPathForSelectedRow());

    // A further keystroke removes the error even though the longer text has no matches either.
    type("q");
    EXPECT_FALSE(screen->showingError());
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{}, {}}));
    EXPECT_TRUE(screen->table()->updateConsistencyFailures().empty());
}

// Replaces the launch made by SetUp with one that has neither stored facets nor a working server,
// then brings the server back.
TEST_F(FinderSearchTest, FacetsThatCouldNotBeLoadedAreSaidUntilTryAgainBringsThem) {
    // A first launch with the back end failing the base facets (and their retries every 5 s).
    window.reset();
    settle();
    // The files outlive a relaunch, so facets stored by the first launch could otherwise be used
    // and the failure would never show.
    os::FileManager::defaultManager()->removeItemAtPath(ZVDocument::documentsPathForFileName(ZVDocument::kBaseFacetsFileName));
    // Scripted before launch(), because the launch itself asks for the base facets.
    server.backend().script("GET", "/mobilerest/mobile-rest-model/basefacets", {.status = 503});
    launch();
    show();
    auto failed = screen->loadFailedView();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isHidden());
    EXPECT_EQ(failed->message(), ZVFinderSearchController::kLoadFailedText);
    EXPECT_TRUE(screen->table()->isHidden());

    // Try Again asks at once, before the next timed retry.
    server.backend().clearScripts();
    // Forgets the failed requests, so the count below covers the tap alone.
    server.clearRequests();
    // The view returned by the tap is compared with the button, so a view lying over it would fail
    // the check.
    EXPECT_EQ(driver.tap(failed->retryButton()), failed->retryButton());
    // Waits without moving the clock, so the single request counted next comes from the button and
    // not from a timed retry.
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-model/basefacets").size(), 1u);
    EXPECT_TRUE(failed->isHidden());
    EXPECT_FALSE(screen->table()->isHidden());
    // Shows that the facets just loaded are in use by searching for a text that needs them.
    type("aurelia va");
    EXPECT_FALSE(rows()[1].empty());
}

// Each category row pushes its own list and logs two lines in order: the selection on the search
// screen, then the page view of the list that opens.
TEST_F(FinderSearchTest, BrowseRowsOpenTheMakeAndFacetListsWithTheirTracking) {
    show();
    // Removes the page view logged by show(), so exactly two lines remain to be counted.
    log->take();
    ASSERT_TRUE(driver.tapLabel("Brand"));
    settle();
    EXPECT_TRUE(os::cast<ZVSearchMakeController>(nav->topViewController()));
    auto lines = log->take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "mobile_app_adv_search_index:user_selection:cat=brand");
    EXPECT_EQ(lines[1], "mobile_app_adv_search_category_1:page_enter:tid=Brand");
    back();

    struct Case {
        const char* row;
        const char* cat;
        long type;
    } cases[] = {{"Type", "type", 1}, {"Feature", "feature", 2}};
    for (const auto& c : cases) {
        // Drops the page view that the previous back() caused.
        log->take();
        ASSERT_TRUE(driver.tapLabel(c.row)) << c.row;
        settle();
        auto facets = os::cast<ZVSearchFacetController>(nav->topViewController());
        ASSERT_TRUE(facets) << c.row;
        // Type opens the list for facet type 1 and Feature the one for type 2, so a mix-up of the
        // two rows would show here.
        EXPECT_EQ(facets->filterByFacetTypes(), std::vector<long>{c.type});
        EXPECT_EQ(facets->title(), c.row);
        EXPECT_FALSE(facets->sections().empty() || facets->sections()[0].empty()) << c.row;
        EXPECT_FALSE(screen->table()->indexPathForSelectedRow());
        lines = log->take();
        ASSERT_EQ(lines.size(), 2u) << c.row;
        EXPECT_EQ(lines[0], std::string("mobile_app_adv_search_index:user_selection:cat=") + c.cat);
        EXPECT_EQ(lines[1], std::string("mobile_app_adv_search_category_1:page_enter:tid=") + c.row);
        back();
    }
}

// Cancels a facet request halfway and checks that the list stays in its loading state, then loads
// when it appears again.
TEST_F(FinderSearchTest, AFacetLoadCutShortByAnotherQueryIsAskedAgainOnTheNextAppearance) {
    show();
    ASSERT_TRUE(driver.tapLabel("Type"));
    settle();
    const std::string path = "/mobilerest/mobile-rest-model/stylesandfacets";
    // Held before the tap, so the request sent by the new list cannot finish early.
    server.backend().hold(path);
    ASSERT_TRUE(driver.tapLabel("Sedan"));
    driver.advance(1);  // not idle: the facet request is held
    driver.finishTransitions();
    auto facets = os::cast<ZVSearchFacetController>(nav->topViewController());
    ASSERT_TRUE(facets);
    // The footer stands for loading still to be done; it disappears once the facets have arrived.
    ASSERT_TRUE(facets->hasFooter());
    // Another screen's query cancels the held one, whose completion never runs.
    ZHFinderRepository::sharedInstance()->finderResultWithResultFacetsOnlyCompletion(
        os::make<ZHFinderResult>(ZHFacetList{}), true, [](os::Ref<ZHFinderResult>, std::optional<os::Error>) {});
    server.backend().release(path);
    settle();
    // The release brings nothing, as the request was cancelled. The list still has its single
    // section and its footer.
    EXPECT_TRUE(facets->hasFooter());
    EXPECT_EQ(facets->sections().size(), 1u);

    // Called by hand as the next appearance. The path is no longer held, so this time the request
    // completes and adds sections.
    facets->viewDidAppear(false);
    settle();
    EXPECT_FALSE(facets->hasFooter());
    EXPECT_GT(facets->sections().size(), 1u);
}

// Cancel leads on to the result list that the scene already holds, even when a text has been
// typed.
TEST_F(FinderSearchTest, CancelPushesTheScenesResultList) {
    show();
    ASSERT_TRUE(screen->finder());
    type("aurelia");
    ASSERT_TRUE(driver.tapLabel("Cancel"));
    settle();
    EXPECT_EQ(nav->topViewController(), screen->finder());
    auto lines = log->take();
    ASSERT_FALSE(lines.empty());
    // No facet selected: the result has no tracking parameters, so the page view carries none.
    EXPECT_EQ(lines.back(), "mobile_app_cars_srp:page_enter");
    back();
    // Calls the handler directly the second time, to show that the same list can be pushed again
    // after it was popped.
    screen->tappedCancel();
    settle();
    EXPECT_EQ(nav->topViewController(), screen->finder());
}

// Typing reloads the table, which must not take the focus from the field; a drag on the table
// must.
TEST_F(FinderSearchTest, DraggingDismissesTheKeyboardAndTypingDoesNot) {
    show();
    auto bar = screen->searchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    type("a");  // suggestions reload the table
    EXPECT_TRUE(bar->isFirstResponder());
    driver.drag(screen->table(), os::Point{0, -100});
    // The drag's scrolling is run to its end before the focus is checked.
    driver.finishScrolling(screen->table());
    EXPECT_FALSE(bar->isFirstResponder());
}

// Removes the screen while a search is active, changes the search without it, and expects a new
// screen to pick up the latest text.
TEST_F(FinderSearchTest, TheLastSearchSurvivesTheScreenWhichStopsObservingWhenGone) {
    auto search = ZVSearchRepository::sharedInstance();
    auto center = os::NotificationCenter::defaultCenter();
    show();
    type("varo");
    EXPECT_TRUE(search->hasObservers("results"));
    // Taken while the screen is observing, to compare with the count after it is gone.
    auto observers = center->observerCount();
    // The window, nav and screen each hold on to the screen, so all three have to let go before it
    // can be freed and its observers removed.
    window->setRootViewController(nullptr);
    nav.reset();
    screen.reset();
    settle();
    EXPECT_FALSE(search->hasObservers("results"));
    EXPECT_LT(center->observerCount(), observers);
    // The results change with no screen to tell.
    search->setSearchText(std::string("aurelia"));
    settle();

    // Builds a new screen, which must take both its text and its rows from the repository without
    // any typing.
    show();
    EXPECT_EQ(screen->searchBar()->text(), "aurelia");
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0][0], "Aurelia");
}

}  // namespace
