/*
 * Holds views for the elements whose layout attributes touch the bounds and recycles the others
 * through queues keyed by reuse identifier. Scrolling, reloads and updates lead to setNeedsLayout;
 * layoutSubviews then brings counts and layout up to date, sets the content size and lets
 * layoutViewport match views to attributes. Item counts are read from the data source when first
 * needed and cached until reloadData or applyUpdates replaces them. Selection is kept in selected_
 * as index paths, so it outlasts the cells that show it.
 */
#include "os/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "os/base/Log.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/BatchUpdateCheck.h"
#include "os/ui/Nib.h"
#include "os/ui/ReuseFactories.h"

namespace os {

// Stands between the scroll view and the collection's delegate: every call is passed on, and a
// drag's resting offset first goes through the layout.
class CollectionView::ScrollForwarder : public ScrollViewDelegate {
public:
    explicit ScrollForwarder(CollectionView* owner) : owner_(owner) {}
    // Looks the delegate up on each call, so one set later is used without touching the scroll
    // view.
    std::shared_ptr<CollectionViewDelegate> d() const { return owner_->collectionDelegate(); }

    void scrollViewDidScroll(ScrollView& s) override { if (auto x = d()) x->scrollViewDidScroll(s); }
    void scrollViewWillBeginDragging(ScrollView& s) override { if (auto x = d()) x->scrollViewWillBeginDragging(s); }
    // target is both input and output. The layout adjusts it first and the delegate receives that
    // result, so the delegate has the last word on where the drag rests.
    void scrollViewWillEndDraggingWithVelocity(ScrollView& s, Point velocity, Point* target) override {
        if (auto& layout = owner_->collectionViewLayout(); layout && target) {
            Point t = layout->targetContentOffsetForProposedContentOffsetWithScrollingVelocity(*target, velocity);
            // If either coordinate is NaN or infinite, the layout's answer is ignored whole and
            // the proposed target stays.
            if (std::isfinite(t.x) && std::isfinite(t.y)) *target = t;
        }
        if (auto x = d()) x->scrollViewWillEndDraggingWithVelocity(s, velocity, target);
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        if (auto x = d()) x->scrollViewDidEndDragging(s, decelerate);
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override { if (auto x = d()) x->scrollViewWillBeginDecelerating(s); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { if (auto x = d()) x->scrollViewDidEndDecelerating(s); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override {
        if (auto x = d()) x->scrollViewDidEndScrollingAnimation(s);
    }
    bool scrollViewShouldScrollToTop(ScrollView& s) override {
        auto x = d();
        return x ? x->scrollViewShouldScrollToTop(s) : true;
    }
    void scrollViewDidScrollToTop(ScrollView& s) override { if (auto x = d()) x->scrollViewDidScrollToTop(s); }
    Ref<View> viewForZoomingInScrollView(ScrollView& s) override {
        auto x = d();
        return x ? x->viewForZoomingInScrollView(s) : nullptr;
    }
    void scrollViewWillBeginZooming(ScrollView& s, const Ref<View>& v) override {
        if (auto x = d()) x->scrollViewWillBeginZooming(s, v);
    }
    void scrollViewDidZoom(ScrollView& s) override { if (auto x = d()) x->scrollViewDidZoom(s); }
    void scrollViewDidEndZooming(ScrollView& s, const Ref<View>& v, double scale) override {
        if (auto x = d()) x->scrollViewDidEndZooming(s, v, scale);
    }

private:
    // Plain pointer to the view that holds this object in forwarder_; an owning reference here
    // would keep both alive for ever.
    CollectionView* owner_;
};

namespace {
// Factories and queues share this key, so one identifier can serve two kinds: "a" becomes header/a
// for kind "header" and footer/a for kind "footer".
std::string supplementaryKey(const std::string& kind, const std::string& identifier) { return kind + "/" + identifier; }
}  // namespace

CollectionView::CollectionView(const Rect& frame, Ref<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)), forwarder_(std::make_shared<ScrollForwarder>(this)) {
    // The base setter is named outright because this class's setDelegate only stores the
    // collection delegate; the scroll view must keep talking to the forwarder.
    ScrollView::setDelegate(forwarder_);
}

CollectionView::~CollectionView() = default;

// Cuts the old layout's link to this view before swapping. Views on screen stay until the next
// layout pass, which gives them new attributes or recycles them. With a null layout,
// layoutSubviews does nothing.
void CollectionView::setCollectionViewLayout(Ref<CollectionViewLayout> layout) {
    if (layout_) layout_->collectionView_.reset();
    layout_ = std::move(layout);
    if (layout_) layout_->attach(self<CollectionView>());
    setNeedsLayout();
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    delegate_ = delegate;
    if (layout_) layout_->invalidateLayout();  // a flow layout reads sizes from the delegate
}

// ---- Reuse ----

void CollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier) {
    reuse::setFactory(cellFactories_, identifier, std::move(factory));
}

void CollectionView::registerNibForCellWithReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier) {
    if (!nib) {
        cellFactories_.erase(identifier);
        return;
    }
    // The lambda holds its own reference to the nib, which therefore lives as long as the
    // registration. If the nib yields no cell, dequeuing falls back to a plain one.
    cellFactories_[identifier] = [nib] {
        auto cell = nib->instantiateFirst<CollectionViewCell>();
        if (cell) cell->awakeFromNib();
        return cell;
    };
}

void CollectionView::registerPrototypeCell(const std::string& identifier, CellFactory factory) {
    // An empty factory is ignored and an earlier registration stays, whereas a null nib or
    // supplementary factory removes it.
    if (!factory) return;
    cellFactories_[identifier] = reuse::prototypeFactory(identifier, std::move(factory));
}

void CollectionView::registerClassForSupplementaryViewOfKind(ViewFactory factory, const std::string& kind,
                                                             const std::string& identifier) {
    auto key = supplementaryKey(kind, identifier);
    if (!factory) {
        supplementaryFactories_.erase(key);
        return;
    }
    supplementaryFactories_[key] = std::move(factory);
}

// Tries the queue, then the factory, then makes a plain cell, so an unregistered identifier is
// logged but still gives the caller a cell.
Ref<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                                           const IndexPath& path) {
    Ref<CollectionViewCell> cell;
    auto& q = cellQueue_[identifier];
    if (!q.empty()) {
        cell = q.back();
        q.pop_back();
        // The layout may have hidden the cell in its last use. prepareForReuse runs for queued
        // cells, not for ones fresh from the factory.
        cell->setHidden(false);
        cell->prepareForReuse();
    } else if (auto it = cellFactories_.find(identifier); it != cellFactories_.end()) {
        cell = it->second();
    }
    if (!cell) {
        log(LogLevel::Error, "No cell registered for reuse identifier '" + identifier + "'; making a plain cell");
        cell = make<CollectionViewCell>();
    }
    // enqueueCell files the cell by this identifier, so it must be set before the cell is handed
    // out.
    cell->setReuseIdentifier(identifier);
    if (layout_) {
        ensureLayout();
        // Gives the cell its size before the data source fills it in; layoutViewport applies the
        // attributes again when it places the cell.
        if (auto a = layout_->layoutAttributesForItemAtIndexPath(path)) cell->applyLayoutAttributes(*a);
    }
    return cell;
}

