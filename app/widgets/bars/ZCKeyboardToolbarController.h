#pragma once
// Moves a toolbar up with the keyboard and back below its resting place when the keyboard goes,
// telling a delegate the keyboard's frames.
#include <memory>

#include "app/widgets/bars/ZCKeyboardToolbarDelegate.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/Toolbar.h"

class ZCKeyboardToolbarController : public os::Object {
public:
    ZCKeyboardToolbarController();
    ~ZCKeyboardToolbarController() override;

    // Every read gives the toolbar white items on a dark grey bar.
    const os::Ref<os::Toolbar>& keyboardToolbar();
    void setKeyboardToolbar(os::Ref<os::Toolbar> toolbar) { keyboardToolbar_ = std::move(toolbar); }
    os::Rect previousSize() const { return previousSize_; }
    bool isDisabled() const { return disabled_; }
    void setDisabled(bool disabled);
    std::shared_ptr<ZCKeyboardToolbarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCKeyboardToolbarDelegate>& d) { delegate_ = d; }

    void moveKeyboardToolbarWithDurationAnimationCurveKeyboardVisible(const os::Rect& keyboard, double duration, long curve,
                                                                      bool visible);
    void keyboardWillShow(const os::Notification& n);
    void keyboardDidShow(const os::Notification& n);
    void keyboardWillHide(const os::Notification& n);
    void keyboardDidHide(const os::Notification& n);

private:
    void registerForKeyboard();

    os::Ref<os::Toolbar> keyboardToolbar_;
    os::Rect previousSize_ = os::Rect::zero();
    bool disabled_ = false;
    std::weak_ptr<ZCKeyboardToolbarDelegate> delegate_;
};
