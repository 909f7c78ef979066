#pragma once
// A table: sections of rows from a data source, laid out top to bottom in a scroll view.
// Heights are asked for every row on each reload and after every begin/end pair, but for rows the
// delegate estimates: those are asked for as they come into view, and the row shown at the top (or
// the content's end, when it shows) keeps its place meanwhile; a reload or a change of width keeps
// the row at the top where it was. Only the rows in the viewport have cells, and
// cellForRowAtIndexPath gives the visible cell or nullptr.
// contentSize = table header + (section header + rows + section footer)... + table footer.
// Cells and headers sit below every other subview, so views added to the table stay in front.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/ui/IndexPath.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"

namespace os {

class Nib;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// Cells of a static table made by a scene.
struct StaticTableSection {
    std::optional<std::string> headerTitle;
    std::optional<std::string> footerTitle;
    std::vector<Ref<TableViewCell>> cells;
    std::vector<double> heights;  // per row; missing entries use the table's rowHeight
    std::optional<double> headerHeight;
    std::optional<double> footerHeight;
};

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 22;
    static constexpr double kAutomaticDimension = -1;

    TableView();
    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    // ---- Data ----
    // Asks for counts and every height again, clears the selection and redisplays the viewport.
    void reloadData();
    long numberOfSections();
    long numberOfRowsInSection(long section);
    void reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void insertSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    virtual void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    virtual void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // Updates inside a pair are applied together at the outermost end. The counts the data source
    // then reports must equal the old counts plus inserts minus deletes; when they do not, the
    // failure is logged and recorded and the table reloads everything instead of crashing.
    void beginUpdates();
    void endUpdates();
    // Runs `updates` inside a pair; `completion` runs after the row animation (0.3 s on the clock).
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    const std::vector<std::string>& updateConsistencyFailures() const { return updateFailures_; }
    void clearUpdateConsistencyFailures() { updateFailures_.clear(); }

    // ---- Static content from a scene ----
    void setStaticSections(std::vector<StaticTableSection> sections);
    const std::vector<StaticTableSection>& staticSections() const { return static_; }
    bool hasStaticContent() const { return !static_.empty(); }

    // ---- Reuse ----
    using CellFactory = std::function<Ref<TableViewCell>()>;
    using HeaderFooterFactory = std::function<Ref<TableViewHeaderFooterView>()>;
    // A queued cell, else a new one from a registered prototype, class or nib, else nullptr.
    Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Always a cell: with nothing registered a default-style cell is made (and an error logged).
    Ref<TableViewCell> dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, const IndexPath& path);
    void registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    void registerNibForCellReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier);
    // Prototype cells from a scene: made as if decoded, then awakeFromNib.
    void registerPrototypeCell(const std::string& identifier, CellFactory factory);
    Ref<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);
    void registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory, const std::string& identifier);
    void registerNibForHeaderFooterViewReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier);

    // ---- Geometry ----
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; invalidateGeometry(); }
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; invalidateGeometry(); }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; invalidateGeometry(); }
    Ref<View> tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(Ref<View> v);
    Ref<View> tableFooterView() const { return tableFooter_; }
    void setTableFooterView(Ref<View> v);
    Ref<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(Ref<View> v);

    Rect rectForSection(long section);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    // A zero rect for a row that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& path);
    std::optional<IndexPath> indexPathForRowAtPoint(Point p);
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& r);

    // ---- Visible content ----
    Ref<TableViewCell> cellForRowAtIndexPath(const IndexPath& path);
    // nullopt for a cell that is not (visibly) in the table.
    std::optional<IndexPath> indexPathForCell(const Ref<TableViewCell>& cell);
    std::vector<Ref<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    Ref<View> headerViewForSection(long section);
    Ref<View> footerViewForSection(long section);
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRowAtScrollPosition(TableViewScrollPosition position, bool animated);

    // ---- Selection ----
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // From code: the cell's setSelected runs, the delegate is not told. nullopt clears the selection.
    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);
    // A user's tap on a row: will-select (which may redirect or refuse), the selection, a segue the
    // cell carries (prepareForSegue sees the selected row), then did-select. With multiple
    // selection, a tap on a selected row deselects it (will/did-deselect).
    void userSelectRowAtIndexPath(const IndexPath& path);
    void userTapAccessoryAtIndexPath(const IndexPath& path);

    // ---- Editing ----
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // A user's swipe-to-delete confirmation.
    void userCommitEditingStyle(TableViewCellEditingStyle style, const IndexPath& path);
    // The row whose "Delete" confirmation shows: after a tap on its delete control while editing,
    // or a swipe to the left on it. Any other tap on the table, or a swipe to the right, hides it.
    std::optional<IndexPath> rowShowingDeleteConfirmation() const { return confirming_; }
    void showDeleteConfirmationForRow(const IndexPath& path);
    void hideDeleteConfirmation();

    // ---- Separators ----
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; refreshCellAppearance(); }
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& c) { separatorColor_ = c; refreshCellAppearance(); }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& i) { separatorInset_ = i; refreshCellAppearance(); }

    // ---- View ----
    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;
    // A touch that goes down and up on a row without moving selects it as a user would.
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // A mostly horizontal drag is a swipe on a row, not a scroll.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // How many times cells and heights were asked for (for the driver).
    long cellRequests() const { return cellRequests_; }
    long heightRequests() const { return heightRequests_; }

