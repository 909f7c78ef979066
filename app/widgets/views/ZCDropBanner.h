#pragma once
// A one-line notice that drops in over the top of a view: white bold text on a 44-point strip
// `width` wide, sliding down in `slide` seconds, kept 1.5 s, sliding back up and removed.
#include <string>

#include "os/gfx/Color.h"

namespace os {
class View;
}  // namespace os

class ZCDropBanner {
public:
    static constexpr double kHeight = 44;
    static void show(os::View& parent, double width, const std::string& text, double slide,
                     const os::Color& background = os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
};
