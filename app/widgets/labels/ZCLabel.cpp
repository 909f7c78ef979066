/*
 * Draws the background and text of a label itself so that the text's vertical place can be chosen.
 * The text is measured first, the baseline adjustment turns the height into a y, and the text is
 * drawn into that rectangle.
 */
#include "app/widgets/labels/ZCLabel.h"

#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

os::Rect ZCLabel::drawnTextRect() const {
    const auto b = bounds();
    const double limit = numberOfLines() == 0 ? 0 : font().lineHeight() * static_cast<double>(numberOfLines());
    os::TextAttributes a;
    a.font = font();
    const double h =
        os::boundingRectWithSize(os::AttributedString(text(), a), {b.size.width, limit}, os::UsesLineFragmentOrigin, font())
            .size.height;
    // Stays 0, the top, for the remaining adjustment. For bounds 50 high and text 21 high,
    // centring gives floor(14.5) = 14 and the bottom placement 29.
    double y = 0;
    if (baselineAdjustment() == os::BaselineAdjustment::AlignCenters) y = std::floor((b.size.height - h) / 2);
    else if (baselineAdjustment() == os::BaselineAdjustment::None) y = b.size.height - h;
    return os::Rect(0, y, b.size.width, h);
}

void ZCLabel::drawRect(os::Context& context, const os::Rect&) {
    context.setFillColor(backgroundColor().value_or(os::Color::clear()));
    context.fillRect(bounds());
    // Set after the background is filled, since both use the fill colour and the text's attributes
    // carry none.
    context.setFillColor(textColor());
    drawTextInRectContext(drawnTextRect(), context);
}

void ZCLabel::drawTextInRectContext(const os::Rect& rect, os::Context& context) const {
    os::TextAttributes a;
    a.font = font();
    os::ParagraphStyle p;
    p.lineBreakMode = lineBreakMode();
    p.alignment = textAlignment();
    a.paragraphStyle = p;
    context.drawText(os::AttributedString(text(), a), rect, {}, font());
}
