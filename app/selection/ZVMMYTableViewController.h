/*
 * Holds the items, the row measurements and the scroll state that the table's callbacks share. The
 * owner connects a table, sets the title and slot offset, then hands over the items with
 * reloadData, which measures the rows and puts the wheel at its start. From then on touches and
 * snap calls move the table's content offset, and the selected position is derived from that
 * offset instead of being stored. Landings reach the owner through the delegate.
 */
#pragma once
// A snapping selection wheel over a plain table: the items always come to rest with one item
// exactly in the selection slot (the band from 2h to 3h below the table's top, h the height of
// one item). Row 0 is the title, rows 1..n the items, row n + 1 a spacer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/selection/ZVMMYTableCell.h"
#include "app/selection/ZVMMYTableViewControllerDelegate.h"
#include "app/selection/ZVMMYTitleCell.h"
#include "os/ui/TableView.h"

class ZVMMYTableViewController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    using Items = std::vector<os::Ref<os::Object>>;
    static constexpr const char* kEmptyReuseIdentifier = "emptyCell";

    ZVMMYTableViewController() = default;
    ~ZVMMYTableViewController() override;

    std::shared_ptr<ZVMMYTableViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, so the owner has to keep the delegate alive; once it is gone, events are
    // dropped silently.
    void setDelegate(const std::shared_ptr<ZVMMYTableViewControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<os::TableView>& table() const { return table_; }
    // Connects the table: this controller becomes its data source and delegate.
    void setTable(os::Ref<os::TableView> table);
    const Items& data() const { return data_; }
    const std::string& tableTitle() const { return tableTitle_; }
    // Only stores the text; it appears when the title row is next built, so set it before
    // reloadData.
    void setTableTitle(std::string t) { tableTitle_ = std::move(t); }
    double selectionAreaOffset() const { return selectionAreaOffset_; }
    // A value below 1 is replaced by the centred position the next time the sizes are computed.
    void setSelectionAreaOffset(double v) { selectionAreaOffset_ = v; }
    const std::string& tableName() const { return tableName_; }
    void setTableName(std::string n) { tableName_ = std::move(n); }
    double topExtraCellHeight() const { return topExtraCellHeight_; }
    double bottomExtraCellHeight() const { return bottomExtraCellHeight_; }
    const os::Ref<ZVMMYTitleCell>& titleCell() const { return titleCell_; }
    os::Size contentCellSize() const { return contentCellSize_; }
    double maxContentOffset() const { return maxContentOffset_; }
    bool cellsVisible() const { return cellsVisible_; }
    bool showTitle() const { return showTitle_; }

    void reloadData(Items items);
    void resetTableOffset();
    void showTable() { showCells(); }
    void showCells();
    void unselectTable() { unselectCells(); }
    // Resets only the flag; the offset and the table's selection stay as they are.
    void unselectCells() { cellsVisible_ = false; }
    void disable(bool disabled);
    void setScrollEnabled(bool on);
    void snapRowAtIndex(long index) { snapRowAtIndexAnimated(index, true); }
    void snapRowAtIndexAnimated(long index, bool animated);
    void snapCenterRow();
    void selectionCallbackForRowIndex(long index);
    void titleSelected();
    void diminishSelectedCell();

    bool hasData() const { return !data_.empty(); }
    long selectionRowIndex() const;
    os::IndexPath selectionIndexPath() const { return {0, selectionRowIndex() + 1}; }
    // Maps a table row to an item index: the title gives -1 and the spacer gives n, both outside
    // the valid range.
    long adjustedRowForIndexPath(const os::IndexPath& path) const { return path.row - 1; }
    bool isValidIndexPath(const os::IndexPath& path) const;
    os::Point initialContentOffset() const;
    void computeContentCellSize();
    void computeExtraCellSize();

    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<os::IndexPath> tableViewWillSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void scrollViewDidScroll(os::ScrollView&) override;
    void scrollViewDidEndDragging(os::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(os::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(os::ScrollView&) override;

    std::string className() const override { return "ZVMMYTableViewController"; }

private:
    // Falls back to 50 until a cell has been measured, so divisions by h never meet zero.
    double h() const { return contentCellSize_.height > 0 ? contentCellSize_.height : ZVMMYTableCell::kHeight; }
    double y() const { return table_ ? table_->contentOffset().y : 0; }
    // Signed, so that it compares correctly with indexes that can be -1.
    long n() const { return static_cast<long>(data_.size()); }

    std::weak_ptr<ZVMMYTableViewControllerDelegate> delegate_;
    os::Ref<os::TableView> table_;
    Items data_;
    std::string tableTitle_;
    double selectionAreaOffset_ = 0;
    std::string tableName_;
    double topExtraCellHeight_ = 0;
    double bottomExtraCellHeight_ = 0;
    // The title cell built last, kept so that the first landing can fade it.
    os::Ref<ZVMMYTitleCell> titleCell_;
    os::Size contentCellSize_;
    // Highest offset the content allows, taken after each reload; beyond it the wheel counts as
    // overscrolled.
    double maxContentOffset_ = 0;
    bool cellsVisible_ = false;
    // True from a reload until the first landing; decides the alpha of a newly built title row.
    bool showTitle_ = true;
    // True while the current drag may still snap during its deceleration.
    bool snapOnScrollDeceleration_ = false;
    // True once such a snap has begun, which stops both a second one and the snap at the end of
    // the deceleration.
    bool didSnapOnScrollDeceleration_ = false;
    // Offset at the previous scroll step; the difference gives both speed and direction.
    double previousScrollOffset_ = 0;
};
