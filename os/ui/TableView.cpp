/*
 * Shows a long list in a scroll view that holds cells just for the rows meeting its bounds. Row
 * counts come from the data source or the static sections, row positions from the heights the
 * delegate gives, and layoutViewport turns both into placed cells and headers. dataValid_ covers
 * the counts and geometryValid_ the positions; reloading the counts also drops the positions.
 * Cells leaving the viewport wait in queues by reuse identifier until they are dequeued for
 * another row. Batch updates compare the new counts with the old ones, then rebuild through the
 * same steps.
 */
#include "os/ui/TableView.h"

#include <algorithm>

#include "os/base/Log.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/BatchUpdateCheck.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/ReuseFactories.h"
#include "os/ui/ViewController.h"

namespace os {

// Returns the half-open range of rows touching the band, by a binary search for its start and a
// walk down to its end. With three rows of 44 from 0, a band from 50 to 100 gives {1, 3}. A point
// at 44 gives {1, 2}: row 0 ends there, so the point belongs to row 1. A band below the last row
// gives {n, n}, which is empty.
std::pair<long, long> TableView::SectionGeometry::rowsMeeting(double minY, double maxY) const {
    const long n = static_cast<long>(rowTops.size());
    // The first row whose bottom is below minY; bottoms only grow, as each row starts where the
    // one before ends.
    long lo = 0, hi = n;
    while (lo < hi) {
        long mid = lo + (hi - lo) / 2;
        if (rowTops[mid] + rowHeights[mid] > minY) hi = mid;
        else lo = mid + 1;
    }
    // The rows from there whose top is above maxY (a point's band of zero height takes its row).
    long end = lo;
    while (end < n && (rowTops[end] < maxY || (end == lo && rowTops[end] <= maxY))) ++end;
    return {lo, end};
}

TableView::TableView() : TableView(Rect(0, 0, 320, 480)) {}

// Grouped tables start with header and footer heights of 10, which headerHeightFor and
// footerHeightFor use even for sections without a title. A plain table leaves both members at
// their declared defaults.
TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::fromRGB255(239, 239, 244) : Color::white());
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
    }
}

TableView::~TableView() = default;

// The cells on screen came from the old source, so they go at once. The new source is not asked
// for counts until the next layout or the next query that needs them.
void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    discardAllCells();
    dataValid_ = false;
    geometryValid_ = false;
    setNeedsLayout();
}

// The base class takes the same object for its scroll callbacks. Row counts belong to the data
// source and stay valid; another delegate may give other heights, so just the geometry is dropped.
void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

// ---- Data ----

void TableView::ensureData() {
    if (dataValid_) return;
    // Set before the source is asked: a source that calls back into numberOfSections gets the
    // counts collected so far instead of starting the queries again.
    dataValid_ = true;
    // Positions were built for the old counts, so new counts must never be paired with them.
    geometryValid_ = false;
    rowCounts_.clear();
    auto ds = dataSource();
    long sections = 0;
    if (ds)
        sections = ds->numberOfSectionsInTableView(*this);
    else if (!static_.empty())
        sections = static_cast<long>(static_.size());
    // A negative answer counts as zero, for sections here and for rows below, so the later loops
    // and vector sizes get a usable number.
    sections = std::max(0L, sections);
    for (long s = 0; s < sections; ++s) {
        long rows = ds ? ds->tableViewNumberOfRowsInSection(*this, s) : static_cast<long>(static_[s].cells.size());
        rowCounts_.push_back(std::max(0L, rows));
    }
}

long TableView::numberOfSections() {
    ensureData();
    return static_cast<long>(rowCounts_.size());
}

long TableView::numberOfRowsInSection(long section) {
    ensureData();
    // A section out of range has no rows and is not an error. The test comes after ensureData so
    // that it runs against current counts.
    if (section < 0 || section >= static_cast<long>(rowCounts_.size())) return 0;
    return rowCounts_[section];
}

// Folds an empty title into no title, so callers have one case to test.
static std::optional<std::string> nonEmpty(std::optional<std::string> s) {
    if (s && s->empty()) return std::nullopt;
    return s;
}

// The first answer wins: the delegate's height (a negative one becomes 0), then a static section's
// own height, then the default. The default is sectionHeaderHeight_ for a titled section, and in a
// grouped table for an untitled one too; an untitled section of a plain table gets 0. Static
// sections count just where there is no data source.
double TableView::headerHeightFor(long section) {
    auto d = tableDelegate();
    if (d)
        if (auto h = d->tableViewHeightForHeaderInSection(*this, section)) return std::max(0.0, *h);
    std::optional<std::string> title;
    if (auto ds = dataSource())
        title = ds->tableViewTitleForHeaderInSection(*this, section);
    else if (section < static_cast<long>(static_.size())) {
        if (static_[section].headerHeight) return *static_[section].headerHeight;
        title = static_[section].headerTitle;
    }
    return nonEmpty(title) ? sectionHeaderHeight_ : (style_ == TableViewStyle::Grouped ? sectionHeaderHeight_ : 0);
}

// Takes its answers in the same order as headerHeightFor, so a change to one of the two usually
// belongs in the other.
double TableView::footerHeightFor(long section) {
    auto d = tableDelegate();
    if (d)
        if (auto h = d->tableViewHeightForFooterInSection(*this, section)) return std::max(0.0, *h);
    std::optional<std::string> title;
    if (auto ds = dataSource())
        title = ds->tableViewTitleForFooterInSection(*this, section);
    else if (section < static_cast<long>(static_.size())) {
        if (static_[section].footerHeight) return *static_[section].footerHeight;
        title = static_[section].footerTitle;
    }
    return nonEmpty(title) ? sectionFooterHeight_ : (style_ == TableViewStyle::Grouped ? sectionFooterHeight_ : 0);
}

// For changes that move rows but leave their number alone: the counts stay cached, and heights are
// asked for again at the next layout.
void TableView::invalidateGeometry() {
    geometryValid_ = false;
    setNeedsLayout();
}

