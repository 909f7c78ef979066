/*
 * Draws a tab's caption over its gradient, with the badge count added to the name when there is
 * one.
 */
#include "app/widgets/menus/ZCTabFolderLayer.h"

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

std::string ZCTabFolderLayer::displayText() const {
    return badge_ == 0 ? name() : name() + " (" + std::to_string(badge_) + ")";
}

void ZCTabFolderLayer::drawInContext(os::Context& context) const {
    // The gradient goes first so that the text lands on top of it.
    os::GradientLayer::drawInContext(context);
    os::TextAttributes a;
    a.font = textFont_;
    os::ParagraphStyle p;
    p.lineBreakMode = os::LineBreakMode::Clip;
    p.alignment = os::TextAlignment::Center;
    a.paragraphStyle = p;
    const os::AttributedString text(displayText(), a);
    const auto b = bounds();
    // The measured height centres the text vertically: 14 high in a layer 40 high starts at (40 -
    // 14) / 2 = 13.
    const double h = os::boundingRectWithSize(text, b.size, os::UsesLineFragmentOrigin, textFont_).size.height;
    context.setFillColor(textColor_);
    context.setLineWidth(1);
    context.drawText(text, os::Rect(0, (b.size.height - h) / 2, b.size.width, h), {}, textFont_);
}
