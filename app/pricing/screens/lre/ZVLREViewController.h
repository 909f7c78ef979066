/*
 * One object acts as screen, chart data source, scroll delegate and vehicle holder, so the chart
 * and scroll view call straight back into it. Views belong to the view tree and are held weakly,
 * while the chart and graph are held strongly and replaced on each layout. Give it a vehicle, and
 * a repository if needed, before its view loads, since the load starts there.
 */
#pragma once
// The phone screen of a style's five-year ownership cost: photo, names, total, tax-credit note and
// a donut chart with a legend of the cost categories.

#include <string>
#include <vector>

#include "app/pricing/lre/ZVStyleLRE.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "kits/plot/PieChartDataSource.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

class ZCAdView;
class ZCTrackingService;
class ZVLRERepository;
class ZVVehicle;
namespace os {
class ActivityIndicatorView;
class ImageView;
class Label;
class ScrollView;
namespace kit {
class Graph;
class GraphHostingView;
class PieChart;
}  // namespace kit
}  // namespace os

class ZVLREViewController : public os::ViewController,
                            public os::kit::PieChartDataSource,
                            public os::ScrollViewDelegate,
                            public ZVVehicleHolder {
public:
    // registerScene files the scene under this pair, so whoever opens the screen must ask for the
    // same two names.
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "LREViewController";
    static constexpr const char* kInfoTitle = "Long-Run Expense\u00AE (LRE\u00AE)";

    ZVLREViewController();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    // Only stores the vehicle. A call after the view has loaded neither refreshes the labels nor
    // starts a new load.
    void setVehicle(os::Ref<ZVVehicle> vehicle) override { vehicle_ = std::move(vehicle); }
    // Indexed by category value, unlike lreData(), whose entries carry their category with them.
    const std::vector<std::string>& titles() const { return titles_; }
    // The totals being drawn, each with its category.
    const std::vector<ZVStyleLRE::CategoryTotal>& lreData() const { return lreData_; }
    // Not const, unlike the view getters, since a call may fill the field.
    const os::Ref<ZVLRERepository>& lreRepository();
    void setLreRepository(os::Ref<ZVLRERepository> r) { lreRepository_ = std::move(r); }
    const os::Ref<ZCTrackingService>& trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    std::string pageName() const;
    static os::Color sliceColor(ZVStyleLRE::Category category);

    // Like the view getters below, this locks a weak handle, so it gives null before the scene is
    // built and after the view tree is gone. Callers test the result.
    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    os::Ref<os::ImageView> vehicleImage() const { return vehicleImage_.lock(); }
    os::Ref<os::Label> modelNameLabel() const { return modelNameLabel_.lock(); }
    os::Ref<os::Label> styleNameLabel() const { return styleNameLabel_.lock(); }
    os::Ref<os::Label> priceLabel() const { return priceLabel_.lock(); }
    os::Ref<os::kit::GraphHostingView> graphView() const { return graphView_.lock(); }
    os::Ref<os::Label> taxRebateLabel() const { return taxRebateLabel_.lock(); }
    os::Ref<os::View> loadingView() const { return loadingView_.lock(); }
    os::Ref<os::Label> noContentLabel() const { return noContentLabel_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    // Null until the first layout, and replaced by each later one, so a reference kept across
    // layouts may point to a chart that is no longer shown.
    const os::Ref<os::kit::PieChart>& pieChart() const { return pieChart_; }
    const os::Ref<os::kit::Graph>& graph() const { return graph_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    // Works with the portrait mask: the chart's height follows the width, which suits an upright
    // screen.
    bool shouldAutorotate() const override { return false; }
    void infoButtonTapped();
    void trackScreen();

    // Pie-chart data source.
    std::size_t numberOfRecordsForPlot(os::kit::PieChart& plot) override;
    std::optional<double> numberForPlotRecord(os::kit::PieChart& plot, std::size_t index) override;
    os::Ref<os::kit::PlotTextLayer> dataLabelForPlotRecord(os::kit::PieChart& plot, std::size_t index) override;
    std::optional<std::string> legendTitleForPieChartRecord(os::kit::PieChart& plot, std::size_t index) override;
    std::optional<os::AttributedString> attributedLegendTitleForPieChartRecord(os::kit::PieChart& plot,
                                                                               std::size_t index) override;
    // Tells the chart that slice colours come from sliceFillForPieChartRecord.
    bool providesSliceFills() const override { return true; }
    std::optional<os::Color> sliceFillForPieChartRecord(os::kit::PieChart& plot, std::size_t index) override;

    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;

    static void registerScene();

    std::string className() const override { return "ZVLREViewController"; }

private:
    // Touches views, so it must run on the main queue.
    void showData();
    void layoutContent();

    // May be null; the methods that read it then fall back to empty texts and the new-vehicle page
    // name.
    os::Ref<ZVVehicle> vehicle_;
    std::vector<std::string> titles_;
    // Empty until a valid estimate arrives. A later showData without one leaves the former totals
    // in place.
    std::vector<ZVStyleLRE::CategoryTotal> lreData_;
    os::Ref<ZVLRERepository> lreRepository_;
    os::Ref<ZCTrackingService> trackingService_;
    os::Ref<os::kit::PieChart> pieChart_;
    os::Ref<os::kit::Graph> graph_;
    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::ImageView> vehicleImage_;
    // The caption has no getter because its text is fixed and only layoutContent uses it.
    os::Weak<os::Label> modelNameLabel_, styleNameLabel_, priceLabel_, taxRebateLabel_, noContentLabel_, priceCaption_;
    os::Weak<os::kit::GraphHostingView> graphView_;
    // The button is kept as a plain view, as after building only its frame is set.
    os::Weak<os::View> loadingView_, infoButton_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCAdView> adView_;
};
