/*
 * Decodes image data and redraws, fills or crops bitmaps. The pointer overload checks for null and
 * hands on to the decoding one, and the sized variant passes that result to scaleImageToSize. The
 * functions that draw make a context at the device's scale, read anew at each call, while cropping
 * works from the image's own scale.
 */
#include "app/core/ImageRetina.h"

#include <cmath>

#include "os/device/Device.h"
#include "os/gfx/Context.h"

namespace {

double screenScale() { return os::Device::currentDevice()->screenScale(); }

os::Ref<os::Image> clearImage(os::Size size) {
    // With 0.0 as the first argument, std::max turns a NaN side into 0 as well as a negative one.
    os::Context context(os::Size{std::max(0.0, size.width), std::max(0.0, size.height)}, screenScale());
    return context.makeImage();
}

}  // namespace

os::Ref<os::Image> retinaImageWithData(const os::Data* data) {
    if (!data) return nullptr;
    return retinaImageWithData(*data);
}

os::Ref<os::Image> retinaImageWithData(const os::Data& data) {
    os::Ref<os::Image> image = os::Image::fromData(data);
    if (!image) return nullptr;
    double scale = screenScale();
    if (image->scale() != scale) image = image->withScale(scale);
    return image;
}

os::Ref<os::Image> retinaImageWithDataAndSize(const os::Data* data, os::Size size) {
    os::Ref<os::Image> image = retinaImageWithData(data);
    if (!image) return nullptr;
    return scaleImageToSize(image, size);
}

os::Ref<os::Image> scaleImageToSize(const os::Ref<os::Image>& image, os::Size size) {
    // The negated comparisons also catch NaN, and they keep zero out of the divisions below.
    if (!image || !(image->size().height > 0) || !(image->size().width > 0) || !(size.height > 0))
        return clearImage(size);
    const double imageRatio = image->size().width / image->size().height;
    const double targetRatio = size.width / size.height;
    // Ratios closer than 0.1 count as equal, and the image is stretched slightly to fill the
    // target. Otherwise one side shrinks: 300 x 400 (0.75) into 200 x 200 (1.0) keeps the height
    // and gives a width of 200 * 0.75 = 150.
    if (std::fabs(imageRatio - targetRatio) >= 0.1) {
        if (targetRatio < imageRatio) size.height = size.width / imageRatio;
        else size.width = size.height * imageRatio;
    }
    os::Context context(size, screenScale());
    context.clearRect(os::Rect{os::Point{0, 0}, size});
    context.drawImage(*image, os::Rect{os::Point{0, 0}, size});
    return context.makeImage();
}

os::Ref<os::Image> imageWithColor(const os::Color& color) {
    os::Context context(os::Size{1, 1}, screenScale());
    context.setFillColor(color);
    context.fillRect(os::Rect{os::Point{0, 0}, os::Size{1, 1}});
    return context.makeImage();
}

os::Ref<os::Image> cropAtCenterWithWidth(const os::Ref<os::Image>& image, double width) {
    if (!image) return nullptr;
    const double imageWidth = image->size().width;
    // Written as a negation so that a NaN width also gives back the image itself.
    if (!(width < imageWidth) || width < 1) return image;
    auto even = [](double w) { return static_cast<long>(std::trunc(w)) % 2 == 1 ? w - 1 : w; };
    // Odd widths are lowered by one before halving, so whole widths give a whole offset: 101 and
    // 51 become 100 and 50, and x is 25.
    const double x = (even(imageWidth) - even(width)) / 2;
    // The strip is measured in points and cut in pixels, so it stays centred at any scale.
    const double scale = image->scale();
    os::Rect pixelRect{os::Point{x * scale, 0}, os::Size{width * scale, image->size().height * scale}};
    os::Ref<os::Image> strip = image->croppedToPixelRect(pixelRect);
    // A 50-point strip at scale 2 is cut 100 pixels wide; giving it the image's scale makes it
    // measure 50 points again.
    return scale == 1 ? strip : strip->withScale(scale);
}
