#pragma once

#include <cstdint>
#include <string>

namespace backend {

// Writes small RGB PNG files, used for the generated photos.
class PngEncoder {
public:
    // A width x height picture: a vertical gradient of the colour with a darker band, seeded
    // so that different paths give different pictures.
    static std::string picture(int width, int height, std::uint32_t seed);
    static std::string encodeRgb(int width, int height, const std::string& rgb);
};

}  // namespace backend
