// The pie chart kit through what it records and draws: slice angles from the data source,
// fills and offsets, labels and legend, and the drawing in a window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kits/plot/Graph.h"
#include "kits/plot/GraphHostingView.h"
#include "kits/plot/Legend.h"
#include "kits/plot/PieChart.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

using std::numbers::pi;

// One colour per record for the first four; a fifth record is past the table and gets none.
const os::Color kFills[] = {os::Color::withRGBA(1, 0, 0), os::Color::withRGBA(0, 0.8, 0), os::Color::withRGBA(0, 0, 1),
                            os::Color::withRGBA(1, 1, 0)};

// A data source whose answers the tests can change between reloads. It can claim more records than
// it has values, which shows how the chart treats a record without a number or a fill.
class Source : public os::kit::PieChartDataSource {
public:
    std::vector<double> values;
    std::size_t claimed = 0;  // records claimed beyond the values
    std::size_t numberOfRecordsForPlot(os::kit::PieChart&) override { return values.size() + claimed; }
    // Records past the values answer with no number, which is not the same as zero: the slice is
    // kept but has no value.
    std::optional<double> numberForPlotRecord(os::kit::PieChart&, std::size_t i) override {
        if (i >= values.size()) return std::nullopt;
        return values[i];
    }
    os::Ref<os::kit::PlotTextLayer> dataLabelForPlotRecord(os::kit::PieChart&, std::size_t i) override {
        os::kit::PlotTextStyle style;
        style.fontSize = 11;
        return os::make<os::kit::PlotTextLayer>("$" + std::to_string(i), style);
    }
    std::optional<std::string> legendTitleForPieChartRecord(os::kit::PieChart&, std::size_t i) override {
        return "Cost " + std::to_string(i);
    }
    bool providesSliceFills() const override { return true; }
    std::optional<os::Color> sliceFillForPieChartRecord(os::kit::PieChart&, std::size_t i) override {
        if (i >= std::size(kFills)) return std::nullopt;  // no colour
        return kFills[i];
    }
    double radialOffsetForPieChartRecord(os::kit::PieChart&, std::size_t) override { return offset; }
    double offset = 0;
};

// Builds the ring that all the tests share, sized from the width: 300 gives an outer radius of 100
// and a hole of 50. The start angle pi points left, so going clockwise the first slice rises into
// the upper left.
os::Ref<os::kit::PieChart> donut(const os::Ref<Source>& source, double width) {
    auto pie = os::make<os::kit::PieChart>();
    pie->setDataSource(source);
    pie->setPieRadius(width / 3);
    pie->setPieInnerRadius(width / 6);
    pie->setStartAngle(pi);
    pie->setSliceDirection(os::kit::PieDirection::Clockwise);
    pie->setLabelOffset(5);
    return pie;
}

TEST(PieChartTest, SlicesRunClockwiseFromTheStartAngleInProportion) {
    auto source = os::make<Source>();
    // Only the positive numbers count towards the total: 1 + 3 + 4 = 8. The first slice therefore
    // takes 1/8 of the circle, and the second ends at 4/8.
    source->values = {1, 3, -2, 4};
    source->claimed = 1;
    auto pie = donut(source, 300);
    const auto& s = pie->slices();
    // Four values and one claimed record: slices that can't be sized still keep their place, so an
    // index always means the same record.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_DOUBLE_EQ(s[0].startAngle, pi);
    EXPECT_DOUBLE_EQ(s[0].endAngle, pi + 2 * pi / 8);
    EXPECT_DOUBLE_EQ(s[1].endAngle, pi + 2 * pi * 4 / 8);
    EXPECT_FALSE(s[2].value);  // a negative number sizes nothing
    EXPECT_EQ(s[2].startAngle, s[2].endAngle);
    // The last sized slice must close the circle at pi + 2 * pi. The comparison allows a tiny
    // error because the angle is a sum of fractions.
    EXPECT_NEAR(s[3].endAngle, 3 * pi, 1e-12);
    EXPECT_FALSE(s[4].value);   // nil past the data
    EXPECT_FALSE(s[4].fill);    // colourless past the table
    EXPECT_EQ(s[1].fill, kFills[1]);
    EXPECT_EQ(s[1].label->text(), "$1");

    // Takes effect without a reload. Clockwise slices have growing angles, so the first one now
    // ends below pi instead of above it.
    pie->setSliceDirection(os::kit::PieDirection::CounterClockwise);
    EXPECT_DOUBLE_EQ(pie->slices()[0].endAngle, pi - 2 * pi / 8);
}

