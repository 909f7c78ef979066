#pragma once
// What a table asks of its data source and delegate. Both are held weakly; optional methods have
// defaults, and an optional<> result of nullopt means "not implemented".

#include <optional>
#include <string>

#include "os/ui/IndexPath.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/TableViewCell.h"

namespace os {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // 1 when not implemented.
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long tableViewNumberOfRowsInSection(TableView&, long section) = 0;
    virtual Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
    // "" and nullopt both mean no title.
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, long section) {
        (void)section; return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, long section) {
        (void)section; return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath& indexPath) { (void)indexPath; return true; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle style,
                                                              const IndexPath& indexPath) {
        (void)style; (void)indexPath;
    }
    // True for a data source that commits edits: only then does a swipe on a row offer "Delete".
    virtual bool respondsToCommitEditingStyle() const { return false; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // nullopt: the table's rowHeight.
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        (void)indexPath; return std::nullopt;
    }
    // A cheap guess at a row's height. A row with one is laid out at the guess until it comes into
    // view (or a scroll to it places it), and only then is its height asked for; nullopt: the
    // height is asked for on every reload.
    virtual std::optional<double> tableViewEstimatedHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        (void)indexPath; return std::nullopt;
    }
    // nullopt: the table's default (its sectionHeaderHeight when there is a title or a view, else 0).
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView&, long section) {
        (void)section; return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView&, long section) {
        (void)section; return std::nullopt;
    }
    virtual Ref<View> tableViewViewForHeaderInSection(TableView&, long section) { (void)section; return nullptr; }
    virtual Ref<View> tableViewViewForFooterInSection(TableView&, long section) { (void)section; return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell, const IndexPath& indexPath) {
        (void)cell; (void)indexPath;
    }
    virtual void tableViewWillDisplayHeaderViewForSection(TableView&, View& view, long section) {
        (void)view; (void)section;
    }
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableViewCell& cell, const IndexPath& indexPath) {
        (void)cell; (void)indexPath;
    }
    // Returns the row to select instead, or nullopt to select nothing.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual std::optional<IndexPath> tableViewWillDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) { (void)indexPath; }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) { (void)indexPath; }
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView&, const IndexPath& indexPath) { (void)indexPath; return true; }
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath& indexPath) { (void)indexPath; }
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
        (void)indexPath; return TableViewCellEditingStyle::Delete;
    }
};

}  // namespace os
