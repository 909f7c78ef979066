#pragma once
// The font map text is laid out with: a private font configuration of the DejaVu folder and the
// fallback folder only (ZV_FONT_DIR and ZV_FALLBACK_FONT_DIR override them), no other system
// fonts and no user rules. For code that lays text out with Pango itself and must measure as the
// views do; the Pango headers stay with the caller.

struct _PangoFontMap;

namespace os {

// A new font map; the caller owns it (g_object_unref).
_PangoFontMap* newFontMap();

}  // namespace os
