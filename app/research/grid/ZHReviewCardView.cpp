/*
 * Draws the pros and cons as stacked paragraphs, or a single sentence when both texts are empty.
 * Each paragraph takes its measured height, cut to the room left on the card.
 */
#include "app/research/grid/ZHReviewCardView.h"

#include "os/device/ImageRegistry.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

std::string ZHReviewCardView::cleaned(const std::string& text) {
    std::string out = text;
    // The search restarts from the front after each erase, so a tag formed by the join is found
    // too: "<<p>p>" becomes "<p>" and then nothing.
    for (const char* tag : {"<p>", "</p>"})
        for (auto at = out.find(tag); at != std::string::npos; at = out.find(tag)) out.erase(at, std::string(tag).size());
    return out;
}

void ZHReviewCardView::drawRect(os::Context& context, const os::Rect&) {
    auto b = bounds();
    if (auto background = os::ImageRegistry::imageNamed(kBackgroundImage))
        context.drawImageAtPoint(*background, {8, 8});
    // Cleaned before the empty test, so a text of "<p></p>" counts as no review.
    pros_ = cleaned(pros_);
    cons_ = cleaned(cons_);
    const double w = b.size.width - 30;
    const os::Color grey = os::Color::withWhite(0.333);
    const os::Font body = os::Font::fontWithName("Helvetica", 13);
    if (!pros_.empty() || !cons_.empty()) {
        const os::Font heading = os::Font::fontWithName("Helvetica-Bold", 15);
        const os::Color blue = os::Color::withRGBA(0, 0.302, 0.6);
        double y = 15;
        for (auto [title, text] : {std::pair<const char*, const std::string*>{"PROS", &pros_}, {"CONS", &cons_}}) {
            os::AttributedString paragraph(title, os::TextAttributes{.font = heading, .color = blue});
            paragraph.append(" " + *text, os::TextAttributes{.font = body, .color = grey});
            // On a card 200 high the first paragraph has 200 - 14 - 15 = 171 points. If it takes
            // 60, the next starts at 82 with 104 left.
            double room = b.size.height - 14 - y;
            if (room <= 0) break;
            auto size = os::boundingRectWithSize(paragraph, {w, room}, os::UsesLineFragmentOrigin, body).size;
            double h = std::min(size.height, room);
            context.drawText(paragraph, os::Rect(15, y, w, h), {}, body);
            y += h + 7;
        }
        return;
    }
    os::AttributedString sentence(kNoReviewText, os::TextAttributes{.font = body, .color = grey});
    auto size = os::boundingRectWithSize(sentence, {w, 500}, os::UsesLineFragmentOrigin, body).size;
    context.drawText(sentence, os::Rect((w - size.width) / 2, (b.size.height - size.height) / 2, w, size.height), {},
                     body);
}
