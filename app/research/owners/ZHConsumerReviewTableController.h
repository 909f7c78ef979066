#pragma once
// The owner reviews of the selected year: one expandable cell each (the first opens expanded),
// heights measured on an off-screen cell as rows come into view (estimated from their texts'
// lengths until then) and cached per row at the list's width and the width before it, and a
// load-more footer while the back end has more.
#include <set>
#include <unordered_map>

#include "app/research/owners/ZHConsumerReviewCell.h"
#include "app/widgets/tables/ZVCellExpansionController.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"

class ZHStyle;

class ZHConsumerReviewTableDelegate {
public:
    virtual ~ZHConsumerReviewTableDelegate() = default;
    virtual void didSelectLoadMore() = 0;
    virtual void didExpandCell() = 0;
    virtual void didCollapseCell() = 0;
    virtual void reviewTableDidScroll(os::ScrollView& scrollView) = 0;
};

class ZHConsumerReviewTableController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    ZHConsumerReviewTableController();

    os::Ref<os::TableView> table() const { return table_.lock(); }
    // Becomes the table's data source and delegate.
    void setTable(const os::Ref<os::TableView>& table);
    void setDelegate(const std::shared_ptr<ZHConsumerReviewTableDelegate>& d) { delegate_ = d; }
    const os::Ref<ZHStyle>& style() const { return style_; }
    void setStyle(os::Ref<ZHStyle> s) { style_ = std::move(s); }
    const os::Ref<os::View>& loadMoreView() const { return loadMoreView_; }
    const os::Ref<os::ActivityIndicatorView>& loadMoreActivityIndicator() const { return loadMoreActivityIndicator_; }
    void setReviewCell(os::Ref<ZHConsumerReviewCell> c) { reviewCell_ = std::move(c); }
    const std::unordered_map<std::string, os::Ref<ZHConsumerReviewCellSize>>& cellSizes() const { return cellSizes_; }
    const std::set<long>& expandedIndices() const { return expandedIndices_; }

    void refresh();
    void relayout();
    void didRotate();
    void loadMore();
    int reviewCount() const;

    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // The cached height at the list's width, else a guess from the texts' lengths.
    std::optional<double> tableViewEstimatedHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    std::string className() const override { return "ZHConsumerReviewTableController"; }

private:
    os::Ref<ZHConsumerReviewCell> loadCell();
    // The sizing cell made, and the sizes kept at `width` (the current ones kept as the width before).
    void useWidth(double width);
    os::Ref<ZHConsumerReview> reviewAt(long row) const;
    // The row's author line, formatted once for its review (a turn measures every row again).
    const std::string& authorLineAt(long row, const os::Ref<ZHConsumerReview>& review);
    void updateFooter();

    os::Weak<os::TableView> table_;
    std::weak_ptr<ZHConsumerReviewTableDelegate> delegate_;
    os::Ref<ZVCellExpansionController> cellExpansionController_;
    os::Ref<os::View> loadMoreView_;
    os::Ref<os::ActivityIndicatorView> loadMoreActivityIndicator_;
    os::Ref<ZHConsumerReviewCell> reviewSizingCell_, reviewCell_;
    std::unordered_map<std::string, os::Ref<ZHConsumerReviewCellSize>> cellSizes_;  // at sizedWidth_
    // The sizes at the width before (the other orientation's), taken back on turning back to it.
    std::unordered_map<std::string, os::Ref<ZHConsumerReviewCellSize>> otherSizes_;
    double sizedWidth_ = -1, otherWidth_ = -1;
    struct AuthorLine {
        os::Weak<ZHConsumerReview> review;
        std::string line;
    };
    std::unordered_map<long, AuthorLine> authorLines_;  // by row; a line counts for its own review only
    std::set<long> expandedIndices_{0};
    os::Ref<ZHStyle> style_;
};
