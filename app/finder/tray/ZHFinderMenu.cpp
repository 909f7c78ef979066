/*
 * Paints a button by hand: a three-part background picture chosen by the highlight state, then a
 * single centred line of text on top. The centre picture keeps its own width and fixes where the
 * two side pictures end, so it is measured first. The label's own text, font and colours are used,
 * but its inherited drawing is not called.
 */
#include "app/finder/tray/ZHFinderMenu.h"

#include <cmath>

#include "os/device/ImageRegistry.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

void ZHFinderMenu::drawRect(os::Context& context, const os::Rect&) {
    const std::string state = isHighlighted() ? "selected" : "unselected";
    auto b = bounds();
    auto middle = os::ImageRegistry::imageNamed("facet_mainbutton_" + state + "_middle.png");
    // Without a middle picture the side pieces meet at half the width. With one, a 100 wide button
    // and a 21 wide middle give floor(79 / 2) = 39, so left covers 0 to 39, middle 39 to 60 and
    // right 60 to 100.
    double midX = b.size.width / 2, midW = 0;
    if (middle) {
        midW = middle->size().width;
        midX = std::floor((b.size.width - midW) / 2);
        context.drawImage(*middle, os::Rect(midX, 0, midW, middle->size().height));
    }
    if (auto left = os::ImageRegistry::imageNamed("facet_mainbutton_" + state + "_left.png"))
        context.drawImage(*left, os::Rect(0, 0, midX, left->size().height));
    if (auto right = os::ImageRegistry::imageNamed("facet_mainbutton_" + state + "_right.png"))
        context.drawImage(*right, os::Rect(midX + midW, 0, b.size.width - midX - midW, right->size().height));
    double w = b.size.width - 20;
    os::AttributedString label(text(), os::TextAttributes{.font = font(), .color = isHighlighted() && highlightedTextColor()
                                                                                      ? *highlightedTextColor()
                                                                                      : textColor()});
    double h = os::boundingRectWithSize(label, {w, b.size.height}, os::UsesLineFragmentOrigin, font()).size.height;
    os::TextContainer container;
    container.maximumNumberOfLines = 1;
    container.alignment = os::TextAlignment::Center;
    container.lineBreakMode = os::LineBreakMode::TruncateTail;
    // Centres in the height less 10, so the text sits 5 points above the true middle: a height of
    // 50 and text of 16 give y = 12.
    context.drawText(label, os::Rect(10, std::floor((b.size.height - 10 - h) / 2), w, h), container, font());
}
