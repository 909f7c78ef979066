/*
 * Lays out and draws one piece of styled text with its sublayers, and measures the area they
 * cover. Every layout here runs without wrapping, and bounds() falls back to the measured text
 * size until bounds are set. drawAt and drawnFrame walk the sublayers with the same offset rule,
 * so a change to one must be made in the other.
 */
#include "kits/plot/PlotTextLayer.h"

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

namespace os::kit {

namespace {
AttributedString styled(const std::string& text, const PlotTextStyle& style) {
    TextAttributes attrs;
    attrs.font = style.font();
    attrs.color = style.color;
    return AttributedString(text, attrs);
}
}  // namespace

Size PlotTextLayer::sizeThatFits() const {
    TextContainer container;
    container.size = Size{1e6, 1e6};
    container.wraps = false;
    return TextLayout(styled(text_, style_), container, style_.font()).size();
}

Rect PlotTextLayer::bounds() const { return hasBounds_ ? bounds_ : Rect(Point{0, 0}, sizeThatFits()); }

void PlotTextLayer::drawAt(Context& context, Point origin, int depth) const {
    if (depth > 8) return;  // a layer cycle through sublayers stops here
    const Rect b = bounds();
    TextContainer container;
    container.size = b.size;
    container.wraps = false;
    container.alignment = style_.alignment;
    // Only b.size matters here: the caller has already subtracted this layer's bounds origin from
    // `origin`.
    context.drawTextLayout(TextLayout(styled(text_, style_), container, style_.font()), origin);
    for (const auto& sub : sublayers_) {
        const Rect sb = sub->bounds();
        sub->drawAt(context, Point{origin.x - sb.origin.x, origin.y - sb.origin.y}, depth + 1);
    }
}

Rect PlotTextLayer::drawnFrame(int depth) const {
    Rect frame(Point{0, 0}, bounds().size);
    if (depth > 8) return frame;
    for (const auto& sub : sublayers_) {
        const Rect sb = sub->bounds();
        Rect f = sub->drawnFrame(depth + 1);
        f.origin.x -= sb.origin.x;
        f.origin.y -= sb.origin.y;
        // Own box 40 by 12, sublayer 20 by 12 with bounds y = 7: its box runs from y = -7 to 5, so
        // the union starts at -7 and is 19 high.
        frame = frame.unionWith(f);
    }
    return frame;
}

}  // namespace os::kit
