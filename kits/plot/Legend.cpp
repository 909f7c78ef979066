/*
 * Builds a legend from the graph's current slices each time it is measured or drawn, storing no
 * entries of its own. Measuring and drawing share the layout in cells, so the size reported for a
 * width matches what is drawn at that width. The graph is held weakly, because the graph itself
 * holds the legend.
 */
#include "kits/plot/Legend.h"

#include <algorithm>

#include "kits/plot/Graph.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

namespace os::kit {

namespace {
constexpr double kSwatchGap = 4;
constexpr double kEntryGap = 10;
constexpr double kRowGap = 2;
const Font kLegendFont = Font::systemFont(12);

Size titleSize(const AttributedString& title) {
    // A huge container without wrapping gives the title's natural size.
    TextContainer container;
    container.size = Size{1e6, 1e6};
    container.wraps = false;
    return TextLayout(title, container, kLegendFont).size();
}
}  // namespace

struct Legend::Cell {
    LegendEntry entry;
    Rect rect;  // relative to the legend's top left
    Size title;
};

Ref<Legend> Legend::legendWithGraph(const Ref<Graph>& graph) {
    auto legend = make<Legend>();
    legend->setGraph(graph);
    return legend;
}

std::vector<LegendEntry> Legend::entries() const {
    std::vector<LegendEntry> out;
    auto g = graph();
    // Once the graph is gone the legend is simply empty.
    if (!g) return out;
    for (const auto& plot : g->plots())
        for (const auto& s : plot->slices())
            if (s.legendTitle) out.push_back({s.fill, *s.legendTitle});
    return out;
}

std::vector<Legend::Cell> Legend::cells(double width, Size* total) const {
    std::vector<Cell> out;
    double x = 0, y = 0, rowHeight = 0, maxWidth = 0;
    int column = 0;
    for (auto& e : entries()) {
        const Size t = titleSize(e.title);
        const Size cell{swatchSize_.width + kSwatchGap + t.width, std::max(swatchSize_.height, t.height)};
        // A fixed column count ignores the width. Otherwise a cell wraps when it would pass the
        // edge, but the first in a row stays even if too wide. At width 100 with titles 30 wide,
        // cells are 15 + 4 + 30 = 49; the second would end at 59 + 49 = 108, so it starts a new
        // row.
        const bool full = columns_ > 0 ? column >= columns_ : (x > 0 && x + cell.width > width);
        if (full) {
            x = 0;
            y += rowHeight + kRowGap;
            rowHeight = 0;
            column = 0;
        }
        out.push_back({std::move(e), Rect(Point{x, y}, cell), t});
        x += cell.width + kEntryGap;
        // The gap after the last cell in a row is not part of the legend's width.
        maxWidth = std::max(maxWidth, x - kEntryGap);
        rowHeight = std::max(rowHeight, cell.height);
        ++column;
    }
    if (total) *total = out.empty() ? Size{} : Size{maxWidth, y + rowHeight};
    return out;
}

Size Legend::sizeForWidth(double width) const {
    Size total;
    cells(width, &total);
    return total;
}

void Legend::drawInRect(Context& context, const Rect& rect) const {
    Size total;
    const auto all = cells(rect.size.width, &total);
    if (all.empty()) return;
    context.saveGState();
    if (fill_) {
        context.setFillColor(*fill_);
        context.fillRect(rect);
    }
    // The rows are centred as one block and stay aligned on its left; a block wider than the
    // rectangle starts at the left edge.
    const double left = rect.origin.x + std::max(0.0, (rect.size.width - total.width) / 2);
    for (const auto& c : all) {
        const Rect cell = c.rect.offsetBy(left, rect.origin.y);
        const Rect swatch(cell.origin.x, cell.midY() - swatchSize_.height / 2, swatchSize_.width, swatchSize_.height);
        // An entry without a colour keeps the empty swatch space, so titles still line up.
        if (c.entry.swatch) {
            context.setFillColor(*c.entry.swatch);
            context.fillRect(swatch);
        }
        context.drawTextAtPoint(c.entry.title, Point{swatch.maxX() + kSwatchGap, cell.midY() - c.title.height / 2}, kLegendFont);
    }
    context.restoreGState();
}

}  // namespace os::kit
