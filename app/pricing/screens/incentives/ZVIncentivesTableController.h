/*
 * Serves as both data source and delegate of the table, and holds the state that the two roles
 * share: the style, the sizing cells and the measured sizes. The owner sets a style, clears the
 * size cache and reloads the table; from then on the table drives everything through the
 * overrides. Whether an offer is open is stored in the incentive, not here, so it outlives cells
 * and cached sizes.
 */
#pragma once
// Lists a style's incentives by group: a header row per group and an expandable row per offer,
// measured on off-screen sizing cells and cached by index path. No sections while the owner's
// spinner turns; without incentives one full-height row on the phone, nothing on the tablet.

#include <map>
#include <memory>
#include <string>

#include "app/pricing/screens/incentives/ZVIncentiveCellSize.h"
#include "app/pricing/screens/incentives/ZVIncentivesTableControllerDelegate.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/TableView.h"

class ZVCellExpansionController;
class ZVIncentive;
class ZVIncentiveCell;
class ZVLeaseIncentiveCell;
class ZVStyle;
namespace os {
class ActivityIndicatorView;
}

class ZVIncentivesTableController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    ZVIncentivesTableController();

    os::Ref<os::ActivityIndicatorView> activity() const { return activity_.lock(); }
    void setActivity(const os::Ref<os::ActivityIndicatorView>& a) { activity_ = a; }
    std::shared_ptr<ZVIncentivesTableControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVIncentivesTableControllerDelegate>& d) { delegate_ = d; }
    os::Ref<os::View> headerView() const { return headerView_.lock(); }
    void setHeaderView(const os::Ref<os::View>& v) { headerView_ = v; }
    const os::Ref<ZVStyle>& style() const { return style_; }
    // Only swaps the pointer: sizes measured for the former style stay cached until
    // clearCellSizeCache runs, and the table is not reloaded.
    void setStyle(os::Ref<ZVStyle> style) { style_ = std::move(style); }
    const os::Ref<ZVIncentiveCell>& sizingCell() const { return sizingCell_; }
    const os::Ref<ZVLeaseIncentiveCell>& sizingLeaseCell() const { return sizingLeaseCell_; }

    void clearCellSizeCache() { cellSizes_.clear(); }
    os::Ref<ZVIncentive> incentiveForRowAtIndexPath(const os::IndexPath& path) const;
    std::optional<std::string> titleForHeaderInSection(long section) const;
    // Does nothing for a header row or a path without an offer. Unlike a tap, it neither scrolls
    // nor tells the delegate.
    void toggleCellHeightForRowAtIndex(os::TableView& table, const os::IndexPath& path);

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewWillDisplayCellForRowAtIndexPath(os::TableView& table, os::TableViewCell& cell,
                                                   const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;

    std::string className() const override { return "ZVIncentivesTableController"; }

private:
    long groupCount() const;
    // Meant for offer rows; the header row and the empty state have their heights decided before
    // this is reached.
    os::Ref<ZVIncentiveCellSize> sizeForRow(os::TableView& table, const os::IndexPath& path);

    // Held weakly, like the delegate and header view below, so the controller does not keep its
    // owner's objects alive. Each is locked and checked before use.
    os::Weak<os::ActivityIndicatorView> activity_;
    std::weak_ptr<ZVIncentivesTableControllerDelegate> delegate_;
    os::Weak<os::View> headerView_;
    os::Ref<ZVStyle> style_;
    // Null until the first offer row is measured. These two cells are only measured on and are not
    // handed to the table.
    os::Ref<ZVIncentiveCell> sizingCell_;
    os::Ref<ZVLeaseIncentiveCell> sizingLeaseCell_;
    os::Ref<ZVCellExpansionController> cellExpansionController_;
    // Keyed by section and row; an entry covers both the open and the closed height.
    std::map<std::string, os::Ref<ZVIncentiveCellSize>> cellSizes_;
};
