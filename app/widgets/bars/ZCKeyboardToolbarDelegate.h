/*
 * Tells a screen of the keyboard's coming and going in will and did pairs. The empty default
 * bodies let an implementer override just what it uses.
 */
#pragma once
#include "os/gfx/Geometry.h"
#include "os/ui/Toolbar.h"

// Each operation gets the keyboard's frame and the toolbar; only the first is required.
class ZCKeyboardToolbarDelegate {
public:
    virtual ~ZCKeyboardToolbarDelegate() = default;
    virtual void willShowKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) = 0;
    virtual void didShowKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) {
        (void)keyboard, (void)toolbar;
    }
    // Can also arrive right before willShow, with the previous frame, when the keyboard changes
    // without hiding.
    virtual void willHideKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) {
        (void)keyboard, (void)toolbar;
    }
    virtual void didHideKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) {
        (void)keyboard, (void)toolbar;
    }
};
