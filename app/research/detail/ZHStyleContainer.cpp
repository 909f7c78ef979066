/*
 * Draws a thin rounded border on construction and removes it after nib loading if hideBorder_ was
 * set meanwhile.
 */
#include "app/research/detail/ZHStyleContainer.h"

#include "os/ui/Layer.h"

ZHStyleContainer::ZHStyleContainer(const os::Rect& frame) : os::View(frame) {
    layer()->setBorderColor(os::Color::black());
    layer()->setBorderWidth(1);
    layer()->setCornerRadius(4);
}

void ZHStyleContainer::awakeFromNib() {
    os::View::awakeFromNib();
    if (hideBorder_) layer()->setBorderWidth(0);
}