Ref<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                   const std::string& identifier,
                                                                                   const IndexPath& path) {
    auto key = supplementaryKey(kind, identifier);
    Ref<CollectionReusableView> view;
    auto& q = supplementaryQueue_[key];
    if (!q.empty()) {
        view = q.back();
        q.pop_back();
        view->setHidden(false);
        view->prepareForReuse();
    } else if (auto it = supplementaryFactories_.find(key); it != supplementaryFactories_.end()) {
        view = it->second();
    }
    if (!view) {
        log(LogLevel::Error, "No " + kind + " view registered for reuse identifier '" + identifier + "'; making a plain one");
        view = make<CollectionReusableView>();
    }
    view->setReuseIdentifier(identifier);
    if (layout_) {
        ensureLayout();
        if (auto a = layout_->layoutAttributesForSupplementaryViewOfKindAtIndexPath(kind, path)) view->applyLayoutAttributes(*a);
    }
    return view;
}

// Does not tell the delegate; callers that need the end-of-display call send it themselves. Only
// the cell is deselected: selected_ is left alone, so the item shows as selected when it next
// appears.
void CollectionView::enqueueCell(const Ref<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    if (cell->isSelected()) cell->setSelected(false);
    cellQueue_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::enqueueSupplementary(const std::string& kind, const Ref<CollectionReusableView>& view) {
    view->removeFromSuperview();
    supplementaryQueue_[supplementaryKey(kind, view->reuseIdentifier())].push_back(view);
}

// ---- Data ----

void CollectionView::ensureData() {
    if (dataValid_) return;
    // Set before the data source is asked, so that if it calls numberOfSections or
    // numberOfItemsInSection while answering, ensureData returns at once instead of recursing.
    dataValid_ = true;
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    long sections = std::max(0L, ds->numberOfSectionsInCollectionView(*this));
    for (long s = 0; s < sections; ++s) counts_.push_back(std::max(0L, ds->collectionViewNumberOfItemsInSection(*this, s)));
}

// The layout is attached and the counts are read before it prepares, so it can ask this view for
// item numbers. The constructor only stores its layout; the first call here attaches it.
void CollectionView::ensureLayout() {
    if (!layout_) return;
    if (layout_->collectionView().get() != this) layout_->attach(self<CollectionView>());
    ensureData();
    layout_->prepareIfNeeded();
}

// Forgets counts, selection and views and marks the layout stale. The data source is asked again
// when the counts are next needed.
void CollectionView::reloadData() {
    dataValid_ = false;
    selected_.clear();
    discardAllViews();
    if (layout_) layout_->invalidateLayout();
    setNeedsLayout();
}

long CollectionView::numberOfSections() {
    ensureData();
    return static_cast<long>(counts_.size());
}

long CollectionView::numberOfItemsInSection(long section) {
    ensureData();
    if (section < 0 || section >= static_cast<long>(counts_.size())) return 0;
    return counts_[section];
}

// With counts 3 and 0, {0, 2} is valid, while {0, 3} and {1, 0} are not.
bool CollectionView::isItemValid(const IndexPath& p) {
    ensureData();
    return p.section >= 0 && p.section < static_cast<long>(counts_.size()) && p.row >= 0 && p.row < counts_[p.section];
}

// Recycles everything on screen. The delegate hears about cells only; supplementary views go to
// their queues, with key.first as the kind.
void CollectionView::discardAllViews() {
    for (auto& [p, cell] : visible_) {
        if (auto d = collectionDelegate()) d->collectionViewDidEndDisplayingCellForItemAtIndexPath(*this, *cell, p);
        enqueueCell(cell);
    }
    visible_.clear();
    for (auto& [key, view] : visibleSupplementary_) enqueueSupplementary(key.first, view);
    visibleSupplementary_.clear();
}

// ---- Updates ----

void CollectionView::recordUpdate(const std::function<void(Updates&)>& change) {
    // A change made outside performBatchUpdates is a batch of its own, recorded and applied at
    // once. Inside a batch it only joins pending_, and the outermost call applies it.
    bool alone = updateDepth_ == 0;
    if (alone) {
        ensureData();
        countsBefore_ = counts_;
        ++updateDepth_;
    }
    change(pending_);
    if (alone) {
        --updateDepth_;
        applyUpdates();
    }
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    recordUpdate([&](Updates& u) { u.insertedItems.insert(u.insertedItems.end(), paths.begin(), paths.end()); });
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    recordUpdate([&](Updates& u) { u.deletedItems.insert(u.deletedItems.end(), paths.begin(), paths.end()); });
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
    // A reload keeps the counts; its cells are asked for again.
    for (auto& p : paths) {
        // Items off screen have no cell and need nothing. Taking the others out of visible_ makes
        // layoutViewport ask the data source for them again.
        if (auto it = visible_.find(p); it != visible_.end()) {
            enqueueCell(it->second);
            visible_.erase(it);
        }
    }
    setNeedsLayout();
}

void CollectionView::insertSections(const std::vector<long>& sections) {
    recordUpdate([&](Updates& u) { u.insertedSections.insert(sections.begin(), sections.end()); });
}

void CollectionView::deleteSections(const std::vector<long>& sections) {
    recordUpdate([&](Updates& u) { u.deletedSections.insert(sections.begin(), sections.end()); });
}

void CollectionView::reloadSections(const std::vector<long>& sections) {
    // Paths are collected first because reloadItemsAtIndexPaths erases from visible_, the map
    // walked here.
    std::vector<IndexPath> paths;
    for (auto& [p, c] : visible_)
        if (std::find(sections.begin(), sections.end(), p.section) != sections.end()) paths.push_back(p);
    reloadItemsAtIndexPaths(paths);
}

// Calls may nest: only the outermost takes the old counts and applies the changes, so the data
// source is checked against the whole set. Each call's completion runs on its own, 0.3 seconds
// later on the main run loop, and is passed true whatever the outcome.
void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    bool outermost = updateDepth_ == 0;
    if (outermost) {
        // The old counts must be in hand before the block runs, since it may change the data they
        // are read from.
        ensureData();
        countsBefore_ = counts_;
    }
    ++updateDepth_;
    if (updates) updates();
    --updateDepth_;
    if (outermost) applyUpdates();
    if (completion) RunLoop::main()->performAfter(0.3, nullptr, "", [completion] { completion(true); });
}

