/*
 * Declares the controller that owns a pie chart's graph and data and serves as the chart's data
 * source. Set the hosting view, call setupPieChart, then use setPieData followed by reload for
 * each new set of totals.
 */
#pragma once
// The ownership-cost pie of the incentives page: one slice per cost category present, each with
// its own category's label and colour.
#include <optional>
#include <vector>

#include "app/pricing/lre/ZVStyleLRE.h"
#include "app/research/detail/ZHStylePageController.h"
#include "kits/plot/PieChartDataSource.h"

namespace os::kit {
class Graph;
class GraphHostingView;
class PieChart;
}  // namespace os::kit

class ZVLREPieChartController : public ZHStylePageController, public os::kit::PieChartDataSource {
public:
    // "" and no colour outside the seven categories.
    static std::string categoryLabel(long category);
    // An empty optional, rather than a default colour, marks a category outside the table, so the
    // caller can tell it from a real colour.
    static std::optional<os::Color> categoryColor(long category);

    os::Ref<os::kit::GraphHostingView> hostingView() const { return hostingView_.lock(); }
    // Stored weakly, so something else, such as the view tree, must keep the host alive.
    void setHostingView(const os::Ref<os::kit::GraphHostingView>& v) { hostingView_ = v; }
    const os::Ref<os::kit::Graph>& graph() const { return graph_; }
    const os::Ref<os::kit::PieChart>& pieChart() const { return pieChart_; }
    const std::vector<ZVStyleLRE::CategoryTotal>& pieData() const { return pieData_; }
    // Replaces the stored totals without touching the chart; the pie shows them after reload.
    void setPieData(std::vector<ZVStyleLRE::CategoryTotal> data) { pieData_ = std::move(data); }

    void setupPieChart();
    void reload() override;

    std::size_t numberOfRecordsForPlot(os::kit::PieChart& plot) override;
    std::optional<double> numberForPlotRecord(os::kit::PieChart& plot, std::size_t index) override;
    os::Ref<os::kit::PlotTextLayer> dataLabelForPlotRecord(os::kit::PieChart& plot, std::size_t index) override;
    bool providesSliceFills() const override { return true; }
    std::optional<os::Color> sliceFillForPieChartRecord(os::kit::PieChart& plot, std::size_t index) override;
    // Moves each slice 5 units out from the centre, which leaves gaps between neighbours.
    double radialOffsetForPieChartRecord(os::kit::PieChart&, std::size_t) override { return 5; }

    std::string className() const override { return "ZVLREPieChartController"; }

private:
    os::Weak<os::kit::GraphHostingView> hostingView_;
    // Graph and chart stay null until setupPieChart has run with a live hosting view.
    os::Ref<os::kit::Graph> graph_;
    os::Ref<os::kit::PieChart> pieChart_;
    std::vector<ZVStyleLRE::CategoryTotal> pieData_;
};