// Gets a height for every row of the table, on screen or not, because each position depends on the
// heights above it. A row with an estimate from the delegate keeps that for now and is marked in
// estimated; measureRowsInView asks for its real height once it comes into view.
void TableView::computeGeometry() {
    ensureData();
    if (geometryValid_) return;
    geometryValid_ = true;
    estimates_ = false;
    auto d = tableDelegate();
    // Starting from empty sections also forgets which estimated rows had been measured, so they
    // are measured again.
    geometry_.assign(rowCounts_.size(), {});
    for (long s = 0; s < static_cast<long>(rowCounts_.size()); ++s) {
        auto& g = geometry_[s];
        g.headerHeight = headerHeightFor(s);
        g.rowHeights.reserve(static_cast<std::size_t>(rowCounts_[s]));
        g.estimated.assign(static_cast<std::size_t>(rowCounts_[s]), 0);
        for (long r = 0; r < rowCounts_[s]; ++r) {
            double h = rowHeight_;
            if (auto e = d ? d->tableViewEstimatedHeightForRowAtIndexPath(*this, {s, r}) : std::nullopt) {
                h = *e;
                g.estimated[r] = 1;
                estimates_ = true;
            } else {
                // Counts the rows whose real height is asked for; a row with an estimate is
                // counted in measureRow instead, if it gets that far.
                ++heightRequests_;
                if (d) {
                    if (auto dh = d->tableViewHeightForRowAtIndexPath(*this, {s, r})) h = *dh;
                } else if (!dataSource() && s < static_cast<long>(static_.size()) &&
                           r < static_cast<long>(static_[s].heights.size())) {
                    h = static_[s].heights[r];
                }
            }
            // An automatic height is not computed from the cell: with estimatedRowHeight_ at 60
            // the row is 60 high, and with 0 it falls back to rowHeight_.
            if (h == kAutomaticDimension) h = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : rowHeight_;
            g.rowHeights.push_back(std::max(0.0, h));
        }
        g.footerHeight = footerHeightFor(s);
    }
    stackRows();
}

// Turns heights into positions, top to bottom, and must run after any change to a height. With a
// table header of 50, a section header of 20, two rows of 44 and a section footer of 10, the
// section's top is 50, its rows start at 70 and 114, and its bottom is 168. A table footer of 30
// then makes the content 198 high.
void TableView::stackRows() {
    double y = tableHeader_ ? tableHeader_->frame().height() : 0;
    for (auto& g : geometry_) {
        g.top = y;
        y += g.headerHeight;
        g.rowTops.resize(g.rowHeights.size());
        for (std::size_t r = 0; r < g.rowHeights.size(); ++r) {
            g.rowTops[r] = y;
            y += g.rowHeights[r];
        }
        y += g.footerHeight;
        g.bottom = y;
    }
    if (tableFooter_) {
        Rect f = tableFooter_->frame();
        // The table footer follows the last section, so it moves with each new total; it keeps its
        // own height and takes the table's width.
        tableFooter_->setFrame(Rect(0, y, bounds().width(), f.height()));
        y += f.height();
    }
    contentHeight_ = y;
    setContentSize({bounds().width(), y});
}

// Finds the topmost row in view and how far its top lies from the top of the view, so the same
// picture can be restored after heights change. A row at 88 in a view starting at 100 has the
// place -12. With measured set, rows still on an estimate are passed over. The result is empty
// when no row qualifies, for example when a tall header fills the view.
std::optional<TableView::Anchor> TableView::rowInView(bool measured) const {
    const Rect view = bounds();
    for (long s = 0; s < static_cast<long>(geometry_.size()); ++s) {
        const auto& g = geometry_[s];
        if (g.bottom <= view.minY() || g.top >= view.maxY()) continue;
        const auto [firstRow, endRow] = g.rowsMeeting(view.minY(), view.maxY());
        for (long r = firstRow; r < endRow; ++r)
            if (!measured || !g.estimated[r]) return Anchor{{s, r}, g.rowTops[r] - view.minY()};
    }
    return std::nullopt;
}

// Replaces a row's estimate by its real height and returns whether it did so. The path must be
// valid. On true the tops of the rows below are out of date until the caller runs stackRows.
bool TableView::measureRow(const IndexPath& path) {
    auto& g = geometry_[path.section];
    if (!g.estimated[path.row]) return false;
    // Clearing the mark makes this a single request per row until the geometry is rebuilt, and
    // lets the loop in measureRowsInView come to an end.
    g.estimated[path.row] = 0;
    double h = rowHeight_;
    ++heightRequests_;
    if (auto d = tableDelegate())
        if (auto dh = d->tableViewHeightForRowAtIndexPath(*this, path)) h = *dh;
    if (h == kAutomaticDimension) h = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : rowHeight_;
    g.rowHeights[path.row] = std::max(0.0, h);
    return true;
}