protected:
    void contentOffsetDidChange(Point oldOffset) override;

private:
    struct SectionGeometry {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        std::vector<char> estimated;  // per row: its height is the delegate's estimate
        double bottom = 0;
        // The rows [first, last) that may meet the band from minY to maxY: rows are contiguous,
        // so they are found by halving, not by checking each.
        std::pair<long, long> rowsMeeting(double minY, double maxY) const;
    };
    struct PendingUpdates {
        std::set<long> insertedSections, deletedSections, reloadedSections;
        std::vector<IndexPath> insertedRows, deletedRows, reloadedRows;
    };

    void ensureData();
    TableViewCellEditingStyle editingStyleForRow(const IndexPath& path);
    void configureEditing(const Ref<TableViewCell>& cell, const IndexPath& path);
    void refreshEditing();
    void computeGeometry();
    // Row tops, section bounds, the footer's place and the content size, from the heights.
    void stackRows();
    // A row on screen and where its top is, from the viewport's top.
    struct Anchor {
        IndexPath row;
        double place = 0;
    };
    // The first row that meets the viewport; with `measured`, the first of those not estimated.
    std::optional<Anchor> rowInView(bool measured) const;
    // The heights of the estimated rows in view asked for, keeping the anchor in its place.
    void measureRowsInView();
    bool measureRow(const IndexPath& path);
    void invalidateGeometry();
    void layoutViewport();
    void discardAllCells();
    void enqueue(const Ref<TableViewCell>& cell);
    void retireHeader(const Ref<View>& view);
    Ref<TableViewCell> makeCell(const IndexPath& path);
    Ref<TableViewCell> newCellForIdentifier(const std::string& identifier);
    double headerHeightFor(long section);
    double footerHeightFor(long section);
    Ref<View> headerViewFor(long section, bool footer);
    void applyUpdates();
    void refreshCellAppearance();
    void applyCellAppearance(TableViewCell& cell);
    bool isRowValid(const IndexPath& p) const;
    void setCellSelected(const IndexPath& p, bool selected, bool animated);

    TableViewStyle style_ = TableViewStyle::Plain;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    std::vector<StaticTableSection> static_;

    bool dataValid_ = false;
    bool geometryValid_ = false;
    std::vector<long> rowCounts_;
    std::vector<SectionGeometry> geometry_;
    double contentHeight_ = 0;
    bool estimates_ = false;               // some row's height is an estimate
    std::optional<Anchor> pendingAnchor_;  // where the next layout puts the row that was at the top

    std::map<IndexPath, Ref<TableViewCell>> visible_;
    std::map<long, Ref<View>> visibleHeaders_;
    std::map<long, Ref<View>> visibleFooters_;
    std::map<std::string, std::vector<Ref<TableViewCell>>> queue_;
    std::map<std::string, std::vector<Ref<TableViewHeaderFooterView>>> headerQueue_;
    std::map<std::string, CellFactory> cellFactories_;
    std::set<std::string> nibCells_;
    std::map<std::string, HeaderFooterFactory> headerFactories_;
    std::set<std::string> nibHeaders_;

    Ref<View> tableHeader_;
    Ref<View> tableFooter_;
    Ref<View> backgroundView_;

    double rowHeight_ = kDefaultRowHeight;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_ = kDefaultSectionHeaderHeight;
    double sectionFooterHeight_ = kDefaultSectionHeaderHeight;

    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    std::optional<IndexPath> confirming_;

    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::fromRGB255(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};

    int updateDepth_ = 0;
    std::vector<long> countsBeforeUpdates_;
    PendingUpdates pending_;
    std::vector<std::string> updateFailures_;
    bool layingOut_ = false;
    std::optional<Point> touchStart_;
    long cellRequests_ = 0;
    long heightRequests_ = 0;
};

}  // namespace os
