#pragma once
// How a chart's text is set: font by name and size, colour and alignment.
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"

namespace os::kit {

struct PlotTextStyle {
    std::string fontName = "Helvetica";
    double fontSize = 12;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;

    Font font() const { return Font::fontWithName(fontName, fontSize); }
    bool operator==(const PlotTextStyle& o) const {
        return fontName == o.fontName && fontSize == o.fontSize && color == o.color && alignment == o.alignment;
    }
};

}  // namespace os::kit
