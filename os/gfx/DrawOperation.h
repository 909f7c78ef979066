#pragma once
// What a recording context keeps of each painting call, for tests that check a drawing without
// reading pixels. Geometry is in the context's points, with the transform of the moment applied.

#include <string>

#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"
#include "os/gfx/Gradient.h"
#include "os/gfx/Path.h"

namespace os {

class Image;
enum class BlendMode;

struct DrawOperation {
    enum class Kind { Fill, Stroke, Clear, Clip, LinearGradient, RadialGradient, Image, Text };
    Kind kind = Kind::Fill;
    Path path;  // the shape filled, stroked, cleared or clipped to; for images and text their rectangle
    Color color;  // the fill or stroke colour (for text, the fill colour runs fall back to)
    FillRule fillRule = FillRule::NonZero;
    double lineWidth = 0;  // in user units
    double alpha = 1;
    BlendMode blendMode{};
    bool shadow = false;
    Gradient gradient;
    Point start, end;  // gradient ends
    Ref<Image> image;  // when the image drawn is held by a Ref
    std::string text;  // the text drawn
};

}  // namespace os
