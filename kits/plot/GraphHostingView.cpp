/*
 * Draws the hosted graph, if there is one, inside a view that paints no background of its own.
 */
#include "kits/plot/GraphHostingView.h"

#include "os/gfx/Context.h"

namespace os::kit {

GraphHostingView::GraphHostingView() : GraphHostingView(Rect(0, 0, 320, 240)) {}

GraphHostingView::GraphHostingView(const Rect& frame) : View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void GraphHostingView::setHostedGraph(Ref<Graph> graph) {
    graph_ = std::move(graph);
    setNeedsDisplay();
}

void GraphHostingView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    if (!graph_) return;
    context.saveGState();
    // The graph draws from its own (0, 0), so its frame origin is applied here; the saved state
    // undoes the shift afterwards.
    context.translateCTM(graph_->frame().origin.x, graph_->frame().origin.y);
    graph_->draw(context);
    context.restoreGState();
}

}  // namespace os::kit
