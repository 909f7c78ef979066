/*
 * Ties the events of a search bar to the start, course and end of a search. A proxy sits as the
 * bar's delegate and turns begin, text, scope and cancel events into calls on the controller,
 * forwarding each event to the next delegate as well. Those calls meet in setActive, showResults
 * and hideResults, where active_ and showingResults_ turn repeated or nested calls into no-ops.
 * Results can only appear while active_ is true, so the order in which the flags change matters
 * throughout.
 */
#include "os/ui/SearchDisplayController.h"

#include "os/ui/SearchBar.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

namespace os {

// Overrides the whole delegate interface on purpose: a method left out would fall back to the base
// default and never reach the next delegate. The owner pointer is plain, so the controller's
// destructor takes the proxy off the bar.
struct SearchDisplayController::BarProxy : SearchBarDelegate {
    SearchDisplayController* owner = nullptr;
    // Looked up afresh for each event, so a delegate set later is used at once. It is null when
    // none was set or the delegate has died, and the should-questions then answer true.
    std::shared_ptr<SearchBarDelegate> next() const { return owner->searchBarDelegate(); }

    bool searchBarShouldBeginEditing(SearchBar& bar) override {
        auto n = next();
        return n ? n->searchBarShouldBeginEditing(bar) : true;
    }
    void searchBarTextDidBeginEditing(SearchBar& bar) override {
        // The search is already active when the next delegate hears of the editing.
        owner->setActive(true, true);
        if (auto n = next()) n->searchBarTextDidBeginEditing(bar);
    }
    bool searchBarShouldEndEditing(SearchBar& bar) override {
        auto n = next();
        return n ? n->searchBarShouldEndEditing(bar) : true;
    }
    void searchBarTextDidEndEditing(SearchBar& bar) override {
        if (auto n = next()) n->searchBarTextDidEndEditing(bar);
    }
    void searchBarTextDidChange(SearchBar& bar, const std::string& text) override {
        // Runs first, so the results table is already shown or hidden when the next delegate gets
        // the text.
        owner->textDidChange(text);
        if (auto n = next()) n->searchBarTextDidChange(bar, text);
    }
    bool searchBarShouldChangeTextInRange(SearchBar& bar, TextRange range, const std::string& replacement) override {
        auto n = next();
        return n ? n->searchBarShouldChangeTextInRange(bar, range, replacement) : true;
    }
    void searchBarSearchButtonClicked(SearchBar& bar) override {
        if (auto n = next()) n->searchBarSearchButtonClicked(bar);
    }
    void searchBarCancelButtonClicked(SearchBar& bar) override {
        // The opposite order from the other events: the next delegate is told while the bar still
        // holds its text, because setActive(false) clears it.
        if (auto n = next()) n->searchBarCancelButtonClicked(bar);
        owner->setActive(false, true);
    }
    void searchBarResultsListButtonClicked(SearchBar& bar) override {
        if (auto n = next()) n->searchBarResultsListButtonClicked(bar);
    }
    void searchBarSelectedScopeButtonIndexDidChange(SearchBar& bar, long index) override {
        owner->scopeDidChange(index);
        if (auto n = next()) n->searchBarSelectedScopeButtonIndexDidChange(bar, index);
    }
};

SearchDisplayController::SearchDisplayController(Ref<SearchBar> searchBar, const Ref<ViewController>& contentsController)
    : searchBar_(std::move(searchBar)), contents_(contentsController), proxy_(std::make_shared<BarProxy>()) {
    proxy_->owner = this;
    installProxy();
}

SearchDisplayController::~SearchDisplayController() {
    // Gives the bar back to the delegate it would have forwarded to, or to none if that one is
    // gone. A bar that has since been given another delegate is left alone.
    if (searchBar_ && searchBar_->delegate() == proxy_) searchBar_->setDelegate(barDelegate_.lock());
}

// May be called repeatedly. If other code has replaced the bar's delegate since the last call,
// that delegate becomes the forwarding target and the proxy takes its place again. A bar without a
// delegate leaves barDelegate_ as it was.
void SearchDisplayController::installProxy() {
    if (!searchBar_) return;
    auto current = searchBar_->delegate();
    if (current == proxy_) return;
    if (current) barDelegate_ = current;
    searchBar_->setDelegate(proxy_);
}

Ref<TableView> SearchDisplayController::searchResultsTableView() {
    if (!table_) {
        Rect frame;
        if (auto c = searchContentsController()) frame = c->view()->bounds();
        table_ = make<TableView>(frame);
        // Stays hidden until showResults has placed it.
        table_->setHidden(true);
        if (auto ds = resultsDataSource_.lock()) table_->setDataSource(ds);
        if (auto d = resultsDelegate_.lock()) table_->setDelegate(d);
        // table_ is already assigned here, so a delegate that asks for the results table inside
        // this call gets the same one instead of starting a second.
        if (auto d = delegate()) d->searchDisplayControllerDidLoadSearchResultsTableView(*this, *table_);
    }
    return table_;
}

void SearchDisplayController::setSearchResultsDataSource(const std::shared_ptr<TableViewDataSource>& d) {
    // Remembered weakly for a table that is made later; an existing table is updated right away.
    resultsDataSource_ = d;
    if (table_) table_->setDataSource(d);
}

void SearchDisplayController::setSearchResultsDelegate(const std::shared_ptr<TableViewDelegate>& d) {
    resultsDelegate_ = d;
    if (table_) table_->setDelegate(d);
}

void SearchDisplayController::setActive(bool active, bool animated) {
    (void)animated;
    // Also stops the recursion when a step below leads back here with the same value.
    if (active == active_) return;
    installProxy();
    auto d = delegate();
    if (active) {
        if (d) d->searchDisplayControllerWillBeginSearch(*this);
        // Must come before showResults, which does nothing while the controller is inactive.
        active_ = true;
        if (searchBar_) searchBar_->setShowsCancelButton(true, animated);
        if (searchBar_ && !searchBar_->text().empty()) showResults();
        if (d) d->searchDisplayControllerDidBeginSearch(*this);
        return;
    }
    if (d) d->searchDisplayControllerWillEndSearch(*this);
    // Cleared before the text is emptied, so the resulting textDidChange("") finds an inactive
    // controller and returns at once.
    active_ = false;
    hideResults();
    if (searchBar_) {
        searchBar_->setShowsCancelButton(false, animated);
        searchBar_->setText("");
        hideResults();  // the text change above must not bring the table back
        if (searchBar_->isFirstResponder()) searchBar_->resignFirstResponder();
    }
    if (d) d->searchDisplayControllerDidEndSearch(*this);
}

void SearchDisplayController::textDidChange(const std::string& text) {
    // Text arriving without a begin-editing event, such as text set from code, starts the search
    // itself, while empty text does not.
    if (!active_) {
        if (text.empty()) return;
        setActive(true, false);
    }
    if (text.empty()) {
        hideResults();
        return;
    }
    // Does nothing if the table is already up, for instance because setActive has just shown it.
    showResults();
    auto d = delegate();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchString(*this, text)) searchResultsTableView()->reloadData();
}

