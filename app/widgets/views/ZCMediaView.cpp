/*
 * Draws an image with a title laid over its lower edge. drawRect() takes its geometry from
 * contentRect() and bandRect(), then paints picture, band and text in that order, so that each
 * lies on top of the one before. The image and title setters ask for a redraw only when the value
 * differs.
 */
#include "app/widgets/views/ZCMediaView.h"

#include "os/gfx/Context.h"

ZCMediaView::ZCMediaView(const os::Rect& frame) : os::View(frame) {}

void ZCMediaView::setImage(os::Ref<os::Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ZCMediaView::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    setNeedsDisplay();
}

os::Rect ZCMediaView::contentRect() const {
    const auto b = bounds();
    const auto& i = contentInsets_;
    return os::Rect(b.origin.x + i.left, b.origin.y + i.top, b.size.width - i.left - i.right, b.size.height - i.top - i.bottom);
}

os::Rect ZCMediaView::bandRect() const {
    const auto c = contentRect();
    // The height follows the line count, not the text: two lines of height 20 with insets of 4
    // above and below make 48, even for an empty title.
    const double band = titleNumberOfLines_ * titleFont_.lineHeight() + titleInsets_.top + titleInsets_.bottom;
    return os::Rect(c.origin.x, c.maxY() - band, c.size.width, band);
}

void ZCMediaView::drawRect(os::Context& context, const os::Rect&) {
    const auto c = contentRect();
    if (image_) context.drawImage(*image_, c);
    const auto band = bandRect();
    if (!titleShadow_) {
        context.setFillColor(os::Color::withWhite(0, 0.5));
        context.fillRect(band);
    } else {
        // Without the dark band, white letters could vanish on a bright picture; the black stroke
        // around them keeps them readable.
        context.setTextDrawingMode(os::TextDrawingMode::FillStroke);
        context.setStrokeColor(os::Color::black());
    }
    context.setFillColor(os::Color::white());
    os::TextAttributes a;
    a.font = titleFont_;
    os::ParagraphStyle p;
    p.lineBreakMode = os::LineBreakMode::WordWrap;
    p.alignment = os::TextAlignment::Left;
    a.paragraphStyle = p;
    // The band less the title insets; its height comes back to exactly the line count times the
    // line height.
    const os::Rect text(c.origin.x + titleInsets_.left, band.origin.y + titleInsets_.top,
                        c.size.width - titleInsets_.left - titleInsets_.right,
                        titleNumberOfLines_ * titleFont_.lineHeight());
    context.drawText(os::AttributedString(title_, a), text, {}, titleFont_);
}