// Gives the estimated rows in view their real heights while keeping what the user sees in place.
// Each measured row can shift the rest and bring other rows into view, so positions and offset are
// worked out again after every single one.
void TableView::measureRowsInView() {
    if (!estimates_) {
        pendingAnchor_.reset();
        return;
    }
    const double top = -contentInset().top;
    // A lambda and not a value, because contentHeight_ changes with each measured row. Content of
    // 1000 in a view of 480 without insets ends at offset 520.
    auto endOffset = [&] { return contentHeight_ + contentInset().bottom - bounds().height(); };
    // Content scrolled to its end stays at its end; else the row at the top (the first one already
    // measured, so that rows coming in above it push nothing down) keeps its place.
    const bool atEnd = !pendingAnchor_ && endOffset() > top && bounds().minY() >= endOffset() - 1e-6;
    std::optional<Anchor> anchor = pendingAnchor_ ? pendingAnchor_ : rowInView(true);
    if (!anchor) anchor = rowInView(false);
    // The anchor serves one layout; left in place it would pull a later layout back to an old row.
    pendingAnchor_.reset();
    for (;;) {
        double y = bounds().minY();
        if (atEnd) y = std::max(top, endOffset());
        else if (anchor) y = geometry_[anchor->row.section].rowTops[anchor->row.row] - anchor->place;
        // layoutViewport has layingOut_ set during this call, so an offset change reported back
        // through contentOffsetDidChange does not start a second layout.
        if (y != bounds().minY()) setContentOffset({contentOffset().x, y});
        // One row at a time, outwards from the anchor (up from the end), so that no row is asked
        // that the ones nearer the anchor push out of view.
        const Rect view = bounds();
        std::optional<IndexPath> above, below;
        for (long s = 0; s < static_cast<long>(geometry_.size()); ++s) {
            const auto& g = geometry_[s];
            if (g.bottom <= view.minY() || g.top >= view.maxY()) continue;
            const auto [firstRow, endRow] = g.rowsMeeting(view.minY(), view.maxY());
            for (long r = firstRow; r < endRow; ++r) {
                if (!g.estimated[r]) continue;
                IndexPath p{s, r};
                // Paths run upwards here, so above ends as the estimated row closest before the
                // anchor, and below keeps the first one at or after it. At the end of the content
                // below is overwritten each time and ends as the lowest estimated row in view.
                if (!atEnd && anchor && p < anchor->row) above = p;
                else if (!below || atEnd) below = p;
            }
        }
        // Rows from the anchor down go first; those above it are measured once nothing below is
        // left.
        auto next = below ? below : above;
        if (!next) break;
        measureRow(*next);
        stackRows();
    }
}

void TableView::reloadData() {
    // Where rows are estimated, the row at the top stays in its place.
    auto anchor = dataValid_ && geometryValid_ ? rowInView(false) : pendingAnchor_;
    confirming_.reset();
    discardAllCells();
    selected_.clear();
    dataValid_ = false;
    geometryValid_ = false;
    // Has to come before the anchor test: it fills the row counts that isRowValid reads and finds
    // out whether the new rows have estimates.
    computeGeometry();
    pendingAnchor_.reset();
    // Without estimates the offset stays as it is. An anchor whose row no longer exists is
    // dropped, as its position could not be looked up.
    if (estimates_ && anchor && isRowValid(anchor->row)) pendingAnchor_ = anchor;
    layoutViewport();
}

// Tests against the counts as they are cached and does not load them, so callers need ensureData
// or computeGeometry first.
bool TableView::isRowValid(const IndexPath& p) const {
    return p.section >= 0 && p.section < static_cast<long>(rowCounts_.size()) && p.row >= 0 &&
           p.row < rowCounts_[p.section];
}

// ---- Viewport ----

void TableView::retireHeader(const Ref<View>& view) {
    view->removeFromSuperview();
    // Just header and footer views with a reuse identifier can be found again by a dequeue; other
    // views leave the table here.
    if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty())
        headerQueue_[hf->reuseIdentifier()].push_back(hf);
}

void TableView::discardAllCells() {
    // Works on a copy with visible_ already empty, so code that runs while a cell is removed no
    // longer finds it listed as visible.
    auto cells = visible_;
    visible_.clear();
    for (auto& [p, c] : cells) enqueue(c);
    for (auto* m : {&visibleHeaders_, &visibleFooters_})
        for (auto& [s, h] : *m) retireHeader(h);
    visibleHeaders_.clear();
    visibleFooters_.clear();
}

// A cell without an identifier is taken off the screen but not queued, as no dequeue could ask for
// it.
void TableView::enqueue(const Ref<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) queue_[cell->reuseIdentifier()].push_back(cell);
}

// Gets the cell for a row and never returns null: a missing cell is logged and replaced by an
// empty one, so layoutViewport can place the result without a test. A data source, where there is
// one, takes the place of the static sections completely.
Ref<TableViewCell> TableView::makeCell(const IndexPath& path) {
    Ref<TableViewCell> cell;
    ++cellRequests_;
    if (auto ds = dataSource())
        cell = ds->tableViewCellForRowAtIndexPath(*this, path);
    else if (path.section < static_cast<long>(static_.size()) &&
             path.row < static_cast<long>(static_[path.section].cells.size()))
        cell = static_[path.section].cells[path.row];
    if (!cell) {
        log(LogLevel::Error, "Table data source returned no cell for row " + path.description() + "; showing an empty one");
        cell = make<TableViewCell>();
    }
    return cell;
}

// Prefers the delegate's own view and otherwise builds a labelled one from the title. It returns
// null without either, so an untitled section of a grouped table can have space for a header and
// no view in it.
Ref<View> TableView::headerViewFor(long section, bool footer) {
    auto d = tableDelegate();
    Ref<View> v;
    if (d) v = footer ? d->tableViewViewForFooterInSection(*this, section) : d->tableViewViewForHeaderInSection(*this, section);
    if (v) return v;
    std::optional<std::string> title;
    if (auto ds = dataSource())
        title = footer ? ds->tableViewTitleForFooterInSection(*this, section) : ds->tableViewTitleForHeaderInSection(*this, section);
    else if (section < static_cast<long>(static_.size()))
        title = footer ? static_[section].footerTitle : static_[section].headerTitle;
    if (!nonEmpty(title)) return nullptr;
    auto h = make<TableViewHeaderFooterView>();
    h->setBackgroundColor(style_ == TableViewStyle::Plain ? Color::fromRGB255(247, 247, 247) : Color::clear());
    h->textLabel()->setText(*title);
    return h;
}

// Separator settings live in the table and are copied to each cell, so a change has to go through
// refreshCellAppearance to reach the cells already on screen.
void TableView::applyCellAppearance(TableViewCell& cell) {
    cell.setSeparatorAppearance(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_, separatorInset_);
}

void TableView::refreshCellAppearance() {
    for (auto& [p, c] : visible_) applyCellAppearance(*c);
}

