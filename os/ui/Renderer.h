#pragma once
// Draws view trees through os/gfx: for each visible view its shadow, background, layer contents,
// own drawRect, free-standing sublayers, subviews and finally its border, with corner radius,
// masks-to-bounds clipping, alpha and transforms applied.
#include <memory>

#include "os/base/Object.h"

namespace os {

class Context;
class Image;
class Layer;
class View;

class Renderer {
public:
    // Draws `view` with its bounds origin at the context's current origin.
    static void renderView(View& view, Context& context);
    // A bitmap of the view's bounds at `scale` pixels per point, transparent where nothing draws.
    static Ref<Image> imageOfView(View& view, double scale);
    // Renders the view into `frame`, made anew only when missing or of another size or scale and
    // cleared otherwise, so a frame of the same size reuses its bitmap.
    static Context& renderFrame(View& view, double scale, std::unique_ptr<Context>& frame);
    // Draws a free-standing layer in its superlayer's coordinates.
    static void renderLayer(const Layer& layer, Context& context, double alpha);
};

}  // namespace os
