/*
 * Builds, decodes, redraws, crops, tints and encodes bitmaps held as premultiplied 32-bit pixels.
 * Methods that yield an image pass through the four-argument constructor, which clamps the
 * dimensions and forces the pixel vector to width times height, so the rest of the code can index
 * rows without checking the buffer. No method here changes an existing image; each returns a new
 * one. Files are read into memory, recognised by signature and decoded, with failures reported
 * through an optional Error. Cairo does the scaling: surfaceFor lends it an image's pixels and
 * imageFrom copies the result back.
 */
#include "os/gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "os/gfx/internal/CairoSupport.h"
#include "os/gfx/internal/Codecs.h"

namespace os {

const char* const kImageErrorDomain = "os.gfx.Image";

namespace {

// A null error means the caller does not want details, so callers pass their pointer on unchecked.
// The enum value becomes the numeric code within kImageErrorDomain.
void setError(Error* error, ImageError code, const std::string& message) {
    if (!error) return;
    *error = Error(kImageErrorDomain, static_cast<long>(code), Dictionary{{kLocalizedDescriptionKey, Value(message)}});
}

// Zero, negative, NaN and infinite scales become 1. This keeps scale_ positive and finite, which
// size() relies on when it divides by it.
double sanitizedScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

// False when the file cannot be opened. An empty file still counts as read and leaves out empty,
// so rejecting it falls to the format check in fromData.
bool readFile(const std::string& path, Data& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string with2x(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// Looks only at the last path component, so "art@2x/icon.png" does not count as a double-scale
// file.
bool names2x(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find("@2x") != std::string::npos;
}

}  // namespace

namespace gfx_internal {

// The surface borrows the image's pixel buffer instead of copying it, so the image must outlive
// the surface and the caller must destroy the surface. The const_cast only satisfies cairo's
// signature: use the result as a source, since drawing into it would alter an image that others
// may share.
cairo_surface_t* surfaceFor(const Image& image) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                             image.pixelHeight(), image.pixelWidth() * 4);
    // With the device scale set, cairo measures the surface in points. Callers that work in raw
    // pixels set it back to 1.
    cairo_surface_set_device_scale(s, image.scale(), image.scale());
    return s;
}

// Copies the pixels out and leaves the surface with the caller, who still has to destroy it. The
// flush comes first so that pending drawing reaches memory before it is read. If cairo gives no
// data, the vector stays empty and the constructor fills it with transparent pixels.
Ref<Image> imageFrom(cairo_surface_t* surface, double scale) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels;
    if (data && stride == w * 4) {
        const auto* first = reinterpret_cast<const std::uint32_t*>(data);
        pixels.assign(first, first + static_cast<std::ptrdiff_t>(w) * h);  // one copy, no zero fill first
    } else if (data) {
        // Rows with padding at the end are copied one at a time, leaving the padding out, because
        // Image expects rows packed at exactly w pixels.
        pixels.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            pixels.insert(pixels.end(), row, row + w);
        }
    }
    return make<Image>(w, h, scale, std::move(pixels));
}

// Rounds to whole pixels: 10.5 points at scale 2 give 21, and 0.3 points at scale 1 give 0. NaN,
// infinite and negative results also give 0. The upper limit is applied while the value is still a
// double, so the cast to int cannot overflow.
int pixelsFor(double points, double scale) {
    double px = std::round(points * scale);
    if (!std::isfinite(px) || px <= 0) return 0;
    return static_cast<int>(std::min<double>(px, Image::kMaxDimension));
}

}  // namespace gfx_internal

Image::Image(int w, int h, double scale) : Image(w, h, scale, {}) {}

