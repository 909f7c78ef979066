#pragma once
// The view that shows a graph, drawn through os/gfx at the graph's frame.
#include "kits/plot/Graph.h"
#include "os/ui/View.h"

namespace os::kit {

class GraphHostingView : public View {
public:
    GraphHostingView();
    explicit GraphHostingView(const Rect& frame);

    Ref<Graph> hostedGraph() const { return graph_; }
    void setHostedGraph(Ref<Graph> graph);
    bool collapsesLayers() const { return collapsesLayers_; }
    void setCollapsesLayers(bool on) { collapsesLayers_ = on; }

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    Ref<Graph> graph_;
    bool collapsesLayers_ = false;
};

}  // namespace os::kit
