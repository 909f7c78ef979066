#pragma once
// Private to os/gfx: PNG and JPEG codecs on premultiplied ARGB32 pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "os/base/Value.h"

namespace os::gfx_internal {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB32
    long errorCode = 0;                 // an ImageError value when decoding failed
    std::string message;
};

bool isPNG(const Data& data);
bool isJPEG(const Data& data);
Decoded decodePNG(const Data& data);
Decoded decodeJPEG(const Data& data);
// Empty with `message` set on failure.
Data encodePNG(int width, int height, const std::vector<std::uint32_t>& pixels, std::string& message);

}  // namespace os::gfx_internal
