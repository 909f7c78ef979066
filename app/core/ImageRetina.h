#pragma once
// Preparing downloaded images for the screen: decoding at the screen's scale, redrawing at a size,
// one-colour images and a centred strip. The screen's scale is os::Device::currentDevice()'s.

#include "os/base/Value.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"
#include "os/gfx/Image.h"

// The image decoded from the data, at the screen's scale when that differs from the decoded one,
// so that a picture shows at its pixel size on high-density screens. nullptr for no data or data
// that does not decode.
os::Ref<os::Image> retinaImageWithData(const os::Data* data);
os::Ref<os::Image> retinaImageWithData(const os::Data& data);
// retinaImageWithData, then scaleImageToSize; nullptr for no data or data that does not decode.
os::Ref<os::Image> retinaImageWithDataAndSize(const os::Data* data, os::Size size);

// Redrawn into a new transparent bitmap at the screen's scale. When the image's aspect ratio
// differs from the target's by 0.1 or more, the target follows the image's ratio, keeping its
// width when the target is the narrower one, else its height: 400 x 300 to 200 x 200 gives
// 200 x 150. Without an image, or for an image or target of no height, a clear image of the
// target size.
os::Ref<os::Image> scaleImageToSize(const os::Ref<os::Image>& image, os::Size size);

// 1 x 1 point at the screen's scale, filled with the colour.
os::Ref<os::Image> imageWithColor(const os::Color& color);

// A horizontally centred strip `width` points wide and as tall as the image. A width not below
// the image's, or below 1, gives the image itself.
os::Ref<os::Image> cropAtCenterWithWidth(const os::Ref<os::Image>& image, double width);
