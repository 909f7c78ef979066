#pragma once
// Data source and delegate of the pricing table for a new or used style: mileage, condition and
// the options that change an appraisal (used), or the option groups and colours repriced through
// the configurator (new). Option rows are measured on off-screen sizing cells into size records
// cached by index path.

#include <memory>
#include <string>
#include <unordered_map>

#include "app/pricing/screens/table/ZVConditionCellDelegate.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableDelegate.h"
#include "os/ui/TableView.h"
#include "os/ui/TextFieldDelegate.h"

class ZVCellExpansionController;
class ZVConditionCell;
class ZVFlatTableHeaderCell;
class ZVForecastCell;
class ZVMileageCell;
class ZVOptionCell;
class ZVPricingCellSize;
class ZVStyle;
class ZVStyleOption;
class ZVStyleOptions;
class ZVToolTipController;
namespace os {
class ActivityIndicatorView;
class ViewController;
}

class ZVNewAndUsedTableController : public os::Object,
                                    public os::TableViewDataSource,
                                    public os::TableViewDelegate,
                                    public os::TextFieldDelegate,
                                    public ZVConditionCellDelegate {
public:
    ZVNewAndUsedTableController();
    ~ZVNewAndUsedTableController() override;

    // Another style empties the size cache and takes the style's used state.
    void setStyle(const os::Ref<ZVStyle>& style);
    const os::Ref<ZVStyle>& style() const { return style_; }
    bool isUsed() const { return isUsed_; }
    void invalidateSizeCache();
    // The style's configuration request ended without options: a new style's table says that
    // they could not be loaded instead of staying empty.
    void setOptionsLoadFailed(bool failed) { optionsLoadFailed_ = failed; }
    static constexpr const char* kOptionsFailedTitle = "Options could not be loaded.";
    void setPricingCellSize(const os::Ref<ZVPricingCellSize>& size, const os::IndexPath& path);
    os::Ref<ZVPricingCellSize> pricingCellSize(const os::IndexPath& path) const;

    std::shared_ptr<ZVNewAndUsedTableDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVNewAndUsedTableDelegate>& d) { delegate_ = d; }
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& t) { table_ = t; }
    // The owning screen: tooltips about the forecast and the conditions open over its view.
    os::Ref<os::ViewController> controller() const { return controller_.lock(); }
    void setController(const os::Ref<os::ViewController>& c) { controller_ = c; }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    void setActivityIndicator(const os::Ref<os::ActivityIndicatorView>& a) { activityIndicator_ = a; }
    // The pinned header whose height the expansion scrolling keeps clear.
    const os::Ref<os::View>& headerView() const { return headerView_; }
    void setHeaderView(os::Ref<os::View> v) { headerView_ = std::move(v); }
    // Where the damaged-vehicle message opens.
    const os::Ref<os::View>& view() const { return view_; }
    void setView(os::Ref<os::View> v) { view_ = std::move(v); }
    const os::Ref<os::View>& keyboardToolbar() const { return keyboardToolbar_; }
    void setKeyboardToolbar(os::Ref<os::View> v) { keyboardToolbar_ = std::move(v); }
    const os::Ref<ZVToolTipController>& toolTipController() const { return toolTipController_; }
    void setToolTipController(os::Ref<ZVToolTipController> t) { toolTipController_ = std::move(t); }
    bool isiPad() const { return isiPad_; }

    // Outlets filled while a cell nib is loaded with this controller as owner, emptied right after.
    void setOptionCell(const os::Ref<ZVOptionCell>& c) { optionCell_ = c; }
    void setColorCell(const os::Ref<ZVOptionCell>& c) { colorCell_ = c; }
    void setMileageCell(const os::Ref<ZVMileageCell>& c) { mileageCell_ = c; }
    void setConditionCell(const os::Ref<ZVConditionCell>& c) { conditionCell_ = c; }
    void setHeaderCell(const os::Ref<ZVFlatTableHeaderCell>& c) { headerCell_ = c; }
    void setForecastCell(const os::Ref<ZVForecastCell>& c) { forecastCell_ = c; }
    os::Ref<ZVOptionCell> optionCell() const { return optionCell_.lock(); }
    os::Ref<ZVOptionCell> colorCell() const { return colorCell_.lock(); }
    os::Ref<ZVMileageCell> mileageCell() const { return mileageCell_.lock(); }
    os::Ref<ZVConditionCell> conditionCell() const { return conditionCell_.lock(); }
    os::Ref<ZVFlatTableHeaderCell> headerCell() const { return headerCell_.lock(); }
    os::Ref<ZVForecastCell> forecastCell() const { return forecastCell_.lock(); }
    // Off-screen cells that measure option and colour rows; loaded on the first measurement.
    const os::Ref<ZVOptionCell>& optionSizingCell() const { return optionSizingCell_; }
    const os::Ref<ZVOptionCell>& colorSizingCell() const { return colorSizingCell_; }
    const os::Ref<ZVCellExpansionController>& cellExpansionController() const { return cellExpansionController_; }
    void setCellExpansionController(os::Ref<ZVCellExpansionController> c) { cellExpansionController_ = std::move(c); }

    // Section titles of the header rows.
    std::string getTitleForSection(long section) const;
    // The option or colour of a row of an option group section; nullptr for any other row.
    os::Ref<ZVStyleOption> optionAtIndexPath(const os::IndexPath& path) const;
    // Measures the row on the sizing cell of its kind, caches the record and returns its height.
    double heightForOptionCellWithOptionWithIndexPath(os::TableView& table, const os::Ref<ZVStyleOption>& option,
                                                      const os::IndexPath& path);

    // The selection rules.
    void didSelectGRPConditionAtIndexPath(os::TableView& table, const os::IndexPath& path);
    void didSelectColorOrOptionWithIndexPath(const os::IndexPath& path);
    // A new style: the configurator reprices the tap while the table is dimmed.
    void selectOptionAtIndexPath(const os::Ref<ZVStyleOption>& option, const os::IndexPath& path);
    void selectUsedOptionAtIndexPath(const os::Ref<ZVStyleOption>& option, const os::IndexPath& path);

    // Actions from the cells.
    void infoTapped(const os::Ref<ZVOptionCell>& cell);
    void didTapTooltip(const os::Ref<ZVConditionCell>& cell) override;
    void forecastToolTipPressed();

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // A row whose cell takes no touches (an excluded option) cannot be selected.
    std::optional<os::IndexPath> tableViewWillSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;
    // The mileage field: a positive number, "0" or a deletion, starting before the seventh
    // character and leaving at most six.
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;

    std::string className() const override { return "ZVNewAndUsedTableController"; }

