/*
 * Recognises and decodes PNG and JPEG data into 32-bit premultiplied pixels with alpha in the top
 * byte, and encodes such pixels as PNG. Both decoders read the header, refuse sizes over the image
 * limits before allocating pixels, then decode and convert. Failures come back as a code and
 * message in Decoded, or as empty data with a message from the encoder. libjpeg's fatal errors
 * arrive by a long jump, which shapes how the JPEG decoder holds its state.
 */
#include "os/gfx/internal/Codecs.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <algorithm>

#include <jpeglib.h>
#include <jerror.h>

#include "os/gfx/Image.h"

namespace os::gfx_internal {

namespace {

constexpr long kCorrupt = static_cast<long>(ImageError::Corrupt);
constexpr long kTooLarge = static_cast<long>(ImageError::TooLarge);

// The parameters are 64-bit and the sides are checked before the product, so w * h can't overflow.
bool sizeAllowed(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= Image::kMaxDimension && h <= Image::kMaxDimension && w * h <= Image::kMaxPixels;
}

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
// leaves the colour unchanged.
std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

Decoded failure(long code, std::string message) {
    Decoded d;
    d.errorCode = code;
    d.message = std::move(message);
    return d;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back out.
struct JpegError {
    // Has to stay the first member: jpegErrorExit gets a pointer to it and casts that to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    // The text is saved before jumping, because decodeJPEG reads it after destroying the decoder.
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings. Those other than the early end of data are ignored, and decoding
// goes on.
void jpegMessage(j_common_ptr info, int level) {
    // Data ending early is only a warning to libjpeg (it pads with grey); we refuse the image.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(info);
}

}  // namespace

bool isPNG(const Data& d) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return d.size() >= 8 && std::memcmp(d.data(), sig, 8) == 0;
}

bool isJPEG(const Data& d) { return d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

Decoded decodePNG(const Data& data) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        return failure(kCorrupt, image.message);
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return failure(kTooLarge, "image too large");
    }
    image.format = PNG_FORMAT_RGBA;
    Decoded d;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    // Read as RGBA bytes into the pixel buffer itself, then premultiplied in place: one buffer
    // of the image's size at a time.
    d.pixels.resize(static_cast<std::size_t>(d.width) * d.height);
    static_assert(sizeof(std::uint32_t) == 4);
    auto* bytes = reinterpret_cast<std::uint8_t*>(d.pixels.data());
    // The size check ensures that libpng writes exactly as many bytes as the buffer holds. A row
    // stride of 0 means tightly packed rows.
    if (PNG_IMAGE_SIZE(image) != d.pixels.size() * 4 || !png_image_finish_read(&image, nullptr, bytes, 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return failure(kCorrupt, message);
    }
    for (std::size_t i = 0; i < d.pixels.size(); ++i) {
        const std::uint8_t* p = bytes + i * 4;
        // Working in place is possible because a pixel's four bytes are read before its own 32-bit
        // value replaces them, and no later pixel is touched.
        d.pixels[i] = premultiplied(p[0], p[1], p[2], p[3]);
    }
    png_image_free(&image);
    return d;
}

Decoded decodeJPEG(const Data& data) {
    // Everything the decoder touches lives on the heap, created before setjmp, so a jump back
    // skips no destructor and reads no stale register.
    struct State {
        jpeg_decompress_struct info;
        JpegError err;
        Decoded result;
        std::vector<JSAMPLE> row;
    };
    auto state = std::make_unique<State>();
    jpeg_decompress_struct& info = state->info;
    info.err = jpeg_std_error(&state->err.mgr);
    state->err.mgr.error_exit = jpegErrorExit;
    state->err.mgr.emit_message = jpegMessage;
    // Replaces libjpeg's default, which prints messages to stderr.
    state->err.mgr.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    // Returns 0 when first called and 1 after jpegErrorExit jumps back from a later libjpeg call.
    // `state` isn't reassigned after this point, so it is still valid in the error branch.
    if (setjmp(state->err.jump)) {
        jpeg_destroy_decompress(&state->info);
        return failure(kCorrupt, state->err.message);
    }
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return failure(kTooLarge, "image too large");
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK but not CMYK to RGB, so four-channel images are requested as
    // CMYK and converted in the loop below.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded& result = state->result;
    result.width = static_cast<int>(info.output_width);
    result.height = static_cast<int>(info.output_height);
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    state->row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {state->row.data()};
        // Taken before the read, which advances output_scanline.
        std::size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        std::uint32_t* out = &result.pixels[y * result.width];
        for (int x = 0; x < result.width; ++x) {
            const JSAMPLE* p = &state->row[static_cast<std::size_t>(x) * info.output_components];
            if (cmyk) {
                // Adobe files store inverted CMYK.
                unsigned k = p[3];
                // With inverted values 255 means no ink, so multiplying by k darkens: 200 with k
                // at 128 gives 100.
                out[x] = premultiplied(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255, 255);
            } else {
                out[x] = premultiplied(p[0], p[1], p[2], 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return std::move(state->result);
}

// Expects premultiplied pixels, no more than width * height of them, since the loop runs over
// `pixels` and not over the buffer. An empty result means failure, with the reason in `message`.
Data encodePNG(int width, int height, const std::vector<std::uint32_t>& pixels, std::string& message) {
    if (width <= 0 || height <= 0) {
        message = "cannot encode an empty image";
        return {};
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint32_t px = pixels[i];
        unsigned a = px >> 24;
        // Undoes the premultiplication with rounding. Alpha 0 would divide by zero and gives 0
        // instead, and a colour above its alpha is capped at 255. Some precision is lost: 200 at
        // alpha 128 was stored as 100 and comes back as 199.
        auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(un((px >> 16) & 0xff));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(un((px >> 8) & 0xff));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(un(px & 0xff));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call just works out the size needed; the second call writes the
    // data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        message = image.message;
        return {};
    }
    Data out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        message = image.message;
        return {};
    }
    // The second call sets `size` to the bytes actually written, so the buffer is cut to that.
    out.resize(size);
    return out;
}

}  // namespace os::gfx_internal
