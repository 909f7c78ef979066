/*
 * Holds a label's text, fills in the label's own style where the text has none, and measures and
 * draws the result. Setters that affect the drawn text drop the kept layout; drawRect passes the
 * bounds to drawTextInRect, which calls layOutText when there is no layout for that size. The
 * measuring methods lay the text out afresh in the label's unshrunk font and leave the kept layout
 * alone.
 */
#include "os/ui/Label.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Appearance.h"

namespace os {

Label::Label() : Label(Rect::zero()) {}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    textChanged();
}

AttributedString Label::attributedText() const {
    if (attributed_) return *attributed_;
    return AttributedString(text_);
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    // text_ mirrors the attributed string, so text() and accessibilityLabel() work for both kinds.
    // Passing nullopt empties the label; it does not bring back an earlier plain text.
    text_ = attributed_ ? attributed_->string() : std::string();
    textChanged();
}

void Label::setFont(const Font& font) {
    font_ = font;
    textChanged();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    textChanged();
}

void Label::textChanged() {
    drawn_.reset();
    setNeedsDisplay();
}

AttributedString Label::resolvedText() const { return resolved(attributedText()); }

// Builds the string with the label's style over its whole length, then lays each run's own
// attributes on top of that base.
AttributedString Label::resolved(const AttributedString& plain) const {
    TextAttributes base;
    base.font = font_;
    Color color = textColor_;
    if (highlighted_ && highlightedTextColor_) color = *highlightedTextColor_;
    // This comes after the highlight choice, so the highlighted colour in the base is dimmed as
    // well: an alpha of 0.8 becomes 0.4.
    if (!enabled_) color = color.colorWithAlpha(color.a() * 0.5);
    base.color = color;
    ParagraphStyle para;
    para.alignment = alignment_;
    para.lineBreakMode = lineBreakMode_;
    base.paragraphStyle = para;
    AttributedString out(plain.string(), base);
    for (const auto& run : plain.runs()) {
        // Such a run already has the base style from the construction of out.
        if (run.attributes.empty()) continue;
        TextAttributes merged = base.mergedWith(run.attributes);
        // The highlight colour wins even over a colour the run sets itself.
        if (highlighted_ && highlightedTextColor_) merged.color = *highlightedTextColor_;
        out.setAttributes(merged, run.range);
    }
    return out;
}

namespace {

// A single line does not wrap, so the two wrapping modes are replaced by clipping there. In the
// other cases the container carries no mode of its own. A count of 0 means any number of lines and
// therefore wraps.
TextContainer containerFor(Size size, long lines, LineBreakMode mode) {
    TextContainer c;
    c.size = size;
    c.maximumNumberOfLines = static_cast<int>(lines);
    c.wraps = lines != 1;
    c.lineBreakMode = lines == 1 && (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap)
                          ? std::optional<LineBreakMode>(LineBreakMode::Clip)
                          : std::nullopt;
    return c;
}

}  // namespace

Size Label::textSizeForWidth(const std::string& text, double width) const {
    AttributedString resolvedText = resolved(AttributedString(text));
    if (resolvedText.length() == 0) return {0, 0};
    return TextLayout(resolvedText, containerFor({width, 0}, numberOfLines_, lineBreakMode_), font_).size();
}

Rect Label::textRectForBounds(const Rect& bounds, long lines) const {
    AttributedString text = resolvedText();
    if (text.length() == 0) return Rect(bounds.origin, Size{0, 0});
    TextContainer c = containerFor({bounds.size.width, bounds.size.height}, lines, lineBreakMode_);
    TextLayout layout(text, c, font_);
    // The size is cut to the bounds: text 120 wide in bounds 100 wide reports 100. The origin
    // stays that of the bounds, without the vertical centring used for drawing.
    Size s = layout.size();
    return Rect(bounds.origin, Size{std::min(s.width, bounds.size.width), std::min(s.height, bounds.size.height)});
}