void SearchDisplayController::scopeDidChange(long scope) {
    // With no results on screen there is nothing to reload, and the delegate is not asked.
    if (!showingResults_) return;
    auto d = delegate();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchScope(*this, scope)) searchResultsTableView()->reloadData();
}

void SearchDisplayController::showResults() {
    if (showingResults_ || !active_) return;
    auto table = searchResultsTableView();
    auto contents = searchContentsController();
    auto d = delegate();
    if (d) d->searchDisplayControllerWillShowSearchResultsTableView(*this, *table);
    if (contents) {
        auto view = contents->view();
        Rect b = view->bounds();
        // The table starts below the bar if the bar lies inside the contents view, and otherwise
        // covers the whole view. With bounds 480 high from 0 and the bar's bottom edge at 64, it
        // gets y 64 and height 416. A bar reaching past the bottom gives height 0, not a negative
        // one.
        double top = b.minY();
        if (searchBar_ && searchBar_->superview() && searchBar_->isDescendantOfView(view))
            top = searchBar_->convertRectToView(searchBar_->bounds(), view).maxY();
        table->setFrame(Rect(b.minX(), top, b.width(), std::max(0.0, b.maxY() - top)));
        view->addSubview(table);
    }
    table->setHidden(false);
    showingResults_ = true;
    if (d) d->searchDisplayControllerDidShowSearchResultsTableView(*this, *table);
}

void SearchDisplayController::hideResults() {
    if (!showingResults_ || !table_) return;
    auto d = delegate();
    if (d) d->searchDisplayControllerWillHideSearchResultsTableView(*this, *table_);
    table_->setHidden(true);
    // The table is only detached; table_ keeps it for the next search.
    table_->removeFromSuperview();
    showingResults_ = false;
    if (d) d->searchDisplayControllerDidHideSearchResultsTableView(*this, *table_);
}

}  // namespace os
