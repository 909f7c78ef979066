/*
 * Runs a screen built around a table and answers the table's data-source and height questions from
 * the static sections that table carries. adopt() stores a table and fills in its data source and
 * delegate where those are still empty. Loading is lazy: tableView() forces the view to load, and
 * the first appearance loads the rows. Lookups by section or row check the index first, so one
 * outside the content gives zero rows, no cell or no value.
 */
#include "os/ui/TableViewController.h"

namespace os {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

Ref<TableView> TableViewController::tableView() {
    // The result can still be null, when a storyboard scene has no table, so callers test it.
    if (!tableView_) view();
    return tableView_;
}

void TableViewController::adopt(const Ref<TableView>& table) {
    tableView_ = table;
    if (!table) return;
    // shared_from_this() needs a controller already owned by a shared pointer, so this cannot run
    // from a constructor. The pointers made below share that ownership but point at the interface
    // part of the object.
    auto me = std::static_pointer_cast<TableViewController>(shared_from_this());
    if (!table->dataSource()) table->setDataSource(std::shared_ptr<TableViewDataSource>(me, static_cast<TableViewDataSource*>(me.get())));
    if (!table->tableDelegate()) table->setDelegate(std::shared_ptr<TableViewDelegate>(me, static_cast<TableViewDelegate*>(me.get())));
}

void TableViewController::setTableView(Ref<TableView> table) {
    adopt(table);
    setView(table);
}

void TableViewController::loadView() {
    ViewController::loadView();
    // A scene may have built a table as the view, or one inside it.
    if (auto t = std::dynamic_pointer_cast<TableView>(viewIfLoaded())) {
        adopt(t);
        return;
    }
    // Covers a table stored earlier that is not itself the loaded view, such as one nested in a
    // larger view.
    if (tableView_) {
        adopt(tableView_);
        return;
    }
    if (!storyboard()) {
        auto t = make<TableView>(Device::currentDevice()->screenBounds(), style_);
        setTableView(t);
    }
}

void TableViewController::viewWillAppear(bool animated) {
    auto t = tableView();
    if (!t) return;
    // Later appearances do not reload, so data that changed while the screen was hidden needs its
    // own reloadData().
    if (firstAppearance_) {
        firstAppearance_ = false;
        t->reloadData();
    } else if (clearsSelection_) {
        for (auto& p : t->indexPathsForSelectedRows()) t->deselectRowAtIndexPath(p, animated);
    }
}

void TableViewController::setEditing(bool editing, bool animated) {
    ViewController::setEditing(editing, animated);
    if (auto t = tableView()) t->setEditing(editing, animated);
}

long TableViewController::numberOfSectionsInTableView(TableView& table) {
    // One section lets a subclass with its own rows override just the row and cell methods.
    if (!table.hasStaticContent()) return 1;
    return static_cast<long>(table.staticSections().size());
}

long TableViewController::tableViewNumberOfRowsInSection(TableView& table, long section) {
    const auto& s = table.staticSections();
    if (section < 0 || section >= static_cast<long>(s.size())) return 0;
    return static_cast<long>(s[section].cells.size());
}

Ref<TableViewCell> TableViewController::tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) {
    const auto& s = table.staticSections();
    if (path.section < 0 || path.section >= static_cast<long>(s.size())) return nullptr;
    const auto& cells = s[path.section].cells;
    if (path.row < 0 || path.row >= static_cast<long>(cells.size())) return nullptr;
    // Hands out the scene's own cell object; no reuse queue is involved.
    return cells[path.row];
}

std::optional<std::string> TableViewController::tableViewTitleForHeaderInSection(TableView& table, long section) {
    const auto& s = table.staticSections();
    if (section < 0 || section >= static_cast<long>(s.size())) return std::nullopt;
    return s[section].headerTitle;
}

std::optional<std::string> TableViewController::tableViewTitleForFooterInSection(TableView& table, long section) {
    const auto& s = table.staticSections();
    if (section < 0 || section >= static_cast<long>(s.size())) return std::nullopt;
    return s[section].footerTitle;
}

std::optional<double> TableViewController::tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath& path) {
    const auto& s = table.staticSections();
    if (path.section < 0 || path.section >= static_cast<long>(s.size())) return std::nullopt;
    const auto& h = s[path.section].heights;
    // Heights are checked against their own count, not the cell count: with three cells and one
    // height, rows 1 and 2 give nullopt and take the table's rowHeight.
    if (path.row < 0 || path.row >= static_cast<long>(h.size())) return std::nullopt;
    return h[path.row];
}

std::optional<double> TableViewController::tableViewHeightForHeaderInSection(TableView& table, long section) {
    const auto& s = table.staticSections();
    if (section < 0 || section >= static_cast<long>(s.size())) return std::nullopt;
    return s[section].headerHeight;
}

std::optional<double> TableViewController::tableViewHeightForFooterInSection(TableView& table, long section) {
    const auto& s = table.staticSections();
    if (section < 0 || section >= static_cast<long>(s.size())) return std::nullopt;
    return s[section].footerHeight;
}

}  // namespace os
