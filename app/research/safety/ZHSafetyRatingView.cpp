/*
 * Draws a rating as a row of five star glyphs, or as a text when the rating is -1. setRating
 * stores the number and asks for a redraw; drawRect then picks the colour for empty stars and
 * calls drawStarOutOf5, which gets the state of the stars from starsForRating.
 */
#include "app/research/safety/ZHSafetyRatingView.h"

#include <cmath>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"

namespace {
const char* const kStarGlyph = "\u2605";
}  // namespace

void ZHSafetyRatingView::setRating(std::optional<double> rating) {
    // A missing rating becomes 0 and shows five empty stars; the "Not Tested" text needs an
    // explicit -1.
    rating_ = rating.value_or(0);
    setNeedsDisplay();
}

std::array<ZHSafetyRatingView::Star, 5> ZHSafetyRatingView::starsForRating(double rating) {
    std::array<Star, 5> stars{};
    for (int i = 0; i < 5; ++i) {
        double d = rating - i;
        // With 3.5 the differences are 3.5, 2.5, 1.5, 0.5 and -0.5, so three stars are full, one
        // is half and the last is empty. A rating of 3.2 rounds down to three stars and 3.8 up to
        // four.
        stars[i] = d < 0.3 ? Star::Empty : d > 0.7 ? Star::Full : Star::Half;
    }
    return stars;
}

void ZHSafetyRatingView::awakeFromNib() {
    os::Label::awakeFromNib();
    showStarRatings_ = true;
    hideEmptyStarRatings_ = false;
}

void ZHSafetyRatingView::drawRect(os::Context& context, const os::Rect&) {
    drawStarOutOf5(rating_, hideEmptyStarRatings_ ? os::Color::clear() : os::Color::lightGray(),
                   std::string(kNotTestedText), context);
}

void ZHSafetyRatingView::drawStarOutOf5(double rating, const os::Color& emptyColor,
                                        const std::optional<std::string>& naText, os::Context& context) {
    double W = bounds().size.width, H = bounds().size.height;
    os::ParagraphStyle paragraph{.alignment = os::TextAlignment::Center, .lineBreakMode = os::LineBreakMode::Clip};
    if (rating == -1 && naText) {
        paragraph.lineBreakMode = lineBreakMode();
        paragraph.alignment = textAlignment();
        // The text starts a tenth of the height down, and the same amount comes off its box so
        // that it still ends at the bottom edge.
        double top = std::floor(H * 0.1);
        os::AttributedString text(*naText, os::TextAttributes{.font = font().fontWithSize(14),
                                                               .color = textColor(),
                                                               .paragraphStyle = paragraph});
        context.drawText(text, os::Rect(0, top, W, H - top), {}, font().fontWithSize(14));
        return;
    }
    double h = font().lineHeight();
    // Each star has a cell as wide as the font's line height. For W = 200 and h = 20 the row is
    // 100 wide, so it starts at 50 when centred, at 100 when right aligned and otherwise at 0.
    double x = textAlignment() == os::TextAlignment::Center  ? (W - 5 * h) / 2
               : textAlignment() == os::TextAlignment::Right ? W - 5 * h
                                                             : 0;
    auto draw = [&](const os::Color& color, const os::Rect& r) {
        os::AttributedString star(kStarGlyph,
                                  os::TextAttributes{.font = font(), .color = color, .paragraphStyle = paragraph});
        context.drawText(star, r, {}, font());
    };
    auto stars = starsForRating(rating);
    for (int i = 0; i < 5; ++i) {
        os::Color color = stars[i] == Star::Full ? textColor() : emptyColor;
        // A faint white copy, shifted right and down, lies under the star. It is left out for a
        // clear colour, as it would otherwise reveal a star that is to stay hidden.
        if (!(color == os::Color::clear()))
            draw(os::Color::withWhite(1, 0.08), os::Rect(x + std::floor(h * 0.1), std::floor(H * 0.1), h, H));
        draw(color, os::Rect(x, 0, h, H));
        if (stars[i] == Star::Half) {
            // The left half of the same star, drawn over the empty one.
            context.saveGState();
            // The clip must end with this star, so it sits between save and restore; left in place
            // it would cut off the stars to the right.
            context.clipToRect(os::Rect(x, 0, h / 2, H));
            draw(textColor(), os::Rect(x, 0, h, H));
            context.restoreGState();
        }
        x += h;
    }
}
