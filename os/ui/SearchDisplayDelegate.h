/*
 * Hooks through which a search display controller reports the stages of a search and asks whether
 * to reload. If the bar already has text at the start, the order is will-begin, did-load (first
 * time only), will-show, did-show, did-begin. Ending with results up gives will-end, will-hide,
 * did-hide, did-end.
 */
#pragma once
// The search display controller's delegate; every method is optional.
#include <string>

namespace os {

class SearchDisplayController;
class TableView;

class SearchDisplayDelegate {
public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController&) {}
    // Sent once, when the table is made; it is still hidden and in no view.
    virtual void searchDisplayControllerDidLoadSearchResultsTableView(SearchDisplayController&, TableView& table) {
        (void)table;
    }
    virtual void searchDisplayControllerWillShowSearchResultsTableView(SearchDisplayController&, TableView& table) {
        (void)table;
    }
    virtual void searchDisplayControllerDidShowSearchResultsTableView(SearchDisplayController&, TableView& table) {
        (void)table;
    }
    virtual void searchDisplayControllerWillHideSearchResultsTableView(SearchDisplayController&, TableView& table) {
        (void)table;
    }
    virtual void searchDisplayControllerDidHideSearchResultsTableView(SearchDisplayController&, TableView& table) {
        (void)table;
    }
    // Whether the results table reloads for the new search text.
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController&, const std::string& text) {
        (void)text;
        // Answering false leaves the reload to the delegate, which suits results that arrive
        // later.
        return true;
    }
    // Asked only while results are showing.
    virtual bool searchDisplayControllerShouldReloadTableForSearchScope(SearchDisplayController&, long scope) {
        (void)scope;
        return true;
    }
};

}  // namespace os
