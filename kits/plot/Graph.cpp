/*
 * Lays out and draws a chart inside its frame: background first, then the plots, then the legend
 * on top. The legend takes a strip off one edge of the padded frame, and the plots share what is
 * left. Measuring the legend asks the plots for their slices, so even the const layout methods can
 * make a plot load its data.
 */
#include "kits/plot/Graph.h"

#include <algorithm>

#include "os/gfx/Context.h"

namespace os::kit {

namespace {
constexpr double kLegendGap = 4;
Rect inset(const Rect& r, const EdgeInsets& i) {
    // Insets larger than the rectangle give a width or height of zero, not a negative one.
    return Rect(r.origin.x + i.left, r.origin.y + i.top, std::max(0.0, r.size.width - i.left - i.right),
                std::max(0.0, r.size.height - i.top - i.bottom));
}
}  // namespace

void Graph::addPlot(const Ref<PieChart>& plot) {
    if (plot && std::find(plots_.begin(), plots_.end(), plot) == plots_.end()) plots_.push_back(plot);
}

void Graph::removePlot(const Ref<PieChart>& plot) { std::erase(plots_, plot); }

void Graph::setLegend(Ref<Legend> legend) {
    legend_ = std::move(legend);
    // A legend that already points to a living graph keeps it, and so goes on listing that graph's
    // plots.
    if (legend_ && !legend_->graph()) legend_->setGraph(self<Graph>());
}

void Graph::reloadData() {
    for (auto& p : plots_) p->reloadData();
}

Rect Graph::legendRect() const {
    if (!legend_) return {};
    const Rect inner = inset(Rect(Point{0, 0}, frame_.size), padding_);
    const Size s = legend_->sizeForWidth(inner.size.width);
    const double h = std::min(s.height, inner.size.height);
    const double w = std::min(s.width, inner.size.width);
    switch (legendAnchor_) {
        // Top and bottom strips span the full inner width, while side legends keep their own width
        // and are centred vertically. In a 320 by 240 frame with padding 20, a bottom legend 15
        // high starts at y = 220 - 15 = 205.
        case LegendAnchor::Top: return Rect(inner.origin.x, inner.origin.y, inner.size.width, h);
        case LegendAnchor::Bottom: return Rect(inner.origin.x, inner.maxY() - h, inner.size.width, h);
        case LegendAnchor::Left: return Rect(inner.origin.x, inner.midY() - h / 2, w, h);
        case LegendAnchor::Right: return Rect(inner.maxX() - w, inner.midY() - h / 2, w, h);
    }
    return {};
}

Rect Graph::plotAreaRect() const {
    Rect area = inset(Rect(Point{0, 0}, frame_.size), padding_);
    if (legend_) {
        const Rect l = legendRect();
        // A legend without entries has no height and takes no gap, so the plots get the whole
        // area. With the 15 high legend, 200 - 15 - 4 = 181 remains.
        const double gap = l.size.height > 0 ? kLegendGap : 0;
        switch (legendAnchor_) {
            case LegendAnchor::Top: area = inset(area, EdgeInsets{l.size.height + gap, 0, 0, 0}); break;
            case LegendAnchor::Bottom: area = inset(area, EdgeInsets{0, 0, l.size.height + gap, 0}); break;
            case LegendAnchor::Left: area = inset(area, EdgeInsets{0, l.size.width + gap, 0, 0}); break;
            case LegendAnchor::Right: area = inset(area, EdgeInsets{0, 0, 0, l.size.width + gap}); break;
        }
    }
    return inset(area, plotAreaPadding_);
}

void Graph::draw(Context& context) {
    const Rect bounds(Point{0, 0}, frame_.size);
    context.saveGState();
    if (masksToBorder_) context.clipToRect(bounds);
    if (fill_) {
        context.setFillColor(*fill_);
        context.fillRect(bounds);
    }
    const Rect area = plotAreaRect();
    for (auto& p : plots_) p->draw(context, area);
    if (legend_) legend_->drawInRect(context, legendRect());
    context.restoreGState();
}

}  // namespace os::kit
