/*
 * Installs a gradient layer as the backing layer at construction, which the static cast in the
 * header's gradientLayer() relies on, and forwards colours and stops to it.
 */
#include "app/widgets/views/ZCGradientView.h"

ZCGradientView::ZCGradientView(const os::Rect& frame) : os::View(frame) { setBackingLayer(os::make<os::GradientLayer>()); }

void ZCGradientView::setUIColors(std::vector<os::Color> colors) {
    gradientLayer()->setColors(std::move(colors));
    setNeedsDisplay();
}

void ZCGradientView::setLocations(std::vector<double> locations) {
    gradientLayer()->setLocations(std::move(locations));
    setNeedsDisplay();
}