TEST(PieChartTest, ReloadFollowsTheDataSourceAndAGoneSourceGivesNoSlices) {
    auto source = os::make<Source>();
    source->values = {1, 1};
    auto pie = donut(source, 300);
    EXPECT_EQ(pie->slices().size(), 2u);
    source->values = {1, 1, 1};
    EXPECT_EQ(pie->slices().size(), 2u);  // kept until reloaded
    pie->reloadData();
    EXPECT_EQ(pie->slices().size(), 3u);
    source->values = {0, 0};  // a zero total draws nothing
    pie->reloadData();
    for (auto& s : pie->slices()) EXPECT_EQ(s.startAngle, s.endAngle);
    // Drops the last reference to the source. The chart doesn't keep its source alive, so whoever
    // owns the chart must also hold on to the source.
    source.reset();
    pie->reloadData();
    EXPECT_TRUE(pie->slices().empty());
}

TEST(PieChartTest, GraphDrawsSlicesBordersLabelsAndABottomLegend) {
    auto source = os::make<Source>();
    source->values = {2, 2, 2, 2};
    auto graph = os::make<os::kit::Graph>(os::Rect(0, 0, 300, 300));
    graph->setPadding({});
    // Without axes, the only strokes left to count are the slice borders.
    graph->setHasAxes(false);
    // With no background on the graph, nor on the legend below, each recorded fill is either a
    // slice or a swatch.
    graph->setFill(std::nullopt);
    auto pie = donut(source, 300);
    pie->setBorderLineStyle(os::kit::PlotLineStyle{os::Color::withWhite(0.8), 1});
    graph->addPlot(pie);
    auto legend = os::kit::Legend::legendWithGraph(graph);
    legend->setFill(std::nullopt);
    // This size is also how the loop below tells swatches from slices, so the two have to change
    // together.
    legend->setSwatchSize({10, 10});
    graph->setLegend(legend);

    os::Context ctx(os::Size(300, 300));
    // Must be on before `draw`, as the checks read the recorded operations and not pixels.
    ctx.setRecording(true);
    graph->draw(ctx);
    std::vector<os::Color> sliceFills, swatchFills;
    std::vector<std::string> texts;
    int strokes = 0;
    for (auto& op : ctx.operations()) {
        if (op.kind == os::DrawOperation::Kind::Stroke) ++strokes;
        if (op.kind == os::DrawOperation::Kind::Text) texts.push_back(op.text);
        if (op.kind != os::DrawOperation::Kind::Fill) continue;
        auto box = op.path.boundingBox();
        if (box.size == os::Size(10, 10)) {
            swatchFills.push_back(op.color);
            // y grows downwards, so more than 250 of 300 is near the lower edge.
            EXPECT_GT(box.origin.y, 250);  // along the bottom
        } else {
            sliceFills.push_back(op.color);
        }
    }
    EXPECT_EQ(sliceFills, std::vector<os::Color>(std::begin(kFills), std::end(kFills)));
    // The legend must use the slice colours in the same order, or its titles would name the wrong
    // slices.
    EXPECT_EQ(swatchFills, sliceFills);
    // One border for each of the four slices.
    EXPECT_EQ(strokes, 4);
    for (const char* t : {"$0", "$3", "Cost 0", "Cost 3"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The plot area ends above the legend, so the two never overlap.
    EXPECT_LT(graph->plotAreaRect().maxY(), graph->legendRect().origin.y);
}

TEST(PieChartTest, HostedInAWindowTheFirstSliceIsUpperLeft) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto host = os::make<os::kit::GraphHostingView>(os::Rect(0, 0, 300, 300));
    window->addSubview(host);
    auto source = os::make<Source>();
    source->values = {1, 1, 1, 1};
    // Moves each slice 5 points outwards along its own middle, which still leaves the sampled
    // points well inside the ring.
    source->offset = 5;
    auto graph = os::make<os::kit::Graph>(host->bounds());
    graph->setPadding({});
    graph->setFill(std::nullopt);
    auto pie = donut(source, 300);  // radius 100, hole 50, centred at (150, 150)
    graph->addPlot(pie);
    host->setHostedGraph(graph);
    os::testing::UIDriver ui(window);
    // 75 is halfway between the hole's 50 and the outer 100. Divided by the root of 2 it gives
    // about 53 in x and y, a point on the diagonal and so in the middle of a quarter slice.
    const double d = 75 / std::sqrt(2.0);
    EXPECT_TRUE(ui.pixelAt(os::Point(150 - d, 150 - d)).isClose(kFills[0], 0.05));  // upper left
    EXPECT_TRUE(ui.pixelAt(os::Point(150 + d, 150 - d)).isClose(kFills[1], 0.05));  // upper right
    // Clockwise from the left, the order is upper left, upper right, lower right, lower left, so
    // this corner belongs to the fourth slice.
    EXPECT_TRUE(ui.pixelAt(os::Point(150 - d, 150 + d)).isClose(kFills[3], 0.05));  // lower left
    EXPECT_FALSE(ui.pixelAt(os::Point(150, 150)).isClose(kFills[0], 0.05));         // the hole
}

}  // namespace
