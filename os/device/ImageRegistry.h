#pragma once
// Named images: the application's image resources and placeholders registered by tests or
// scenes. imageNamed works with or without the extension, caches what it loads, and gives nullptr
// when there is no such image. Images keep their name so tests can tell them apart.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {

class Image;

class ImageRegistry {
public:
    // A registered image, else "<name>.png" or "<name>.jpg" in the main bundle (also under
    // "images/"), preferring "@2x" files on a retina screen; nullptr when none exists.
    static Ref<Image> imageNamed(std::string_view name);
    // The image of `name` for the device: on a 4-inch phone the "-568h" variant when it exists,
    // else the plain one.
    static Ref<Image> imageNamedForDevice(std::string_view name);

    static void registerImage(std::string_view name, Ref<Image> image);
    // A small flat bitmap standing in for a resource.
    static Ref<Image> registerPlaceholder(std::string_view name, Size size = {10, 10}, Color color = Color::gray());
    static void registerPlaceholders(const std::vector<std::string>& names, Size size = {10, 10});
    static void unregisterImage(std::string_view name);

    // The name an image was found or registered under; nullopt for images made otherwise.
    static std::optional<std::string> nameOfImage(const Ref<Image>& image);
    // The file path an image was loaded from, when it came from the bundle.
    static std::optional<std::string> pathOfImage(std::string_view name);

    static void reset();
};

}  // namespace os
