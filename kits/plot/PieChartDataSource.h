#pragma once
// What a pie chart asks its data source. Only the record count and the numbers are required.
#include <cstddef>
#include <optional>
#include <string>

#include "kits/plot/PlotTextLayer.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Color.h"

namespace os::kit {

class PieChart;

class PieChartDataSource {
public:
    virtual ~PieChartDataSource() = default;
    virtual std::size_t numberOfRecordsForPlot(PieChart& plot) = 0;
    // nullopt: no value for that record (drawn as no slice).
    virtual std::optional<double> numberForPlotRecord(PieChart& plot, std::size_t index) = 0;

    // A label drawn outside the slice; none by default.
    virtual Ref<PlotTextLayer> dataLabelForPlotRecord(PieChart& plot, std::size_t index) {
        (void)plot; (void)index; return nullptr;
    }
    // The legend's text for the record; the attributed form wins when both are given.
    virtual std::optional<std::string> legendTitleForPieChartRecord(PieChart& plot, std::size_t index) {
        (void)plot; (void)index; return std::nullopt;
    }
    virtual std::optional<AttributedString> attributedLegendTitleForPieChartRecord(PieChart& plot, std::size_t index) {
        (void)plot; (void)index; return std::nullopt;
    }
    // Whether sliceFillForPieChartRecord is answered; without it the chart's own colours are used.
    virtual bool providesSliceFills() const { return false; }
    // The slice's fill; nullopt is a fill without colour.
    virtual std::optional<Color> sliceFillForPieChartRecord(PieChart& plot, std::size_t index) {
        (void)plot; (void)index; return std::nullopt;
    }
    // How far the slice is pushed out from the centre, along its middle.
    virtual double radialOffsetForPieChartRecord(PieChart& plot, std::size_t index) {
        (void)plot; (void)index; return 0;
    }
};

}  // namespace os::kit