void Label::drawTextInRect(Context& context, const Rect& rect) {
    // The text (and its shadow) is clipped to `rect`: outside the clip, with a point to spare,
    // nothing of it would show, so it is not laid out. A recording context still records it.
    if (!context.isRecording()) {
        Rect clip = context.clipBoundingBox();
        if (clip.isNull() || !clip.insetBy(-1, -1).intersects(rect)) return;
    }
    if (rect.isEmpty()) return;
    // The layout depends on the size but not the origin, so a label that only moves reuses it.
    // With no text drawn_ stays empty, and the next draw asks layOutText again, which returns
    // early.
    if (!drawn_ || !(drawnSize_ == rect.size)) {
        drawn_.reset();
        drawnSize_ = rect.size;
        if (auto layout = layOutText(rect.size)) drawn_ = std::make_shared<const TextLayout>(std::move(*layout));
    }
    if (!drawn_) return;
    const TextLayout& layout = *drawn_;
    // Text taller than rect spills equally at both ends: 30 high in 20 starts 5 above the top, and
    // the clip below cuts both ends.
    double y = rect.origin.y + (rect.size.height - layout.size().height) / 2;
    context.saveGState();
    context.clipToRect(rect);
    if (shadowColor_) context.setShadow(shadowOffset_, 0, *shadowColor_);
    context.drawTextLayout(layout, {rect.origin.x, y});
    context.restoreGState();
}

// May shrink the font first, which applies only when adjustsFontSize_ is set and the minimum scale
// is above 0.
std::optional<TextLayout> Label::layOutText(Size size) const {
    AttributedString text = resolvedText();
    if (text.length() == 0) return std::nullopt;
    const Rect rect(Point{0, 0}, size);
    Font font = font_;
    if (adjustsFontSize_ && minimumScaleFactor_ > 0) {
        // One line: shrink until the text is as wide as the label; several lines: until the lines
        // it wraps into fit the label without truncation.
        auto tooBig = [&](double scale) {
            Font f = font_.fontWithSize(font_.pointSize() * scale);
            // This measures the bare string in one font, as the shrunk text is later drawn; fonts
            // set on single runs do not count.
            if (numberOfLines_ == 1) return sizeWithFont(text.string(), f).width > rect.size.width;
            AttributedString scaled = text;
            TextAttributes a;
            a.font = f;
            scaled.addAttributes(a, {0, scaled.length()});
            return TextLayout(scaled, containerFor(rect.size, numberOfLines_, lineBreakMode_), f).isTruncated();
        };
        // The scale falls in steps of 0.05 and stops at the minimum: with 0.88 it goes 1, 0.95,
        // 0.9, 0.88. The minimum itself is not tested, so the text may still be too big there.
        double scale = 1;
        while (scale > minimumScaleFactor_ && tooBig(scale)) scale = std::max(minimumScaleFactor_, scale - 0.05);
        // Once shrunk, the whole text takes the one scaled font, including runs that had their
        // own. At scale 1 the runs keep theirs.
        if (scale < 1) {
            font = font_.fontWithSize(font_.pointSize() * scale);
            TextAttributes a;
            a.font = font;
            text.addAttributes(a, {0, text.length()});
        }
    }
    return TextLayout(text, containerFor(rect.size, numberOfLines_, lineBreakMode_), font);
}

void Label::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    drawTextInRect(context, bounds());
}

Size Label::sizeThatFits(Size size) const {
    AttributedString text = resolvedText();
    if (text.length() == 0) return {0, 0};
    // A single line ignores the offered width and reports its natural one; several lines wrap at
    // it. The offered height is never used.
    Size limit{numberOfLines_ == 1 ? 0 : size.width, 0};
    TextLayout layout(text, containerFor(limit, numberOfLines_, lineBreakMode_), font_);
    return layout.size();
}

Size Label::intrinsicContentSize() const {
    return sizeThatFits({preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : 0, 0});
}

std::string Label::accessibilityLabel() const {
    std::string set = View::accessibilityLabel();
    return set.empty() ? text_ : set;
}

void Label::applyAppearance() {
    View::applyAppearance();
    // Records are applied in order after the base class's, so a later one for the same property
    // wins. A value of another type than the property needs is skipped.
    for (const auto& r : Appearance::recordsFor(*this)) {
        if (r.property == "textColor") {
            if (auto c = std::get_if<Color>(&r.value)) setTextColor(*c);
        } else if (r.property == "font") {
            if (auto f = std::get_if<Font>(&r.value)) setFont(*f);
        }
    }
}

}  // namespace os
