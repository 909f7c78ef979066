/*
 * Shows text in a rounded badge that widens to fit, with an optional bordered gradient style. Set
 * the text and colours before the style, since setStyle reads the bounds and colours only at the
 * moment it is called.
 */
#include "app/widgets/views/ZCBadgeView.h"

#include <algorithm>

#include "os/gfx/TextLayout.h"

ZCBadgeView::ZCBadgeView(const os::Rect& frame) : os::Label(frame) {
    // The layer is replaced before its corner radius is set, and setStyle relies on it being a
    // gradient layer.
    setBackingLayer(os::make<os::GradientLayer>());
    layer()->setCornerRadius(bounds().size.height / 2);
}

void ZCBadgeView::awakeFromNib() {
    layer()->setCornerRadius(bounds().size.height / 2);
    style_ = 0;
}

void ZCBadgeView::setText(std::string text) {
    os::Label::setText(std::move(text));
    os::TextAttributes a;
    a.font = font();
    const double textWidth =
        os::boundingRectWithSize(os::AttributedString(this->text(), a), {127, 127}, os::UsesLineFragmentOrigin, font()).size.width;
    const double h = bounds().size.height;
    auto f = frame();
    // Adds a quarter of the height on each side and never goes narrower than the height. At height
    // 20, text 6 wide gives 20, a circle, and text 30 wide gives 40.
    f.size.width = std::max(textWidth + h / 2, h);
    setFrame(f);
}

void ZCBadgeView::setStyle(int style) {
    style_ = style;
    if (style == 1) {
        layer()->setBorderColor(textColor());
        layer()->setBorderWidth(2);
        const os::Color base = backgroundColor().value_or(os::Color::clear());
        const auto hsb = base.hsba();
        // The first gradient colour is a brighter form of the background: 0.5 becomes 0.7, and
        // from 0.8 up it is capped at 1.
        const double brightness = hsb.brightness >= 0.8 ? 1.0 : hsb.brightness + 0.2;
        gradientLayer()->setColors({os::Color::withHSB(hsb.hue, hsb.saturation, brightness, hsb.alpha), base});
        layer()->setShadowOffset({-2, 2});
        layer()->setShadowPath(os::Path::rect(bounds()));
    } else {
        layer()->setBorderWidth(0);
        layer()->setShadowOffset({0, 0});
    }
}
