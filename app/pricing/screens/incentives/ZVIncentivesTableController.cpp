/*
 * Turns a style's incentive groups into table sections and lets a tap open or close an offer. The
 * table first asks for sections and rows, then for heights and cells, and both of these go through
 * sizeForRow, which measures an offer once and keeps the result. A tap flips the open flag on the
 * incentive itself, so the height and the cell content follow from the model. Row 0 of a section
 * is the header, which shifts offers by one throughout.
 */
#include "app/pricing/screens/incentives/ZVIncentivesTableController.h"

#include "app/core/IndexPathKey.h"
#include "app/core/ZCNibUtil.h"
#include "app/core/ZCUtil.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/screens/incentives/ZVIncentiveCell.h"
#include "app/pricing/screens/incentives/ZVIncentivesSectionHeaderCell.h"
#include "app/pricing/screens/incentives/ZVLeaseIncentiveCell.h"
#include "app/pricing/screens/incentives/ZVNoIncentivesCell.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/widgets/tables/ZVCellExpansionController.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Nib.h"

namespace {
// Looks the nib up under its platform name and returns null when there is none; callers then build
// the cell in code, so they end up with a cell either way.
template <class T> os::Ref<T> fromNib(const char* name) {
    auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(name));
    return nib ? nib->instantiateFirst<T>() : nullptr;
}
}  // namespace

ZVIncentivesTableController::ZVIncentivesTableController()
    : cellExpansionController_(os::make<ZVCellExpansionController>()) {
    // Registration comes first because fromNib finds these cells by name.
    ZVIncentiveCell::registerNibs();
    ZVLeaseIncentiveCell::registerNibs();
    ZVIncentivesSectionHeaderCell::registerNibs();
    ZVNoIncentivesCell::registerNibs();
}

long ZVIncentivesTableController::groupCount() const {
    auto groups = style_ ? style_->incentives() : nullptr;
    return groups ? groups->count() : 0;
}

// Offers start at row 1, so row 3 is the offer at index 2. The result is null for the header row,
// a missing group or no style, and callers have to check it.
os::Ref<ZVIncentive> ZVIncentivesTableController::incentiveForRowAtIndexPath(const os::IndexPath& path) const {
    auto groups = style_ ? style_->incentives() : nullptr;
    auto group = groups ? groups->incentiveGroupAtIndex(path.section) : nullptr;
    if (!group || path.row < 1) return nullptr;
    return group->incentiveAtIndex(path.row - 1);
}

std::optional<std::string> ZVIncentivesTableController::titleForHeaderInSection(long section) const {
    auto groups = style_ ? style_->incentives() : nullptr;
    auto group = groups ? groups->incentiveGroupAtIndex(section) : nullptr;
    return group ? group->title() : std::nullopt;
}

long ZVIncentivesTableController::numberOfSectionsInTableView(os::TableView&) {
    auto spinner = activity();
    if ((spinner && spinner->isAnimating()) || !style_) return 0;
    long n = groupCount();
    // A style without groups still reports one section, otherwise the table would not ask for rows
    // and the empty-state row could not appear.
    return n > 0 ? n : 1;
}

long ZVIncentivesTableController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    // Passing this test also proves that style_ and its incentives exist, which the next lines
    // rely on when they dereference both.
    if (groupCount() == 0) return ZCUtil::isiPad() ? 0 : 1;
    auto group = style_->incentives()->incentiveGroupAtIndex(section);
    // One row is added for the header: a group of 3 offers has 4 rows.
    return group ? group->count() + 1 : 0;
}

os::Ref<os::TableViewCell> ZVIncentivesTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    if (groupCount() == 0) {
        auto cell = std::dynamic_pointer_cast<ZVNoIncentivesCell>(
            table.dequeueReusableCellWithIdentifier(ZVNoIncentivesCell::kReuseIdentifier));
        if (!cell) {
            cell = fromNib<ZVNoIncentivesCell>(ZVNoIncentivesCell::kNibName);
            if (!cell) cell = ZVNoIncentivesCell::cell();
            // The huge left inset pushes the separator line out of view.
            cell->setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
        }
        return cell;
    }
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ZVIncentivesSectionHeaderCell>(
            table.dequeueReusableCellWithIdentifier(ZVIncentivesSectionHeaderCell::kReuseIdentifier));
        if (!cell) {
            cell = fromNib<ZVIncentivesSectionHeaderCell>(ZVIncentivesSectionHeaderCell::kNibName);
            if (!cell) cell = ZVIncentivesSectionHeaderCell::cell();
        }
        // The title is set even when there is none, so a reused cell does not keep the title of
        // another group.
        cell->setTitle(titleForHeaderInSection(path.section).value_or(""));
        return cell;
    }
    auto incentive = incentiveForRowAtIndexPath(path);
    const bool lease = incentive && incentive->isLeaseLease();
    // Held as the base type because the lease cell derives from it; the virtual update below then
    // fills the right set of labels.
    os::Ref<ZVIncentiveCell> cell;
    if (lease) {
        cell = std::dynamic_pointer_cast<ZVLeaseIncentiveCell>(
            table.dequeueReusableCellWithIdentifier(ZVLeaseIncentiveCell::kReuseIdentifier));
        if (!cell) cell = fromNib<ZVLeaseIncentiveCell>(ZVLeaseIncentiveCell::kNibName);
        if (!cell) cell = ZVLeaseIncentiveCell::leaseCell();
    } else {
        cell = std::dynamic_pointer_cast<ZVIncentiveCell>(
            table.dequeueReusableCellWithIdentifier(ZVIncentiveCell::kReuseIdentifier));
        if (!cell) cell = fromNib<ZVIncentiveCell>(ZVIncentiveCell::kNibName);
        if (!cell) cell = ZVIncentiveCell::cell();
    }
    cell->updateCellContentAndIncentive(sizeForRow(table, path), incentive);
    auto group = style_->incentives()->incentiveGroupAtIndex(path.section);
    // The last offer of a group has no separator: with 3 offers, rows 1 and 2 show it and row 3
    // does not.
    cell->setShowsSeparator(!group || path.row < group->count());
    return cell;
}

