/*
 * Turns scrolling, taps and direct calls into landings on one item. Item i rests in the slot when
 * the content offset is i times h, so each snap computes that offset and each landing divides the
 * offset by h. Animated moves finish in scrollViewDidEndScrollingAnimation, others call the
 * landing directly, and both end in selectionCallbackForRowIndex, which highlights the item and
 * tells the delegate. Item sizes have to be computed before the title and spacer heights, and both
 * before the table reloads.
 */
#include "app/selection/ZVMMYTableViewController.h"

#include <cmath>

#include "app/core/ArrayBoundSafe.h"
#include "app/vehicles/catalogue/ZVMakeModelYear.h"

namespace {

std::string text(const std::optional<std::string>& t) { return t ? *t : std::string(); }

}  // namespace

ZVMMYTableViewController::~ZVMMYTableViewController() {
    if (table_) table_->setDelegate(nullptr);
}

// The controller must already be held by a shared pointer, since shared_from_this is used here;
// this cannot be called from a constructor.
void ZVMMYTableViewController::setTable(os::Ref<os::TableView> table) {
    table_ = std::move(table);
    if (!table_) return;
    auto self = std::static_pointer_cast<ZVMMYTableViewController>(shared_from_this());
    table_->setDataSource(self);
    table_->setDelegate(self);
    table_->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
}

// Measures a throwaway cell to get h. A slot offset below 1 counts as unset and is replaced by the
// one that centres the slot: a table 250 high with h 50 gives 125 - 25 = 100. Once set, it is kept
// on later calls.
void ZVMMYTableViewController::computeContentCellSize() {
    // The item cell's nib gives h.
    double width = table_ ? table_->frame().size.width : 0;
    contentCellSize_ = ZVMMYTableCell::fromNib(width)->frame().size;
    if (selectionAreaOffset_ < 1 && table_) selectionAreaOffset_ = table_->frame().size.height / 2 - h() / 2;
}

// Relies on h and the slot offset from computeContentCellSize. In an empty wheel 250 high, with h
// 50 and offset 100, the rows are 150 and 100 high and fill the table exactly, so there is nothing
// to scroll. The spacer is held at 0 or more because a short table would give a negative height.
void ZVMMYTableViewController::computeExtraCellSize() {
    double H = table_ ? table_->frame().size.height : 0;
    if (hasData()) {
        topExtraCellHeight_ = 2 * h();
        bottomExtraCellHeight_ = H - selectionAreaOffset_ - 2 * h();
    } else {
        topExtraCellHeight_ = 3 * h();
        bottomExtraCellHeight_ = H - selectionAreaOffset_ - h();
    }
    if (bottomExtraCellHeight_ < 0) bottomExtraCellHeight_ = 0;
}

// Starting at -h pushes the content down by one item, so no item is in the slot yet and the title
// shows there. With h 50 the first item begins at 100 in the content and appears at 150, just
// below the slot.
os::Point ZVMMYTableViewController::initialContentOffset() const {
    return hasData() ? os::Point{0, -h()} : os::Point{0, 0};
}

void ZVMMYTableViewController::reloadData(Items items) {
    data_ = std::move(items);
    computeContentCellSize();
    computeExtraCellSize();
    showTitle_ = true;
    if (!table_) return;
    table_->reloadData();
    // The layout has to be done before the content height is read for maxContentOffset_.
    table_->layoutIfNeeded();
    maxContentOffset_ = table_->contentSize().height - table_->frame().size.height;
    table_->setContentOffsetAnimated(initialContentOffset(), false);
    cellsVisible_ = false;
}

void ZVMMYTableViewController::resetTableOffset() {
    computeContentCellSize();
    computeExtraCellSize();
    if (table_) table_->setContentOffsetAnimated(initialContentOffset(), false);
}

void ZVMMYTableViewController::showCells() {
    if (table_) table_->setBackgroundColor(os::Color::clear());
    if (hasData() && !cellsVisible_) cellsVisible_ = true;
}

void ZVMMYTableViewController::disable(bool disabled) {
    if (table_) table_->setUserInteractionEnabled(!disabled);
}

void ZVMMYTableViewController::setScrollEnabled(bool on) {
    if (table_) table_->setScrollEnabled(on);
}

// Cuts towards zero, while the snapping code rounds: at offset 90 with h 50 this gives 1, but a
// snap goes to 2. At the starting offset -50 it gives -1, which selectionIndexPath turns into the
// title row.
long ZVMMYTableViewController::selectionRowIndex() const { return static_cast<long>(y() / h()); }

