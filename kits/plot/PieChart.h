#pragma once
// A pie (or donut) plot: slices sized by the data source's numbers, from a start angle round in
// one direction, with fills, radial offsets, labels outside the pie and legend titles. It keeps
// what it was given and the slices it last loaded, for drawing and for tests.
#include <optional>
#include <string>
#include <vector>

#include "kits/plot/PieChartDataSource.h"
#include "kits/plot/PlotTextStyle.h"
#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {
class Context;
}  // namespace os

namespace os::kit {


enum class PieDirection { Clockwise, CounterClockwise };

struct PlotLineStyle {
    Color color = Color::black();
    double width = 1;
};

struct PieSlice {
    std::size_t index = 0;
    std::optional<double> value;  // nullopt: the data source had none
    double startAngle = 0;        // screen angles (y down), radians
    double endAngle = 0;
    std::optional<Color> fill;    // nullopt: no colour
    double radialOffset = 0;
    Ref<PlotTextLayer> label;
    std::optional<AttributedString> legendTitle;
};

class PieChart : public Object {
public:
    PieChart() = default;
    explicit PieChart(const Rect& frame) : frame_(frame) {}

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    Rect frame() const { return frame_; }
    void setFrame(const Rect& r) { frame_ = r; }
    Ref<PieChartDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const Ref<PieChartDataSource>& d) { dataSource_ = d; needsReload_ = true; }

    double pieRadius() const { return radius_; }
    void setPieRadius(double r);
    double pieInnerRadius() const { return innerRadius_; }
    void setPieInnerRadius(double r);
    // Radians; 0 points right, π left.
    double startAngle() const { return startAngle_; }
    void setStartAngle(double a);
    PieDirection sliceDirection() const { return direction_; }
    void setSliceDirection(PieDirection d) { direction_ = d; needsReload_ = true; }
    // The centre as fractions of the plot area: x from the left, y from the bottom.
    Point centerAnchor() const { return anchor_; }
    void setCenterAnchor(Point p) { anchor_ = p; }
    double labelOffset() const { return labelOffset_; }
    void setLabelOffset(double o) { labelOffset_ = o; }
    std::optional<PlotLineStyle> borderLineStyle() const { return border_; }
    void setBorderLineStyle(std::optional<PlotLineStyle> s) { border_ = s; }
    std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> c) { background_ = c; }
    std::optional<PlotTextStyle> labelTextStyle() const { return labelStyle_; }
    void setLabelTextStyle(std::optional<PlotTextStyle> s) { labelStyle_ = std::move(s); }

    // Asks the data source again (on the next drawing when not called).
    void reloadData();
    bool needsReload() const { return needsReload_; }
    // The slices of the last load (loading first when needed).
    const std::vector<PieSlice>& slices();
    // Reloads ask the data source; counted for tests.
    int reloadCount() const { return reloadCount_; }

    // The default fill of record i when the data source gives none.
    static Color defaultFill(std::size_t index);

    // The centre in a plot area (view coordinates, y down).
    Point centerInRect(const Rect& plotArea) const;
    void draw(Context& context, const Rect& plotArea);

private:
    std::string identifier_;
    Rect frame_;
    Weak<PieChartDataSource> dataSource_;
    double radius_ = 0;
    double innerRadius_ = 0;
    double startAngle_ = 0;
    PieDirection direction_ = PieDirection::CounterClockwise;
    Point anchor_{0.5, 0.5};
    double labelOffset_ = 0;
    std::optional<PlotLineStyle> border_;
    std::optional<Color> background_;
    std::optional<PlotTextStyle> labelStyle_;
    std::vector<PieSlice> slices_;
    bool needsReload_ = true;
    int reloadCount_ = 0;
};

}  // namespace os::kit