// Returns the cached measurement of an offer row, or takes it on the sizing cell that matches the
// offer's kind. The sizing cells are created on first use and are kept for later rows. Both
// collapsed and expanded heights come from one measurement.
os::Ref<ZVIncentiveCellSize> ZVIncentivesTableController::sizeForRow(os::TableView& table, const os::IndexPath& path) {
    if (!sizingCell_) {
        sizingCell_ = fromNib<ZVIncentiveCell>(ZVIncentiveCell::kNibName);
        if (!sizingCell_) sizingCell_ = ZVIncentiveCell::cell();
        sizingCell_->setupResizeMaskForSizing();
    }
    if (!sizingLeaseCell_) {
        sizingLeaseCell_ = fromNib<ZVLeaseIncentiveCell>(ZVLeaseIncentiveCell::kNibName);
        if (!sizingLeaseCell_) sizingLeaseCell_ = ZVLeaseIncentiveCell::leaseCell();
        sizingLeaseCell_->setupResizeMaskForSizing();
    }
    const double width = table.bounds().size.width;
    // The width has to be set before measuring, since the wrapping of the texts, and with it their
    // height, depends on it.
    sizingCell_->updateWidth(width);
    sizingLeaseCell_->updateWidth(width);
    // The key holds only section and row, not the width or the style. After either changes,
    // clearCellSizeCache has to run or the old heights are returned.
    const std::string key = indexPathKey(path.section, path.row);
    if (auto found = cellSizes_.find(key); found != cellSizes_.end()) return found->second;
    auto incentive = incentiveForRowAtIndexPath(path);
    auto size = incentive && incentive->isLeaseLease() ? sizingLeaseCell_->calculateSizesForIncentive(incentive)
                                                       : sizingCell_->calculateSizesForIncentive(incentive);
    cellSizes_[key] = size;
    return size;
}

std::optional<double> ZVIncentivesTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                    const os::IndexPath& path) {
    if (groupCount() == 0) {
        auto header = table.tableHeaderView();
        // Fills what the table header leaves free: a table 568 high with a header of 100 gives a
        // row of 468.
        return table.bounds().size.height - (header ? header->frame().size.height : 0);
    }
    // Matches the height at which ZVIncentivesSectionHeaderCell builds itself.
    if (path.row == 0) return 25.0;
    auto incentive = incentiveForRowAtIndexPath(path);
    auto size = sizeForRow(table, path);
    return static_cast<double>(incentive && incentive->isOpen() ? size->expandedHeight : size->collapsedHeight);
}

// Flips the offer's open flag, measures it again, refreshes its cell and then has the table adjust
// the row. The flag must change first, because both the height and the hidden labels are derived
// from it.
void ZVIncentivesTableController::toggleCellHeightForRowAtIndex(os::TableView& table, const os::IndexPath& path) {
    auto incentive = incentiveForRowAtIndexPath(path);
    if (!incentive) return;
    incentive->setIsOpen(!incentive->isOpen());
    // Dropping the entry forces a fresh measurement at the table's current width.
    cellSizes_.erase(indexPathKey(path.section, path.row));
    (void)tableViewHeightForRowAtIndexPath(table, path);
    // The table has no cell for a row that is off screen; such a row gets its content when it is
    // next requested.
    if (auto cell = std::dynamic_pointer_cast<ZVIncentiveCell>(table.cellForRowAtIndexPath(path)))
        cell->updateCellContentAndIncentive(sizeForRow(table, path), incentive);
    // An empty update block makes the table ask for row heights again and animate the change
    // without reloading cells.
    table.beginUpdates();
    table.endUpdates();
}

void ZVIncentivesTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (groupCount() == 0 || path.row == 0) return;
    auto incentive = incentiveForRowAtIndexPath(path);
    if (!incentive) return;
    // Toggling comes before the scroll step and the delegate call, so both see the new open state.
    toggleCellHeightForRowAtIndex(table, path);
    table.deselectRowAtIndexPath(path, false);
    auto header = headerView();
    // The header height is passed along for the scroll adjustment; without a header view it counts
    // as 0.
    cellExpansionController_->tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(
        table, path, incentive->isOpen(), header ? static_cast<float>(header->frame().size.height) : 0.0f);
    if (auto d = delegate()) d->didToggleIncentive(incentive);
}

void ZVIncentivesTableController::tableViewWillDisplayCellForRowAtIndexPath(os::TableView&, os::TableViewCell& cell,
                                                                           const os::IndexPath&) {
    if (!ZCUtil::isiPad()) cell.setBackgroundColor(os::Color::white());
}

void ZVIncentivesTableController::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (auto d = delegate()) d->tableDidScroll(scrollView);
}

void ZVIncentivesTableController::scrollViewWillBeginDragging(os::ScrollView&) {
    // Announces the start of a drag to whoever observes the ad view's swipe notification, with
    // this controller as the sender.
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification, self<ZVIncentivesTableController>());
}