// Brings the cells and headers on screen in line with the current bounds. Positions are settled
// first, then rows that left are retired, then missing ones are made, so a cell that just went
// back to the queue can be used again in the same pass.
void TableView::layoutViewport() {
    // Setting offsets and frames or calling the delegate can lead back here; a nested call returns
    // and leaves the work to the running one.
    if (layingOut_) return;
    layingOut_ = true;
    computeGeometry();
    measureRowsInView();
    // Read after measureRowsInView, which may have moved the offset.
    const Rect viewport = bounds();
    const double width = viewport.width();
    auto d = tableDelegate();
    // The background view holds index 0, so cells go in from index 1 when there is one.
    long base = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;

    if (tableHeader_) {
        Rect f = tableHeader_->frame();
        tableHeader_->setFrame(Rect(0, 0, width, f.height()));
    }

    // Rows that left the viewport go back to the queue.
    std::vector<IndexPath> gone;
    // Paths are collected first because erasing from visible_ while walking through it would
    // invalidate the loop's position.
    for (auto& [p, c] : visible_) {
        if (!isRowValid(p)) {
            gone.push_back(p);
            continue;
        }
        Rect r(0, geometry_[p.section].rowTops[p.row], width, geometry_[p.section].rowHeights[p.row]);
        if (!r.intersects(viewport)) gone.push_back(p);
    }
    for (auto& p : gone) {
        auto c = visible_[p];
        visible_.erase(p);
        enqueue(c);
        // After a reload with fewer rows a path may no longer exist; the delegate is told just
        // about rows it can still look up.
        if (d && isRowValid(p)) d->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *c, p);
    }

    for (long s = 0; s < static_cast<long>(geometry_.size()); ++s) {
        const auto& g = geometry_[s];
        if (g.bottom <= viewport.minY() || g.top >= viewport.maxY()) {
            // The loops below skip this section, so its header and footer have to be given back
            // here.
            for (auto* m : {&visibleHeaders_, &visibleFooters_})
                if (auto it = m->find(s); it != m->end()) {
                    retireHeader(it->second);
                    m->erase(it);
                }
            continue;
        }
        const auto [firstRow, endRow] = g.rowsMeeting(viewport.minY(), viewport.maxY());
        for (long r = firstRow; r < endRow; ++r) {
            Rect rr(0, g.rowTops[r], width, g.rowHeights[r]);
            // rowsMeeting admits a first row whose top lies exactly on the viewport's bottom edge,
            // so the rectangle has the last word on whether a cell is needed.
            if (!rr.intersects(viewport)) continue;
            IndexPath p{s, r};
            auto it = visible_.find(p);
            if (it != visible_.end()) {
                // The cell is kept, but its row may have moved or changed height, or the table its
                // width.
                it->second->setFrame(rr);
                continue;
            }
            auto cell = makeCell(p);
            cell->setFrame(rr);
            applyCellAppearance(*cell);
            // A cell from the queue may carry the state of its last row. The table's own selection
            // and editing state decide, and they are set without animation because the cell is
            // only now appearing.
            if (cell->isSelected() != selected_.contains(p)) cell->setSelectedAnimated(selected_.contains(p), false);
            if (cell->isEditing() != editing_) cell->setEditingAnimated(editing_, false);
            configureEditing(cell, p);
            // Recorded before the delegate hears of it, so a delegate that calls
            // cellForRowAtIndexPath or indexPathForCell from there finds the cell.
            visible_[p] = cell;
            if (d) d->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, p);
            insertSubviewAtIndex(cell, base);
            cell->layoutIfNeeded();
        }
        // Places, makes or retires the header or the footer of section s. Both scroll along with
        // their section at a fixed place in the content, and a height of 0 means no view at all.
        auto placeHeader = [&](bool footer, double top, double height) {
            auto& m = footer ? visibleFooters_ : visibleHeaders_;
            Rect hr(0, top, width, height);
            if (height <= 0 || !hr.intersects(viewport)) {
                if (auto it = m.find(s); it != m.end()) {
                    retireHeader(it->second);
                    m.erase(it);
                }
                return;
            }
            auto it = m.find(s);
            if (it == m.end()) {
                auto v = headerViewFor(s, footer);
                // Nothing is recorded for a section without a view, so headerViewFor is asked
                // again at the next layout.
                if (!v) return;
                it = m.emplace(s, v).first;
                if (d && !footer) d->tableViewWillDisplayHeaderViewForSection(*this, *v, s);
                // Headers above the rows of their section, below other subviews.
                insertSubviewAtIndex(v, base + static_cast<long>(visible_.size()));
            }
            it->second->setFrame(hr);
        };
        placeHeader(false, g.top, g.headerHeight);
        // The footer's top is counted back from the section's bottom: a bottom of 168 and a height
        // of 10 put it at 158.
        placeHeader(true, g.bottom - g.footerHeight, g.footerHeight);
    }
    layingOut_ = false;
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    layoutViewport();
}

void TableView::setFrame(const Rect& frame) {
    // Has to be read before the base class changes the bounds, as it is the only record of the old
    // width.
    double oldWidth = bounds().width();
    ScrollView::setFrame(frame);
    if (bounds().width() != oldWidth && geometryValid_ && estimates_) {
        // Estimated rows are measured again at the new width as they come into view, at the next
        // layout (a reload that follows at once asks once).
        pendingAnchor_ = rowInView(false);
        geometryValid_ = false;
        setNeedsLayout();
        return;
    }
    // Without estimates the rows keep their heights at the new width, so just the content's width
    // needs adjusting.
    if (bounds().width() != oldWidth && geometryValid_) setContentSize({bounds().width(), contentHeight_});
    // Until the data has been loaded once, a frame change does not ask the source, so a table can
    // be sized before its source is ready.
    if (dataValid_) layoutViewport();
}

void TableView::contentOffsetDidChange(Point oldOffset) {
    ScrollView::contentOffsetDidChange(oldOffset);
    // Lays out at every change of the offset instead of waiting for a layout pass, so rows are in
    // place as soon as they scroll into view.
    if (dataValid_) layoutViewport();
}

