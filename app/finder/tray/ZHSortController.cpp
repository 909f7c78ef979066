/*
 * Runs a fixed single-choice list in which the row number is also the sort type. Cells take their
 * check mark and accessibility label from selectedSort_ when they are made. A tap stores the new
 * row, updates the cells on screen in place, and then gives the delegate the matching comparator.
 */
#include "app/finder/tray/ZHSortController.h"

#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"

void ZHSortController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "Sort",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHSortController>(); },
                                   .view = [](os::ViewController& vc) {
                                       auto& c = static_cast<ZHSortController&>(vc);
                                       // At 44 points a row the table is 44 * 7 = 308 high, which
                                       // is why scrolling can be turned off in viewDidLoad().
                                       auto table = os::make<os::TableView>(os::Rect(0, 0, 240, 44 * kRowCount), os::TableViewStyle::Plain);
                                       table->registerPrototypeCell(kCellIdentifier, [] {
                                           return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kCellIdentifier);
                                       });
                                       c.setTableView(table);
                                       c.setView(table);
                                   }});
}

// Row 5 gives "MPG", or "MPG-Selected" when chosen. A row outside the list gives an empty string
// instead of reading past the titles.
std::string ZHSortController::accessibilityLabelForRow(long row, bool selected) {
    if (row < 0 || row >= kRowCount) return {};
    return std::string(kTitles[row]) + (selected ? "-Selected" : "");
}

void ZHSortController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    if (auto table = tableView()) table->setScrollEnabled(false);
}

os::Ref<os::TableViewCell> ZHSortController::tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kCellIdentifier);
    bool selected = path.row == static_cast<long>(selectedSort_);
    if (path.row >= 0 && path.row < kRowCount) cell->textLabel()->setText(kTitles[path.row]);
    // Set in both cases, because a reused cell may still carry the check mark of another row.
    cell->setAccessoryType(selected ? os::TableViewCellAccessoryType::Checkmark : os::TableViewCellAccessoryType::None);
    cell->setAccessibilityLabel(accessibilityLabelForRow(path.row, selected));
    return cell;
}

void ZHSortController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (path.row < 0 || path.row >= kRowCount) return;
    selectedSort_ = static_cast<unsigned>(path.row);
    // Visits the visible cells so that the old mark goes as the new one appears, without reloading
    // the table. Other rows get theirs when their cell is next requested.
    for (const auto& cell : table.visibleCells()) {
        auto at = table.indexPathForCell(cell);
        if (!at) continue;
        bool selected = at->row == path.row;
        cell->setAccessoryType(selected ? os::TableViewCellAccessoryType::Checkmark : os::TableViewCellAccessoryType::None);
        cell->setAccessibilityLabel(accessibilityLabelForRow(at->row, selected));
    }
    // Must follow the change of selectedSort_, from which selectedComparator() is derived.
    // Choosing the current row again also notifies the delegate.
    if (auto d = delegate()) d->sortControllerDidSelectSortComparator(*this, selectedComparator());
    table.deselectRowAtIndexPath(path, true);
}

unsigned ZHSortController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait | os::InterfaceOrientationMaskPortraitUpsideDown |
           os::InterfaceOrientationMaskLandscapeLeft | os::InterfaceOrientationMaskLandscapeRight;
}
