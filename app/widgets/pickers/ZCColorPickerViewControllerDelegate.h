/*
 * Receives the colour of a tapped swatch, along with the picker it came from.
 */
#pragma once
#include "os/gfx/Color.h"

class ZCColorPickerViewController;

class ZCColorPickerViewControllerDelegate {
public:
    virtual ~ZCColorPickerViewControllerDelegate() = default;
    virtual void colorPickerDidSelectColor(ZCColorPickerViewController& picker, const os::Color& color) = 0;
};
