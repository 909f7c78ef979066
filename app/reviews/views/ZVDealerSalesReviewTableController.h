#pragma once
// Lists one dealer's sales reviews as expandable cards: heights come from one off-screen sizing
// card and are kept per row for the visible cards' layout; a tap expands or collapses a card.
// The phone shows one blank "No Sales Review" row while there are none; the tablet shows none.
#include <unordered_map>

#include "app/reviews/views/ZVDealerSalesReviewCell.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/tables/ZVCellExpansionController.h"
#include "os/ui/TableViewDataSource.h"

class ZVDealerSalesReviewTableController : public os::Object,
                                           public os::TableViewDataSource,
                                           public os::TableViewDelegate {
public:
    ZVDealerSalesReviewTableController();

    const os::Ref<ZVReviews>& reviews() const { return reviews_; }
    // A different collection empties the size cache.
    void setReviews(os::Ref<ZVReviews> reviews);
    const os::Ref<ZVDealerSalesReviewCell>& reviewCell() const { return reviewCell_; }
    void setReviewCell(os::Ref<ZVDealerSalesReviewCell> c) { reviewCell_ = std::move(c); }
    const os::Ref<ZVDealerSalesReviewCell>& sizingCell() const { return sizingCell_; }
    const std::unordered_map<std::string, os::Ref<ZVDealerSalesReviewCellSize>>& cellSizes() const { return cellSizes_; }
    const os::Ref<ZVCellExpansionController>& cellExpansionController() const { return cellExpansionController_; }
    void setCellExpansionController(os::Ref<ZVCellExpansionController> c) { cellExpansionController_ = std::move(c); }
    const os::Ref<os::View>& headerView() const { return headerView_; }
    void setHeaderView(os::Ref<os::View> v) { headerView_ = std::move(v); }

    void clearCellSizeCache();
    static std::string rowKey(const os::IndexPath& path);

    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::TableViewCell> tableViewReviewCellForIndexPath(os::TableView& table, const os::IndexPath& path);
    os::Ref<os::TableViewCell> tableViewEmptyCellForIndexPath(os::TableView& table, const os::IndexPath& path);
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::string className() const override { return "ZVDealerSalesReviewTableController"; }

private:
    os::Ref<ZVDealerSalesReviewCell> loadCell();

    os::Ref<ZVReviews> reviews_;
    os::Ref<ZVDealerSalesReviewCell> reviewCell_;
    os::Ref<ZVDealerSalesReviewCell> sizingCell_;
    std::unordered_map<std::string, os::Ref<ZVDealerSalesReviewCellSize>> cellSizes_;
    os::Ref<ZVCellExpansionController> cellExpansionController_;
    os::Ref<os::View> headerView_;
};