void TableView::setTableHeaderView(Ref<View> v) {
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(v);
    if (tableHeader_) addSubview(tableHeader_);
    // The header's height is the starting point for the positions in stackRows, so a different
    // header moves every section.
    invalidateGeometry();
    if (dataValid_) layoutViewport();
}

void TableView::setTableFooterView(Ref<View> v) {
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(v);
    if (tableFooter_) addSubview(tableFooter_);
    invalidateGeometry();
    if (dataValid_) layoutViewport();
}

void TableView::setBackgroundView(Ref<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts it behind the cells; layoutViewport looks at its superview to decide where
        // the cells start.
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

// ---- Static content ----

void TableView::setStaticSections(std::vector<StaticTableSection> sections) {
    // These sections are read just while no data source is set. Counts and heights are taken from
    // them at the next layout or query.
    static_ = std::move(sections);
    dataValid_ = false;
    geometryValid_ = false;
    setNeedsLayout();
}

// ---- Reuse ----

Ref<TableViewCell> TableView::newCellForIdentifier(const std::string& identifier) {
    auto it = cellFactories_.find(identifier);
    if (it == cellFactories_.end()) return nullptr;
    auto cell = it->second();
    if (!cell) return nullptr;
    // The table sets the identifier itself, so a factory need not know it; without it enqueue
    // would not keep the cell for reuse.
    cell->setReuseIdentifier(identifier);
    return cell;
}

// Hands out the most recently queued cell, reset by prepareForReuse, and otherwise a new one from
// the registered factory. The result is null when the queue is empty and no factory gives a cell.
Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto& q = queue_[identifier];
    if (!q.empty()) {
        auto cell = q.back();
        q.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    return newCellForIdentifier(identifier);
}

Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, const IndexPath& path) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) {
        // The cell gets its row's size early, so a data source filling it can already rely on its
        // width. The test on geometryValid_ keeps it from reading positions that are out of date.
        if (isRowValid(path) && geometryValid_)
            cell->setFrame(Rect(0, geometry_[path.section].rowTops[path.row], bounds().width(),
                                geometry_[path.section].rowHeights[path.row]));
        return cell;
    }
    log(LogLevel::Error, "No cell registered for reuse identifier '" + identifier + "'; making a default cell");
    // Unlike the variant without a path this one does not return null; the default cell carries
    // the identifier and so is reused later.
    return make<TableViewCell>(TableViewCellStyle::Default, identifier);
}

void TableView::registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    reuse::setFactory(cellFactories_, identifier, std::move(factory));
}

void TableView::registerNibForCellReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier) {
    if (!nib) {
        // Registering a null nib removes the registration, after which a dequeue can be served
        // just from cells already queued.
        cellFactories_.erase(identifier);
        return;
    }
    cellFactories_[identifier] = [nib] { return nib->instantiateFirst<TableViewCell>(); };
}

void TableView::registerPrototypeCell(const std::string& identifier, CellFactory factory) {
    // A null factory is ignored here and leaves an earlier registration in place, whereas a null
    // nib removes it.
    if (!factory) return;
    cellFactories_[identifier] = reuse::prototypeFactory(identifier, std::move(factory));
}

// Works like the cell variant without a path: the queue first, then the factory, and null when
// neither has a view. No default view is made.
Ref<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier) {
    auto& q = headerQueue_[identifier];
    if (!q.empty()) {
        auto v = q.back();
        q.pop_back();
        v->prepareForReuse();
        return v;
    }
    auto it = headerFactories_.find(identifier);
    if (it == headerFactories_.end()) return nullptr;
    auto v = it->second();
    if (v) v->setReuseIdentifier(identifier);
    return v;
}

void TableView::registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory, const std::string& identifier) {
    if (!factory) {
        headerFactories_.erase(identifier);
        return;
    }
    headerFactories_[identifier] = std::move(factory);
}

void TableView::registerNibForHeaderFooterViewReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier) {
    if (!nib) {
        headerFactories_.erase(identifier);
        return;
    }
    headerFactories_[identifier] = [nib] { return nib->instantiateFirst<TableViewHeaderFooterView>(); };
}

// ---- Geometry queries ----

Rect TableView::rectForSection(long section) {
    // The geometry is brought up to date first, but rows not yet measured count with their
    // estimates, so the rectangle can still change when they scroll into view.
    computeGeometry();
    if (section < 0 || section >= static_cast<long>(geometry_.size())) return Rect::zero();
    const auto& g = geometry_[section];
    return Rect(0, g.top, bounds().width(), g.bottom - g.top);
}

Rect TableView::rectForHeaderInSection(long section) {
    computeGeometry();
    if (section < 0 || section >= static_cast<long>(geometry_.size())) return Rect::zero();
    return Rect(0, geometry_[section].top, bounds().width(), geometry_[section].headerHeight);
}

Rect TableView::rectForFooterInSection(long section) {
    computeGeometry();
    if (section < 0 || section >= static_cast<long>(geometry_.size())) return Rect::zero();
    const auto& g = geometry_[section];
    return Rect(0, g.bottom - g.footerHeight, bounds().width(), g.footerHeight);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) {
    computeGeometry();
    if (!isRowValid(path)) return Rect::zero();
    return Rect(0, geometry_[path.section].rowTops[path.row], bounds().width(), geometry_[path.section].rowHeights[path.row]);
}

// A row owns its top edge and not its bottom edge, so with rows of 44 from 0 the point at 44 is in
// row 1. Points beside the table, or on a header or footer, give no path.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    computeGeometry();
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    for (long s = 0; s < static_cast<long>(geometry_.size()); ++s) {
        const auto& g = geometry_[s];
        if (p.y < g.top || p.y >= g.bottom) continue;
        const auto [firstRow, endRow] = g.rowsMeeting(p.y, p.y);
        for (long r = firstRow; r < endRow; ++r)
            if (p.y >= g.rowTops[r] && p.y < g.rowTops[r] + g.rowHeights[r]) return IndexPath{s, r};
    }
    return std::nullopt;
}

