#pragma once
// A chart: plots drawn in the plot area (the frame less the padding), an optional background,
// axes on or off, and a legend anchored to one edge.
#include <optional>
#include <vector>

#include "kits/plot/Legend.h"
#include "kits/plot/PieChart.h"
#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {
class Context;
}  // namespace os

namespace os::kit {


enum class LegendAnchor { Top, Bottom, Left, Right };

class Graph : public Object {
public:
    Graph() = default;
    explicit Graph(const Rect& frame) : frame_(frame) {}

    Rect frame() const { return frame_; }
    void setFrame(const Rect& r) { frame_ = r; }
    EdgeInsets padding() const { return padding_; }
    void setPadding(EdgeInsets p) { padding_ = p; }
    EdgeInsets plotAreaPadding() const { return plotAreaPadding_; }
    void setPlotAreaPadding(EdgeInsets p) { plotAreaPadding_ = p; }
    bool hasAxes() const { return axes_; }
    void setHasAxes(bool on) { axes_ = on; }
    std::optional<Color> fill() const { return fill_; }
    void setFill(std::optional<Color> c) { fill_ = c; }
    bool masksToBorder() const { return masksToBorder_; }
    void setMasksToBorder(bool on) { masksToBorder_ = on; }

    const std::vector<Ref<PieChart>>& plots() const { return plots_; }
    void addPlot(const Ref<PieChart>& plot);
    void removePlot(const Ref<PieChart>& plot);

    Ref<Legend> legend() const { return legend_; }
    void setLegend(Ref<Legend> legend);
    LegendAnchor legendAnchor() const { return legendAnchor_; }
    void setLegendAnchor(LegendAnchor a) { legendAnchor_ = a; }

    void reloadData();
    // Where the plots are drawn, and the legend, in the graph's own coordinates.
    Rect plotAreaRect() const;
    Rect legendRect() const;
    void draw(Context& context);

private:
    Rect frame_;
    EdgeInsets padding_{20, 20, 20, 20};
    EdgeInsets plotAreaPadding_;
    bool axes_ = true;
    std::optional<Color> fill_ = Color::white();
    bool masksToBorder_ = true;
    std::vector<Ref<PieChart>> plots_;
    Ref<Legend> legend_;
    LegendAnchor legendAnchor_ = LegendAnchor::Bottom;
};

}  // namespace os::kit
