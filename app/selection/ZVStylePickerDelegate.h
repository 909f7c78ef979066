#pragma once
// The host of the style picker panel.
#include "os/base/Object.h"

class ZVStyle;

class ZVStylePickerDelegate {
public:
    virtual ~ZVStylePickerDelegate() = default;
    // After a close that reports the choice: the vehicle's selected style (or nullptr).
    virtual void didPickStyle(const os::Ref<ZVStyle>& style) = 0;
    // Optional: first step of opening the list.
    virtual void willShowPicker() {}
};