// Establishes that pixels_ holds exactly width_ * height_ values. A short vector is padded with
// transparent pixels and a long one is cut.
Image::Image(int w, int h, double scale, std::vector<std::uint32_t> pixels)
    : width_(std::clamp(w, 0, kMaxDimension)), height_(std::clamp(h, 0, kMaxDimension)), scale_(sanitizedScale(scale)),
      pixels_(std::move(pixels)) {
    // Each side may be within its limit while the area is not: 16384 x 16384 is 268435456 pixels,
    // above the 67108864 allowed, and becomes 0 x 0, while 16384 x 4096 just fits.
    if (static_cast<std::int64_t>(width_) * height_ > kMaxPixels) width_ = height_ = 0;
    pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
}

Ref<Image> Image::filled(Size size, const Color& color, double scale) {
    // Cleaned before use because the pixel counts below are computed from it; they must agree with
    // the scale the image will store.
    scale = sanitizedScale(scale);
    int w = gfx_internal::pixelsFor(size.width, scale), h = gfx_internal::pixelsFor(size.height, scale);
    auto rgba = color.clamped();
    // Colour channels are stored multiplied by alpha. Red at alpha 0.5 gives 1 * 0.5 * 255 =
    // 127.5, rounded to 128, for both alpha and red, so the pixel is 0x80800000.
    auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * rgba.a() * 255.0)); };
    std::uint32_t px = (static_cast<std::uint32_t>(std::lround(rgba.a() * 255.0)) << 24) | (ch(rgba.r()) << 16) |
                       (ch(rgba.g()) << 8) | ch(rgba.b());
    return make<Image>(w, h, scale, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, px));
}

Ref<Image> Image::fromData(const Data& data, double scale, Error* error) {
    gfx_internal::Decoded d;
    if (gfx_internal::isPNG(data)) {
        d = gfx_internal::decodePNG(data);
    } else if (gfx_internal::isJPEG(data)) {
        d = gfx_internal::decodeJPEG(data);
    } else {
        setError(error, ImageError::UnknownFormat, "not a PNG or JPEG image");
        return nullptr;
    }
    if (d.errorCode) {
        // The decoder's code is cast straight to ImageError, so decoders must use the same
        // numbering, with 0 meaning success.
        setError(error, static_cast<ImageError>(d.errorCode), d.message);
        return nullptr;
    }
    return make<Image>(d.width, d.height, scale, std::move(d.pixels));
}

Ref<Image> Image::fromFile(const std::string& path, double screenScale, Error* error) {
    Data data;
    if (screenScale >= 2 && !names2x(path)) {
        std::string hi = with2x(path);
        // Once the double-scale file has been read, its result is final: if decoding fails, the
        // error is returned and the plain file is not tried.
        if (readFile(hi, data)) return fromData(data, 2, error);
    }
    if (!readFile(path, data)) {
        setError(error, ImageError::FileNotFound, "no image at " + path);
        return nullptr;
    }
    return fromData(data, names2x(path) ? 2 : 1, error);
}

Color Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    std::uint32_t px = pixels_[static_cast<std::size_t>(y) * width_ + x];
    double a = (px >> 24) / 255.0;
    // A fully transparent pixel has no recoverable colour, and dividing by its alpha below would
    // be a division by zero.
    if (a == 0) return Color::withRGBA(0, 0, 0, 0);
    // Undoes the premultiplication: in 0x80400000, red is 64 / 255 divided by 128 / 255, which is
    // 0.5. The cap at 1 covers pixels whose channel exceeds their alpha.
    auto un = [&](unsigned c) { return std::min(1.0, c / 255.0 / a); };
    return Color::withRGBA(un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), a);
}

Ref<Image> Image::withScale(double scale) const { return make<Image>(width_, height_, scale, pixels_); }

