#pragma once
// Private to os/gfx: images as Cairo surfaces and back.

#include <cairo.h>

#include "os/gfx/Image.h"

namespace os::gfx_internal {

// A surface over the image's own pixels (read only: never draw into it). Destroy after use;
// the image must outlive it. Device scale is the image's scale.
cairo_surface_t* surfaceFor(const Image& image);
// A copy of an image surface's pixels.
Ref<Image> imageFrom(cairo_surface_t* surface, double scale);
// Pixel size for a length in points at a scale, clamped into 0..Image::kMaxDimension.
int pixelsFor(double points, double scale);

}  // namespace os::gfx_internal