private:
    os::Ref<ZVStyleOptions> options() const;
    long usedOffset() const { return isUsed_ ? 1 : 0; }
    // Where the forecast and condition tooltips open, and where the damaged-vehicle message does.
    os::Ref<os::View> controllerView() const;
    os::Ref<os::View> messageView() const;
    void loadSizingCells();

    os::Ref<ZVStyle> style_;
    bool isUsed_ = false;
    bool optionsLoadFailed_ = false;
    bool showsOptionsFailure() const { return optionsLoadFailed_ && !isUsed_ && !options(); }
    bool isiPad_ = false;
    std::unordered_map<std::string, os::Ref<ZVPricingCellSize>> cellSizeCache_;
    std::weak_ptr<ZVNewAndUsedTableDelegate> delegate_;
    os::Weak<os::TableView> table_;
    os::Weak<os::ViewController> controller_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<os::View> headerView_;
    os::Ref<os::View> view_;
    os::Ref<os::View> keyboardToolbar_;
    os::Ref<ZVToolTipController> toolTipController_;
    os::Ref<ZVCellExpansionController> cellExpansionController_;
    os::Weak<ZVOptionCell> optionCell_;
    os::Weak<ZVOptionCell> colorCell_;
    os::Weak<ZVMileageCell> mileageCell_;
    os::Weak<ZVConditionCell> conditionCell_;
    os::Weak<ZVFlatTableHeaderCell> headerCell_;
    os::Weak<ZVForecastCell> forecastCell_;
    os::Ref<ZVOptionCell> optionSizingCell_;
    os::Ref<ZVOptionCell> colorSizingCell_;
};
