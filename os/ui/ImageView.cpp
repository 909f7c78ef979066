/*
 * Draws one picture inside a view's bounds and, while animating, changes that picture on a
 * repeating timer. displayedImage() makes the choice between animation frame, highlighted image
 * and plain image, and drawing and sizing both go through it. imageRect() turns bounds, image size
 * and content mode into the drawn rectangle, for drawing and for the advance resampling in
 * prepareForDisplay(). startAnimating() creates the timer, tick() advances the frame, and
 * stopAnimating() or the destructor ends it.
 */
#include "os/ui/ImageView.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/ImageResampleCache.h"
#include "os/runtime/Timer.h"

namespace os {

ImageView::ImageView() : ImageView(Rect::zero()) {}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// The frame is computed from `image` in the delegated constructor call, which runs before the body
// moves the pointer away.
ImageView::ImageView(Ref<Image> image, Ref<Image> highlightedImage)
    : ImageView(image ? Rect(Point{0, 0}, image->size()) : Rect::zero()) {
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
}

ImageView::~ImageView() {
    if (timer_) timer_->invalidate();
}

void ImageView::setImage(Ref<Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

// The modulo keeps the index valid if the list was replaced by a shorter one during the animation:
// frame 5 of 3 images shows image 2. An emptied list falls back to the still images.
Ref<Image> ImageView::displayedImage() const {
    if (animating_ && !animationImages_.empty())
        return animationImages_[static_cast<std::size_t>(frame_) % animationImages_.size()];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    // Ends a running animation first, so that two timers never drive the same view.
    stopAnimating();
    animating_ = true;
    frame_ = 0;
    // The first image is on screen from the start and counts as shown.
    framesShown_ = 1;
    double count = static_cast<double>(animationImages_.size());
    // A zero, negative or non-finite duration means 1/30 s a frame (never a timer that fires every turn).
    double perFrame = animationDuration_ > 0 && std::isfinite(animationDuration_) ? animationDuration_ / count : 1.0 / 30.0;
    // The timer's callback holds a weak reference, so a running animation does not keep the view
    // alive.
    Weak<ImageView> weak = self<ImageView>();
    timer_ = Timer::scheduledTimer(perFrame, true, [weak](Timer&) {
        if (auto v = weak.lock()) v->tick();
    });
    setNeedsDisplay();
}

// With 3 images and a repeat count of 2 the limit is 6. The count starts at 1, five ticks bring it
// to 6 and the sixth tick stops, so the last image also gets its full time. A repeat count of 0 or
// less never reaches the limit test.
void ImageView::tick() {
    long count = static_cast<long>(animationImages_.size());
    if (count == 0) return stopAnimating();
    if (animationRepeatCount_ > 0 && framesShown_ >= count * animationRepeatCount_) return stopAnimating();
    frame_ = (frame_ + 1) % count;
    ++framesShown_;
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Tested before the flag is cleared: a redraw is needed only if an animation was on.
    if (animating_) setNeedsDisplay();
    animating_ = false;
}

namespace {

// For a 200 by 100 image in 100 by 100 bounds, the scales are 0.5 and 1. Aspect fit takes 0.5 and
// gives 100 by 50 at (0, 25); aspect fill takes 1 and gives 200 by 100 at (-50, 0), beyond the
// bounds. An image without area gets the bounds, which also avoids dividing by zero.
Rect imageRect(const Rect& b, Size s, ContentMode mode) {
    if (s.width <= 0 || s.height <= 0) return b;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            double sx = b.size.width / s.width, sy = b.size.height / s.height;
            double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            Size d{s.width * k, s.height * k};
            return Rect(b.midX() - d.width / 2, b.midY() - d.height / 2, d.width, d.height);
        }
        default: break;
    }
    // The other modes keep the image's size. They start centred, and the cases below move just the
    // axes they name.
    double x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
    switch (mode) {
        case ContentMode::Top: y = b.minY(); break;
        case ContentMode::Bottom: y = b.maxY() - s.height; break;
        case ContentMode::Left: x = b.minX(); break;
        case ContentMode::Right: x = b.maxX() - s.width; break;
        case ContentMode::TopLeft: x = b.minX(); y = b.minY(); break;
        case ContentMode::TopRight: x = b.maxX() - s.width; y = b.minY(); break;
        case ContentMode::BottomLeft: x = b.minX(); y = b.maxY() - s.height; break;
        case ContentMode::BottomRight: x = b.maxX() - s.width; y = b.maxY() - s.height; break;
        default: break;
    }
    return Rect(x, y, s.width, s.height);
}

}  // namespace

void ImageView::prepareForDisplay(const Ref<Image>& image, Size size, ContentMode mode, double scale) {
    // Written as !(scale > 0) so that a NaN scale is refused as well.
    if (!image || !(scale > 0) || size.width <= 0 || size.height <= 0) return;
    Rect r = imageRect(Rect(Point{0, 0}, size), image->size(), mode);
    Rect device(r.minX() * scale, r.minY() * scale, r.width() * scale, r.height() * scale);
    // The tolerance absorbs rounding from the multiplication by the scale.
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
    if (whole(device.minX()) && whole(device.minY()) && std::abs(device.width() - image->pixelWidth()) < 1e-9 &&
        std::abs(device.height() - image->pixelHeight()) < 1e-9)
        return;  // drawn one to one
    // The result is dropped on purpose; the call is made to fill the shared cache.
    ImageResampleCache::shared().resampled(*image, device);
}

Rect ImageView::displayedImageRect() const {
    auto image = displayedImage();
    return image ? imageRect(bounds(), image->size(), contentMode()) : bounds();
}

void ImageView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    if (auto image = displayedImage()) context.drawImage(*image, imageRect(bounds(), image->size(), contentMode()));
}

Size ImageView::sizeThatFits(Size size) const {
    (void)size;
    auto image = displayedImage();
    return image ? image->size() : Size{0, 0};
}

// Without an image this gives {-1, -1}, where sizeThatFits() gives {0, 0}.
Size ImageView::intrinsicContentSize() const {
    auto image = displayedImage();
    return image ? image->size() : Size{-1, -1};
}

}  // namespace os
