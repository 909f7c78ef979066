/*
 * Feeds the table from a list of groups copied by refreshOptions, so a newly set options object
 * shows nothing until that runs. The copy covers the list alone: the groups are shared objects,
 * asked for their counts and options at each call. The height callback measures a row and stores
 * its size, and the cell callback for the same path picks that size up. Row cells come from nibs
 * whose builders pass the cell back through weak outlets on this controller.
 */
#include "app/research/pricing/ZHSelectedOptionsTableController.h"

#include <mutex>

#include "app/core/IndexPathKey.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptionGroup.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/pricing/screens/cells/ZVPricingSectionHeaderCell.h"
#include "app/pricing/screens/table/ZVOptionCell.h"
#include "app/pricing/screens/table/ZVPricingCellSize.h"
#include "app/research/ZHResearchInterface.h"
#include "os/ui/Nib.h"

ZHSelectedOptionsTableController::ZHSelectedOptionsTableController() {
    registerNibs();
    ZVPricingSectionHeaderCell::registerNibs();
    // Room for 20 entries before the map has to rehash, not a limit.
    cellSizeCache_.reserve(20);
}

void ZHSelectedOptionsTableController::registerNibs() {
    // Shared by all instances, so the builders are registered once per process however many
    // controllers are made.
    static std::once_flag once;
    std::call_once(once, [] {
        for (bool color : {false, true}) {
            // The flag is captured by value because the builder runs later, when the loop variable
            // is gone.
            os::Nib::registerNib(color ? kColorNibName : kOptionNibName, [color](const os::Ref<os::Object>& owner) {
                auto cell = color ? ZVOptionCell::colorCell() : ZVOptionCell::optionCell();
                // A summary row: the description is read on the options table.
                cell->infoButton()->setHidden(true);
                // With a null owner or one of another type the cast fails, no outlet is filled,
                // and the cell is still returned below.
                if (auto controller = std::dynamic_pointer_cast<ZHSelectedOptionsTableController>(owner)) {
                    if (color) controller->setColorCell(cell);
                    else controller->setOptionCell(cell);
                }
                // The outlets are weak, so this list is what keeps the new cell alive until the
                // loader takes it.
                return std::vector<os::Ref<os::Object>>{cell};
            });
        }
    });
}

void ZHSelectedOptionsTableController::refreshOptions() {
    auto groups = options_ ? options_->selectedOptionGroups() : std::nullopt;
    // No options object and no group list both become an empty list, which gives zero sections.
    selectedOptionGroups_ = groups.value_or(std::vector<os::Ref<ZVStyleOptionGroup>>{});
    // Sizes are keyed by position, not by option. If the option in row 1 is removed, the one from
    // row 2 moves up and would take over the old row's size, so the cache is emptied before the
    // reload.
    cellSizeCache_ = {};
    cellSizeCache_.reserve(20);
    auto t = table();
    // Groups and cache are already up to date here, so a table attached later loads the current
    // data.
    if (!t) return;
    t->reloadData();
    t->setHidden(!options_ || options_->selectedOptions().empty());
}

os::Ref<ZVStyleOption> ZHSelectedOptionsTableController::optionAtIndexPath(const os::IndexPath& path) const {
    // Row 0 is the header and gives null, as does a section outside the list. Row 3 asks the group
    // for selected index 2.
    if (path.section < 0 || path.section >= static_cast<long>(selectedOptionGroups_.size()) || path.row < 1) return nullptr;
    return selectedOptionGroups_[static_cast<std::size_t>(path.section)]->optionWithSelectedIndex(path.row - 1);
}

long ZHSelectedOptionsTableController::numberOfSectionsInTableView(os::TableView&) {
    return static_cast<long>(selectedOptionGroups_.size());
}

long ZHSelectedOptionsTableController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(selectedOptionGroups_.size())) return 0;
    // The extra row is the header: two chosen options make three rows.
    return selectedOptionGroups_[static_cast<std::size_t>(section)]->selectedOptionsCount() + 1;
}

os::Ref<ZVOptionCell> ZHSelectedOptionsTableController::loadCell(const char* nibName, bool color) {
    // The local name hides the member function self within its own initializer, hence the explicit
    // this->.
    auto self = this->self<ZHSelectedOptionsTableController>();
    // The first lambda reads the outlet the nib builder filled; the second empties it, so the next
    // load cannot pick up this cell.
    auto cell = zhresearch::loadNibTopView<ZVOptionCell>(
        nibName, self, [this, color] { return (color ? colorCell_ : optionCell_).lock(); },
        [this, color] { (color ? colorCell_ : optionCell_).reset(); });
    // Falls back to a cell built in code when the nib yields none, since callers use the result
    // without a null check.
    if (!cell) cell = color ? ZVOptionCell::colorCell() : ZVOptionCell::optionCell();
    cell->setGreyOutIncludedOptions(false);
    return cell;
}

