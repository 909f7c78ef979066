#pragma once
// Private to os/gfx: the single font map and measuring context, loading only the DejaVu fonts
// with hinting off so that metrics are identical everywhere. Every Pango call is made while
// holding textLock(): the font map and contexts are not thread-safe.

#include <mutex>

#include <pango/pangocairo.h>

#include "os/gfx/Font.h"

namespace os::gfx_internal {

std::recursive_mutex& textLock();
// The shared measuring context (scale 1, points); call with textLock() held.
PangoContext* measureContext();
// A new description (free with pango_font_description_free).
PangoFontDescription* describe(const Font& font);
// Font options used for every layout and for rendering text.
const cairo_font_options_t* fontOptions();

}  // namespace os::gfx_internal
