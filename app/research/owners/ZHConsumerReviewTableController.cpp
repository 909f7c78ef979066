/*
 * Shows reviews as expandable rows and supplies their heights, which come from laying out a spare
 * cell and are cached by row. The caches, the author lines and the set of expanded rows are all
 * keyed by position, so refresh() drops them when the list is replaced, while relayout() keeps
 * them. A tap flips a row's state, discards its cached heights and reloads it. Loading more starts
 * the spinner and asks the delegate, and the spinner runs until refresh() or relayout() updates
 * the footer.
 */
#include "app/research/owners/ZHConsumerReviewTableController.h"

#include "app/core/IndexPathKey.h"
#include "app/finder/model/ZHStyle.h"
#include "os/ui/Button.h"
#include "os/ui/Nib.h"

ZHConsumerReviewTableController::ZHConsumerReviewTableController() {
    cellSizes_.reserve(25);
    cellExpansionController_ = os::make<ZVCellExpansionController>();
    loadMoreView_ = os::make<os::View>(os::Rect(0, 0, 728, 60));
    loadMoreView_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    loadMoreView_->setAccessibilityLabel("Load More Reviews");
    auto button = os::Button::buttonWithType(os::ButtonType::Custom);
    button->setFrame(os::Rect(0, 0, 728, 60));
    button->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    button->setTitleForState("Load More Reviews", os::ControlStateNormal);
    button->setTitleColorForState(os::Color::fromHex(0x1F4E8C), os::ControlStateNormal);
    button->setAccessibilityLabel("Load More Reviews");
    // The handler captures `this` bare; the button sits in loadMoreView_, which this controller
    // holds.
    button->addTarget(this, [this](const os::Ref<os::Control>&, const os::Event*) { loadMore(); }, os::ControlEventTouchUpInside);
    loadMoreView_->addSubview(button);
    loadMoreActivityIndicator_ = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    loadMoreActivityIndicator_->setFrame(os::Rect(560, 20, 20, 20));
    loadMoreActivityIndicator_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    loadMoreActivityIndicator_->setHidesWhenStopped(true);
    loadMoreView_->addSubview(loadMoreActivityIndicator_);
}

void ZHConsumerReviewTableController::setTable(const os::Ref<os::TableView>& table) {
    table_ = table;
    if (!table) return;
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table->setDataSource(self<ZHConsumerReviewTableController>());
    table->setDelegate(self<ZHConsumerReviewTableController>());
}

int ZHConsumerReviewTableController::reviewCount() const {
    return style_ && style_->consumerReviews() ? style_->consumerReviews()->reviewCount() : 0;
}

os::Ref<ZHConsumerReview> ZHConsumerReviewTableController::reviewAt(long row) const {
    if (!style_ || !style_->consumerReviews()) return nullptr;
    return style_->consumerReviews()->reviewForIndex(static_cast<int>(row));
}

// Compares the kept review with the one now in the row and formats again if they differ or the old
// one is gone. `review` should not be null, as it is dereferenced to format. The returned
// reference survives later insertions into the map, but not refresh(), which clears it.
const std::string& ZHConsumerReviewTableController::authorLineAt(long row, const os::Ref<ZHConsumerReview>& review) {
    auto& entry = authorLines_[row];
    if (entry.review.lock() != review) entry = {review, ZHConsumerReviewCell::authorLine(*review)};
    return entry.line;
}

void ZHConsumerReviewTableController::updateFooter() {
    auto table = this->table();
    bool more = style_ && style_->consumerReviews() && style_->consumerReviews()->moreComing();
    // A null footer takes the button away once nothing more is coming.
    if (table) table->setTableFooterView(more ? loadMoreView_ : nullptr);
    loadMoreActivityIndicator_->stopAnimating();
    loadMoreActivityIndicator_->setHidden(true);
}

// For a list whose rows now mean other reviews. The state is cleared before reloadData, since the
// table asks for heights and cells from it; widths of -1 match no real width, so nothing old is
// taken back.
void ZHConsumerReviewTableController::refresh() {
    cellSizes_.clear();
    otherSizes_.clear();
    sizedWidth_ = otherWidth_ = -1;
    authorLines_.clear();
    expandedIndices_ = {0};
    auto table = this->table();
    if (table) {
        table->reloadData();
        // An empty list has no row 0 to scroll to.
        if (reviewCount() > 0)
            table->scrollToRowAtIndexPath(os::IndexPath::forRowInSection(0, 0), os::TableViewScrollPosition::Top, false);
    }
    updateFooter();
}

// Keeps expanded rows and measured heights, so it suits a list whose existing rows keep their
// places, such as one with reviews added at the end.
void ZHConsumerReviewTableController::relayout() {
    if (auto table = this->table()) table->reloadData();
    updateFooter();
}

void ZHConsumerReviewTableController::didRotate() {
    // Heights are asked again at the new width: measured anew, or the ones kept from that width.
    if (auto table = this->table()) table->reloadData();
}