bool ZVMMYTableViewController::isValidIndexPath(const os::IndexPath& path) const {
    long r = adjustedRowForIndexPath(path);
    return r >= 0 && r < n();
}

// The common end of a landing. A wheel released at its starting offset arrives here with -1, is
// clamped to item 0 and is moved to offset 0. The title fades only at the first landing after a
// reload.
void ZVMMYTableViewController::selectionCallbackForRowIndex(long index) {
    if (!hasData()) return;
    // A landing always names an item: a rest before the first or after the last lands on it.
    if (index < 0) index = 0;
    if (index >= n()) index = n() - 1;
    if (showTitle_) {
        showTitle_ = false;
        if (titleCell_) titleCell_->hideTitle(true);
    }
    os::IndexPath path{0, index + 1};
    if (table_) {
        // Differences of up to half a point are left alone; a larger one means the index was
        // clamped or the move stopped short.
        if (std::fabs(y() - index * h()) > 0.5) table_->setContentOffsetAnimated({table_->contentOffset().x, index * h()}, false);
        if (auto cell = std::dynamic_pointer_cast<ZVMMYTableCell>(table_->cellForRowAtIndexPath(path))) cell->highlight();
        table_->selectRowAtIndexPath(path, true, os::TableViewScrollPosition::None);
    }
    // The delegate is told last, when the offset, highlight and selection are already in place.
    auto item = boundSafeRefAtIndex(data_, index);
    if (item)
        if (auto d = delegate()) d->tableControllerDidSelect(*this, item);
}

// An index outside the items is ignored. An animated move reports its item when the animation
// ends; a direct jump, or a wheel already at the target, has no animation to wait for and reports
// at once.
void ZVMMYTableViewController::snapRowAtIndexAnimated(long index, bool animated) {
    if (index < 0 || index >= n() || !table_) return;
    double target = index * h();
    if (y() != target) table_->setContentOffsetAnimated({table_->contentOffset().x, target}, animated);
    if (!animated || y() == target) selectionCallbackForRowIndex(index);
}

// Goes to the nearest item: offset 130 with h 50 is 2.6 items, so it moves to item 3 at 150. An
// empty wheel just returns to the top.
void ZVMMYTableViewController::snapCenterRow() {
    if (!table_) return;
    if (!hasData()) {
        table_->setContentOffsetAnimated({0, 0}, true);
        return;
    }
    long r = std::lround(y() / h());
    if (y() != r * h())
        table_->setContentOffsetAnimated({table_->contentOffset().x, r * h()}, true);
    else
        selectionCallbackForRowIndex(r);
}

void ZVMMYTableViewController::scrollViewDidEndScrollingAnimation(os::ScrollView&) {
    selectionCallbackForRowIndex(std::lround(y() / h()));
}

void ZVMMYTableViewController::titleSelected() {
    if (hasData()) showCells();
}

void ZVMMYTableViewController::diminishSelectedCell() {
    auto path = selectionIndexPath();
    if (path.row <= 0 || path.row >= n() || !table_) return;
    if (auto cell = std::dynamic_pointer_cast<ZVMMYTableCell>(table_->cellForRowAtIndexPath(path))) cell->dim();
}

// The title and spacer rows exist even when there are no items.
long ZVMMYTableViewController::tableViewNumberOfRowsInSection(os::TableView&, long) { return n() + 2; }

os::Ref<os::TableViewCell> ZVMMYTableViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    double width = table.frame().size.width;
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ZVMMYTitleCell>(table.dequeueReusableCellWithIdentifier(ZVMMYTitleCell::kReuseIdentifier));
        if (!cell) cell = ZVMMYTitleCell::fromNib(width, topExtraCellHeight_);
        titleCell_ = cell;
        cell->setTitle(tableTitle_);
        // A title row built again after the first landing takes its alpha from showTitle_, so the
        // faded title does not come back on scrolling.
        cell->titleLabel()->setAlpha(showTitle_ ? 1 : 0);
        cell->labelBgView()->setAlpha(showTitle_ ? 1 : 0);
        return cell;
    }
    if (path.row <= n()) {
        auto cell = std::dynamic_pointer_cast<ZVMMYTableCell>(table.dequeueReusableCellWithIdentifier(ZVMMYTableCell::kReuseIdentifier));
        if (!cell) cell = ZVMMYTableCell::fromNib(width);
        cell->show();
        auto item = std::dynamic_pointer_cast<ZVMakeModelYear>(boundSafeRefAtIndex(data_, path.row - 1));
        // The name goes first because the subtitle is added to its spoken text. An item that is
        // null or of another type gets empty texts, which also clears what a reused cell showed
        // before.
        cell->setName(item ? text(item->name()) : std::string());
        cell->setSubtitle(item ? text(item->subtitle()) : std::string());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kEmptyReuseIdentifier);
    if (!cell) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kEmptyReuseIdentifier);
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(os::Color::clear());
    }
    return cell;
}