// Checks the recorded changes against the data source's new counts, then applies them. A mismatch
// is logged, kept in updateFailures_ and answered with reloadData, which also drops the selection.
// Deletions are numbered as before the update, insertions as after it.
void CollectionView::applyUpdates() {
    const auto before = countsBefore_;
    // Emptied before the data source is called, so changes recorded from then on start a new set.
    Updates u = std::move(pending_);
    pending_ = {};
    std::vector<long> after;
    if (auto ds = dataSource()) {
        long sections = std::max(0L, ds->numberOfSectionsInCollectionView(*this));
        for (long s = 0; s < sections; ++s) after.push_back(std::max(0L, ds->collectionViewNumberOfItemsInSection(*this, s)));
    }
    long oldSections = static_cast<long>(before.size());
    long newSections = static_cast<long>(after.size());
    std::string failure;
    // Only the first failure is kept. With 3 old sections the valid numbers are 0 to 2, so
    // deleting section 3 fails.
    for (long s : u.deletedSections)
        if (failure.empty() && (s < 0 || s >= oldSections))
            failure = "attempt to delete section " + std::to_string(s) + ", but there are only " +
                      std::to_string(oldSections) + " sections before the update";
    for (long s : u.insertedSections)
        if (failure.empty() && (s < 0 || s >= newSections))
            failure = "attempt to insert section " + std::to_string(s) + ", but there are only " +
                      std::to_string(newSections) + " sections after the update";
    if (failure.empty())
        failure = batchupdate::sectionCountFailure("collection view", oldSections, newSections,
                                                   u.insertedSections.size(), u.deletedSections.size());
    std::vector<long> newToOld;
    // The item check compares old and new counts through newToOld, so the map is built only once
    // the section numbers agree.
    if (failure.empty()) {
        newToOld = batchupdate::sectionMapping(oldSections, newSections, u.insertedSections, u.deletedSections);
        failure = batchupdate::itemFailure("item", before, after, newToOld, u.insertedItems, u.deletedItems);
    }
    if (!failure.empty()) {
        log(LogLevel::Error, "CollectionView: " + failure);
        updateFailures_.push_back(failure);
        reloadData();
        return;
    }
    // Move the selection with the items: deleted ones go, later ones shift.
    std::set<IndexPath> moved;
    for (IndexPath p : selected_) {
        if (u.deletedSections.contains(p.section)) continue;
        if (std::find(u.deletedItems.begin(), u.deletedItems.end(), p) != u.deletedItems.end()) continue;
        long oldSection = p.section;
        long newSection = -1;
        // newToOld is indexed by new section and holds the old one, so the new place is found by
        // search. If nothing maps to the old section, the item leaves the selection.
        for (long s = 0; s < newSections; ++s)
            if (newToOld[s] == oldSection) newSection = s;
        if (newSection < 0) continue;
        // Closes the gaps left by deletions, in old numbering: row 4 with row 1 deleted becomes 3.
        long row = p.row - std::count_if(u.deletedItems.begin(), u.deletedItems.end(), [&](const IndexPath& d) {
                       return d.section == oldSection && d.row < p.row;
                   });
        std::vector<long> inserts;
        for (auto& i : u.insertedItems)
            if (i.section == newSection) inserts.push_back(i.row);
        // Insert rows are final positions, so they must be tried in ascending order against the
        // row as shifted so far. For row 2 with inserts at 3 and 0, the 0 moves it to 3 and the 3
        // then moves it to 4. Unsorted, 3 would be passed over and the item would land on the
        // inserted one's place.
        std::sort(inserts.begin(), inserts.end());
        for (long r : inserts)
            if (r <= row) ++row;
        moved.insert({newSection, row});
    }
    selected_ = std::move(moved);
    // The counts just read become the cache, which saves ensureData from asking again.
    counts_ = after;
    dataValid_ = true;
    // discardAllViews calls the delegate, which may change the selection; putting the copy back
    // keeps the result worked out above.
    auto selected = selected_;
    discardAllViews();
    selected_ = selected;
    if (layout_) layout_->invalidateLayout();
    setNeedsLayout();
}

