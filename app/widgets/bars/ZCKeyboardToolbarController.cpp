/*
 * Turns the four keyboard notifications into toolbar movement and delegate calls. The two "will"
 * handlers read frame, duration and curve, animate the toolbar through its transform and then tell
 * the delegate; the two "did" handlers just pass the frame on. previousSize_ links them: a show
 * leaves its frame there and a hide clears the size, so a second show with no hide between can be
 * recognised. Observation starts in the constructor and stops while disabled and on destruction.
 */
#include "app/widgets/bars/ZCKeyboardToolbarController.h"

#include "os/ui/Keyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {

struct KeyboardInfo {
    os::Rect frame = os::Rect::zero();
    double duration = 0;
    long curve = 0;
};

// Missing or malformed keys count as zero.
KeyboardInfo read(const os::Notification& n) {
    KeyboardInfo info;
    if (auto f = n.userInfo.find(os::kKeyboardFrameEndUserInfoKey)) info.frame = os::rectFromValue(*f);
    if (auto d = n.userInfo.find(os::kKeyboardAnimationDurationUserInfoKey); d && d->isNumber()) info.duration = d->doubleValue();
    if (auto c = n.userInfo.find(os::kKeyboardAnimationCurveUserInfoKey); c && c->isNumber()) info.curve = static_cast<long>(c->integerValue());
    // Written as a negated test so that NaN, which fails the comparison, becomes 0 just as a
    // negative duration does.
    if (!(info.duration >= 0)) info.duration = 0;
    return info;
}

unsigned curveOption(long curve) {
    switch (curve) {
    case 1: return os::ViewAnimationOptionCurveEaseIn;
    case 2: return os::ViewAnimationOptionCurveEaseOut;
    case 3: return os::ViewAnimationOptionCurveLinear;
    default: return os::ViewAnimationOptionCurveEaseInOut;
    }
}

}  // namespace

ZCKeyboardToolbarController::ZCKeyboardToolbarController() { registerForKeyboard(); }

ZCKeyboardToolbarController::~ZCKeyboardToolbarController() {
    delegate_.reset();
    // The registered handlers capture this, so they have to be gone before the object is.
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZCKeyboardToolbarController::registerForKeyboard() {
    auto center = os::NotificationCenter::defaultCenter();
    center->addObserver(this, [this](const os::Notification& n) { keyboardWillShow(n); }, os::kKeyboardWillShowNotification);
    center->addObserver(this, [this](const os::Notification& n) { keyboardDidShow(n); }, os::kKeyboardDidShowNotification);
    center->addObserver(this, [this](const os::Notification& n) { keyboardWillHide(n); }, os::kKeyboardWillHideNotification);
    center->addObserver(this, [this](const os::Notification& n) { keyboardDidHide(n); }, os::kKeyboardDidHideNotification);
}

void ZCKeyboardToolbarController::setDisabled(bool disabled) {
    // A repeated value returns here, so registerForKeyboard does not run again for an object that
    // is already observing.
    if (disabled == disabled_) return;
    disabled_ = disabled;
    if (disabled) os::NotificationCenter::defaultCenter()->removeObserver(this);
    else registerForKeyboard();
}

// Gives null until a toolbar has been set; the delegate can then receive a null toolbar too.
const os::Ref<os::Toolbar>& ZCKeyboardToolbarController::keyboardToolbar() {
    if (keyboardToolbar_) {
        keyboardToolbar_->setTintColor(os::Color::white());
        keyboardToolbar_->setBarTintColor(os::Color::darkGray());
    }
    return keyboardToolbar_;
}

void ZCKeyboardToolbarController::moveKeyboardToolbarWithDurationAnimationCurveKeyboardVisible(const os::Rect& keyboard,
                                                                                               double duration, long curve,
                                                                                               bool visible) {
    auto toolbar = keyboardToolbar();
    if (!toolbar) return;
    if (visible) toolbar->setHidden(false);
    // A 260-point keyboard gives -260 on showing; a 44-point toolbar gives 44 on hiding. The
    // translation replaces the earlier one, so repeated calls do not add up.
    const double dy = visible ? -keyboard.size.height : toolbar->frame().size.height;
    os::ViewAnimation::animateWithDuration(duration, 0, os::ViewAnimationOptionBeginFromCurrentState | curveOption(curve),
                                           [&] { toolbar->setTransform(os::AffineTransform::makeTranslation(0, dy)); });
}

void ZCKeyboardToolbarController::keyboardWillShow(const os::Notification& n) {
    auto d = delegate();
    // A non-zero size means that the last show had no hide after it, as when the keyboard changes
    // height while up. The delegate first hears that the old frame goes, so it can undo what it
    // did for it.
    if (previousSize_.size.width != 0 || previousSize_.size.height != 0)
        if (d) d->willHideKeyboardWithToolbar(previousSize_, keyboardToolbar());
    const auto info = read(n);
    moveKeyboardToolbarWithDurationAnimationCurveKeyboardVisible(info.frame, info.duration, info.curve, true);
    if (d) d->willShowKeyboardWithToolbar(info.frame, keyboardToolbar());
    previousSize_ = info.frame;
}

void ZCKeyboardToolbarController::keyboardWillHide(const os::Notification& n) {
    // Clearing the size is enough, since that is what keyboardWillShow tests; the origin keeps its
    // old value.
    previousSize_.size = {0, 0};
    const auto info = read(n);
    moveKeyboardToolbarWithDurationAnimationCurveKeyboardVisible(info.frame, info.duration, info.curve, false);
    if (auto d = delegate()) d->willHideKeyboardWithToolbar(info.frame, keyboardToolbar());
}

void ZCKeyboardToolbarController::keyboardDidShow(const os::Notification& n) {
    if (auto d = delegate()) d->didShowKeyboardWithToolbar(read(n).frame, keyboardToolbar());
}

void ZCKeyboardToolbarController::keyboardDidHide(const os::Notification& n) {
    if (auto d = delegate()) d->didHideKeyboardWithToolbar(read(n).frame, keyboardToolbar());
}
