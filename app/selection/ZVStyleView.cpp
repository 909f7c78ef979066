/*
 * Styles the bar's two labels when it wakes and later fills them from a style. Either label may be
 * unset, and a null style or a missing name clears the text.
 */
#include "app/selection/ZVStyleView.h"

#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "os/ui/ViewAnimation.h"

void ZVStyleView::awakeFromNib() {
    os::View::awakeFromNib();
    setAccessibilityLabel("Selected Style");
    if (trimLabel_) {
        trimLabel_->setAccessibilityLabel("Selected Style Trim");
        trimLabel_->setTextColor(os::Color::white());
    }
    if (styleLabel_) {
        styleLabel_->setAccessibilityLabel("Selected Style Name");
        styleLabel_->setTextColor(os::Color::white());
    }
    setBackgroundColor(os::Color::withRGBA(0.2, 0.2, 0.2, 1.0));
}

void ZVStyleView::setStyle(const os::Ref<ZVStyle>& style) {
    auto trim = style ? style->trim() : nullptr;
    if (trimLabel_) trimLabel_->setText(trim && trim->name() ? *trim->name() : std::string());
    if (styleLabel_) styleLabel_->setText(style && style->name() ? *style->name() : std::string());
    // The trim label's alpha alone decides on the fade, and the style label follows it. Once the
    // trim label is visible, later calls just replace the texts.
    if (trimLabel_ && trimLabel_->alpha() == 0.0) {
        auto t = trimLabel_;
        auto s = styleLabel_;
        os::ViewAnimation::animateWithDuration(0.35, [t, s] {
            t->setAlpha(1.0);
            if (s) s->setAlpha(1.0);
        });
    }
}
