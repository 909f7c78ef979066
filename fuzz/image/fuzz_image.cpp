// Decodes arbitrary bytes as an image: bad input must give an error, and whatever decodes must
// encode to PNG and decode back to the same pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "os/gfx/Image.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_image: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    os::Data bytes(data, data + size);
    os::Error error;
    os::Ref<os::Image> image = os::Image::fromData(bytes, 1, &error);
    if (!image) {
        check(error.domain == os::kImageErrorDomain, "a failure without an image error");
        return 0;
    }
    check(image->pixelWidth() > 0 && image->pixelHeight() > 0, "an empty image decoded");
    auto png = image->pngData();
    check(png.has_value(), "a decoded image does not encode");
    os::Ref<os::Image> back = os::Image::fromData(*png);
    check(back && back->pixelWidth() == image->pixelWidth() && back->pixelHeight() == image->pixelHeight(),
          "the PNG does not read back");
    // Premultiplied pixels survive the round trip only where they are opaque or clear.
    for (std::size_t i = 0; i < image->pixels().size(); ++i) {
        std::uint32_t a = image->pixels()[i] >> 24;
        if (a == 0xFF || a == 0) check(image->pixels()[i] == back->pixels()[i], "pixels changed in a round trip");
    }
    return 0;
}
