#pragma once
// Runs a search over a contents controller: built from a search bar and the controller whose
// view it covers. It becomes the bar's delegate (passing every call on to the delegate the bar
// had, or to the one set with setSearchBarDelegate), shows its results table over the contents
// while there is search text, and reloads that table after every text or scope change the
// delegate allows. Cancel ends the search.
#include <memory>
#include <string>

#include "os/base/Object.h"
#include "os/ui/SearchBarDelegate.h"
#include "os/ui/SearchDisplayDelegate.h"

namespace os {

class SearchBar;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;

class SearchDisplayController : public Object {
public:
    SearchDisplayController(Ref<SearchBar> searchBar, const Ref<ViewController>& contentsController);
    ~SearchDisplayController() override;

    const Ref<SearchBar>& searchBar() const { return searchBar_; }
    Ref<ViewController> searchContentsController() const { return contents_.lock(); }

    std::shared_ptr<SearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchDisplayDelegate>& d) { delegate_ = d; }
    // Where the bar's own calls go after the controller has seen them.
    std::shared_ptr<SearchBarDelegate> searchBarDelegate() const { return barDelegate_.lock(); }
    void setSearchBarDelegate(const std::shared_ptr<SearchBarDelegate>& d) { barDelegate_ = d; }

    // Made on first use; did-load-results-table is told then.
    Ref<TableView> searchResultsTableView();
    std::shared_ptr<TableViewDataSource> searchResultsDataSource() const { return resultsDataSource_.lock(); }
    void setSearchResultsDataSource(const std::shared_ptr<TableViewDataSource>& d);
    std::shared_ptr<TableViewDelegate> searchResultsDelegate() const { return resultsDelegate_.lock(); }
    void setSearchResultsDelegate(const std::shared_ptr<TableViewDelegate>& d);

    bool isActive() const { return active_; }
    void setActive(bool active, bool animated = false);
    bool isShowingResults() const { return showingResults_; }

    std::string className() const override { return "SearchDisplayController"; }

private:
    struct BarProxy;
    void textDidChange(const std::string& text);
    void scopeDidChange(long scope);
    void showResults();
    void hideResults();
    void installProxy();

    Ref<SearchBar> searchBar_;
    Weak<ViewController> contents_;
    std::weak_ptr<SearchDisplayDelegate> delegate_;
    std::weak_ptr<SearchBarDelegate> barDelegate_;
    std::shared_ptr<BarProxy> proxy_;
    Ref<TableView> table_;
    std::weak_ptr<TableViewDataSource> resultsDataSource_;
    std::weak_ptr<TableViewDelegate> resultsDelegate_;
    bool active_ = false;
    bool showingResults_ = false;
};

}  // namespace os
