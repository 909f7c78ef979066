/*
 * Styles a swatch once when it is made, then refits its gloss at each layout.
 */
#include "app/widgets/pickers/ZCColorButton.h"

ZCColorButton::ZCColorButton(const os::Rect& frame, bool useGradient) : os::Control(frame), useGradient_(useGradient) {
    layer()->setCornerRadius(4);
    setClipsToBounds(true);
    layer()->setBorderColor(os::Color::black());
    layer()->setBorderWidth(1);
    gradient_ = os::make<os::GradientLayer>();
    gradient_->setFrame(bounds());
    gradient_->setColors({os::Color::withWhite(1, 0.45), os::Color::withWhite(0, 0.1)});
    gradient_->setHidden(!useGradient_);
    // Index 0 puts the gloss below the layer's other sublayers.
    layer()->insertSublayerAtIndex(gradient_, 0);
}

// A sublayer does not follow its view's size by itself.
void ZCColorButton::layoutSubviews() { gradient_->setFrame(bounds()); }
