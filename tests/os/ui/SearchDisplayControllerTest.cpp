/*
 * Follows a search from activation to its end, with a controller that sits between a search bar, a
 * results table and the screen holding them. Text in the bar makes the controller show the table,
 * ask its delegate whether to reload, and pass the change on to the bar's own delegate. Both
 * delegate roles go to one recorder, so its log shows how the two streams of callbacks interleave.
 */
#include "os/ui/SearchDisplayController.h"

#include "ControllerTestSupport.h"
#include "os/ui/Button.h"
#include "os/ui/SearchBar.h"
#include "os/ui/TextField.h"

namespace {

using namespace uitest;
using os::make;
using os::Rect;
using os::Ref;
using os::SearchBar;
using os::SearchDisplayController;

class Recorder : public os::SearchDisplayDelegate, public os::SearchBarDelegate {
public:
    Log calls;
    // The answer given to the reload question; a test clears it to make the table keep its old
    // rows.
    bool reload = true;
    void searchDisplayControllerWillBeginSearch(SearchDisplayController&) override { calls.push_back("willBegin"); }
    void searchDisplayControllerDidBeginSearch(SearchDisplayController&) override { calls.push_back("didBegin"); }
    void searchDisplayControllerWillEndSearch(SearchDisplayController&) override { calls.push_back("willEnd"); }
    void searchDisplayControllerDidEndSearch(SearchDisplayController&) override { calls.push_back("didEnd"); }
    void searchDisplayControllerWillShowSearchResultsTableView(SearchDisplayController&, os::TableView&) override {
        calls.push_back("willShow");
    }
    void searchDisplayControllerWillHideSearchResultsTableView(SearchDisplayController&, os::TableView&) override {
        calls.push_back("willHide");
    }
    bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController&, const std::string& t) override {
        calls.push_back("shouldReload " + t);
        return reload;
    }
    // The bar's own delegate, which still hears the bar through the controller.
    void searchBarTextDidChange(SearchBar&, const std::string& t) override { calls.push_back("bar " + t); }
    void searchBarCancelButtonClicked(SearchBar&) override { calls.push_back("bar cancel"); }
};

class SearchDisplayControllerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        contents = make<os::ViewController>();
        window->setRootViewController(contents);
        bar = make<SearchBar>(Rect(0, 0, 320, 44));
        contents->view()->addSubview(bar);
        recorder = std::make_shared<Recorder>();
        // The bar gets its own delegate before the search controller is built around it. The "bar"
        // entries in the log show that this delegate still hears the changes afterwards.
        bar->setDelegate(recorder);
        sdc = make<SearchDisplayController>(bar, contents);
        sdc->setDelegate(recorder);
        results = std::make_shared<ListSource>();
        // One section with two rows; the tests change this list to see whether the table has asked
        // again.
        results->rows = {2};
        sdc->setSearchResultsDataSource(results);
        sdc->setSearchResultsDelegate(results);
    }
    Ref<os::ViewController> contents;
    Ref<SearchBar> bar;
    std::shared_ptr<Recorder> recorder;
    Ref<SearchDisplayController> sdc;
    std::shared_ptr<ListSource> results;
};

TEST_F(SearchDisplayControllerTest, ResultsShowWithTextAndReloadAfterEveryChange) {
    bar->layoutIfNeeded();
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(sdc->isActive());
    // Being active is not enough: the results appear only once the bar has text.
    EXPECT_FALSE(sdc->isShowingResults());
    bar->searchField()->insertText("h");
    auto table = sdc->searchResultsTableView();
    EXPECT_TRUE(sdc->isShowingResults());
    EXPECT_EQ(table->superview(), contents->view());
    EXPECT_EQ(table->frame().minY(), 44);  // below the bar
    long before = table->cellRequests();
    table->layoutIfNeeded();
    results->rows = {1};
    bar->searchField()->insertText("o");
    table->layoutIfNeeded();
    // The table answers from the rows it last loaded, so seeing 1 in place of the original 2
    // proves that it reloaded.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);  // reloaded for "ho"
    EXPECT_GT(table->cellRequests(), before);

    recorder->reload = false;
    results->rows = {5};
    bar->setText("hon");
    // The source now offers 5 rows, but without a reload the table stays at 1.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);  // the delegate declined this one

    // Emptying the text hides the results without asking about a reload and without ending the
    // search, so the log has "willHide" but no "willEnd".
    bar->setText("");
    EXPECT_FALSE(sdc->isShowingResults());
    EXPECT_EQ(recorder->calls, (Log{"willBegin", "didBegin", "willShow", "shouldReload h", "bar h", "shouldReload ho",
                                    "bar ho", "shouldReload hon", "bar hon", "willHide", "bar "}));
}

TEST_F(SearchDisplayControllerTest, CancelEndsTheSearchAndClearsTheBar) {
    sdc->setActive(true);
    EXPECT_TRUE(bar->showsCancelButton());
    bar->setText("solenne");
    // Drops the entries from activation and typing, leaving only what the cancel button causes.
    recorder->calls.clear();
    bar->pressCancelButton();
    EXPECT_FALSE(sdc->isActive());
    EXPECT_FALSE(sdc->isShowingResults());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_EQ(sdc->searchResultsTableView()->superview(), nullptr);
    // The bar's delegate hears the cancel first. The table is then hidden and the text cleared,
    // which reports a change to an empty string, all between "willEnd" and "didEnd".
    EXPECT_EQ(recorder->calls, (Log{"bar cancel", "willEnd", "willHide", "bar ", "didEnd"}));
}

}  // namespace