// rowsMeeting narrows each section down to the rows at the right height, and the rectangle test
// also takes the horizontal position into account. Rows need not be on screen.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
    computeGeometry();
    std::vector<IndexPath> out;
    if (rect.isNull()) return out;
    for (long s = 0; s < static_cast<long>(geometry_.size()); ++s) {
        const auto [firstRow, endRow] = geometry_[s].rowsMeeting(rect.minY(), rect.maxY());
        for (long r = firstRow; r < endRow; ++r)
            if (Rect(0, geometry_[s].rowTops[r], bounds().width(), geometry_[s].rowHeights[r]).intersects(rect))
                out.push_back({s, r});
    }
    return out;
}

// ---- Visible content ----

Ref<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) {
    // Fresh data or geometry needs a layout before visible_ can be trusted to match it. A row that
    // is off screen gives null; no cell is made for it.
    if (!dataValid_ || !geometryValid_) layoutViewport();
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

// Compares by identity among the visible cells, so a cell that went back to the queue has no path.
std::optional<IndexPath> TableView::indexPathForCell(const Ref<TableViewCell>& cell) {
    if (!cell) return std::nullopt;
    for (auto& [p, c] : visible_)
        if (c == cell) return p;
    return std::nullopt;
}

std::vector<Ref<TableViewCell>> TableView::visibleCells() {
    if (!dataValid_ || !geometryValid_) layoutViewport();
    std::vector<Ref<TableViewCell>> out;
    for (auto& [p, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    if (!dataValid_ || !geometryValid_) layoutViewport();
    std::vector<IndexPath> out;
    for (auto& [p, c] : visible_) out.push_back(p);
    return out;
}

// Reports what is on screen at the moment and, unlike cellForRowAtIndexPath, does not lay out
// first.
Ref<View> TableView::headerViewForSection(long section) {
    auto it = visibleHeaders_.find(section);
    return it == visibleHeaders_.end() ? nullptr : it->second;
}

Ref<View> TableView::footerViewForSection(long section) {
    auto it = visibleFooters_.find(section);
    return it == visibleFooters_.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated) {
    computeGeometry();
    if (!isRowValid(path)) return;
    // The row is placed at its own height; the rows around it are measured as they come into view.
    if (measureRow(path)) {
        stackRows();
        setNeedsLayout();
    }
    Rect r = rectForRowAtIndexPath(path);
    const double h = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - contentInset().top; break;
    case TableViewScrollPosition::Middle: y = r.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - h + contentInset().bottom; break;
    // Moves no further than needed: in a view of 480 at offset 0 without insets, a row from 440 to
    // 484 gives offset 4, and a row fully in view gives no movement.
    case TableViewScrollPosition::None:
        if (r.minY() < y + contentInset().top) y = r.minY() - contentInset().top;
        else if (r.maxY() > y + h - contentInset().bottom) y = r.maxY() - h + contentInset().bottom;
        break;
    }
    Point target = clampedOffset({contentOffset().x, y});
    setContentOffsetAnimated(target, animated);
}

// The target is the first selected row in table order; without a selection nothing happens.
void TableView::scrollToNearestSelectedRowAtScrollPosition(TableViewScrollPosition position, bool animated) {
    if (auto p = indexPathForSelectedRow()) scrollToRowAtIndexPath(*p, position, animated);
}

// ---- Selection ----

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // The set is ordered, so with several rows selected this is the first one in table order.
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// Touches the cell just when it is on screen; for other rows layoutViewport applies selected_ when
// their cell is made.
void TableView::setCellSelected(const IndexPath& p, bool selected, bool animated) {
    if (auto it = visible_.find(p); it != visible_.end()) it->second->setSelectedAnimated(selected, animated);
}

// Selects from code, so the delegate's selection calls are not made; userSelectRowAtIndexPath
// makes them for a tap. No path means deselect everything, and an invalid path changes nothing.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position) {
    ensureData();
    if (!path) {
        // The loop runs over a copy because deselectRowAtIndexPath erases from the set.
        for (auto p : std::vector<IndexPath>(selected_.begin(), selected_.end())) deselectRowAtIndexPath(p, animated);
        return;
    }
    if (!isRowValid(*path)) return;
    if (!allowsMultipleSelection_)
        for (auto p : std::vector<IndexPath>(selected_.begin(), selected_.end()))
            if (p != *path) deselectRowAtIndexPath(p, animated);
    selected_.insert(*path);
    setCellSelected(*path, true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    selected_.erase(path);
    setCellSelected(path, false, animated);
}

// Runs a tap through the delegate: will-select, did-deselect for the rows that give way, the
// selection itself, the cell's segue, then did-select. Tapping the row already selected in a
// single-selection table goes through these steps again and reports did-select again.
void TableView::userSelectRowAtIndexPath(const IndexPath& path) {
    ensureData();
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_) || !isRowValid(path)) return;
    // Delegate calls may drop the last outside reference to the table; this one keeps it alive
    // until the method returns. It needs a table owned by a shared pointer.
    auto keep = std::static_pointer_cast<TableView>(shared_from_this());
    auto d = tableDelegate();
    // With multiple selection a second tap takes the row out again, and the delegate can refuse
    // that by returning no path.
    if (allowsMultipleSelection_ && selected_.contains(path)) {
        auto target = d ? d->tableViewWillDeselectRowAtIndexPath(*this, path) : std::optional<IndexPath>(path);
        if (!target) return;
        deselectRowAtIndexPath(*target, false);
        if (d) d->tableViewDidDeselectRowAtIndexPath(*this, *target);
        return;
    }
    auto target = d ? d->tableViewWillSelectRowAtIndexPath(*this, path) : std::optional<IndexPath>(path);
    // The delegate may refuse with no path or name another row, so its answer is checked just like
    // the tapped path.
    if (!target || !isRowValid(*target)) return;
    if (!allowsMultipleSelection_) {
        for (auto p : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (p == *target) continue;
            deselectRowAtIndexPath(p, false);
            if (d) d->tableViewDidDeselectRowAtIndexPath(*this, p);
        }
    }
    selected_.insert(*target);
    setCellSelected(*target, true, false);
    // A segue from the cell runs between the selection and did-select.
    if (auto it = visible_.find(*target); it != visible_.end() && !it->second->selectionSegue().empty()) {
        // Climbs the responder chain and lets the nearest view controller perform the segue, with
        // the cell as its sender; without a controller the segue is left out.
        for (Ref<Responder> r = nextResponder(); r; r = r->nextResponder())
            if (auto vc = std::dynamic_pointer_cast<ViewController>(r)) {
                vc->performSegueWithIdentifier(it->second->selectionSegue(), Ref<Object>(it->second));
                break;
            }
    }
    if (d) d->tableViewDidSelectRowAtIndexPath(*this, *target);
}

