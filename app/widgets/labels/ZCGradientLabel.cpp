/*
 * Lays a clear label over a gradient and swaps the gradient's colours on each toggle, starting
 * with the off colours. The label is created by whichever comes first: waking, a move to a
 * superview or a direct request.
 */
#include "app/widgets/labels/ZCGradientLabel.h"

ZCGradientLabel::ZCGradientLabel(const os::Rect& frame, std::vector<os::Color> onColors, std::vector<os::Color> offColors)
    : ZCGradientView(frame), onColors_(std::move(onColors)), offColors_(std::move(offColors)) {
    gradientLayer()->setColors(offColors_);
}

void ZCGradientLabel::didMoveToSuperview() { label(); }

const os::Ref<os::Label>& ZCGradientLabel::label() {
    // Later moves to another superview find the label and add no second one.
    if (!label_) {
        label_ = os::make<os::Label>(bounds());
        label_->layer()->setBorderWidth(0);
        label_->setBackgroundColor(os::Color::clear());
        label_->setUserInteractionEnabled(true);
        addSubview(label_);
    }
    return label_;
}

bool ZCGradientLabel::toggleLabel() {
    isOn_ = !isOn_;
    gradientLayer()->setColors(isOn_ ? onColors_ : offColors_);
    // State and colours are already changed here, so the delegate sees the new ones.
    if (auto d = delegate()) d->didToggleDelegateState(*this, isOn_);
    setNeedsDisplay();
    return isOn_;
}
