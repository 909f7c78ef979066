#pragma once
// A label that draws one line of text runs, each in its own font and colour, joined by spaces and
// centred vertically.
#include <string>
#include <vector>

#include "os/gfx/AttributedString.h"
#include "os/ui/Label.h"

class ZCVariableFontsLabel : public os::Label {
public:
    using os::Label::Label;

    void printTextWithFontsAndColors(std::vector<std::string> contents, std::vector<os::Font> fonts,
                                     std::vector<os::Color> colors);
    const std::vector<std::string>& contents() const { return contents_; }
    const std::vector<os::Font>& fonts() const { return fonts_; }
    const std::vector<os::Color>& colors() const { return colors_; }
    // The layout font of the same name and size.
    static os::Font toCTFontRef(const os::Font& font) { return os::Font::fontWithName(font.fontName(), font.pointSize()); }
    // Purple background; creating the label does not call it.
    void sharedInit() { setBackgroundColor(os::Color::purple()); }

    // The runs as drawn and the rectangle they are drawn in.
    os::AttributedString runsText() const;
    os::Rect runsRect() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;

private:
    std::vector<std::string> contents_;
    std::vector<os::Font> fonts_;
    std::vector<os::Color> colors_;
};
