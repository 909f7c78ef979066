/*
 * Draws strings with matching fonts and colours as one line. New lists request a redraw, which
 * builds the text and its rectangle from them. Both builders join the runs by the same rule, so a
 * change to one has to be made in the other, or the rectangle no longer fits the text.
 */
#include "app/widgets/labels/ZCVariableFontsLabel.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

void ZCVariableFontsLabel::printTextWithFontsAndColors(std::vector<std::string> contents, std::vector<os::Font> fonts,
                                                       std::vector<os::Color> colors) {
    contents_ = std::move(contents);
    fonts_ = std::move(fonts);
    colors_ = std::move(colors);
    setNeedsDisplay();
}

// With contents present, the fonts must not be empty: size() - 1 would wrap round and the index
// run past the end. drawRect checks this before calling.
os::AttributedString ZCVariableFontsLabel::runsText() const {
    os::AttributedString text;
    for (std::size_t i = 0; i < contents_.size(); ++i) {
        os::TextAttributes a;
        // A short list repeats its last entry: 4 strings with 2 fonts use fonts 0, 1, 1, 1.
        a.font = toCTFontRef(fonts_[std::min(i, fonts_.size() - 1)]);
        // Without colours the runs take the label's text colour.
        a.color = colors_.empty() ? textColor() : colors_[std::min(i, colors_.size() - 1)];
        text.append(i + 1 < contents_.size() ? contents_[i] + " " : contents_[i], a);
    }
    return text;
}

os::Rect ZCVariableFontsLabel::runsRect() const {
    const auto b = bounds();
    double width = 0, height = 0;
    for (std::size_t i = 0; i < contents_.size(); ++i) {
        const auto& font = fonts_[std::min(i, fonts_.size() - 1)];
        const std::string run = i + 1 < contents_.size() ? contents_[i] + " " : contents_[i];
        os::TextAttributes a;
        a.font = font;
        const auto r = os::boundingRectWithSize(os::AttributedString(run, a), b.size, os::UsesLineFragmentOrigin, font);
        // Runs stand side by side, so widths add up and the tallest sets the height: 30 × 14 and
        // 20 × 20 give 50 × 20, at y 10 in bounds 40 high.
        width += r.size.width;
        height = std::max(height, r.size.height);
    }
    const double y = height > b.size.height ? 0 : (b.size.height - height) / 2;
    return os::Rect(0, y, width, height);
}

void ZCVariableFontsLabel::drawRect(os::Context& context, const os::Rect& rect) {
    if (contents_.empty() || fonts_.empty()) {
        os::Label::drawRect(context, rect);
        return;
    }
    os::TextContainer one;
    // The rectangle is only as wide as the measured runs, so wrapping could break the line.
    one.wraps = false;
    context.drawText(runsText(), runsRect(), one, fonts_.front());
}
