#pragma once
// The search bar's delegate; every method is optional.
#include <string>

#include "os/gfx/AttributedString.h"

namespace os {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // After every change of the text, from the user or from code.
    virtual void searchBarTextDidChange(SearchBar&, const std::string& text) { (void)text; }
    virtual bool searchBarShouldChangeTextInRange(SearchBar&, TextRange range, const std::string& replacement) {
        (void)range;
        (void)replacement;
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
    virtual void searchBarResultsListButtonClicked(SearchBar&) {}
    virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar&, long index) { (void)index; }
};

}  // namespace os