// The accessory has its own delegate call and leaves the selection alone.
void TableView::userTapAccessoryAtIndexPath(const IndexPath& path) {
    ensureData();
    if (!isRowValid(path)) return;
    if (auto d = tableDelegate()) d->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, path);
}

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    touchStart_.reset();
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(std::static_pointer_cast<View>(shared_from_this()));
    (void)event;
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)event;
    // A touch that scrolled the table, or ended while it was still moving, is neither a tap nor a
    // swipe.
    if (touches.empty() || !touchStart_ || isDragging() || isDecelerating()) return;
    Point p = touches.front()->locationInView(std::static_pointer_cast<View>(shared_from_this()));
    auto start = *touchStart_;
    touchStart_.reset();
    double dx = p.x - start.x, dy = p.y - start.y;
    // A swipe goes at least 30 sideways and less than half as far up or down: 40 across with 15
    // down counts, 40 across with 25 down does not. The latter is too long for a tap as well and
    // does nothing.
    if (std::abs(dx) >= 30 && std::abs(dy) < std::abs(dx) / 2) {
        if (dx > 0) {
            hideDeleteConfirmation();
            return;
        }
        // The row comes from where the swipe began, as the finger may have drifted onto a
        // neighbour.
        auto path = indexPathForRowAtPoint(start);
        auto ds = dataSource();
        if (path && !editing_ && ds && ds->respondsToCommitEditingStyle() &&
            editingStyleForRow(*path) == TableViewCellEditingStyle::Delete)
            showDeleteConfirmationForRow(*path);
        return;
    }
    if (std::abs(dx) > 10 || std::abs(dy) > 10) return;
    if (confirming_) {
        hideDeleteConfirmation();  // the tap only puts the row back
        return;
    }
    if (auto path = indexPathForRowAtPoint(p)) userSelectRowAtIndexPath(*path);
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == panGestureRecognizer().get() && contentSize().width <= bounds().width()) {
        Point t = panGestureRecognizer()->translationInView(std::static_pointer_cast<View>(shared_from_this()));
        // A table that has nothing to scroll sideways turns down a mostly horizontal pan, which
        // leaves the touch to touchesEnded as a possible swipe.
        if (std::abs(t.x) > std::abs(t.y)) return false;
    }
    return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

// ---- Editing ----

void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    // Reset directly, since refreshEditing below updates the cells in any case.
    confirming_.reset();
    for (auto& [p, c] : visible_) c->setEditingAnimated(editing, animated);
    refreshEditing();
}

// Decides whether and how a row can be edited. The data source must allow it, so static tables and
// unknown rows give None; with its consent and no delegate, the style is Delete.
TableViewCellEditingStyle TableView::editingStyleForRow(const IndexPath& path) {
    ensureData();
    if (!isRowValid(path)) return TableViewCellEditingStyle::None;
    auto ds = dataSource();
    if (!ds || !ds->tableViewCanEditRowAtIndexPath(*this, path)) return TableViewCellEditingStyle::None;
    auto d = tableDelegate();
    return d ? d->tableViewEditingStyleForRowAtIndexPath(*this, path) : TableViewCellEditingStyle::Delete;
}

// The row's editing controls: its style while the table edits or confirms it, and their actions.
void TableView::configureEditing(const Ref<TableViewCell>& cell, const IndexPath& path) {
    bool confirming = confirming_ == path;
    auto style = editing_ || confirming ? editingStyleForRow(path) : TableViewCellEditingStyle::None;
    // A plain cell that is already plain needs nothing. While the table edits or this row is being
    // confirmed, the cell is always set up again, so that its actions are bound.
    if (cell->editingStyle() == style && cell->isShowingDeleteConfirmation() == confirming && !editing_ && !confirming)
        return;
    cell->setEditingStyle(style);
    cell->setShowingDeleteConfirmation(confirming);
    // The cell stores the actions, so strong references in them would let the cell keep itself and
    // the table alive.
    Weak<TableView> weakTable = std::static_pointer_cast<TableView>(shared_from_this());
    Weak<TableViewCell> weakCell = cell;
    // The path is looked up when an action runs, because the cell may by then show another row or
    // none.
    auto pathOf = [weakTable, weakCell]() -> std::optional<IndexPath> {
        auto t = weakTable.lock();
        auto c = weakCell.lock();
        return t && c ? t->indexPathForCell(c) : std::nullopt;
    };
    cell->setEditingActions(
        [weakTable, pathOf] {
            auto t = weakTable.lock();
            auto p = pathOf();
            if (!t || !p) return;
            if (t->confirming_ == *p) t->hideDeleteConfirmation();
            else t->showDeleteConfirmationForRow(*p);
        },
        [weakTable, pathOf] {
            auto t = weakTable.lock();
            auto p = pathOf();
            if (!t || !p) return;
            // The path was fetched before this call. The confirmation goes first because
            // committing may remove the row, and confirming_ would then point at the one that took
            // its place.
            t->hideDeleteConfirmation();
            t->userCommitEditingStyle(TableViewCellEditingStyle::Delete, *p);
        });
}

