/*
 * Feeds a table with review cards and keeps their heights in step with their expanded state. The
 * height callback measures a review on one off-screen card and caches the sizes under a section
 * and row key; the cell callback looks up the same key and passes the sizes to the visible card. A
 * tap flips the review's expanded flag, measures the row again, refreshes the card on screen and
 * then has the table lay out its rows.
 */
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"

#include "app/core/ZCNibUtil.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "os/device/Device.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"

namespace {
bool isPad() { return os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad; }
}  // namespace

ZVDealerSalesReviewTableController::ZVDealerSalesReviewTableController() { cellSizes_.reserve(15); }

void ZVDealerSalesReviewTableController::setReviews(os::Ref<ZVReviews> reviews) {
    // The comparison has to come before the move below. Cache keys hold only positions, so sizes
    // kept from another collection would be applied to whatever review now has the same row.
    if (reviews != reviews_) clearCellSizeCache();
    reviews_ = std::move(reviews);
}

void ZVDealerSalesReviewTableController::clearCellSizeCache() {
    cellSizes_ = {};
    cellSizes_.reserve(15);
}

std::string ZVDealerSalesReviewTableController::rowKey(const os::IndexPath& path) {
    // The separator keeps positions apart: section 1 row 11 gives "1_11" and section 11 row 1
    // gives "11_1".
    return std::to_string(path.section) + "_" + std::to_string(path.row);
}

long ZVDealerSalesReviewTableController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    long loaded = reviews_ ? reviews_->consumerReviewsCount() : 0;
    if (loaded > 0) return loaded;
    return isPad() ? 0 : 1;
}

os::Ref<os::TableViewCell> ZVDealerSalesReviewTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                              const os::IndexPath& path) {
    // This covers the phone's single placeholder row, which exists although there is no review
    // behind it.
    if (!reviews_ || reviews_->consumerReviewsCount() == 0) return tableViewEmptyCellForIndexPath(table, path);
    return tableViewReviewCellForIndexPath(table, path);
}

os::Ref<os::TableViewCell> ZVDealerSalesReviewTableController::tableViewEmptyCellForIndexPath(os::TableView& table,
                                                                                              const os::IndexPath&) {
    auto cell = table.dequeueReusableCellWithIdentifier("EmptyCell");
    if (!cell) cell = os::make<ZVSectionHeaderCell>(os::TableViewCellStyle::Default, std::string("EmptyCell"));
    cell->setAccessibilityLabel("No Sales Review");
    return cell;
}

os::Ref<ZVDealerSalesReviewCell> ZVDealerSalesReviewTableController::loadCell() {
    ZVDealerSalesReviewCell::registerNibs();
    auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVDealerSalesReviewCell::kNibName));
    // The controller is the nib's owner, so loading the nib puts the new card into reviewCell_
    // through setReviewCell.
    if (nib) nib->instantiateWithOwner(self<os::Object>());
    auto cell = reviewCell_;
    // The slot is emptied after its card is taken; otherwise a later load that fills nothing would
    // return this card a second time instead of falling back to makeCell.
    reviewCell_.reset();
    return cell ? cell : ZVDealerSalesReviewCell::makeCell(isPad());
}

os::Ref<os::TableViewCell> ZVDealerSalesReviewTableController::tableViewReviewCellForIndexPath(os::TableView& table,
                                                                                               const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZVDealerSalesReviewCell>(
        table.dequeueReusableCellWithIdentifier(ZVDealerSalesReviewCell::kReuseIdentifier));
    if (!cell) cell = loadCell();
    cell->setReview(reviews_ ? reviews_->consumerReviewWithIndex(path.row) : nullptr);
    auto it = cellSizes_.find(rowKey(path));
    // A row that was never measured gets null, which also clears the size a reused card still had
    // from its previous row.
    cell->setCellSize(it != cellSizes_.end() ? it->second : nullptr);
    cell->updateCellContent();
    return cell;
}

std::optional<double> ZVDealerSalesReviewTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                          const os::IndexPath& path) {
    auto review = reviews_ ? reviews_->consumerReviewWithIndex(path.row) : nullptr;
    // With no review there is nothing to measure, so the row gets no height from here and nothing
    // is cached.
    if (!review) return std::nullopt;
    if (!sizingCell_) {
        sizingCell_ = loadCell();
        sizingCell_->setupResizeMaskForSizing();
    }
    // The width is set on each call because the table may have been resized since the last one,
    // and it must be in place before idealHeight wraps the text.
    sizingCell_->updateWidth(static_cast<float>(table.bounds().size.width));
    sizingCell_->setReview(review);
    auto size = sizingCell_->idealHeight();
    cellSizes_[rowKey(path)] = size;
    return size->totalHeight;
}

void ZVDealerSalesReviewTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto review = reviews_ ? reviews_->consumerReviewWithIndex(path.row) : nullptr;
    if (!review) return;
    // The flag lives on the review, not on the card, so it survives card reuse and is seen by the
    // sizing card below.
    review->setExpanded(!review->expanded());
    if (cellExpansionController_)
        cellExpansionController_->tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(
            table, path, review->expanded(), headerView_ ? static_cast<float>(headerView_->frame().size.height) : 0);
    cellSizes_.erase(rowKey(path));
    tableViewHeightForRowAtIndexPath(table, path);
    // A row that is off screen has no card, and the cast then gives null; its new size waits in
    // the cache until the card is made.
    if (auto cell = std::dynamic_pointer_cast<ZVDealerSalesReviewCell>(table.cellForRowAtIndexPath(path))) {
        cell->setCellSize(cellSizes_[rowKey(path)]);
        cell->updateCellContent();
    }
    // The empty update block makes the table ask for row heights again and animate the change
    // without reloading the cards.
    table.beginUpdates();
    table.endUpdates();
}
