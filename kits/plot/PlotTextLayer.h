#pragma once
// A piece of chart text (a slice label): its text, style, bounds and text sublayers, drawn with
// its bounds' origin at the point it is placed.
#include <string>
#include <vector>

#include "kits/plot/PlotTextStyle.h"
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {
class Context;
}  // namespace os

namespace os::kit {


class PlotTextLayer : public Object {
public:
    PlotTextLayer() = default;
    PlotTextLayer(std::string text, PlotTextStyle style) : text_(std::move(text)), style_(std::move(style)) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    const PlotTextStyle& textStyle() const { return style_; }
    void setTextStyle(PlotTextStyle s) { style_ = std::move(s); }
    // The text's own size when never set.
    Rect bounds() const;
    void setBounds(const Rect& r) { bounds_ = r; hasBounds_ = true; }
    Size sizeThatFits() const;

    const std::vector<Ref<PlotTextLayer>>& sublayers() const { return sublayers_; }
    void addSublayer(const Ref<PlotTextLayer>& layer) { if (layer && layer.get() != this) sublayers_.push_back(layer); }

    // Draws the text in its bounds' size with the top left at `origin`, then the sublayers,
    // each placed at `origin` minus its bounds' origin (so a sublayer with bounds y = 7 is drawn
    // 7 points higher).
    void drawAt(Context& context, Point origin, int depth = 0) const;
    // What drawAt(origin 0, 0) covers: the own box joined with the sublayers' boxes.
    Rect drawnFrame(int depth = 0) const;

private:
    std::string text_;
    PlotTextStyle style_;
    Rect bounds_;
    bool hasBounds_ = false;
    std::vector<Ref<PlotTextLayer>> sublayers_;
};

}  // namespace os::kit
