/*
 * Draws an image in nine parts, so that the corners keep their size while the edges and the middle
 * stretch to fill the bounds. The four insets set the widths of the fixed borders. While
 * stretching is off or there is no image, the base class draws instead.
 */
#include "app/widgets/views/ZCStretchableImageView.h"

#include <algorithm>

#include "os/base/Log.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"

void ZCStretchableImageView::awakeFromNib() {
    os::log(os::LogLevel::Debug, "top " + std::to_string(top_));
    if (image() && (top_ || right_ || bottom_ || left_)) stretching_ = true;
    setNeedsDisplay();
}

void ZCStretchableImageView::drawRect(os::Context& context, const os::Rect& rect) {
    auto image = displayedImage();
    if (!stretching_ || !image) {
        os::ImageView::drawRect(context, rect);
        return;
    }
    const os::Size s = image->size();
    const auto b = bounds();
    // Left and top take precedence when insets overlap: an image 30 wide with left 20 and right 15
    // gets l = 20 and r = 10, so the cuts never cross in the source.
    const double l = std::clamp<double>(left_, 0, s.width), r = std::clamp<double>(right_, 0, s.width - l);
    const double t = std::clamp<double>(top_, 0, s.height), bt = std::clamp<double>(bottom_, 0, s.height - t);
    const double xs[] = {0, l, s.width - r, s.width}, ys[] = {0, t, s.height - bt, s.height};
    // For an image 30 wide with l = r = 10 in bounds 100 wide, the source cuts are 0, 10, 20, 30
    // and the target cuts 0, 10, 90, 100: only the middle column grows, from 10 to 80.
    const double xd[] = {b.minX(), b.minX() + l, b.maxX() - r, b.maxX()}, yd[] = {b.minY(), b.minY() + t, b.maxY() - bt, b.maxY()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const os::Rect src(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            const os::Rect dst(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
            // A part is empty where an inset is zero or where the bounds are too small for both
            // borders.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            if (auto part = image->croppedToRect(src)) context.drawImage(*part, dst);
        }
}
