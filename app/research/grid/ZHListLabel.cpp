/*
 * Stacks the items downwards, measuring each against the label's width and the height still left;
 * itemTops repeats drawRect's arithmetic so that the positions match, and a change to one must be
 * made in the other.
 */
#include "app/research/grid/ZHListLabel.h"

#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

std::vector<double> ZHListLabel::itemTops() const {
    std::vector<double> tops;
    double y = 0, remaining = bounds().size.height;
    for (const auto& item : items_) {
        tops.push_back(y);
        // Unlike drawRect, this goes on once the height is used up, so there is one top per item;
        // the clamp keeps the measuring height from going negative.
        auto h = os::boundingRectWithSize(os::AttributedString(item), {bounds().size.width, std::max(0.0, remaining)},
                                          os::UsesLineFragmentOrigin, font_)
                     .size.height;
        y += h + itemSpacing_;
        remaining -= h + itemSpacing_;
    }
    return tops;
}

void ZHListLabel::drawRect(os::Context& context, const os::Rect&) {
    double y = 0, remaining = bounds().size.height;
    for (const auto& item : items_) {
        if (remaining <= 0) break;
        os::AttributedString text(item, os::TextAttributes{.font = font_, .color = os::Color::black()});
        auto size = os::boundingRectWithSize(text, {bounds().size.width, remaining}, os::UsesLineFragmentOrigin, font_).size;
        context.drawText(text, os::Rect(0, y, size.width, size.height), {}, font_);
        y += size.height + itemSpacing_;
        remaining -= size.height + itemSpacing_;
    }
}
