#include "app/widgets/views/ZCPassThroughImageView.h"

#include <cmath>

#include "os/gfx/Image.h"

bool ZCPassThroughImageView::pointInside(os::Point p, const os::Event*) const {
    auto image = displayedImage();
    if (!image) return false;
    // The image at its own size from the view's origin; the pixel under the point.
    const double scale = image->scale();
    const int x = static_cast<int>(std::floor(p.x * scale)), y = static_cast<int>(std::floor(p.y * scale));
    if (x < 0 || y < 0 || x >= image->pixelWidth() || y >= image->pixelHeight()) return false;
    const int alpha = static_cast<int>(std::lround(image->pixelAt(x, y).a() * 255));
    return alpha / 255.0 >= 0.01;
}
