#pragma once
// A chart's legend: one swatch and title per record of the graph's pie plots, in rows.
#include <optional>
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {
class Context;
}  // namespace os

namespace os::kit {

class Graph;

struct LegendEntry {
    std::optional<Color> swatch;
    AttributedString title;
};

class Legend : public Object {
public:
    static Ref<Legend> legendWithGraph(const Ref<Graph>& graph);

    Ref<Graph> graph() const { return graph_.lock(); }
    void setGraph(const Ref<Graph>& g) { graph_ = g; }
    std::optional<Color> fill() const { return fill_; }
    void setFill(std::optional<Color> c) { fill_ = c; }
    Size swatchSize() const { return swatchSize_; }
    void setSwatchSize(Size s) { swatchSize_ = s; }
    // 0: as many as fit in the width.
    int numberOfColumns() const { return columns_; }
    void setNumberOfColumns(int n) { columns_ = n < 0 ? 0 : n; }

    // The entries from the graph's plots, records without a title left out.
    std::vector<LegendEntry> entries() const;
    // The legend's size when drawn in `width`.
    Size sizeForWidth(double width) const;
    void drawInRect(Context& context, const Rect& rect) const;

private:
    struct Cell;
    std::vector<Cell> cells(double width, Size* total) const;

    Weak<Graph> graph_;
    std::optional<Color> fill_ = Color::white();
    Size swatchSize_{15, 15};
    int columns_ = 0;
};

}  // namespace os::kit
