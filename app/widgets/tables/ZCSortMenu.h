#pragma once
// A sort popover: a plain table controller shown from a popover segue, one caption a row, a
// checkmark on the order in force.
#include <memory>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/ui/Storyboard.h"

namespace os {
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace os

namespace zcsortmenu {

// The popover segue `identifier` to a new table controller of `contentSize`.
os::SegueTemplate popoverSegue(const std::string& identifier, os::Size contentSize);
// The menu's table as the segue shows it, fed by `dataSource` and `delegate`; nullptr when the
// destination is no table controller.
os::Ref<os::TableView> menuTable(os::StoryboardSegue& segue, const std::shared_ptr<os::TableViewDataSource>& dataSource,
                                 const std::shared_ptr<os::TableViewDelegate>& delegate);

// The row's cell ("SortCell"); a row outside `captions` shows no text.
os::Ref<os::TableViewCell> cell(os::TableView& menu, const std::vector<std::string>& captions, long row, bool current);
// Moves the checkmark from `oldRow` to `newRow` among the rows shown; without a menu nothing happens.
void moveCheckmark(const os::Ref<os::TableView>& menu, long oldRow, long newRow);

}  // namespace zcsortmenu