void TableView::refreshEditing() {
    // Editing questions go out to the data source and delegate, which may change visible_, so the
    // loop runs over a copy.
    auto cells = visible_;
    for (auto& [p, c] : cells) {
        configureEditing(c, p);
        c->layoutIfNeeded();
    }
}

void TableView::showDeleteConfirmationForRow(const IndexPath& path) {
    if (editingStyleForRow(path) != TableViewCellEditingStyle::Delete) return;
    // One path is held at a time, so the refresh that opens this row also closes the one confirmed
    // before.
    confirming_ = path;
    refreshEditing();
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_) return;
    confirming_.reset();
    refreshEditing();
}

// Passes the edit to the data source and removes no row itself; the source changes its data and
// then tells the table.
void TableView::userCommitEditingStyle(TableViewCellEditingStyle style, const IndexPath& path) {
    ensureData();
    if (!isRowValid(path)) return;
    auto ds = dataSource();
    if (!ds || !ds->tableViewCanEditRowAtIndexPath(*this, path)) return;
    ds->tableViewCommitEditingStyleForRowAtIndexPath(*this, style, path);
}

// ---- Updates ----

void TableView::beginUpdates() {
    // Calls nest, and the outermost one alone records the counts. If they are not cached yet the
    // source is asked now, so it must still give the state before the change.
    if (updateDepth_++ == 0) {
        ensureData();
        countsBeforeUpdates_ = rowCounts_;
        pending_ = {};
    }
}

void TableView::endUpdates() {
    // An end without a begin is ignored, so the depth cannot go below zero.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) applyUpdates();
}

void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    beginUpdates();
    if (updates) updates();
    endUpdates();
    // The completion is handed to the main run loop with a delay of 0.3 and gets true, also when
    // the update fell back to a reload.
    if (completion) RunLoop::main()->performAfter(0.3, nullptr, "", [completion] { completion(true); });
}

// Checks the batch against what the source now reports, then rebuilds the visible content. A
// mismatch is logged, recorded and answered with a full reload, so the table still ends up showing
// the source's data.
void TableView::applyUpdates() {
    // The confirmed path is in the numbering from before the update, so it must not outlive it.
    hideDeleteConfirmation();
    const auto& before = countsBeforeUpdates_;
    auto ds = dataSource();
    std::string failure;
    long newSections = 0;
    std::vector<long> after;
    if (ds) {
        // The source is asked directly, which leaves the cached counts alone until the check is
        // done.
        newSections = std::max(0L, ds->numberOfSectionsInTableView(*this));
        for (long s = 0; s < newSections; ++s) after.push_back(std::max(0L, ds->tableViewNumberOfRowsInSection(*this, s)));
    } else {
        for (auto& s : static_) after.push_back(static_cast<long>(s.cells.size()));
        newSections = static_cast<long>(after.size());
    }
    long oldSections = static_cast<long>(before.size());
    // Deleted sections are numbered as before the update: with 2 sections, 0 and 1 are valid and 2
    // fails.
    for (long s : pending_.deletedSections)
        if (s < 0 || s >= oldSections) failure = "attempt to delete section " + std::to_string(s) + ", but there are only " +
                                                 std::to_string(oldSections) + " sections before the update";
    if (failure.empty())
        failure = batchupdate::sectionCountFailure("table view", oldSections, newSections,
                                                   pending_.insertedSections.size(), pending_.deletedSections.size());
    // Sections are mapped just when the deletions and the section count hold up, since the row
    // check relies on that mapping.
    if (failure.empty()) {
        auto newToOld = batchupdate::sectionMapping(oldSections, newSections, pending_.insertedSections,
                                                    pending_.deletedSections);
        failure = batchupdate::itemFailure("row", before, after, newToOld, pending_.insertedRows, pending_.deletedRows,
                                           pending_.reloadedSections);
    }
    pending_ = {};
    if (!failure.empty()) {
        log(LogLevel::Error, "Table update inconsistency: " + failure);
        updateFailures_.push_back(failure);
        // This path clears the selection, whereas a consistent update keeps it.
        reloadData();
        return;
    }
    // Rows keep their selection where they still exist; the cells are asked for again.
    std::set<IndexPath> keepSelected;
    discardAllCells();
    dataValid_ = false;
    geometryValid_ = false;
    // Loads the new counts first, because isRowValid tests the selected paths against them.
    ensureData();
    for (auto& p : selected_)
        if (isRowValid(p)) keepSelected.insert(p);
    selected_ = keepSelected;
    computeGeometry();
    layoutViewport();
}

// Called alone this is a batch of its own and takes effect at once; between beginUpdates and
// endUpdates it just adds to the pending one. The same holds for the methods below. The animation
// argument is not used.
void TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation) {
    beginUpdates();
    for (long s : sections) pending_.reloadedSections.insert(s);
    endUpdates();
}

void TableView::insertSections(const std::vector<long>& sections, TableViewRowAnimation) {
    beginUpdates();
    for (long s : sections) pending_.insertedSections.insert(s);
    endUpdates();
}

// Indexes refer to the sections before the batch. A set holds them, so naming a section twice
// deletes it once.
void TableView::deleteSections(const std::vector<long>& sections, TableViewRowAnimation) {
    beginUpdates();
    for (long s : sections) pending_.deletedSections.insert(s);
    endUpdates();
}

// Rows are kept in a list and not a set, so a path given twice reaches the consistency check
// twice.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    beginUpdates();
    pending_.insertedRows.insert(pending_.insertedRows.end(), paths.begin(), paths.end());
    endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    beginUpdates();
    pending_.deletedRows.insert(pending_.deletedRows.end(), paths.begin(), paths.end());
    endUpdates();
}

// The paths need no work of their own: applyUpdates discards all visible cells, so these rows are
// asked for again along with the others.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    beginUpdates();
    pending_.reloadedRows.insert(pending_.reloadedRows.end(), paths.begin(), paths.end());
    endUpdates();
}

}  // namespace os
