#pragma once
// A label: plain or attributed text drawn in its bounds, vertically centred by default.
#include <memory>
#include <optional>
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Font.h"
#include "os/ui/View.h"

namespace os {

class TextLayout;

enum class BaselineAdjustment { AlignBaselines, AlignCenters, None };

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    const std::string& text() const { return text_; }
    // Replaces any attributed text.
    void setText(std::string text);
    // The attributed text when one was set; otherwise the text with no attributes. Runs without
    // attributes draw in the label's font and colour.
    AttributedString attributedText() const;
    bool hasAttributedText() const { return attributed_.has_value(); }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color) { highlightedTextColor_ = color; textChanged(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; textChanged(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; textChanged(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; textChanged(); }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m) { lineBreakMode_ = m; textChanged(); }
    // 0 means any number of lines.
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long n) { numberOfLines_ = n < 0 ? 0 : n; textChanged(); }
    BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(BaselineAdjustment b) { baselineAdjustment_ = b; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; drawn_.reset(); }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f) { minimumScaleFactor_ = f; drawn_.reset(); }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

    // The rectangle the text takes within `bounds`, for at most `lines` lines (0: any).
    virtual Rect textRectForBounds(const Rect& bounds, long lines) const;
    // Draws the text in `rect` (vertically centred); override to draw differently.
    virtual void drawTextInRect(Context& context, const Rect& rect);

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void applyAppearance() override;
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    std::string accessibilityLabel() const override;

    // The text as drawn: label defaults filled into every run.
    AttributedString resolvedText() const;
    // The size `text` takes in this label (its font, colour, alignment and line breaks) wrapped at
    // `width` with no height limit, laid out as the label lays it out to draw it: a label of that
    // size showing that text then draws this very layout.
    Size textSizeForWidth(const std::string& text, double width) const;

private:
    AttributedString resolved(const AttributedString& plain) const;
    // What the text is drawn from changed: the kept layout goes, and the label draws again.
    void textChanged();
    // The text laid out as it is drawn in a rectangle of `size`; none when there is no text.
    std::optional<TextLayout> layOutText(Size size) const;

    // The layout last drawn and the size of the rectangle it was drawn in, kept while nothing it
    // was made from changes.
    std::shared_ptr<const TextLayout> drawn_;
    Size drawnSize_;

    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    long numberOfLines_ = 1;
    BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::AlignBaselines;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace os