void ZHConsumerReviewTableController::loadMore() {
    loadMoreActivityIndicator_->setHidden(false);
    loadMoreActivityIndicator_->startAnimating();
    if (auto d = delegate_.lock()) d->didSelectLoadMore();
}

// Instantiating the nib with this controller as owner delivers the cell through setReviewCell. The
// member is emptied at once so that the next load cannot hand out the same cell; if the nib gave
// none, the cell is built in code.
os::Ref<ZHConsumerReviewCell> ZHConsumerReviewTableController::loadCell() {
    ZHConsumerReviewCell::registerNib();
    if (auto nib = os::Nib::nibWithName(ZHConsumerReviewCell::kNibName)) nib->instantiateWithOwner(self<os::Object>());
    auto cell = reviewCell_;
    reviewCell_.reset();
    return cell ? cell : ZHConsumerReviewCell::makeCell();
}

long ZHConsumerReviewTableController::tableViewNumberOfRowsInSection(os::TableView&, long) { return reviewCount(); }

// Keeps two widths. Going from 728 to 984 sets the 728 sizes aside, and returning to 728 swaps
// them back unmeasured; a third width, say 600, keeps those of 984 and drops those of 728.
void ZHConsumerReviewTableController::useWidth(double width) {
    if (!reviewSizingCell_) reviewSizingCell_ = loadCell();
    if (width == sizedWidth_) return;
    if (width == otherWidth_) {
        std::swap(cellSizes_, otherSizes_);
        std::swap(sizedWidth_, otherWidth_);
    } else {
        otherSizes_ = std::move(cellSizes_);
        otherWidth_ = sizedWidth_;
        // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
        cellSizes_.clear();
        sizedWidth_ = width;
    }
}

// Measures a row once per width and state. The cache key holds no expanded flag, so whoever
// changes expandedIndices_ must also erase the row's sizes. A row without a review gives 0 and is
// not cached.
std::optional<double> ZHConsumerReviewTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    double width = table.bounds().size.width;
    useWidth(width);
    auto rowKey = indexPathKey(path.section, path.row);
    if (auto it = cellSizes_.find(rowKey); it != cellSizes_.end()) return it->second->totalHeight;
    auto review = reviewAt(path.row);
    if (!review) return 0.0;
    // The sizing cell is shared by all rows and may still have another width from an earlier
    // measurement.
    reviewSizingCell_->updateWidth(width);
    auto size = reviewSizingCell_->idealSizeForReviewExpanded(*review, expandedIndices_.count(path.row) > 0,
                                                              &authorLineAt(path.row, review));
    cellSizes_[rowKey] = size;
    return size->totalHeight;
}

std::optional<double> ZHConsumerReviewTableController::tableViewEstimatedHeightForRowAtIndexPath(
    os::TableView& table, const os::IndexPath& path) {
    double width = table.bounds().size.width;
    useWidth(width);
    if (auto it = cellSizes_.find(indexPathKey(path.section, path.row)); it != cellSizes_.end())
        return it->second->totalHeight;
    auto review = reviewAt(path.row);
    if (!review) return 0.0;
    // The guess is not cached, or the exact height would never be measured.
    return reviewSizingCell_->estimatedHeightForReviewExpanded(*review, expandedIndices_.count(path.row) > 0, width);
}

os::Ref<os::TableViewCell> ZHConsumerReviewTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                          const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZHConsumerReviewCell>(
        table.dequeueReusableCellWithIdentifier(ZHConsumerReviewCell::kReuseIdentifier));
    if (!cell) cell = loadCell();
    auto it = cellSizes_.find(indexPathKey(path.section, path.row));
    auto review = reviewAt(path.row);
    // Passes the size already measured for the row, or null if there is none yet.
    cell->updateLayoutWithSizeExpanded(review, it != cellSizes_.end() ? it->second : nullptr,
                                       expandedIndices_.count(path.row) > 0,
                                       review ? &authorLineAt(path.row, review) : nullptr);
    return cell;
}

void ZHConsumerReviewTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto delegate = delegate_.lock();
    // This is the state after the tap: a row not in the set is about to expand.
    bool expanded = expandedIndices_.count(path.row) == 0;
    if (expanded) {
        if (delegate) delegate->didExpandCell();
        expandedIndices_.insert(path.row);
    } else {
        if (delegate) delegate->didCollapseCell();
        expandedIndices_.erase(path.row);
    }
    // Both widths' heights belong to the old state. They go before the reload below, which would
    // otherwise find the old height.
    cellSizes_.erase(indexPathKey(path.section, path.row));
    otherSizes_.erase(indexPathKey(path.section, path.row));
    table.beginUpdates();
    table.reloadRowsAtIndexPaths({path}, os::TableViewRowAnimation::Automatic);
    table.endUpdates();
    // Runs after the updates have ended, so the table already has the row's new height.
    cellExpansionController_->tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(table, path, expanded, 0);
}

void ZHConsumerReviewTableController::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (auto d = delegate_.lock()) d->reviewTableDidScroll(scrollView);
}
