/*
 * Keeps the set of open sections and turns each change to it into row insertions and deletions on
 * the table. The data source decides its row counts from that same set, so the order of counting
 * rows and changing the set matters throughout. Opening a section may also close the one opened
 * before it, and ends by scrolling the new rows into view.
 */
#include "app/widgets/tables/ZCCollapsableTableSectionProxy.h"

#include <algorithm>

#include "os/ui/IndexPath.h"

namespace {

std::vector<os::IndexPath> rowsOf(unsigned section, long count) {
    std::vector<os::IndexPath> paths;
    for (long r = 0; r < count; ++r) paths.push_back(os::IndexPath::forRowInSection(r, static_cast<long>(section)));
    return paths;
}

long rowCount(os::TableView& table, unsigned section) {
    auto source = table.dataSource();
    return source ? std::max(0L, source->tableViewNumberOfRowsInSection(table, static_cast<long>(section))) : 0;
}

}  // namespace

ZCCollapsableTableSectionProxy::ZCCollapsableTableSectionProxy(os::Ref<os::TableView> tableView,
                                                               const std::shared_ptr<ZCCollapsableTableSectionDelegate>& delegate,
                                                               bool allowOpenMultipleSectionsAtOnce)
    : tableView_(std::move(tableView)), delegate_(delegate), canOpenMultipleSections_(allowOpenMultipleSectionsAtOnce) {}

void ZCCollapsableTableSectionProxy::setCollapsedSection(bool show, unsigned section) {
    if (!tableView_) return;
    auto& table = *tableView_;
    // Counted before the set changes: once the section is erased the data source reports no rows
    // for it, and there would be no paths to delete.
    const long before = rowCount(table, section);
    if (!show) {
        sectionStates_.erase(section);
        if (before > 0) table.deleteRowsAtIndexPaths(rowsOf(section, before), os::TableViewRowAnimation::Top);
        previousOpenSection_ = kNone;
        return;
    }
    // A section already open keeps its rows; only the scroll follows.
    if (!sectionStates_.count(section)) {
        sectionStates_.insert(section);
        // The section must already be in the set here, or the data source would still report it as
        // closed and nothing would be inserted.
        const auto inserted = rowsOf(section, rowCount(table, section));
        std::vector<os::IndexPath> deleted;
        const unsigned previous = previousOpenSection_;
        if (!canOpenMultipleSections_ && previous != kNone && previous != section) {
            // The opposite order applies to the section being closed: its rows are counted while
            // it is still marked open, then it is erased. The delegate hears of it before the
            // table is updated.
            deleted = rowsOf(previous, rowCount(table, previous));
            sectionStates_.erase(previous);
            if (auto d = delegate_.lock()) d->tableViewDidCollapseSection(table, false, previous);
        }
        auto insertAnimation = os::TableViewRowAnimation::Top, deleteAnimation = os::TableViewRowAnimation::Bottom;
        // The animations depend on which section lies lower. Opening 4 after 1 inserts with Bottom
        // and deletes with Top; opening 1 after 4, or opening with no previous section, inserts
        // with Top.
        if (previous != kNone && section >= previous) std::swap(insertAnimation, deleteAnimation);
        // The set already reflects both changes, so the insertion and deletion go in one batch and
        // the table's rows agree with the data source when it ends.
        table.beginUpdates();
        table.insertRowsAtIndexPaths(inserted, insertAnimation);
        if (!deleted.empty()) table.deleteRowsAtIndexPaths(deleted, deleteAnimation);
        table.endUpdates();
        previousOpenSection_ = section;
    }
    scrollOpenedRowsIfInvisible(section);
}

void ZCCollapsableTableSectionProxy::scrollOpenedRowsIfInvisible(unsigned section) {
    if (!tableView_) return;
    auto& table = *tableView_;
    const long rows = rowCount(table, section);
    if (rows == 0) return;
    // Row 1 is probed when there is one, so a section of five rows with just row 0 showing still
    // counts as out of view and scrolls.
    const auto probe = os::IndexPath::forRowInSection(rows > 1 ? 1 : 0, static_cast<long>(section));
    const auto visible = table.indexPathsForVisibleRows();
    if (std::find(visible.begin(), visible.end(), probe) == visible.end())
        table.scrollToRowAtIndexPath(os::IndexPath::forRowInSection(0, static_cast<long>(section)), os::TableViewScrollPosition::Middle, true);
}
