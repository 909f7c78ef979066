#pragma once
// A controller whose view is a table, and which is the table's data source and delegate. With
// static content from its scene, the default data-source and height methods answer from it, so a
// subclass can override some sections and call these for the rest.

#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

namespace os {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);

    Ref<TableView> tableView();
    void setTableView(Ref<TableView> table);
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool on) { clearsSelection_ = on; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void setEditing(bool editing, bool animated) override;

    // Static content (from the scene) or nothing.
    long numberOfSectionsInTableView(TableView& table) override;
    long tableViewNumberOfRowsInSection(TableView& table, long section) override;
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView& table, long section) override;
    std::optional<std::string> tableViewTitleForFooterInSection(TableView& table, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(TableView& table, long section) override;
    std::optional<double> tableViewHeightForFooterInSection(TableView& table, long section) override;

private:
    void adopt(const Ref<TableView>& table);

    TableViewStyle style_;
    Ref<TableView> tableView_;
    bool clearsSelection_ = true;
    bool firstAppearance_ = true;
};

}  // namespace os
