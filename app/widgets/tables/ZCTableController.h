#pragma once
// A menu-style table screen: the data source's sections become table sections, their entries
// rows; selecting a row opens the entry's screen or runs its action. Data source and delegate
// are not owned.
#include <memory>

#include "app/widgets/tables/ZCTableControllerDataSource.h"
#include "app/widgets/tables/ZCTableControllerDelegate.h"
#include "app/widgets/tables/ZCTableEntry.h"
#include "os/ui/PopoverController.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZCTableController : public os::ViewController, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    const os::Ref<os::TableView>& table() const { return table_; }
    void setTable(os::Ref<os::TableView> table);
    const std::vector<os::Ref<ZCTableSection>>& content() const { return content_; }
    std::shared_ptr<ZCTableControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<ZCTableControllerDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<ZCTableControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCTableControllerDelegate>& d) { delegate_ = d; }
    os::Ref<os::PopoverController> popoverController() const { return popoverController_.lock(); }
    void setPopoverController(const os::Ref<os::PopoverController>& p) { popoverController_ = p; }
    // Filled by a custom cell nib while it loads.
    os::Ref<os::TableViewCell> tableCell() const { return tableCell_.lock(); }
    void setTableCell(const os::Ref<os::TableViewCell>& cell) { tableCell_ = cell; }

    void viewWillAppear(bool animated) override;
    void reload();
    // The entry of a row, or nullptr for a row out of range.
    os::Ref<ZCTableEntry> entryAt(const os::IndexPath& path) const;
    void presentEntryAtIndexPath(const os::IndexPath& path);
    void dismissWhenModal();
    os::Size contentSizeForViewInPopover();
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const override;

    // Hooks for subclasses.
    virtual void setupCustomCellForIndex(os::TableViewCell& cell, const os::IndexPath& path);
    virtual void setupPlainCellWithEntry(os::TableViewCell& cell, const ZCTableEntry& entry);
    virtual void setupControllerForIndexPath(os::ViewController& controller, const os::IndexPath& path) {
        (void)controller, (void)path;
    }

    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(content_.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

private:
    // The section at the index; nullptr when out of range or empty.
    const ZCTableSection* sectionAt(long section) const;
    os::Ref<os::TableView> table_;
    std::vector<os::Ref<ZCTableSection>> content_;
    std::weak_ptr<ZCTableControllerDataSource> dataSource_;
    std::weak_ptr<ZCTableControllerDelegate> delegate_;
    os::Weak<os::PopoverController> popoverController_;
    os::Weak<os::TableViewCell> tableCell_;
};
