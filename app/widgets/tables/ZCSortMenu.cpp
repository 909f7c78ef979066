/*
 * Supplies the pieces of a sort popover to a screen that owns the data source and delegate. The
 * segue template creates the table controller, menuTable wires its table when the segue fires,
 * cell fills rows on request, and moveCheckmark updates the rows on show after a new choice. No
 * state is kept here, so the caller must remember the current row and pass it in.
 */
#include "app/widgets/tables/ZCSortMenu.h"

#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewController.h"

namespace zcsortmenu {

os::SegueTemplate popoverSegue(const std::string& identifier, os::Size contentSize) {
    os::SegueTemplate segue;
    segue.identifier = identifier;
    segue.kind = os::SegueKind::Popover;
    // A factory rather than an instance, so each call yields a fresh controller.
    segue.makeDestination = []() -> os::Ref<os::ViewController> { return os::make<os::TableViewController>(); };
    segue.popoverContentSize = contentSize;
    return segue;
}

os::Ref<os::TableView> menuTable(os::StoryboardSegue& segue, const std::shared_ptr<os::TableViewDataSource>& dataSource,
                                 const std::shared_ptr<os::TableViewDelegate>& delegate) {
    auto menu = std::dynamic_pointer_cast<os::TableViewController>(segue.destinationViewController());
    if (!menu) return nullptr;
    auto table = menu->tableView();
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    return table;
}

os::Ref<os::TableViewCell> cell(os::TableView& menu, const std::vector<std::string>& captions, long row, bool current) {
    auto cell = menu.dequeueReusableCellWithIdentifier("SortCell");
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, std::string("SortCell"));
    cell->setAccessibilityLabel("Sort Active View");
    // Text and checkmark are set on every call because a reused cell still carries those of its
    // former row. With three captions, row 3 gets an empty string.
    cell->textLabel()->setText(row >= 0 && row < static_cast<long>(captions.size()) ? captions[row] : std::string());
    cell->setAccessoryType(current ? os::TableViewCellAccessoryType::Checkmark : os::TableViewCellAccessoryType::None);
    return cell;
}

// Clearing comes before setting, so when both rows are the same the checkmark stays. A row without
// a cell is skipped; it gets its mark from cell() when it is next built, provided the caller
// passes the new `current`.
void moveCheckmark(const os::Ref<os::TableView>& menu, long oldRow, long newRow) {
    if (!menu) return;
    if (auto cell = menu->cellForRowAtIndexPath(os::IndexPath{0, oldRow}))
        cell->setAccessoryType(os::TableViewCellAccessoryType::None);
    if (auto cell = menu->cellForRowAtIndexPath(os::IndexPath{0, newRow}))
        cell->setAccessoryType(os::TableViewCellAccessoryType::Checkmark);
}

}  // namespace zcsortmenu