// ---- Layout ----

void CollectionView::checkLayoutForBounds(const Rect& newBounds) {
    if (layout_ && layout_->isPrepared() && layout_->shouldInvalidateLayoutForBoundsChange(newBounds))
        layout_->invalidateLayout();
}

// The check uses the current origin with the new size and comes before the base call, while
// bounds() still holds the old values for the layout to compare with.
void CollectionView::setFrame(const Rect& frame) {
    Rect b = bounds();
    b.size = frame.size;
    if (b != bounds()) checkLayoutForBounds(b);
    ScrollView::setFrame(frame);
}

void CollectionView::setBounds(const Rect& bounds) {
    if (bounds != this->bounds()) checkLayoutForBounds(bounds);
    ScrollView::setBounds(bounds);
}

void CollectionView::contentOffsetDidChange(Point oldOffset) {
    (void)oldOffset;
    setNeedsLayout();
}

// layingOut_ stops re-entry: the data source or delegate, called from layoutViewport, may reach
// layoutIfNeeded through visibleCells, and a nested pass would change visible_ during the outer
// walk.
void CollectionView::layoutSubviews() {
    if (layingOut_ || !layout_) return;
    layingOut_ = true;
    ensureLayout();
    Size size = layout_->collectionViewContentSize();
    if (size != contentSize()) setContentSize(size);
    layoutViewport();
    layingOut_ = false;
}