Ref<Image> Image::scaledToSize(Size size, double scale) const {
    // Zero, negative or NaN selects this image's own scale, while positive infinity passes the
    // test and becomes 1.
    scale = scale > 0 ? sanitizedScale(scale) : scale_;
    int w = gfx_internal::pixelsFor(size.width, scale), h = gfx_internal::pixelsFor(size.height, scale);
    if (static_cast<std::int64_t>(w) * h > kMaxPixels) w = h = 0;
    // An empty source gives a transparent image of the requested size. Returning here also keeps
    // zero widths and heights out of the divisions below.
    if (w == 0 || h == 0 || width_ == 0 || height_ == 0) return make<Image>(w, h, scale);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(target);
    cairo_surface_t* source = gfx_internal::surfaceFor(*this);
    // The drawing below works from pixel to pixel, so the source must not be shrunk by its own
    // scale as well.
    cairo_surface_set_device_scale(source, 1, 1);
    cairo_scale(cr, double(w) / width_, double(h) / height_);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the border pixels when the filter samples beyond the edge; otherwise the
    // borders would blend with transparency and fade.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    // The pixels are copied out here, so the target can be destroyed straight afterwards.
    Ref<Image> out = gfx_internal::imageFrom(target, scale);
    cairo_surface_destroy(target);
    return out;
}

Ref<Image> Image::croppedToPixelRect(const Rect& r) const {
    // Cutting to the bitmap keeps the row copies below inside pixels_, whatever rectangle was
    // asked for.
    Rect cut = r.integral().intersection(Rect(0, 0, width_, height_));
    if (cut.isNull() || cut.isEmpty()) return make<Image>(0, 0, 1);
    int x0 = static_cast<int>(cut.minX()), y0 = static_cast<int>(cut.minY());
    int w = static_cast<int>(cut.width()), h = static_cast<int>(cut.height());
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    // Each pass copies one row. In an image 100 pixels wide with x0 = 10 and y0 = 5, the first row
    // starts at index 5 * 100 + 10 = 510.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y0 + y) * width_ + x0, w,
                    px.begin() + static_cast<std::ptrdiff_t>(y) * w);
    return make<Image>(w, h, 1, std::move(px));
}

// At scale 2 the rectangle (5, 5, 10, 10) in points becomes (10, 10, 20, 20) in pixels. The pixel
// crop returns scale 1, so the original scale is put back unless nothing was left.
Ref<Image> Image::croppedToRect(const Rect& rect) const {
    Rect px = AffineTransform::makeScale(scale_, scale_).apply(rect.standardized());
    Ref<Image> cut = croppedToPixelRect(px);
    return cut->pixelWidth() ? cut->withScale(scale_) : cut;
}

// Uses only the alpha of the source and ignores its colours, so it suits images that serve as
// masks. A pixel with alpha 128 tinted opaque red becomes 0x80800000, premultiplied like any
// other.
Ref<Image> Image::tinted(const Color& color) const {
    Color c = color.clamped();
    std::vector<std::uint32_t> px(pixels_.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        double a = (pixels_[i] >> 24) / 255.0 * c.a();
        auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * a * 255.0)); };
        px[i] = (static_cast<std::uint32_t>(std::lround(a * 255.0)) << 24) | (ch(c.r()) << 16) | (ch(c.g()) << 8) |
                ch(c.b());
    }
    return make<Image>(width_, height_, scale_, std::move(px));
}

std::optional<Data> Image::pngData(Error* error) const {
    std::string message;
    Data out = gfx_internal::encodePNG(width_, height_, pixels_, message);
    // Empty output is the encoder's sign of failure, and message then becomes the error text.
    if (out.empty()) {
        setError(error, ImageError::WriteFailed, message);
        return std::nullopt;
    }
    return out;
}

bool Image::writePNG(const std::string& path, Error* error) const {
    // pngData has already filled in the error when encoding fails, so nothing is added here, and
    // the target file has not been opened yet.
    auto data = pngData(error);
    if (!data) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
    // Closing before the check flushes buffered bytes, so a failure that only shows at that point
    // is reported too. A failed open is caught by the same check, as the stream stays in its
    // failed state.
    out.close();
    if (!out) {
        setError(error, ImageError::WriteFailed, "cannot write " + path);
        return false;
    }
    return true;
}

std::string Image::description() const {
    std::string s = "<Image: " + std::to_string(width_) + "x" + std::to_string(height_);
    if (scale_ != 1) s += " @" + shortestDoubleText(scale_) + "x";
    return s + ">";
}

}  // namespace os
