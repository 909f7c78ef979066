/*
 * Converts between device pixels and the layer's border width by the screen scale, and hands
 * border colours, given directly or as hex text, to the layer.
 */
#include "app/widgets/views/ZCBorderedView.h"

#include "app/widgets/categories/ColorExtra.h"
#include "os/device/Device.h"
#include "os/ui/Layer.h"

double ZCBorderedView::borderPixelWidth() const { return layer()->borderWidth() * os::Device::currentDevice()->screenScale(); }

void ZCBorderedView::setBorderPixelWidth(double pixels) {
    const double scale = os::Device::currentDevice()->screenScale();
    // At scale 2, one pixel becomes a width of 0.5. A scale of zero or less cannot be divided by,
    // so the value is then taken as it is.
    layer()->setBorderWidth(scale > 0 ? pixels / scale : pixels);
}

void ZCBorderedView::setBorderHexColor(std::string hex) {
    borderHexColor_ = std::move(hex);
    setBorderColor(colorFromHexString(borderHexColor_));
}

void ZCBorderedView::setBorderColor(const os::Color& color) {
    borderColor_ = color;
    layer()->setBorderColor(color);
}
