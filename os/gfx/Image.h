#pragma once
// Immutable bitmaps: premultiplied ARGB32 pixels (one native-endian uint32 each, alpha in the top
// byte), a size in points and a scale (pixels per point). Decoding never crashes: bad input gives
// nullptr and an error.

#include <cstdint>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {

extern const char* const kImageErrorDomain;  // "os.gfx.Image"
enum class ImageError : long {
    FileNotFound = 1,
    UnknownFormat = 2,  // neither PNG nor JPEG
    Corrupt = 3,        // bad or truncated data
    TooLarge = 4,
    WriteFailed = 5,
};

class Image : public Object {
public:
    // Bitmaps larger than this (in pixels, either side) are refused.
    static constexpr int kMaxDimension = 16384;
    static constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

    // A transparent bitmap; sizes are clamped into 0..kMaxDimension.
    Image(int pixelWidth, int pixelHeight, double scale = 1);
    Image(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint32_t> pixels);

    // A bitmap of `size` points filled with one colour.
    static Ref<Image> filled(Size size, const Color& color, double scale = 1);
    // PNG or JPEG, told apart by their signatures.
    static Ref<Image> fromData(const Data& data, double scale = 1, Error* error = nullptr);
    // At a screen scale of 2 or more, "name@2x.ext" is preferred when it exists (its scale is 2).
    // A path that already names an "@2x" file gives scale 2.
    static Ref<Image> fromFile(const std::string& path, double screenScale = 1, Error* error = nullptr);

    Size size() const { return {width_ / scale_, height_ / scale_}; }
    double scale() const { return scale_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // The colour of one pixel, not premultiplied; clear outside the bitmap.
    Color pixelAt(int x, int y) const;

    // The same pixels at another scale.
    Ref<Image> withScale(double scale) const;
    // Redrawn to `size` points at `scale` (0: this image's scale), smoothly interpolated.
    Ref<Image> scaledToSize(Size size, double scale = 0) const;
    // The pixels inside a pixel rectangle (cut to the bitmap), at scale 1; an empty result gives a
    // 0 × 0 image.
    Ref<Image> croppedToPixelRect(const Rect& pixelRect) const;
    // The part inside a rectangle in points (× scale in pixels), keeping the scale.
    Ref<Image> croppedToRect(const Rect& rect) const;
    // Every pixel in `color`, keeping the image's alpha (multiplied by the colour's).
    Ref<Image> tinted(const Color& color) const;

    std::optional<Data> pngData(Error* error = nullptr) const;
    bool writePNG(const std::string& path, Error* error = nullptr) const;

    bool samePixels(const Image& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }
    std::string description() const override;  // "<Image: 40x30 @2x>"

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace os