os::Ref<os::TableViewCell> ZHSelectedOptionsTableController::optionRow(os::TableView& table,
                                                                       const os::Ref<ZVStyleOption>& option,
                                                                       const os::IndexPath& path, bool color) {
    // Colour and option rows have separate reuse identifiers, so one kind is not dequeued for the
    // other.
    auto identifier = color ? ZVOptionCell::kColorReuseIdentifier : ZVOptionCell::kOptionReuseIdentifier;
    auto cell = std::dynamic_pointer_cast<ZVOptionCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = loadCell(color ? kColorNibName : kOptionNibName, color);
    auto found = cellSizeCache_.find(indexPathKey(path.section, path.row));
    // A row whose height was not measured since the last refresh gets a null size.
    cell->setOptionWithSizeForStyle(option, found == cellSizeCache_.end() ? nullptr : found->second, style_);
    // Row 1 sits right under the header and has no separator; row 2 onwards do. Set each time
    // because a reused cell keeps its earlier state.
    cell->setShowsSeparator(path.row > 1);
    return cell;
}

os::Ref<os::TableViewCell> ZHSelectedOptionsTableController::tableViewColorCellForOptionWithIndexPath(
    os::TableView& table, const os::Ref<ZVStyleOption>& option, const os::IndexPath& path) {
    return optionRow(table, option, path, true);
}

os::Ref<os::TableViewCell> ZHSelectedOptionsTableController::tableViewOptionCellForOptionWithIndexPath(
    os::TableView& table, const os::Ref<ZVStyleOption>& option, const os::IndexPath& path) {
    return optionRow(table, option, path, false);
}

os::Ref<os::TableViewCell> ZHSelectedOptionsTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                           const os::IndexPath& path) {
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ZVPricingSectionHeaderCell>(
            table.dequeueReusableCellWithIdentifier(ZVPricingSectionHeaderCell::kReuseIdentifier));
        if (!cell) {
            // The header nib fills the outlets of its own owners only; its cell is its top object.
            if (auto nib = os::Nib::nibWithName(zhresearch::pricingSectionHeaderNibName()))
                for (const auto& object : nib->instantiateWithOwner(self<ZHSelectedOptionsTableController>()))
                    if (auto header = std::dynamic_pointer_cast<ZVPricingSectionHeaderCell>(object)) {
                        sectionHeaderCell_ = header;
                        break;
                    }
            cell = sectionHeaderCell_.lock();
            sectionHeaderCell_.reset();
        }
        // Reached without a cell from the queue or the outlet, this builds one in code for the
        // lines below to fill.
        if (!cell) cell = ZVPricingSectionHeaderCell::cell();
        auto group = path.section < static_cast<long>(selectedOptionGroups_.size())
                         ? selectedOptionGroups_[static_cast<std::size_t>(path.section)]
                         : nullptr;
        // A missing group or name writes an empty title, which also clears the text of a reused
        // header.
        cell->setTitle(group ? group->name().value_or("") : std::string());
        cell->setBold(false);
        return cell;
    }
    auto option = optionAtIndexPath(path);
    // A null option takes the plain option path, the same choice the height callback makes.
    if (option && option->isColor()) return tableViewColorCellForOptionWithIndexPath(table, option, path);
    return tableViewOptionCellForOptionWithIndexPath(table, option, path);
}

// Both cells are created on first use and kept for the controller's lifetime, apart from the
// table's reuse queue. They are made together because the height callback sets the width of both.
void ZHSelectedOptionsTableController::loadSizingCells() {
    if (!optionSizingCell_) {
        optionSizingCell_ = loadCell(kOptionNibName, false);
        optionSizingCell_->setupSizingResizeMask();
    }
    if (!colorSizingCell_) {
        colorSizingCell_ = loadCell(kColorNibName, true);
        colorSizingCell_->setupSizingResizeMask();
    }
}

std::optional<double> ZHSelectedOptionsTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    if (path.row == 0) return kHeaderHeight;
    loadSizingCells();
    // Read at each call, so a row measured after the table changes width, as on rotation, uses the
    // new width.
    const auto width = static_cast<float>(table.frame().size.width);
    optionSizingCell_->updateWidth(width);
    colorSizingCell_->updateWidth(width);
    auto option = optionAtIndexPath(path);
    // Must pick the same kind of cell as tableViewCellForRowAtIndexPath, or the height would
    // belong to a different layout.
    auto& sizing = option && option->isColor() ? colorSizingCell_ : optionSizingCell_;
    auto size = sizing->sizeThatFitsOption(option);
    // Overwrites any earlier entry. The cache serves optionRow; heights themselves are measured
    // anew at each call.
    cellSizeCache_[indexPathKey(path.section, path.row)] = size;
    return size->actualHeight;
}

void ZHSelectedOptionsTableController::scrollViewDidScroll(os::ScrollView& scrollView) {
    // Passes the table's scrolling on to an outside listener; if that listener is gone, the event
    // is dropped.
    if (auto d = delegate()) d->scrollViewDidScroll(scrollView);
}
