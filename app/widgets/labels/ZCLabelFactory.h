#pragma once
// Labels as the screens build them in code: a frame, a font and a text colour; each screen adds
// what its own labels need on top.
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"
#include "os/gfx/Geometry.h"

namespace os {
class Label;
}

namespace zclabel {

// The system font of `size`, bold or regular.
os::Font systemFont(double size, bool bold);

os::Ref<os::Label> make(const os::Rect& frame, const os::Font& font, const os::Color& color);
// The colour as 0xRRGGBB.
os::Ref<os::Label> make(const os::Rect& frame, const os::Font& font, unsigned hex);
// The system font of `size`, bold or regular.
os::Ref<os::Label> make(const os::Rect& frame, double size, bool bold, const os::Color& color);
os::Ref<os::Label> make(const os::Rect& frame, double size, bool bold, unsigned hex);

// A centred message of at most `lines` lines (0: any number) in the system font of `size`, hidden
// until the screen has nothing else to show; `autoresizing` as os::View's mask.
os::Ref<os::Label> message(const os::Rect& frame, const std::string& text, double size, unsigned hex, long lines,
                           unsigned autoresizing = 0);

}  // namespace zclabel
