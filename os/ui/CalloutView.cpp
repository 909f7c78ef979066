/*
 * Builds a fixed-height balloon that is refilled each time it is shown. showFor lays out from left
 * to right, with x as the running edge, and the final x becomes the width. drawRect then fills the
 * bounds with a rounded shape.
 */
#include "os/ui/CalloutView.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/ui/AnnotationView.h"
#include "os/ui/Label.h"

namespace os {

namespace {
constexpr double kPadding = 8;
constexpr double kHeight = 44;
constexpr double kAccessorySide = 30;
}  // namespace

CalloutView::CalloutView() : View(Rect(0, 0, 120, kHeight)) {
    title_ = make<Label>();
    title_->setFont(Font::boldSystemFont(15));
    title_->setTextColor(Color::white());
    subtitle_ = make<Label>();
    subtitle_->setFont(Font::systemFont(12));
    subtitle_->setTextColor(Color::white());
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

// Lays the callout out for the view's annotation and places it centred above the view.
void CalloutView::showFor(AnnotationView& view) {
    // Walks a copy, since each removal changes the list of subviews. This also drops the
    // accessories of the view shown before.
    for (auto& v : std::vector<Ref<View>>(subviews())) v->removeFromSuperview();
    addSubview(title_);
    addSubview(subtitle_);
    const auto& a = view.annotation();
    title_->setText(a ? a->title().value_or("") : "");
    subtitle_->setText(a ? a->subtitle().value_or("") : "");
    // The huge width lets each label report its full one-line width; the wider one counts, up to
    // 240.
    double textWidth = std::max(title_->sizeThatFits({1e6, 20}).width, subtitle_->sizeThatFits({1e6, 20}).width);
    textWidth = std::min(textWidth, 240.0);
    double x = kPadding;
    if (auto left = view.leftCalloutAccessoryView()) {
        left->setFrame(Rect(x, (kHeight - kAccessorySide) / 2, kAccessorySide, kAccessorySide));
        addSubview(left);
        x += kAccessorySide + kPadding;
    }
    bool hasSubtitle = !subtitle_->text().empty();
    // Without a subtitle the title is centred: (44 - 20) / 2 = 12.
    title_->setFrame(Rect(x, hasSubtitle ? 4 : (kHeight - 20) / 2, textWidth, 20));
    subtitle_->setFrame(Rect(x, 24, textWidth, 16));
    subtitle_->setHidden(!hasSubtitle);
    x += textWidth + kPadding;
    if (auto right = view.rightCalloutAccessoryView()) {
        right->setFrame(Rect(x, (kHeight - kAccessorySide) / 2, kAccessorySide, kAccessorySide));
        addSubview(right);
        x += kAccessorySide + kPadding;
    }
    Rect anchor = view.frame();
    Point offset = view.calloutOffset();
    // With 100 points of text and no accessories x is 8 + 100 + 8 = 116, so the balloon starts 58
    // left of the middle and ends 4 above the view.
    setFrame(Rect(anchor.midX() - x / 2 + offset.x, anchor.minY() - kHeight - 4 + offset.y, x, kHeight));
    setNeedsDisplay();
}

void CalloutView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    context.setFillColor(Color::withWhite(0.15, 0.9));
    context.beginPath();
    context.addRoundedRect(bounds(), 8);
    context.fillPath();
}

}  // namespace os
