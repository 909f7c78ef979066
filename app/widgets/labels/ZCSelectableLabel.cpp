/*
 * Turns a tap into a selection. The recognizer is attached when the label moves to a superview;
 * its tap selects an enabled label, which recolours the text and then tells the delegate. The
 * start of a touch is reported separately and selects nothing.
 */
#include "app/widgets/labels/ZCSelectableLabel.h"

#include "app/widgets/categories/ColorExtra.h"
#include "os/ui/GestureRecognizer.h"

ZCSelectableLabel::ZCSelectableLabel(const os::Rect& frame)
    : os::Label(frame), selectedColor_(colorWithHexAlpha(0x1F1F1F, 1)), unselectedColor_(colorWithHexAlpha(0xCCCCCC, 1)) {
    setUserInteractionEnabled(true);
    setFont(os::Font::fontWithName("HelveticaNeue", 13));
    setTextColor(selectedColor_);
    deselect();
}

void ZCSelectableLabel::didMoveToSuperview() { addTapRecognizer(); }

void ZCSelectableLabel::addTapRecognizer() {
    // This can run on every change of superview; without the flag, each would add a recognizer and
    // one tap would select several times.
    if (tapAdded_) return;
    tapAdded_ = true;
    auto tap = os::make<os::TapGestureRecognizer>([this](const auto&) { onLabelTapped(); });
    tap->setNumberOfTapsRequired(1);
    addGestureRecognizer(tap);
}

void ZCSelectableLabel::selectWithAnimation(bool animate) {
    selected_ = true;
    setTextColor(selectedColor_);
    // Called even if the label was selected before, so a repeated tap is reported again.
    if (auto d = delegate()) d->onLabelSelectedShouldAnimate(*this, animate);
}

void ZCSelectableLabel::onLabelTapped() {
    // Only taps are held back while disabled; selecting from code still works.
    if (isEnabled()) selectWithAnimation(true);
}

void ZCSelectableLabel::touchesBegan(const os::TouchSet&, const os::Event&) {
    if (auto d = delegate()) d->onLabelTouchesBegan(*this);
}