// Null only when there is no data source, and layoutViewport then skips the item. A source that
// returns null gets a plain cell, so the place is still filled.
Ref<CollectionViewCell> CollectionView::makeCell(const IndexPath& path) {
    auto ds = dataSource();
    if (!ds) return nullptr;
    auto cell = ds->collectionViewCellForItemAtIndexPath(*this, path);
    if (!cell) {
        log(LogLevel::Error, "CollectionView: the data source gave no cell for " + path.description());
        cell = make<CollectionViewCell>();
    }
    return cell;
}

// Gathers the attributes wanted in the bounds, recycles views no longer wanted, then updates or
// makes the rest. Recycling comes first so that new items can take the cells just queued.
void CollectionView::layoutViewport() {
    Rect visible = bounds();
    std::map<IndexPath, CollectionViewLayoutAttributes> cells;
    std::map<std::pair<std::string, IndexPath>, CollectionViewLayoutAttributes> supplementary;
    for (auto& a : layout_->layoutAttributesForElementsInRect(visible)) {
        // A layout may return more than was asked for; elements outside the bounds or with an
        // empty frame get no view.
        if (!a.frame.intersects(visible) || a.frame.isEmpty()) continue;
        if (a.isCell()) {
            // Paths outside the counts are dropped, so the data source is not asked for items it
            // did not report. If the layout lists a path twice, emplace keeps the first.
            if (isItemValid(a.indexPath)) cells.emplace(a.indexPath, a);
        } else if (a.indexPath.section >= 0 && a.indexPath.section < static_cast<long>(counts_.size())) {
            supplementary.emplace(std::make_pair(a.elementKind, a.indexPath), a);
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (cells.contains(it->first)) {
            ++it;
            continue;
        }
        // Copies are needed because erase destroys the entry. It goes before the delegate call, so
        // the delegate no longer finds the cell as visible.
        auto cell = it->second;
        auto path = it->first;
        it = visible_.erase(it);
        if (auto d = collectionDelegate()) d->collectionViewDidEndDisplayingCellForItemAtIndexPath(*this, *cell, path);
        enqueueCell(cell);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (supplementary.contains(it->first)) {
            ++it;
            continue;
        }
        enqueueSupplementary(it->first.first, it->second);
        it = visibleSupplementary_.erase(it);
    }
    for (auto& [path, a] : cells) {
        auto it = visible_.find(path);
        if (it != visible_.end()) {
            it->second->applyLayoutAttributes(a);
            continue;
        }
        auto cell = makeCell(path);
        if (!cell) continue;
        cell->applyLayoutAttributes(a);
        // Queued cells come back deselected, so the state is set again from selected_.
        cell->setSelected(selected_.contains(path));
        insertSubviewAtIndex(cell, 0);
        // Recorded before the delegate is called, so cellForItemAtIndexPath finds the cell from
        // there.
        visible_[path] = cell;
        if (auto d = collectionDelegate()) d->collectionViewWillDisplayCellForItemAtIndexPath(*this, *cell, path);
    }
    auto ds = dataSource();
    for (auto& [key, a] : supplementary) {
        auto it = visibleSupplementary_.find(key);
        if (it != visibleSupplementary_.end()) {
            it->second->applyLayoutAttributes(a);
            continue;
        }
        if (!ds) continue;
        auto view = ds->collectionViewViewForSupplementaryElementOfKindAtIndexPath(*this, key.first, key.second);
        if (!view) continue;
        view->applyLayoutAttributes(a);
        insertSubviewAtIndex(view, 0);
        visibleSupplementary_[key] = view;
    }
}

// ---- Queries ----

Ref<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) {
    // Runs any pending layout first, so the answer fits the current offset and data. An item off
    // screen gives null.
    layoutIfNeeded();
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const Ref<CollectionViewCell>& cell) {
    for (auto& [p, c] : visible_)
        if (c == cell) return p;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
    if (!layout_) return std::nullopt;
    ensureLayout();
    std::optional<CollectionViewLayoutAttributes> best;
    // Asks for a 1 by 1 rect centred on the point: (100, 50) gives origin (99.5, 49.5). Cells that
    // touch the rect but miss the point fail the contains check.
    for (auto& a : layout_->layoutAttributesForElementsInRect(Rect(p.x - 0.5, p.y - 0.5, 1, 1))) {
        if (!a.isCell() || a.hidden || !a.frame.contains(p) || !isItemValid(a.indexPath)) continue;
        // The highest zIndex wins; on a tie, the one the layout lists later.
        if (!best || a.zIndex >= best->zIndex) best = a;
    }
    if (!best) return std::nullopt;
    return best->indexPath;
}