std::optional<double> ZVMMYTableViewController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    if (path.row == 0) return topExtraCellHeight_;
    if (path.row <= n()) return h();
    return bottomExtraCellHeight_;
}

// A tap on the title or spacer keeps the current selection. A tap on row 4 snaps to item 3, and
// the delegate hears of the selection from that landing, not from here.
std::optional<os::IndexPath> ZVMMYTableViewController::tableViewWillSelectRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    if (!isValidIndexPath(path)) return table.indexPathForSelectedRow();
    if (!cellsVisible_) showCells();
    if (auto d = delegate()) d->tableControllerWillShowTable(*this);
    if (auto selected = table.indexPathForSelectedRow(); selected && selected->row > 0 && selected->row < n())
        if (auto cell = std::dynamic_pointer_cast<ZVMMYTableCell>(table.cellForRowAtIndexPath(*selected))) cell->show();
    snapRowAtIndex(path.row - 1);
    return path;
}

// Clears the snap flag of the previous drag and takes the starting offset against which
// scrollViewDidScroll measures its first step.
void ZVMMYTableViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    didSnapOnScrollDeceleration_ = false;
    previousScrollOffset_ = y();
    showCells();
    if (auto d = delegate()) d->tableControllerWillShowTable(*this);
    if (table_) table_->deselectRowAtIndexPath(selectionIndexPath(), false);
    if (auto d = delegate()) d->tableControllerWillScroll(*this);
}

// With no deceleration to follow, the wheel has stopped and snaps here; otherwise the later scroll
// callbacks do it.
void ZVMMYTableViewController::scrollViewDidEndDragging(os::ScrollView&, bool willDecelerate) {
    snapOnScrollDeceleration_ = willDecelerate;
    if (!willDecelerate) {
        if (auto d = delegate()) d->tableControllerDidEndScroll(*this);
        snapCenterRow();
    }
}

void ZVMMYTableViewController::scrollViewDidEndDecelerating(os::ScrollView&) {
    if (auto d = delegate()) d->tableControllerDidEndScroll(*this);
    // When an early snap has begun, its own animation brings the landing, so a second snap is not
    // started.
    if (!(snapOnScrollDeceleration_ && didSnapOnScrollDeceleration_)) snapCenterRow();
}

// Snaps early, once a decelerating wheel moves 3 points or less per call. The target is the item
// edge just passed: going from 110 to 112 with h 50 gives 100, and from 140 to 138 gives 150. Both
// are 12 points away, within the 6 to 19 that start the snap. At 20 or more it waits for later
// calls.
void ZVMMYTableViewController::scrollViewDidScroll(os::ScrollView& scroll) {
    if (!scroll.isDecelerating() || !snapOnScrollDeceleration_ || didSnapOnScrollDeceleration_) return;
    double offset = y();
    // Past either end the early snap is given up for this drag, and scrollViewDidEndDecelerating
    // snaps instead.
    if (offset < 0 || offset > maxContentOffset_) {
        snapOnScrollDeceleration_ = false;
        return;
    }
    double delta = offset - previousScrollOffset_;
    previousScrollOffset_ = offset;
    if (std::fabs(delta) > 3) return;
    double rows = delta < 0 ? offset / h() + 1 : offset / h();
    double target = h() * std::trunc(rows);
    long d = static_cast<long>(std::fabs(target - offset));
    if (d >= 20) {
        didSnapOnScrollDeceleration_ = false;
        return;
    }
    // Set before the animated move below, so that the scroll callbacks it causes return at the top
    // of this method.
    didSnapOnScrollDeceleration_ = d > 5;
    if (d < 6) return;
    if (table_) table_->setContentOffsetAnimated({0, target}, true);
}
