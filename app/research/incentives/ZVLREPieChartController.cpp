/*
 * Draws the ownership-cost pie inside a plot hosting view and answers the chart's questions about
 * it. setupPieChart needs the hosting view to be set first; it builds the graph, adds the pie and
 * registers this controller as data source. After that, new data is stored with setPieData and
 * shown by reload. The chart then asks for count, value, label and fill by record index, which is
 * a direct position in pieData_, and the entry's category selects name and colour.
 */
#include "app/research/incentives/ZVLREPieChartController.h"

#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "kits/plot/Graph.h"
#include "kits/plot/GraphHostingView.h"
#include "kits/plot/PieChart.h"
#include "kits/plot/PlotTextLayer.h"

// Category numbers index the table directly: 0 gives "Depreciation", 6 gives "Repairs", and 7 or
// -1 gives an empty string. The lower bound is tested too because the parameter is signed.
std::string ZVLREPieChartController::categoryLabel(long category) {
    static const char* const labels[] = {"Depreciation", "Financing",  "Insurance", "Taxes & Fees",
                                         "Maintenance",  "Fuel Cost", "Repairs"};
    return category >= 0 && category < 7 ? labels[category] : "";
}

std::optional<os::Color> ZVLREPieChartController::categoryColor(long category) {
    // Rows follow the order of the labels in categoryLabel, so row 5 (144, 190, 63) colours "Fuel
    // Cost". A change to one table has to be made in the other and in both range checks.
    static const int rgb[7][3] = {{0, 77, 153},   {191, 47, 55},  {51, 153, 0},   {255, 204, 51},
                                  {255, 102, 51}, {144, 190, 63}, {153, 204, 255}};
    if (category < 0 || category >= 7) return std::nullopt;
    return os::Color::fromRGB255(rgb[category][0], rgb[category][1], rgb[category][2]);
}

void ZVLREPieChartController::setupPieChart() {
    auto host = hostingView();
    // Without a host nothing is created, pieChart_ keeps its previous value, and a later reload
    // skips the chart if that is still null.
    if (!host) return;
    host->setCollapsesLayers(true);
    os::Rect frame(0, 0, host->bounds().size.width, host->bounds().size.height);
    graph_ = os::make<os::kit::Graph>(frame);
    graph_->setPadding(os::EdgeInsets{0, 0, 0, 0});
    graph_->setPlotAreaPadding(os::EdgeInsets{0, 0, 0, 0});
    graph_->setHasAxes(false);
    graph_->setFill(os::Color::clear());
    host->setHostedGraph(graph_);
    pieChart_ = os::make<os::kit::PieChart>();
    pieChart_->setFrame(frame);
    // This shared pointer shares ownership with the controller but points at its
    // PieChartDataSource base, which in a class with two bases can lie at a different address from
    // the object itself.
    pieChart_->setDataSource(std::shared_ptr<os::kit::PieChartDataSource>(
        self<ZVLREPieChartController>(), static_cast<os::kit::PieChartDataSource*>(this)));
    // The radius is a quarter of the host's width: at 400 wide it is 100, so the pie spans 200 and
    // leaves about 100 on either side for labels. It is computed once here, from the bounds at
    // setup time.
    pieChart_->setPieRadius(host->bounds().size.width * 0.25);
    pieChart_->setStartAngle(M_PI);
    pieChart_->setSliceDirection(os::kit::PieDirection::Clockwise);
    os::kit::PlotLineStyle border;
    border.color = os::Color::withRGBA(0.8, 0.8, 0.8, 1);
    pieChart_->setBorderLineStyle(border);
    pieChart_->setBackgroundColor(os::Color::clear());
    pieChart_->setLabelTextStyle(os::kit::PlotTextStyle{});
    pieChart_->setLabelOffset(4);  // a little air between a slice and its label
    graph_->addPlot(pieChart_);
}

void ZVLREPieChartController::reload() {
    if (pieChart_) pieChart_->reloadData();
    if (auto host = hostingView()) host->setNeedsDisplay();
}

std::size_t ZVLREPieChartController::numberOfRecordsForPlot(os::kit::PieChart&) { return pieData_.size(); }

std::optional<double> ZVLREPieChartController::numberForPlotRecord(os::kit::PieChart&, std::size_t index) {
    // An index past the end yields no value instead of reading outside the vector; the label and
    // fill methods apply the same test.
    if (index >= pieData_.size()) return std::nullopt;
    return pieData_[index].total;
}

os::Ref<os::kit::PlotTextLayer> ZVLREPieChartController::dataLabelForPlotRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= pieData_.size()) return nullptr;
    os::kit::PlotTextStyle labelStyle;
    labelStyle.fontSize = 11;
    labelStyle.alignment = os::TextAlignment::Center;
    labelStyle.color = os::Color::withRGBA(0.4, 0.4, 0.4, 1);
    // The newline and space add a blank second line, so the category layer is two lines tall.
    auto label = os::make<os::kit::PlotTextLayer>(categoryLabel(pieData_[index].category) + "\n ", labelStyle);
    os::kit::PlotTextStyle valueStyle;
    valueStyle.fontName = "Helvetica-Bold";
    valueStyle.fontSize = 11;
    valueStyle.alignment = os::TextAlignment::Center;
    valueStyle.color = os::Color::black();
    auto value = os::make<os::kit::PlotTextLayer>(formatPrice(pieData_[index].total).value_or(""), valueStyle);
    // The value sits centred one line above the category name.
    auto b = value->bounds();
    double labelWidth = label->bounds().size.width;
    // For a category 80 wide and a value 50 wide and 14 high, x is -(80 - 50) / 2 = -15 and y is
    // 15. A value wider than the category turns x positive, which keeps the two centred.
    value->setBounds(os::Rect(-(labelWidth - b.size.width) / 2, b.size.height + 1, b.size.width, b.size.height));
    label->addSublayer(value);
    return label;
}

std::optional<os::Color> ZVLREPieChartController::sliceFillForPieChartRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= pieData_.size()) return std::nullopt;
    return categoryColor(pieData_[index].category);
}