std::vector<Ref<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<Ref<CollectionViewCell>> out;
    for (auto& [p, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [p, c] : visible_) out.push_back(p);
    return out;
}

Ref<CollectionReusableView> CollectionView::supplementaryViewForElementKindAtIndexPath(const std::string& kind,
                                                                                       const IndexPath& path) {
    layoutIfNeeded();
    auto it = visibleSupplementary_.find({kind, path});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

// Works for items off screen too, since it asks the layout and not visible_.
std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& path) {
    if (!layout_ || !isItemValid(path)) return std::nullopt;
    ensureLayout();
    return layout_->layoutAttributesForItemAtIndexPath(path);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated) {
    auto a = layoutAttributesForItemAtIndexPath(path);
    if (!a) return;
    // The scroll view may hold an older size until the next layout pass, so it is refreshed before
    // the offset is clamped.
    if (layout_) setContentSize(layout_->collectionViewContentSize());
    Rect f = a->frame;
    Rect b = bounds();
    Point o = contentOffset();
    switch (position) {
        case CollectionViewScrollPosition::Top: o.y = f.minY(); break;
        // Only the axis named by the position changes. For an item from y 500 to 600 in a view 400
        // high, centring gives 550 - 200 = 350, Top gives 500 and Bottom 200.
        case CollectionViewScrollPosition::CenteredVertically: o.y = f.midY() - b.height() / 2; break;
        case CollectionViewScrollPosition::Bottom: o.y = f.maxY() - b.height(); break;
        case CollectionViewScrollPosition::Left: o.x = f.minX(); break;
        case CollectionViewScrollPosition::CenteredHorizontally: o.x = f.midX() - b.width() / 2; break;
        case CollectionViewScrollPosition::Right: o.x = f.maxX() - b.width(); break;
        case CollectionViewScrollPosition::None:
            scrollRectToVisible(f, animated);
            return;
    }
    setContentOffsetAnimated(clampedOffset(o), animated);
}

