/*
 * Builds a PNG file in memory as a byte string. The picture function paints an RGB buffer from a
 * seed and hands it to the encoder, which prefixes each row with a filter byte, deflates the rows
 * with zlib and wraps the result in length-and-checksum chunks. No state is kept between calls, so
 * equal arguments give equal pixels.
 */
#include "backend/src/PngEncoder.h"

#include <zlib.h>

#include <algorithm>

namespace backend {

namespace {

void put32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts only the data, while the CRC covers the four type bytes and the data, which is
// why both are joined in body first. Empty data still yields a complete 12-byte chunk.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

// Expects rgb to hold width * height * 3 bytes, row by row from the top with no padding.
std::string PngEncoder::encodeRgb(int width, int height, const std::string& rgb) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        raw.append(rgb, static_cast<std::size_t>(y) * width * 3, static_cast<std::size_t>(width) * 3);
    }
    // The bound is the worst case for deflate, so the buffer always has room; compress2 then puts
    // the real length in size, and the resize drops the unused tail.
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6);
    packed.resize(size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

std::string PngEncoder::picture(int width, int height, std::uint32_t seed) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Each channel takes its own byte of the seed and lands in 60 to 219. Shade never exceeds 1,
    // so the products below fit in a byte.
    int r = 60 + static_cast<int>(seed % 160), g = 60 + static_cast<int>((seed >> 8) % 160),
        b = 60 + static_cast<int>((seed >> 16) % 160);
    std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
    // For height 10 the darker band is rows 6 and 7; for height 1 or 2 both bounds coincide and
    // there is no band.
    int bandTop = height * 3 / 5, bandBottom = height * 4 / 5;
    for (int y = 0; y < height; ++y) {
        double shade = 0.7 + 0.3 * (height > 1 ? double(y) / (height - 1) : 0);
        if (y >= bandTop && y < bandBottom) shade *= 0.45;
        for (int x = 0; x < width; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
            rgb[i] = static_cast<char>(static_cast<int>(r * shade));
            rgb[i + 1] = static_cast<char>(static_cast<int>(g * shade));
            rgb[i + 2] = static_cast<char>(static_cast<int>(b * shade));
        }
    }
    return encodeRgb(width, height, rgb);
}

}  // namespace backend
