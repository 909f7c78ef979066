#pragma once
// The pull-down style picker of a phone screen. A plain object placed in the host's interface file:
// the host connects the outlets, forwards its viewDidLoad, sets the vehicle and calls
// promptForStyleIfRequired whenever its vehicle is shown or changes. Dragging the style bar pulls a
// list of the vehicle's styles (a section per trim) out from under it and pushes the host's views
// down; a tapped row becomes the vehicle's selected style and is reported to the delegate.
#include <memory>
#include <optional>

#include "app/selection/ZVStylePickerCell.h"
#include "app/selection/ZVStylePickerDelegate.h"
#include "app/selection/ZVStyleView.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"

class ZVVehicle;
class ZVStyle;

class ZVStylePickerController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    static constexpr const char* kPickerNib = "ZVStylePicker";
    static constexpr const char* kCellNib = "ZVStylePickerCell";
    static constexpr double kAnimationDuration = 0.5;

    ZVStylePickerController();
    // The two interface files of the panel (once per process; kept when already registered).
    static void registerNibs();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(const os::Ref<ZVVehicle>& vehicle);
    std::shared_ptr<ZVStylePickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVStylePickerDelegate>& d) { delegate_ = d; }

    // ---- Outlets (weak) ----
    os::Ref<os::View> expandedView() const { return expandedView_.lock(); }
    void setExpandedView(const os::Ref<os::View>& v) { expandedView_ = v; }
    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    void setScrollView(const os::Ref<os::ScrollView>& v) { scrollView_ = v; }
    os::Ref<ZVStyleView> styleView() const { return styleView_.lock(); }
    void setStyleView(const os::Ref<ZVStyleView>& v) { styleView_ = v; }
    os::Ref<os::View> stylePickerView() const { return stylePickerView_; }
    void setStylePickerView(const os::Ref<os::View>& v) { stylePickerView_ = v; }
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& v) { table_ = v; }
    os::Ref<ZVStylePickerCell> stylePickerCell() const { return stylePickerCell_.lock(); }
    void setStylePickerCell(const os::Ref<ZVStylePickerCell>& v) { stylePickerCell_ = v; }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    void setActivityIndicator(const os::Ref<os::ActivityIndicatorView>& v) { activityIndicator_ = v; }
    os::Ref<os::View> stayingInPlaceView() const { return stayingInPlaceView_.lock(); }
    void setStayingInPlaceView(const os::Ref<os::View>& v) { stayingInPlaceView_ = v; }
    os::Ref<os::View> containerView() const { return containerView_.lock(); }
    void setContainerView(const os::Ref<os::View>& v) { containerView_ = v; }
    os::Ref<os::View> holderView() const { return holderView_.lock(); }
    void setHolderView(const os::Ref<os::View>& v) { holderView_ = v; }
    const os::Ref<ZVStylePickerCell>& tempCell() const { return tempCell_; }
    const os::Ref<os::ImageView>& topShadowView() const { return topShadowView_; }
    const os::Ref<os::ImageView>& bottomShadowView() const { return bottomShadowView_; }
    bool isPresenting() const { return presenting_; }

    // ---- Operations ----
    void viewDidLoad();
    void promptForStyleIfRequired();
    bool requiresStyle(const os::Ref<ZVVehicle>& vehicle) const;
    void presentStyleList();
    void styleTapped(const os::Ref<os::GestureRecognizer>& sender);
    void stylePanned(const os::Ref<os::GestureRecognizer>& sender);
    void openPickerToPointWithVelocity(os::Point translation, os::Point velocity);
    void completePanGesture();
    void setupView();
    void removeView();
    os::Rect stylePickerFrame() const;
    bool present();
    void dismiss() { dismiss(true); }
    void dismiss(bool report);
    void selectStyle(const os::Ref<ZVStyle>& style);
    bool shouldTransformView(const os::Ref<os::View>& view) const;

    // ---- Table ----
    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    // The trim's name over its styles.
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& indexPath) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;

    std::string className() const override { return "ZVStylePickerController"; }

private:
    // The vehicle's selected (else default) style row, else the default style's once more.
    std::optional<os::IndexPath> currentIndexPath() const;
    os::Ref<ZVStylePickerCell> loadCell();
    void transformSubviews(double dy);

    os::Ref<ZVVehicle> vehicle_;
    std::weak_ptr<ZVStylePickerDelegate> delegate_;
    os::Weak<os::View> expandedView_;
    os::Weak<os::ScrollView> scrollView_;
    os::Weak<ZVStyleView> styleView_;
    // Held while the panel is set up (the holder keeps it too); nil once torn down.
    os::Ref<os::View> stylePickerView_;
    os::Weak<os::TableView> table_;
    os::Weak<ZVStylePickerCell> stylePickerCell_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<os::View> stayingInPlaceView_, containerView_, holderView_;
    os::Ref<ZVStylePickerCell> tempCell_;
    os::Ref<os::ImageView> topShadowView_, bottomShadowView_;

    bool presenting_ = false;
    os::Size expandedViewInitialSize_;
    os::Size expandedViewLastFullSize_;
};