// ---- Selection ----

void CollectionView::setCellSelected(const IndexPath& p, bool on) {
    // An item off screen has no cell to change; layoutViewport sets the state when it makes one.
    if (auto it = visible_.find(p); it != visible_.end()) it->second->setSelected(on);
}

// Selection from code: the delegate is neither asked nor told, unlike userSelectItemAtIndexPath.
void CollectionView::selectItemAtIndexPath(const IndexPath& path, bool animated, CollectionViewScrollPosition position) {
    if (!isItemValid(path) || !allowsSelection_) return;
    if (!allowsMultipleSelection_) {
        for (auto& p : selected_)
            if (p != path) setCellSelected(p, false);
        selected_.clear();
    }
    selected_.insert(path);
    setCellSelected(path, true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path, bool animated) {
    (void)animated;
    if (selected_.erase(path)) setCellSelected(path, false);
}

// Selection by touch: the delegate is asked before and told after. With multiple selection a tap
// on a selected item deselects it; with single selection the item stays selected and is reported
// again.
void CollectionView::userSelectItemAtIndexPath(const IndexPath& path) {
    if (!allowsSelection_ || !isItemValid(path)) return;
    auto d = collectionDelegate();
    if (allowsMultipleSelection_ && selected_.contains(path)) {
        if (d && !d->collectionViewShouldDeselectItemAtIndexPath(*this, path)) return;
        deselectItemAtIndexPath(path, true);
        if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, path);
        return;
    }
    if (d && !d->collectionViewShouldSelectItemAtIndexPath(*this, path)) return;
    // Copied out because deselectItemAtIndexPath erases from selected_, which would break a loop
    // over it.
    std::vector<IndexPath> dropped;
    if (!allowsMultipleSelection_)
        for (auto& p : selected_)
            if (p != path) dropped.push_back(p);
    for (auto& p : dropped) deselectItemAtIndexPath(p, true);
    selected_.insert(path);
    setCellSelected(path, true);
    // The delegate is told once selected_ and the cells are final, deselections first.
    if (d) {
        for (auto& p : dropped) d->collectionViewDidDeselectItemAtIndexPath(*this, p);
        d->collectionViewDidSelectItemAtIndexPath(*this, path);
    }
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event& event) {
    (void)event;
    touchStart_.reset();
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(self<View>());
}

// Only the first touch counts. It is a tap if the view is neither dragging nor decelerating and
// the touch ends within 10 points of its start on each axis: a move of 10 still selects, 11 does
// not.
void CollectionView::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)event;
    if (touches.empty() || !touchStart_ || isDragging() || isDecelerating()) return;
    Point p = touches.front()->locationInView(self<View>());
    Point start = *touchStart_;
    touchStart_.reset();
    if (std::abs(p.x - start.x) > 10 || std::abs(p.y - start.y) > 10) return;
    if (auto path = indexPathForItemAtPoint(p)) userSelectItemAtIndexPath(*path);
}

}  // namespace os
